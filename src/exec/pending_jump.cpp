/*
 * Counts a pending jump down level by level: set with 2, the first leave_level leaves 1 pending
 * and the second clears the jump.
 */
#include "exec/pending_jump.h"

#include "exec/execution_state.h"

bool PENDING_JUMP::count_above_one() const { return count_.greater(BIG_INT(1)); }

void PENDING_JUMP::set(JUMP_KIND kind, const BIG_INT& count) {
    count_.copy_from(count);
    kind_ = kind;
    execution.note_what_pends();
}

void PENDING_JUMP::leave_level() {
    count_.pre_decrement();
    if (count_.is_zero()) clear();
}

void PENDING_JUMP::clear() {
    kind_ = JUMP_KIND::NONE;
    count_ = BIG_INT();
    execution.note_what_pends();
}
