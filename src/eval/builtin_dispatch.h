// The dispatch of a call to the handler of a built-in type, chosen by the
// letter of the receiver's type (or of the type qualifier when there is no
// receiver object).
#pragma once

#include "base/run_state.h"
#include "eval/call_args.h"
#include "eval/method_handlers.h"
#include "eval/routine_record.h"
#include "object/call_arg.h"
#include "object/instance.h"
#include "object/object.h"

struct TREE_NODE;
struct TYPE_ID;

// Hands the call to the function handler (with `results`) or the procedure
// handler of the dispatch type; true when the handler knew the key. A type
// qualifier that is not the dispatch type is refused by raising.
[[nodiscard]] bool dispatch_to_builtin_type(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                                            const TYPE_ID* qualifier, CALL_ARG context);

// The held type of a value, as the signature key names it and as the
// handlers of built-in types are chosen by.
inline TYPE_LETTER held_type_letter(const CALL_ARG& value) { return lower_letter(value.object->final_target()->type); }

// The definition of the user type of a value that holds an instance; null
// for every other value.
inline const TREE_NODE* held_user_type(const CALL_ARG& value) {
    const OBJECT* target = value.object->final_target();
    if (lower_letter(target->type) != TYPE_LETTER::INSTANCE || target->data.instance == nullptr) return nullptr;
    return target->data.instance->type;
}

// Whether the user types of the values, whose letters the site holds, are
// those of the binding, named from its statement.
inline bool builtin_user_types_hold(const BUILTIN_CALL_SITE& site, const CALL_ARGS& args) {
    for (int i = 0; i < args.count; i++) {
        if (site.definitions[i] != held_user_type(args.items[i])) return false;
    }
    return site.shown_from == run.current_statement;
}

// Whether the site's binding holds for a call with these inputs, whose key
// is still to be made from the call's name.
inline bool builtin_binding_holds(const BUILTIN_CALL_SITE& site, TYPE_LETTER receiver, bool procedure,
                                  const CALL_ARGS& args) {
    if (site.handlers == nullptr || site.receiver != receiver || site.procedure != procedure ||
        site.count != args.count || !args.key.empty() || args.key_name != nullptr)
        return false;
    for (int i = 0; i < args.count; i++) {
        if (site.values[i] != held_type_letter(args.items[i])) return false;
    }
    return !site.names_user_type || builtin_user_types_hold(site, args);
}

// dispatch_builtin_method for a call that its site does not hold: the key
// made, the handler found, and the site bound to both.
[[nodiscard]] bool dispatch_and_bind_builtin(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                                             CALL_ARG context, TYPE_LETTER letter);

// The handler of the built-in type `letter` for the call, its signature key
// completed first where it is still empty: a call whose site bound it
// before (eval/routine_record.h) and that repeats the type, its form and
// its values' types takes the key and the handler from there. Inline: every
// call of a built-in method passes here.
[[nodiscard]] inline bool dispatch_builtin_of_letter(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results,
                                                     CALL_ARG receiver, CALL_ARG context, TYPE_LETTER letter) {
    const BUILTIN_CALL_SITE* site = existing_builtin_call_site(call);
    if (site == nullptr || !builtin_binding_holds(*site, letter, results == nullptr, *args))
        return dispatch_and_bind_builtin(call, args, results, receiver, context, letter);
    args->key.share(site->key);
    args->key_serial = site->key_serial;
    const METHOD_HANDLERS& handlers = *site->handlers;
    if (results != nullptr) return handlers.functions(call, args, results, receiver, context);
    return handlers.procedures(call, args, receiver, context);
}

// dispatch_to_builtin_type for a call without a type qualifier on a
// receiver object of a built-in type, dispatched by the receiver's held
// type.
[[nodiscard]] inline bool dispatch_builtin_method(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results,
                                                  CALL_ARG receiver, CALL_ARG context) {
    return dispatch_builtin_of_letter(call, args, results, receiver, context, held_type_letter(receiver));
}

// The same out of line, for a caller on the path of every call, whose frame
// each level of a recursion keeps.
[[nodiscard]] bool dispatch_builtin_method_out_of_line(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results,
                                                       CALL_ARG receiver, CALL_ARG context);
