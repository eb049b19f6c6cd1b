#include "eval/clear_statics.h"

// These units are not built yet and hold no buffers to empty. Each
// unit's own definition replaces its function here when it is built.
void arg_check_clear_statics() {}
void eval_clear_statics() {}
