// The program run: the program file is read, parsed and analysed, and its
// top-level statements run as a block; every failure is reported on the
// terminal stream and counts as a failed run.
#pragma once

#include "base/string.h"

struct TREE_NODE;

// The holder of the program's syntax tree; run_program_file replaces it.
struct PROGRAM_TREE {
    TREE_NODE* root = nullptr;
};

// Runs the program file and reports every failure itself through the
// terminal stream. Returns true when the run failed. The run takes place on
// a thread of its own with a stack large enough that a runaway recursion of
// the program meets the "Stack overflow" check long before the end of the
// machine stack.
[[nodiscard]] bool run_program_file(PROGRAM_TREE* tree, const char* file_name);

// The analysis passes and the run of the parsed program; true when either
// failed.
[[nodiscard]] bool analyse_and_run_program(TREE_NODE* root, const STRING& file_name);

// Runs the top-level statements; true when an uncaught exception was
// reported. A break, continue or return count left over leaves it as an
// ERROR.
[[nodiscard]] bool run_main_program(TREE_NODE* root);

// Prints the pending exception, if any, and clears it; false when none was
// pending.
[[nodiscard]] bool report_uncaught_exception();

// Destroys the tree in the holder and the holder itself.
void release_program_tree(PROGRAM_TREE* tree);
