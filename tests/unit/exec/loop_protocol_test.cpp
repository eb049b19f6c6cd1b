// The pending counts through the two steps of every loop: what the test
// after a body run decides and what is left once the loop has ended.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/program_globals.h"
#include "exec/loop_protocol.h"
#include "number/big_int.h"

namespace {

struct CASE {
    int continue_count;  // 0: none pending
    int break_count;
    int return_count;
    bool goes_on;        // after the body run
    int continue_after;  // after the loop ended (when it ended)
    int break_after;
    int return_after;
};

void set(BIG_INT*& count, int value) {
    delete count;
    count = value > 0 ? new BIG_INT(value) : nullptr;
}

int value_of(const BIG_INT* count) { return count == nullptr ? 0 : std::atoi(count->text()); }

class LoopProtocol : public ::testing::TestWithParam<CASE> {
protected:
    void SetUp() override { create_program_globals(1); }
    void TearDown() override { release_program_globals(); }
};

TEST_P(LoopProtocol, ConsumesItsLevel) {
    const CASE& c = GetParam();
    set(pending_continue, c.continue_count);
    set(pending_break, c.break_count);
    set(pending_return, c.return_count);
    ASSERT_EQ(loop_goes_on_after_body(), c.goes_on);
    if (!c.goes_on) loop_ended();
    EXPECT_EQ(value_of(pending_continue), c.continue_after);
    EXPECT_EQ(value_of(pending_break), c.break_after);
    EXPECT_EQ(value_of(pending_return), c.return_after);
}

INSTANTIATE_TEST_SUITE_P(Counts, LoopProtocol,
                         ::testing::Values(CASE{0, 0, 0, true, 0, 0, 0},   // nothing pending
                                           CASE{1, 0, 0, true, 0, 0, 0},   // continue(1): next iteration
                                           CASE{2, 0, 0, false, 1, 0, 0},  // continue(2): outer loop goes on
                                           CASE{3, 0, 0, false, 2, 0, 0},
                                           CASE{0, 1, 0, false, 0, 0, 0},  // break(1): gone
                                           CASE{0, 3, 0, false, 0, 2, 0},  // break(3): two more levels
                                           CASE{0, 0, 2, false, 0, 0, 2},  // return passes loops untouched
                                           CASE{1, 0, 1, false, 0, 0, 1}));

}  // namespace
