// The pending counts through the two steps of every loop: what the test
// after a body run decides and what is left once the loop has ended.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/run_state.h"
#include "exec/execution_state.h"
#include "exec/loop_protocol.h"
#include "number/big_int.h"

namespace {

struct CASE {
    JUMP_KIND kind;  // NONE: nothing pending
    int count;
    bool goes_on;          // after the body run
    JUMP_KIND kind_after;  // after the loop ended (when it ended)
    int count_after;
};

int count_of(const PENDING_JUMP& jump) { return jump.pending() ? std::atoi(jump.count().text()) : 0; }

class LoopProtocol : public ::testing::TestWithParam<CASE> {
protected:
    void SetUp() override { run.start(1); }
    void TearDown() override {
        execution.jump.clear();
        run.finish();
    }
};

TEST_P(LoopProtocol, ConsumesItsLevel) {
    const CASE& c = GetParam();
    PENDING_JUMP& jump = execution.jump;
    jump.clear();
    if (c.kind != JUMP_KIND::NONE) jump.set(c.kind, BIG_INT(c.count));
    ASSERT_EQ(loop_goes_on_after_body(), c.goes_on);
    if (!c.goes_on) loop_ended();
    EXPECT_EQ(jump.kind(), c.kind_after);
    EXPECT_EQ(count_of(jump), c.count_after);
}

constexpr JUMP_KIND NONE = JUMP_KIND::NONE;
constexpr JUMP_KIND BREAK = JUMP_KIND::BREAK;
constexpr JUMP_KIND CONTINUE = JUMP_KIND::CONTINUE;
constexpr JUMP_KIND RETURN = JUMP_KIND::RETURN;

INSTANTIATE_TEST_SUITE_P(Counts, LoopProtocol,
                         ::testing::Values(CASE{NONE, 0, true, NONE, 0},           // nothing pending
                                           CASE{CONTINUE, 1, true, NONE, 0},       // continue(1): next iteration
                                           CASE{CONTINUE, 2, false, CONTINUE, 1},  // continue(2): outer loop goes on
                                           CASE{CONTINUE, 3, false, CONTINUE, 2},
                                           CASE{BREAK, 1, false, NONE, 0},     // break(1): gone
                                           CASE{BREAK, 3, false, BREAK, 2},    // break(3): two more levels
                                           CASE{RETURN, 2, false, RETURN, 2},  // return passes loops untouched
                                           CASE{RETURN, 1, false, RETURN, 1}));

// A new jump replaces the pending one, and clearing leaves nothing.
TEST(PendingJump, SetReplacesAndClearEmpties) {
    PENDING_JUMP jump;
    EXPECT_FALSE(jump.pending());
    jump.set(JUMP_KIND::BREAK, BIG_INT("100000000000000000000000"));
    jump.leave_level();
    EXPECT_STREQ(jump.count().text(), "99999999999999999999999");
    jump.set(JUMP_KIND::RETURN, BIG_INT(1));
    EXPECT_TRUE(jump.is(JUMP_KIND::RETURN));
    jump.leave_level();
    EXPECT_FALSE(jump.pending());
}

}  // namespace
