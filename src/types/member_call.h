// MEMBER_CALL: one call of a built-in method as its handler sees it after
// the key matched: the call node, the arguments, the display name that
// names every error of the call and whether it is a function or a
// procedure. The receiver checks and the raising of check texts that every
// method repeats live here once.
#pragma once

#include "base/error.h"
#include "eval/call_args.h"
#include "eval/object_checks.h"
#include "front/display.h"
#include "front/tree_node.h"
#include "object/object.h"
#include "types/latest_call_name.h"
#include "types/method_frame.h"

struct MEMBER_CALL {
    TREE_NODE* node;
    CALL_ARGS* args;
    // The display name, "str:get", of the handler's latest call: read
    // when an error is raised, so that a nested call of the same handler
    // names itself.
    LATEST_CALL_NAME* name;
    ROUTINE_KIND kind;

    [[noreturn]] void fail(const char* text) const { raise_error(node, kind, name->text(), text, ERROR_KIND::SYSTEM); }
    // Raises a check's text; checks return null when they pass.
    void check(const char* failure) const {
        if (failure != nullptr) fail(failure);
    }

    // The receiver's value after its checks: it exists and has a value
    // (and, with `not_empty`, not the empty value of its type).
    OBJECT* receiver_value(CALL_ARG receiver, bool not_empty) const {
        check(check_object_exists(node, receiver));
        OBJECT* value = receiver.object->follow_alias_chain_then_reference();
        check(not_empty ? check_object_not_empty(node, value) : check_object_defined(node, value));
        return value;
    }

    // The value of argument i as the argument checks see it.
    OBJECT* arg(int i) const { return argument_value(args, i); }
};

// Whether the strict check_mutable lets the receiver of a procedure change
// without a word: the methods that run in place decline where it would
// refuse (or would look further, at an input object), and the handler then
// reports.
inline bool plainly_mutable(CALL_ARG receiver) {
    if (is_constant_mode(receiver.mode) || receiver.mode == PASS::VARIABLE_INPUT) return false;
    // The usual receiver, no key and no link, needs no look along a chain.
    OBJECT* object = receiver.object;
    if (object->hash_key == 0 && !is_link_letter(object->type)) return true;
    return !reaches_hash_key(object, KEY_PATH::THROUGH_REFERENCE);
}

// The receiver's value when it is of the value type (no link, `any` or
// instance) with the lower-case letter and has a value, as
// MEMBER_CALL::receiver_value passes it; null where that would refuse.
inline OBJECT* plain_receiver_value(CALL_ARG receiver, TYPE_LETTER letter) {
    OBJECT* value = receiver.object->follow_alias_chain_then_reference();
    // Such a type's value is defined when it has its payload.
    return lower_letter(value->type) == letter && value->data.word != nullptr ? value : nullptr;
}

struct MEMBER_METHOD;

// What a method of str or file is given: the call, its receiver, the
// calling context, its results (null for a procedure) and its row, which
// names its variant.
struct MEMBER_HOW {
    const MEMBER_CALL& call;
    CALL_ARG receiver;
    CALL_ARG context;
    RESULT_LIST* results;
    const MEMBER_METHOD& method;

    bool from_end() const;
    bool all() const;
};

// What a method does with its values: a method that only reads them, and
// keeps, changes, hands on and takes over none, may be given a str literal
// as one object kept for the call's site (eval/shared_literals.h).
enum class VALUE_USE : char { MAY_KEEP, READ_ONLY };

// A row of the table of str or file.
struct MEMBER_METHOD {
    METHOD_PATTERN pattern;
    void (*run)(const MEMBER_HOW& how);
    DIRECTION direction = DIRECTION::FORWARD;
    MATCHES matches = MATCHES::FIRST;
    VALUE_USE values = VALUE_USE::MAY_KEEP;
};

inline bool MEMBER_HOW::from_end() const { return method.direction == DIRECTION::BACKWARD; }
inline bool MEMBER_HOW::all() const { return method.matches == MATCHES::ALL; }

using MEMBER_METHOD_TABLE = METHOD_TABLE<MEMBER_METHOD>;

// Runs the method of the row that the call's key finds in the table; false
// when there is none.
inline bool run_member_method(const MEMBER_METHOD_TABLE& table, const MEMBER_CALL& call, CALL_ARG receiver,
                              CALL_ARG context, RESULT_LIST* results) {
    const MEMBER_METHOD* method = table.find(*call.args, call.node);
    if (method == nullptr) return false;
    method->run(MEMBER_HOW{call, receiver, context, results, *method});
    return true;
}

// Appends the rows of a group to a table's rows.
inline void append_rows(std::vector<MEMBER_METHOD>& rows, const std::vector<MEMBER_METHOD>& group) {
    rows.insert(rows.end(), group.begin(), group.end());
}
