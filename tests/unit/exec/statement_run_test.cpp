// Blocks and the statement dispatcher on analysed programs: what runs while
// an exception is pending, what gets bound, and that a built-in statement
// whose argument leaves an exception pending has no effect, however often
// it runs.
#include <gtest/gtest.h>

#include <sstream>
#include <cstdlib>
#include <string>

#include "base/error.h"
#include "base/fast_paths.h"
#include "base/linked_list.h"
#include "base/run_state.h"
#include "base/stream_format.h"
#include "exec/block.h"
#include "exec/pending_exception.h"
#include "front/analysis_passes.h"
#include "front/node_list.h"
#include "front/parser.h"
#include "front/tree_node.h"
#include "object/call_arg.h"
#include "program_fixture.h"

namespace {

class StatementRun : public PROGRAM_FIXTURE {
protected:
    void SetUp() override { start_run("t.zel"); }

    // Parses and analyses the program; its top-level statements in order.
    void load(const char* source) {
        ASSERT_TRUE(analyse("t.zel", source));
        NODE_LIST list(root, NODE_OP::SEQUENCE);
        for (TREE_NODE* item : list) statements.push_back(item);
    }

    static bool bound(TREE_NODE* node) { return node->stmt_handler != STMT_HANDLER::stmt_dispatch; }

    std::vector<TREE_NODE*> statements;
};

}  // namespace

TEST_F(StatementRun, OnlyCatchRunsWhileAnExceptionIsPending) {
    load("outl(\"a\");\n1;\noutl(\"b\");\nfoo(2);\ncatch(1);\nsys:out(3)");
    EXPECT_EQ(run_program(), "a\n");
    ASSERT_NE(execution.pending_throw, nullptr);
    // The failing statement's error is the one still pending: the handler of
    // catch, which ran, could not replace it.
    EXPECT_EQ(execution.pending_throw->line, 2);
    EXPECT_STREQ(execution.pending_throw->message.text(), "Statement is not executable");
    ASSERT_EQ(statements.size(), 6u);
    EXPECT_TRUE(bound(statements[0]));   // outl, run before the error
    EXPECT_TRUE(bound(statements[1]));   // the failing statement
    EXPECT_FALSE(bound(statements[2]));  // skipped
    EXPECT_FALSE(bound(statements[3]));  // skipped
    EXPECT_TRUE(bound(statements[4]));   // catch ran
    EXPECT_FALSE(bound(statements[5]));  // sys:out skipped
}

// sys:exit runs while an exception is pending, and ends the process with its
// code: asked in a child process of its own.
TEST_F(StatementRun, ExitRunsWhileAnExceptionIsPending) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            load("1;\nsys:exit(3);\nsys:out(4)");
            run_program();
            std::exit(0);
        },
        testing::ExitedWithCode(3), "");
}

