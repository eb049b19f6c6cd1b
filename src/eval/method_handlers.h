// The method handlers of the built-in types, as perform_call reaches them.
// They live in the layers above evaluation (types/ for the scalar types,
// file, dir, `any` and user-type instances; collect/ for the collections),
// which register their entries here at start-up. Each handler compares the
// call's signature key with the keys it knows and returns whether it knew it.
#pragma once

#include <cstddef>
#include <cstring>

#include "object/call_arg.h"

struct TREE_NODE;
struct CALL_ARGS;
struct TYPE_ID;
enum class TYPE_LETTER : char;  // the type letter of an object (object/object.h)

// The forms of a method without values that runs where its receiver
// stands: a function that gives a truth, a procedure, or a function that
// gives values of any type.
enum class IN_PLACE_FORM : char { TRUTH, PROCEDURE, VALUE };

/*
 * A type's method without values that runs on its receiver in place (a
 * char's class test, a change of case, a list's end element): no signature
 * key, no list of values and, for a truth, no result object. `run` is given
 * the receiver as the type's handler is (its object after the alias chain,
 * in its mode), notes the call as that handler notes its latest one, and
 * gives a truth in `truth` or, in the VALUE form, appends its results to
 * `results`; it declines, with nothing done, wherever the handler would
 * refuse, and the handler then runs and reports. A type's finder hands out
 * only rows that its handler's table answers for the name without values.
 */
struct IN_PLACE_METHOD {
    IN_PLACE_FORM form;
    bool (*run)(const IN_PLACE_METHOD& method, CALL_ARG receiver, bool& truth, RESULT_LIST* results);
    // A method of the VALUE form whose result is an int may also give it as
    // a machine word, for arithmetic and assignments that read ints in
    // place: the call noted as `run` notes it, or false, with nothing done,
    // where the result would be no such word (the general way then runs).
    // Null where the method gives no int.
    bool (*word)(const IN_PLACE_METHOD& method, CALL_ARG receiver, long long& value) = nullptr;
};
using IN_PLACE_FINDER = const IN_PLACE_METHOD* (*)(const char* name, IN_PLACE_FORM form);

// A type's value made by T:("text") from a text written in place, which
// can fail no check: made at the call and appended to `results` as the
// type's functions handler makes and appends it from the str, with no
// object for the text and no signature key.
using TEXT_MAKER = void (*)(TREE_NODE* call, const char* text, RESULT_LIST* results);

// Whether every procedure of a type that a call of the name can reach only
// reads its values, and keeps, changes, hands on and takes over none of
// them: a str literal among them may then be one object kept for the
// call's site instead of a new one on every call (eval/shared_literals.h).
using VALUES_READER = bool (*)(const char* name);

// Whether a row of the form `row` answers a call asked in the form `asked`:
// a call that takes any value takes a truth too.
inline bool in_place_form_answers(IN_PLACE_FORM row, IN_PLACE_FORM asked) {
    return row == asked || (asked == IN_PLACE_FORM::VALUE && row == IN_PLACE_FORM::TRUTH);
}

// The row of a type's table of methods that run in place (rows derived
// from IN_PLACE_METHOD, each with its `name`) for the name and form; null
// where the type has none. A site asks once, when it binds.
template <class ROW, std::size_t N>
const IN_PLACE_METHOD* in_place_row(const ROW (&rows)[N], const char* name, IN_PLACE_FORM form) {
    for (const ROW& row : rows) {
        if (in_place_form_answers(row.form, form) && std::strcmp(row.name, name) == 0) return &row;
    }
    return nullptr;
}

// The handlers of one built-in type, found by the type's letter.
struct METHOD_HANDLERS {
    bool (*functions)(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                      CALL_ARG context) = nullptr;
    bool (*procedures)(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context) = nullptr;
    // The type's methods that run in place; null for a type without any.
    IN_PLACE_FINDER in_place = nullptr;
    // The maker of T:("text"); null for a type without one.
    TEXT_MAKER made_from_text = nullptr;
    // The procedures that only read their values; null for a type without
    // any.
    VALUES_READER reads_values_only = nullptr;
};

// The handlers tried when no type's own handler knew the call: those of
// `any` (`explicit_receiver` tells a call written receiver.name(...)) and
// the built-in functions of the instances of user-defined types.
struct FALLBACK_METHOD_HANDLERS {
    bool (*any_functions)(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                          bool explicit_receiver, CALL_ARG context) = nullptr;
    bool (*any_procedures)(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, bool explicit_receiver,
                           CALL_ARG context) = nullptr;
    bool (*user_type_functions)(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                                TYPE_ID qualifier) = nullptr;
};

extern FALLBACK_METHOD_HANDLERS fallback_method_handlers;

// Whether a method of `any` answers the call (a procedure call when
// `results` is null).
inline bool any_methods_answer(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                               bool explicit_receiver, CALL_ARG context) {
    const FALLBACK_METHOD_HANDLERS& any = fallback_method_handlers;
    return results == nullptr ? any.any_procedures(call, args, receiver, explicit_receiver, context)
                              : any.any_functions(call, args, results, receiver, explicit_receiver, context);
}

// The two forms of a type's pair of handlers, named by the rows of the
// method lists (types/type_method_list.inc, collect/collection_method_list.inc):
// PLAIN handlers do without the calling context, WITH_CONTEXT handlers take
// it last. METHOD_HANDLERS_DECLARE_<form> declares such a pair,
// METHOD_HANDLERS_OF_<form> makes its registration entry.
#define METHOD_HANDLERS_DECLARE_PLAIN(functions, procedures)                                                 \
    [[nodiscard]] bool functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver); \
    [[nodiscard]] bool procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver);
#define METHOD_HANDLERS_DECLARE_WITH_CONTEXT(functions, procedures)                                         \
    [[nodiscard]] bool functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver, \
                                 CALL_ARG context);                                                         \
    [[nodiscard]] bool procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context);
#define METHOD_HANDLERS_OF_PLAIN(functions, procedures) handlers_without_context<functions, procedures>()
#define METHOD_HANDLERS_OF_WITH_CONTEXT(functions, procedures) \
    METHOD_HANDLERS { functions, procedures }

// Adapts a PLAIN pair to the common form.
template <bool (*FUNCTIONS)(TREE_NODE*, CALL_ARGS*, RESULT_LIST*, CALL_ARG),
          bool (*PROCEDURES)(TREE_NODE*, CALL_ARGS*, CALL_ARG)>
METHOD_HANDLERS handlers_without_context() {
    METHOD_HANDLERS handlers;
    handlers.functions = [](TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver, CALL_ARG) {
        return FUNCTIONS(node, args, results, receiver);
    };
    handlers.procedures = [](TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG) {
        return PROCEDURES(node, args, receiver);
    };
    return handlers;
}

// Registers the handlers of the type with the lower-case letter.
void register_method_handlers(TYPE_LETTER letter, const METHOD_HANDLERS& handlers);
// Registers the finder of the methods that run in place, after the
// type's handlers.
void register_in_place_methods(TYPE_LETTER letter, IN_PLACE_FINDER finder);
// Registers the maker of T:("text"), after the type's handlers.
void register_text_maker(TYPE_LETTER letter, TEXT_MAKER maker);
// Registers the procedures that only read their values, after the type's
// handlers.
void register_values_reader(TYPE_LETTER letter, VALUES_READER reader);
// The handlers of the type with the lower-case letter; both null when none
// were registered.
const METHOD_HANDLERS& method_handlers_of(TYPE_LETTER letter);
