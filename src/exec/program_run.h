// The program run: reading, parsing, analysing and running the program
// file, as far as start-up needs it.
#pragma once

struct TREE_NODE;

// The holder of the program's syntax tree; run_program_file replaces it.
struct PROGRAM_TREE {
    TREE_NODE* root = nullptr;
};

// Runs the program file and reports every failure itself through the
// terminal stream. Returns true when the run failed.
bool run_program_file(PROGRAM_TREE* tree, const char* file_name);

// Destroys the tree in the holder and the holder itself.
void release_program_tree(PROGRAM_TREE* tree);
