/*
 * Creates and frees the run's global objects, calling the registered parts of higher layers in
 * between.
 */
#include "base/program_globals.h"

HASH_TABLE<STRING, TREE_NODE*>* included_files = nullptr;
BIG_INT* int_zero = nullptr;
BIG_INT* int_one = nullptr;
PROGRAM_TREE* program_tree = nullptr;

PROGRAM_GLOBAL_PARTS program_global_parts;

void create_program_globals(int argc) {
    program_args = new PROGRAM_ARGS;
    file_names = new HASH_TABLE<int, STRING>(STRING(), false, table_bucket_count);
    included_files = new HASH_TABLE<STRING, TREE_NODE*>(nullptr, false, table_bucket_count);
    // The tables exist by now, but program_args->items is still null while this function runs.
    if (program_global_parts.create != nullptr) program_global_parts.create();
    // At least one slot is made, even for an argc of 0.
    program_args->items = std::make_unique<STRING[]>(argc > 0 ? argc : 1);
}

void release_program_globals() {
    // Runs first, while the tables and arguments still exist.
    if (program_global_parts.release != nullptr) program_global_parts.release();
    delete included_files;
    included_files = nullptr;
    delete file_names;
    file_names = nullptr;
    if (program_args) {
        delete program_args;
        program_args = nullptr;
    }
}
