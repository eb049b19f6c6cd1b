// The global objects that main creates for the run: the program's
// arguments, the tables of source files, the integer constants 0 and 1 and
// the holder of the program tree.
#pragma once

#include "base/hash_table.h"
#include "base/program_files.h"
#include "base/string.h"

class BIG_INT;
struct TREE_NODE;
struct PROGRAM_TREE;

// program_args and file_names: see program_files.h.
// File name to the tree of that included file (97 buckets, default null).
extern HASH_TABLE<STRING, TREE_NODE*>* included_files;
// The integers 0 and 1 (null until the number subsystem is built).
extern BIG_INT* int_zero;
extern BIG_INT* int_one;
// The holder of the program's syntax tree.
extern PROGRAM_TREE* program_tree;

// The globals above that belong to higher layers (the integers and the
// program tree) are made and freed by the functions that the
// statement runner registers at start-up; without them they stay null.
struct PROGRAM_GLOBAL_PARTS {
    void (*create)() = nullptr;   // makes the integers and the program tree
    void (*release)() = nullptr;  // frees the tree and the integers
};
extern PROGRAM_GLOBAL_PARTS program_global_parts;

// Creates the globals above in their order, with room for argc words.
void create_program_globals(int argc);

// Frees them again: the tree, the constants, the tables and the arguments, in this order.
void release_program_globals();
