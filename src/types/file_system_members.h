// The members of file that work on the file as a whole: exists, size and
// cmp (functions), remove, move, make and copy (procedures). The file
// handlers try these entries for every call; each returns whether it knew
// the key and raises the failures of the members that it knows.
#pragma once

#include "object/call_arg.h"

struct TREE_NODE;
struct CALL_ARGS;

[[nodiscard]] bool file_system_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver);
[[nodiscard]] bool file_system_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver);

// Empties the buffers of this unit.
void file_system_members_clear_statics();
