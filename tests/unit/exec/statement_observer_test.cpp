// The statement observer of a bounded run: set before the run begins, it
// sees every statement that runs, those of loop bodies included, and a run
// without one calls nothing.
#include <gtest/gtest.h>

#include <string>

#include "exec/block.h"
#include "program_fixture.h"

namespace {

int observed = 0;

void count_statement(const TREE_NODE*) { observed++; }

class StatementObserver : public PROGRAM_FIXTURE {
protected:
    void SetUp() override { start_run("t.zel"); }
    void TearDown() override {
        statement_observer = nullptr;
        PROGRAM_FIXTURE::TearDown();
    }

    // The number of statements the observer saw in a run of the program,
    // with the observer set before the run when `observe`.
    int run_counted(const char* source, bool observe, std::string& output) {
        EXPECT_TRUE(analyse("t.zel", source));
        observed = 0;
        statement_observer = observe ? count_statement : nullptr;
        begin_run_stack(0);
        output = run_program();
        statement_observer = nullptr;
        return observed;
    }
};

TEST_F(StatementObserver, SeesEveryStatementOfEveryBodyForm) {
    struct CASE {
        const char* source;
        int statements;
        const char* output;
    } cases[] = {
        // a body of one statement, run five times
        {"int i, x; for(i, 1 .. 5, { x += i }); outl(x);", 8, "15\n"},
        // a body of two statements, and a while with one
        {"int i, x; for(i, 1 .. 3, { x += i; x *= 2 }); while({x > 20}, { x -= 7 }); outl(x);", 11, "15\n"},
        // an if branch inside a one-statement body
        {"int i, x; for(i, 1 .. 4, { if(i > 2, { x += i }) }); outl(x);", 9, "7\n"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.source);
        std::string output;
        EXPECT_EQ(run_counted(c.source, true, output), c.statements);
        EXPECT_EQ(output, c.output);
        root->clear();
        delete root;
        root = nullptr;
    }
}

TEST_F(StatementObserver, RunWithoutObserverCallsNothing) {
    std::string output;
    EXPECT_EQ(run_counted("int i, x; for(i, 1 .. 5, { x += i }); outl(x);", false, output), 0);
    EXPECT_EQ(output, "15\n");
}

}  // namespace
