// The state of the run that the statements and calls share: what pends
// (an exception, a break, continue or return) and the program's tree.
#pragma once

#include "exec/pending_jump.h"

struct PENDING_THROW;

/*
 * One object for the run, read by its fields directly: a field of a global
 * object costs what a plain global costs, and the run's state stays in one
 * place, made and emptied together.
 */
struct EXECUTION_STATE {
    // The pending exception (exec/pending_exception.h), owned; null when
    // none pends.
    PENDING_THROW* pending_throw = nullptr;
    // The pending break, continue or return.
    PENDING_JUMP jump;

    EXECUTION_STATE() = default;
    EXECUTION_STATE(const EXECUTION_STATE&) = delete;
    EXECUTION_STATE& operator=(const EXECUTION_STATE&) = delete;

    // Frees what pends, for the next run.
    void reset();
};

extern EXECUTION_STATE execution;
