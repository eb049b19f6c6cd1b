// The method handlers of the collection types, the entries through which
// perform_call hands a call on an array, array2, hash, set, list, args, any2
// or graph value to its type. Each returns whether it knew the call's key.
#pragma once

#include "object/call_arg.h"

struct TREE_NODE;
struct CALL_ARGS;

bool builtin_array_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                             CALL_ARG context);
bool builtin_array_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context);
bool builtin_array2_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                              CALL_ARG context);
bool builtin_array2_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver);
bool builtin_hash_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                            CALL_ARG context);
bool builtin_hash_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context);
bool builtin_set_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                           CALL_ARG context);
bool builtin_set_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context);
// `list` is 1 for list, 0 for args.
bool builtin_list_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                            CALL_ARG context, int list);
bool builtin_list_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context, int list);
bool builtin_any2_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver);
bool builtin_any2_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver);
bool builtin_graph_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                             CALL_ARG context);
bool builtin_graph_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context);
