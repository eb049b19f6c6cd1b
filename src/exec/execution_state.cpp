#include "exec/execution_state.h"

EXECUTION_STATE execution;

void EXECUTION_STATE::reset() { jump.clear(); }
