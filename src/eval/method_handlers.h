// The method handlers of the built-in types, as perform_call reaches them.
// They live in the layers above evaluation (types/ for the scalar types,
// file, dir, `any` and user-type instances; collect/ for the collections),
// which register their entries here at start-up. Each handler compares the
// call's signature key with the keys it knows and returns whether it knew it.
#pragma once

#include "object/call_arg.h"

struct TREE_NODE;
struct CALL_ARGS;
struct TYPE_ID;

// The handlers of one built-in type, found by the type's letter.
struct METHOD_HANDLERS {
    bool (*functions)(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                      CALL_ARG context) = nullptr;
    bool (*procedures)(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context) = nullptr;
};

// The handlers tried when no type's own handler knew the call: those of
// `any` (`explicit_receiver` tells a call written receiver.name(...)) and
// the built-in functions of the instances of user-defined types.
struct FALLBACK_METHOD_HANDLERS {
    bool (*any_functions)(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                          int explicit_receiver, CALL_ARG context) = nullptr;
    bool (*any_procedures)(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, int explicit_receiver,
                           CALL_ARG context) = nullptr;
    bool (*user_type_functions)(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                                TYPE_ID qualifier) = nullptr;
};

extern FALLBACK_METHOD_HANDLERS fallback_method_handlers;

// Registers the handlers of the type with the lower-case letter.
void register_method_handlers(char letter, const METHOD_HANDLERS& handlers);
// The handlers of the type with the lower-case letter; both null when none
// were registered.
const METHOD_HANDLERS& method_handlers_of(char letter);
