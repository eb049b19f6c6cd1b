// The state of one run of a program that every layer reads: the statement
// being executed, the program's arguments, the tables of its source files
// and the holder of its tree; and the start and the end of a run, which
// make and empty the state of the higher layers too.
#pragma once

#include "base/hash_table.h"
#include "base/program_files.h"
#include "base/string.h"

struct TREE_NODE;
struct PROGRAM_TREE;

/*
 * One object, read by its fields directly: a field of a global object costs
 * what a plain global costs, which matters for the statement pointer that
 * every statement sets. It is constant-initialized, so it is ready before
 * any other unit's static objects register themselves with it.
 *
 * The higher layers keep their own part of a run (the pending exception and
 * jump, the constants, the program tree, message buffers and caches) and
 * hand the base layer what makes and empties it: the layers below cannot
 * name it. `start` makes the tables, then every registered part in the order
 * of registration; `finish` empties the parts in the reverse order, then the
 * static values of every unit that belong to the run, then the tables.
 */
struct RUN_STATE {
    // The statement being executed: the statement runner sets it on every
    // statement; the lower layers place their errors by it and name user
    // types as seen from it.
    TREE_NODE* current_statement = nullptr;
    // The program file and the words after it.
    PROGRAM_ARGS* program_args = nullptr;
    // File index (0, 1, ... in the order of inclusion) to file name.
    HASH_TABLE<int, STRING>* file_names = nullptr;
    // File name to the tree of that included file (97 buckets, default null).
    HASH_TABLE<STRING, TREE_NODE*>* included_files = nullptr;
    // The holder of the program's syntax tree (made by the statement runner).
    PROGRAM_TREE* program_tree = nullptr;

    // Makes the tables, with room for argc words, then the higher layers'
    // parts.
    void start(int argc);
    // Empties the higher layers' parts, newest first, then every value
    // declared RUN_SCOPED (base/run_scoped.h), then frees the tables.
    void finish();
};

extern constinit RUN_STATE run;

// A higher layer's part of the run: what makes it (may be null) and what
// empties it. Registered at start-up; a part registered again is kept once.
struct RUN_PART {
    void (*start)() = nullptr;
    void (*finish)() = nullptr;
};
void register_run_part(RUN_PART part);
