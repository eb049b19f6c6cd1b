// The method handlers of the built-in scalar types, of `any` and of the
// instances of user-defined types: the entries through which perform_call
// hands a call to a type. Each compares the call's signature key with the
// keys it knows and returns whether it knew it; for a key it knows it checks
// the receiver and the arguments, raises every failure itself (as an error
// of the routine "type:name"), performs the method and appends a function's
// values to the result list.
#pragma once

#include "eval/method_handlers.h"
#include "object/call_arg.h"

struct TREE_NODE;
struct CALL_ARGS;
struct TYPE_ID;

// builtin_<type>_functions and builtin_<type>_procedures of every listed type.
#define TYPE_METHODS(letter, type, form) \
    METHOD_HANDLERS_DECLARE_##form(builtin_##type##_functions, builtin_##type##_procedures)
#include "types/type_method_list.inc"

// The fallback of every call; `explicit_receiver` tells a call written
// receiver.name(...).
[[nodiscard]] bool builtin_any_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                                         bool explicit_receiver, CALL_ARG context);
[[nodiscard]] bool builtin_any_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, bool explicit_receiver,
                                          CALL_ARG context);

// The built-in functions of instances of user-defined types.
[[nodiscard]] bool builtin_user_type_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results,
                                               CALL_ARG receiver, TYPE_ID qualifier);

// The methods of char and of str that run in place (eval/method_handlers.h).
const IN_PLACE_METHOD* char_in_place_method(const char* name, IN_PLACE_FORM form);
const IN_PLACE_METHOD* str_in_place_method(const char* name, IN_PLACE_FORM form);

// error:("text"), made from the text written in place (eval/method_handlers.h).
void error_made_from_written_text(TREE_NODE* call, const char* text, RESULT_LIST* results);
