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
    // Whether an exception or a jump pends: the one byte that every
    // statement of a block and every pass of a loop reads, where two tests
    // would ask the exception and the jump apart. Every change of either
    // renews it (note_what_pends).
    bool anything_pends = false;

    EXECUTION_STATE() = default;
    EXECUTION_STATE(const EXECUTION_STATE&) = delete;
    EXECUTION_STATE& operator=(const EXECUTION_STATE&) = delete;

    // Frees what pends, for the next run.
    void reset();
    // Renews `anything_pends` after a change of the exception or the jump.
    void note_what_pends() { anything_pends = pending_throw != nullptr || jump.pending(); }
};

extern EXECUTION_STATE execution;
