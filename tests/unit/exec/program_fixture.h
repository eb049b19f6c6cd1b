// A run state around one analysed program, for the tests that parse a
// program from text, analyse it and run it as the program run does.
#pragma once

#include <gtest/gtest.h>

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

class PROGRAM_FIXTURE : public ::testing::Test {
protected:
    // Starts the run state with the program file's name as its argument.
    void start_run(const char* file_name) {
        run.start(1);
        run.program_args->items[0] = file_name;
        run.program_args->count = 1;
    }
    void TearDown() override {
        clear_pending_throw();
        if (root != nullptr) {
            root->clear();
            delete root;
        }
        run.finish();
    }

    // Parses and analyses the source as the file; false without a tree.
    bool analyse(const char* file_name, const std::string& source) {
        STRING_LIST lines;
        std::istringstream input(source);
        for (std::string line; std::getline(input, line);) lines.append(STRING(line.c_str()));
        root = parse_program(file_name, lines, true);
        if (root == nullptr) return false;
        run_analysis_passes(root, STRING(file_name));
        return true;
    }

    // Runs the whole program as the program run does; returns its output.
    std::string run_program() {
        testing::internal::CaptureStdout();
        execute_statements(root, CALL_ARG(), true);
        return testing::internal::GetCapturedStdout();
    }

    TREE_NODE* root = nullptr;
};
