// The small steps that every method handler of a built-in type repeats:
// finding the row of its table that the key calls, comparing the key, reaching the value a receiver or argument
// designates, and raising a check's failure under the handler's display name.
#pragma once

#include <cstring>

#include "base/error.h"
#include "base/string.h"
#include "eval/call_args.h"
#include "eval/method_table.h"
#include "eval/object_checks.h"
#include "front/display.h"
#include "types/latest_call_name.h"
#include "object/object.h"

// The routine kind of a handler's errors: the kind word "Function" or
// "Procedure" that the message starts with.
constexpr ROUTINE_KIND FUNCTION_ERROR = ROUTINE_KIND::FUNCTION;
constexpr ROUTINE_KIND PROCEDURE_ERROR = ROUTINE_KIND::PROCEDURE;

// The key is exactly this text.
inline bool key_is(const CALL_ARGS* args, const char* key) {
    return args->key.equals(key, static_cast<int>(std::strlen(key)));
}

// The key begins with this text.
inline bool key_starts(const CALL_ARGS* args, const char* key) { return args->key.starts_with(key); }

// What a method of a type of this layer is given: the call, its arguments,
// its results (null for a procedure) and its receiver.
struct TYPE_CALL {
    TREE_NODE* node;
    CALL_ARGS* args;
    RESULT_LIST* results;
    CALL_ARG receiver;
};

// A row of a type's table of methods.
struct TYPE_METHOD {
    METHOD_PATTERN pattern;
    void (*run)(const TYPE_CALL& how);
};

using TYPE_METHOD_TABLE = METHOD_TABLE<TYPE_METHOD>;

// Runs the method of the row that the call's key finds in the table; false
// when there is none.
inline bool run_type_method(const TYPE_METHOD_TABLE& table, const TYPE_CALL& how) {
    const TYPE_METHOD* method = table.find(*how.args, how.node);
    if (method == nullptr) return false;
    method->run(how);
    return true;
}

// The object a receiver or argument stands for: its alias chain to the end,
// then one reference hop.
inline OBJECT* designated_value(CALL_ARG argument) { return argument.object->follow_alias_chain_then_reference(); }

// Raises a check's failure, if there is one, as a system error of the
// routine `name` at the call.
template <class NODE>
void raise_failure(const NODE* node, ROUTINE_KIND routine_kind, const STRING& name, const char* failure) {
    if (failure != nullptr) raise_error(node, routine_kind, name.text(), failure, ERROR_KIND::SYSTEM);
}
// The same for the handler's latest call, whose name is built only for a
// failure: the checks of a call that passes them cost no text.
template <class NODE>
void raise_failure(const NODE* node, ROUTINE_KIND routine_kind, LATEST_CALL_NAME& name, const char* failure) {
    if (failure != nullptr) raise_error(node, routine_kind, name.text(), failure, ERROR_KIND::SYSTEM);
}

// The receiver of a procedure that gives it the value of argument 0 (the
// constructor form `x.(v)`), after the checks in their order: the receiver
// exists and has a value, the argument has one, the receiver may change.
inline OBJECT* replaced_receiver(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, const STRING& name,
                                 const char* type_name) {
    raise_failure(node, PROCEDURE_ERROR, name, check_object_exists(node, receiver));
    OBJECT* value = designated_value(receiver);
    raise_failure(node, PROCEDURE_ERROR, name, check_object_defined(node, value));
    // A released argument has nothing to give.
    raise_failure(node, PROCEDURE_ERROR, name, check_arg_defined(args, 0));
    check_mutable(node, receiver, type_name, args->key.text(), true);
    return value;
}
