// A long chain of files that each need the next: the program is analysed
// and run as a whole, and a routine of the deepest file is called from the
// program file and from the files in between.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/linked_list.h"
#include "base/run_state.h"
#include "exec/block.h"
#include "exec/pending_exception.h"
#include "front/analysis_passes.h"
#include "front/parser.h"
#include "front/tree_node.h"
#include "object/call_arg.h"
#include "program_fixture.h"

namespace {

class NeedChain : public PROGRAM_FIXTURE {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zelno-need-chain-XXXXXX";
        directory = mkdtemp(pattern);
        old_directory = std::filesystem::current_path();
        std::filesystem::current_path(directory);
        start_run("main.zel");
    }
    void TearDown() override {
        PROGRAM_FIXTURE::TearDown();
        std::filesystem::current_path(old_directory);
        std::filesystem::remove_all(directory);
    }

    static void write(const std::string& name, const std::string& text) { std::ofstream(name) << text; }

    // Analyses and runs main.zel; its output.
    std::string run_main(const std::string& source) {
        if (!analyse("main.zel", source)) return "no tree";
        return run_program();
    }

    std::filesystem::path directory;
    std::filesystem::path old_directory;
};

// f0 needs f1, ..., the last needs none; each file i defines p<i> and a
// function of its number, and every tenth file calls the deepest file's
// procedure and the function of the file below it.
TEST_F(NeedChain, TheDeepestRoutineIsCalledFromTheTopAndFromBetween) {
    constexpr int count = 3000;
    const std::string deepest = std::to_string(count - 1);
    for (int i = 0; i < count; i++) {
        std::string n = std::to_string(i);
        std::string text;
        if (i + 1 < count) text += "need \"f" + std::to_string(i + 1) + ".zel\";\n";
        text += "proc p" + n + " { outl(\"p" + n + "\") };\n";
        text += "func number" + n + "(int r) { r = " + n + " };\n";
        if (i % 1000 == 1) text += "p" + deepest + "(); outl(number" + std::to_string(i + 1) + "());\n";
        write("f" + n + ".zel", text);
    }
    EXPECT_EQ(run_main("need \"f0.zel\";\np0();\np" + deepest + "();\noutl(number" + deepest + "() + number0());"),
              "p2999\n2002\np2999\n1002\np2999\n2\np0\np2999\n2999\n");
}

}  // namespace
