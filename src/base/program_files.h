// The names of the program's source files, as the error reports need them:
// the program's arguments (the program file first, as named on the command
// line) and the table from file index to the name of an included file. The
// start-up creates both and the release at the end deletes them; until then
// the pointers are null.
#pragma once

#include <memory>

#include "base/hash_table.h"
#include "base/string.h"

// The program file and the words after it. `items` has room for every
// command-line word; `count` of them are filled.
struct PROGRAM_ARGS {
    std::unique_ptr<STRING[]> items;
    int count = 0;
};

extern PROGRAM_ARGS* program_args;
// File index (0, 1, ... in the order of inclusion) to file name.
extern HASH_TABLE<int, STRING>* file_names;
