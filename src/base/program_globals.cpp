#include "base/program_globals.h"

#include "exec/program_run.h"

// The integers live in the number subsystem; until it is built there is no
// BIG_INT to make, and nothing reads these globals yet.
#if __has_include("number/big_int.h")
#include "number/big_int.h"
#define ZELNO_HAVE_BIG_INT 1
#endif

HASH_TABLE<STRING, TREE_NODE*>* included_files = nullptr;
BIG_INT* pending_break = nullptr;
BIG_INT* pending_continue = nullptr;
BIG_INT* pending_return = nullptr;
BIG_INT* int_zero = nullptr;
BIG_INT* int_one = nullptr;
PROGRAM_TREE* program_tree = nullptr;

namespace {

void delete_number(BIG_INT*& number) {
#ifdef ZELNO_HAVE_BIG_INT
    delete number;
#endif
    number = nullptr;
}

}  // namespace

void create_program_globals(int argc) {
    program_args = new PROGRAM_ARGS;
    file_names = new HASH_TABLE<int, STRING>(STRING(), false, 97);
    included_files = new HASH_TABLE<STRING, TREE_NODE*>(nullptr, false, 97);
    pending_break = pending_continue = pending_return = nullptr;
#ifdef ZELNO_HAVE_BIG_INT
    int_zero = new BIG_INT(0);
    int_one = new BIG_INT(1);
#endif
    program_tree = new PROGRAM_TREE;
    program_args->items = new STRING[argc > 0 ? argc : 1];
}

void release_program_globals() {
    release_program_tree(program_tree);
    program_tree = nullptr;
    delete_number(int_one);
    delete_number(int_zero);
    delete_number(pending_break);
    delete_number(pending_continue);
    delete_number(pending_return);
    delete included_files;
    included_files = nullptr;
    delete file_names;
    file_names = nullptr;
    if (program_args) {
        delete[] program_args->items;
        delete program_args;
        program_args = nullptr;
    }
}