TEST_F(StatementRun, ABuiltInStatementWhoseArgumentLeftAnExceptionHasNoEffect) {
    load("func f (int r) {\n  1\n};\noutl(\"a\", f(), \"b\")");
    ASSERT_EQ(statements.size(), 2u);
    TREE_NODE* out = statements[1];
    // First execution: the call path finds the exception pending after the
    // arguments, writes nothing and binds nothing.
    EXPECT_EQ(run_program(), "");
    ASSERT_NE(execution.pending_throw, nullptr);
    EXPECT_EQ(execution.pending_throw->line, 2);
    EXPECT_FALSE(bound(out));
    // A later execution through the bound handler behaves alike.
    clear_pending_throw();
    ASSERT_TRUE(out->bind_builtin_statement());
    testing::internal::CaptureStdout();
    try {
        execute_statement(out, CALL_ARG());
    } catch (const ERROR& error) {
        // Raised on the way out: the pending exception again.
        pend_error(error);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(execution.pending_throw, nullptr);
    EXPECT_EQ(execution.pending_throw->line, 2);
}

TEST_F(StatementRun, ABuiltInStatementIsBoundOnceNoUserProcedureOfItsNameIsVisible) {
    load("outl(1);\nproc out {\n  outl(\"mine\")\n};\nout(2);\nout();\noutl()");
    EXPECT_EQ(run_program(), "1\n2mine\n\n");
    EXPECT_EQ(execution.pending_throw, nullptr);
    ASSERT_EQ(statements.size(), 5u);
    // out(2) ran the built-in statement but stays with the dispatcher: its
    // arguments may match the user's out later.
    EXPECT_FALSE(bound(statements[2]));
    EXPECT_FALSE(bound(statements[3]));
    EXPECT_TRUE(bound(statements[4]));
}

TEST_F(StatementRun, AssignmentOperatorsWithoutOperandsAndNonStatements) {
    const char* cases[][2] = {
        {"(=)", "Operator '=' needs two operands"},
        {"(+=)", "Operator '+=' needs two operands"},
        {"1 == 2", "Statement is not executable"},
        {"\"text\"", "Statement is not executable"},
    };
    for (auto& c : cases) {
        TearDown();
        SetUp();
        root = nullptr;
        statements.clear();
        load(c[0]);
        run_program();
        ASSERT_NE(execution.pending_throw, nullptr) << c[0];
        EXPECT_STREQ(execution.pending_throw->message.text(), c[1]) << c[0];
    }
}

TEST_F(StatementRun, ColumnsFillAndSeparatorAreRestoredAfterEveryStatement) {
    // Settings in force before each statement, as set_out_fmt and
    // set_out_spc leave them.
    const int widths[] = {5, -3};
    struct CASE {
        const char* source;
        const char* output;
        bool fails;
    };
    const CASE cases[] = {
        {"fsout('.', \"+4\", \"|\", 1, 2)", "...1|...2", false},
        // The columns in force go on from the current column.
        {"sout(\"-\", 1, 2)", "1**-****2", false},
        // Failing after the settings changed: the value before the code
        // value is written, the settings come back all the same.
        {"fsout('.', \"+4\", \"|\", 1, {2}, 3)", "...1|", true},
        // The separator in force follows the written value.
        {"fout(\"-2-2\", 1, {2})", "1  ", true},
    };
    for (const CASE& c : cases) {
        TearDown();
        SetUp();
        root = nullptr;
        statements.clear();
        terminal_format.set_columns(widths, 2);
        terminal_format.fill_char = '*';
        terminal_format.current_column = 1;
        terminal_format.set_output_separator(" ");
        load(c.source);
        EXPECT_EQ(run_program(), c.output) << c.source;
        EXPECT_EQ(execution.pending_throw != nullptr, c.fails) << c.source;
        ASSERT_EQ(terminal_format.column_count(), 2) << c.source;
        EXPECT_EQ(terminal_format.column_widths[0], 5) << c.source;
        EXPECT_EQ(terminal_format.column_widths[1], -3) << c.source;
        EXPECT_EQ(terminal_format.fill_char, '*') << c.source;
        EXPECT_EQ(terminal_format.current_column, 1) << c.source;
        EXPECT_TRUE(terminal_format.has_output_separator) << c.source;
        EXPECT_EQ(terminal_format.output_separator, " ") << c.source;
    }
    terminal_format.clear_columns();
    terminal_format.set_output_separator(nullptr);
}

namespace {

// Recurses with a frame of about 1 KiB until the check raises; the depth
// reached, or -1 when it never raised.
__attribute__((noinline)) int recurse_until_overflow(const TREE_NODE* node, int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    try {
        check_stack_depth(node);
    } catch (const ERROR& error) {
        EXPECT_STREQ(error.message.text(), "Stack overflow");
        return depth;
    }
    if (depth > 100000) return -1;
    int reached = recurse_until_overflow(node, depth + 1);
    // Reading the frame after the call keeps it alive: no tail call.
    return reached + frame[0] - frame[0];
}

}  // namespace

TEST_F(StatementRun, RecursionOutsideStatementsMeetsTheSameLimit) {
    load("()");
    run_program();  // the first statement of the run fixes the stack's base
    int depth = recurse_until_overflow(statements[0], 0);
    ASSERT_GT(depth, 0);
    // About one level per KiB of the limit, measured from the base.
    EXPECT_LE(static_cast<std::size_t>(depth), stack_depth_limit / 1024 + 1);
    EXPECT_GE(static_cast<std::size_t>(depth), stack_depth_limit / 4096);
}

// A level of a simple recursion, statement to call to body, takes little of
// the machine stack: in the optimised build, where its frames are what the
// run gets, 3,000 levels fit within the limit (2,800 with a block variable
// of its own), and a runaway recursion still
// ends in the report. (Unoptimised builds have larger frames; block.h gives
// them more room, not this depth.)
TEST_F(StatementRun, SimpleRecursionReachesThreeThousandLevels) {
#if !defined(__OPTIMIZE__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "frame sizes of the optimised build only";
#endif
    load(
        "func f(int n)(int r) { if (n == 0, { r = 0 }, { r = f(n - 1) + 1 }) };\n"
        "func g(int n)(int r) { str s; if (n == 0, { r = 0 }, { r = g(n - 1) + 1 }) };\n"
        "outl(f(3000)); outl(g(2800));\n"
        "outl(f(1000000))");
    begin_run_stack(0);  // this run's first statement is the base
    EXPECT_EQ(run_program(), "3000\n2800\n");
    ASSERT_NE(execution.pending_throw, nullptr);
    EXPECT_EQ(execution.pending_throw->line, 1);
    EXPECT_STREQ(execution.pending_throw->message.text(), "Stack overflow");
}

// The general path, with every fast path switched off, keeps as little of
// the machine stack per level: 3,000 levels fit there too (2,600 with a
// block variable of its own); a runaway recursion ends in the report there
// too, after a thrown error left every activation, and the next call runs
// afresh.
TEST_F(StatementRun, SimpleRecursionWithoutFastPathsReachesThreeThousandLevels) {
#if !defined(__OPTIMIZE__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "frame sizes of the optimised build only";
#endif
    struct FAST_PATHS_OFF {
        bool was = fast_paths_on;
        FAST_PATHS_OFF() { fast_paths_on = false; }
        ~FAST_PATHS_OFF() { fast_paths_on = was; }
    } off;
    load(
        "func f(int n)(int r) { if (n == 0, { r = 0 }, { r = f(n - 1) + 1 }) };\n"
        "func g(int n)(int r) { str s; if (n == 0, { r = 0 }, { r = g(n - 1) + 1 }) };\n"
        "outl(f(3000)); outl(g(2600));\n"
        "outl(f(1000000))");
    begin_run_stack(0);
    EXPECT_EQ(run_program(), "3000\n2600\n");
    ASSERT_NE(execution.pending_throw, nullptr);
    EXPECT_STREQ(execution.pending_throw->message.text(), "Stack overflow");
}
