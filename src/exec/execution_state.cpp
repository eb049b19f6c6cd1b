/*
 * Defines the run's one shared state and how it is emptied.
 */
#include "exec/execution_state.h"

#include "exec/pending_exception.h"

EXECUTION_STATE execution;

void EXECUTION_STATE::reset() {
    clear_pending_throw();
    jump.clear();
}
