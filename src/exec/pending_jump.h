// The pending break, continue or return: which of them a statement asked
// for and how many levels it still has to leave.
#pragma once

#include "number/big_int.h"

enum class JUMP_KIND : unsigned char { NONE, BREAK, CONTINUE, RETURN };

/*
 * A jump is recorded, not made: the statement sets the kind and the count,
 * every level between it and its target sees the kind and stops, and the
 * level it is meant for takes one off the count. Only one jump can pend at a
 * time, since no statement starts while one pends; the count is held by
 * value, so a run without jumps allocates nothing and the test on every
 * statement reads one byte. The run holds one, execution.jump
 * (exec/execution_state.h); each change renews the run's note of whether
 * anything pends.
 */
class PENDING_JUMP {
public:
    PENDING_JUMP() = default;
    PENDING_JUMP(const PENDING_JUMP&) = delete;
    PENDING_JUMP& operator=(const PENDING_JUMP&) = delete;

    bool pending() const { return kind_ != JUMP_KIND::NONE; }
    bool is(JUMP_KIND kind) const { return kind_ == kind; }
    JUMP_KIND kind() const { return kind_; }
    // The levels still to leave; meaningful while a jump pends.
    const BIG_INT& count() const { return count_; }
    bool count_above_one() const;

    // Records a jump of `kind` over `count` levels (at least 1), replacing
    // whatever pended.
    void set(JUMP_KIND kind, const BIG_INT& count);
    // One level less; the jump ends when none is left.
    void leave_level();
    void clear();

private:
    JUMP_KIND kind_ = JUMP_KIND::NONE;
    BIG_INT count_;
};
