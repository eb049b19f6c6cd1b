// The start and end of a run: the parts of the higher layers in their
// order, and the values of every unit that belong to one run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run_scoped.h"
#include "base/run_state.h"
#include "base/string.h"

namespace {

RUN_SCOPED<std::string> kept_text;
RUN_SCOPED<STRING> kept_string("left over");
int emptied_by_function = 0;
void count_emptying() { ++emptied_by_function; }
RUN_RESET count_at_end(count_emptying);

std::vector<std::string> steps;
void first_start() { steps.push_back("start 1"); }
void first_finish() { steps.push_back("finish 1"); }
void second_start() { steps.push_back("start 2"); }
void second_finish() { steps.push_back("finish 2"); }

TEST(RunState, PartsStartInOrderAndFinishNewestFirst) {
    // Every start-up registers the layers again: each part still runs once.
    for (int time = 0; time < 2; ++time) {
        register_run_part({first_start, first_finish});
        register_run_part({second_start, second_finish});
    }
    steps.clear();
    run.start(3);
    ASSERT_NE(run.program_args, nullptr);
    ASSERT_NE(run.file_names, nullptr);
    ASSERT_NE(run.included_files, nullptr);
    run.current_statement = reinterpret_cast<TREE_NODE*>(&steps);
    run.finish();
    EXPECT_EQ(steps, (std::vector<std::string>{"start 1", "start 2", "finish 2", "finish 1"}));
    EXPECT_EQ(run.program_args, nullptr);
    EXPECT_EQ(run.file_names, nullptr);
    EXPECT_EQ(run.included_files, nullptr);
    EXPECT_EQ(run.current_statement, nullptr);
}

TEST(RunState, TheEndOfARunEmptiesEveryRunScopedValue) {
    kept_text.assign(1000, 'x');
    kept_string = "text of the run";
    int before = emptied_by_function;
    run.start(1);
    run.finish();
    EXPECT_TRUE(kept_text.empty());
    EXPECT_LT(kept_text.capacity(), 1000u);  // its storage is given back
    EXPECT_STREQ(kept_string.text(), "");
    EXPECT_EQ(emptied_by_function, before + 1);
}

TEST(RunState, AValueThatDiedIsNoLongerEmptied) {
    {
        RUN_SCOPED<std::string> short_lived;
        short_lived = "gone before the end of the run";
    }
    RUN_SCOPED<std::string> living;
    living = "still here";
    RUN_SCOPED_BASE::reset_all();
    EXPECT_TRUE(living.empty());
}

}  // namespace
