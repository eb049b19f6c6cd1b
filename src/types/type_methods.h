// The method handlers of the built-in scalar types, of `any` and of the
// instances of user-defined types: the entries through which perform_call
// hands a call to a type. Each compares the call's signature key with the
// keys it knows and returns whether it knew it; for a key it knows it checks
// the receiver and the arguments, raises every failure itself (as an error
// of the routine "type:name"), performs the method and appends a function's
// values to the result list.
#pragma once

#include "object/call_arg.h"

struct TREE_NODE;
struct CALL_ARGS;
struct TYPE_ID;

bool builtin_bool_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver);
bool builtin_bool_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver);
bool builtin_char_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver);
bool builtin_char_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver);
bool builtin_code_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver);
bool builtin_code_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver);
bool builtin_dir_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver);
bool builtin_dir_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver);
bool builtin_error_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver);
bool builtin_error_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver);
bool builtin_file_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver);
bool builtin_file_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver);
bool builtin_int_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver);
bool builtin_int_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver);
bool builtin_oper_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver);
bool builtin_oper_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver);
bool builtin_real_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver);
bool builtin_real_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver);
bool builtin_str_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                           CALL_ARG context);
bool builtin_str_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context);

// The fallback of every call; `explicit_receiver` tells a call written
// receiver.name(...).
bool builtin_any_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                           int explicit_receiver, CALL_ARG context);
bool builtin_any_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, int explicit_receiver,
                            CALL_ARG context);

// The built-in functions of instances of user-defined types.
bool builtin_user_type_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                                 TYPE_ID qualifier);
