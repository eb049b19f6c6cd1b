// The method handlers of the collection types, the entries through which
// perform_call hands a call on an array, array2, hash, set, list, args, any2
// or graph value to its type. Each returns whether it knew the call's key.
#pragma once

#include "eval/method_handlers.h"
#include "object/call_arg.h"

struct TREE_NODE;
struct CALL_ARGS;

// The type whose calls the shared list handlers serve.
enum class LIST_TYPE : bool { ARGS, LIST };

// The form of the list handlers; `list` tells which type they serve.
#define METHOD_HANDLERS_DECLARE_LIST(functions, procedures)                                                 \
    [[nodiscard]] bool functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver, \
                                 CALL_ARG context, LIST_TYPE list);                                         \
    [[nodiscard]] bool procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context,    \
                                  LIST_TYPE list);
#define METHOD_HANDLERS_DECLARE_ARGS METHOD_HANDLERS_DECLARE_LIST

// builtin_<type>_functions and builtin_<type>_procedures of every listed type.
#define COLLECTION_METHODS(letter, type, form) \
    METHOD_HANDLERS_DECLARE_##form(builtin_##type##_functions, builtin_##type##_procedures)
#include "collect/collection_method_list.inc"

// The methods of list that run in place (eval/method_handlers.h).
const IN_PLACE_METHOD* list_in_place_method(const char* name, IN_PLACE_FORM form);
