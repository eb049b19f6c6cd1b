/*
 * Defines the argument and file-name table pointers, null at start.
 */
#include "base/program_files.h"

PROGRAM_ARGS* program_args = nullptr;
HASH_TABLE<int, STRING>* file_names = nullptr;
