// The call of a built-in type's method on a value of that type,
// receiver.name(...), which nothing the program defines answers first.
#pragma once

#include "base/fast_paths.h"
#include "eval/arg_cache.h"
#include "eval/routine_record.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "object/type_id.h"
#include "object/call_arg.h"
#include "object/call_outcome.h"

struct IN_PLACE_METHOD;
enum class IN_PLACE_FORM : char;
enum class TYPE_LETTER : char;  // the type letter of an object (object/object.h)

// perform_call (eval/perform_call.h) of receiver.name(...) without a
// qualifier, not by name, on a receiver whose value (after its alias chain
// and one reference hop) is of a built-in type: the type's methods, then
// those of `any`, are asked at once, without the record and the search that
// a call which may reach a routine of the program needs, and the values stay
// off the call's argument cache. With the fast paths off, and on an
// instance of a user type, perform_call itself runs. A call that nothing
// answers is refused at `refusal_node`.
void run_builtin_method(TREE_NODE* call, CALL_ARG receiver, RESULT_LIST* results, CALL_ARG context,
                        TREE_NODE* refusal_node);

// What perform_call does with a call of its own values, not by name and
// without a qualifier, on a receiver whose value (after its alias chain and
// one reference hop) is of a built-in type, whether fast paths are on or
// off: the values are evaluated into a record of the call's own, off the
// argument cache, and the type's methods, then those of `any`, are asked.
// `outcome`, which holds "performed" on entry, is left as perform_call
// gives it back.
void perform_builtin_method(CALL_OUTCOME& outcome, TREE_NODE* call, CALL_ARG receiver, bool explicit_receiver,
                            RESULT_LIST* results, CALL_ARG context);

// perform_call of a call T:name(...) of the `:` form without a receiver
// (`receiver` holds no object), whose qualifier is a built-in type other
// than `any` and the system's: the type's handlers are asked at once, the
// type found by its name once per site, and the values stay off the call's
// argument cache, as with run_builtin_method. A call that they do not
// answer is refused at `refusal_node`. False, with nothing done, with the
// fast paths off and for every other qualifier.
bool run_builtin_type_call(TREE_NODE* call, CALL_ARG receiver, const TYPE_ID& qualifier, RESULT_LIST* results,
                           CALL_ARG context, TREE_NODE* refusal_node);

// run_builtin_type_call of T:("text"), the call of a built-in type's maker
// (eval/method_handlers.h) with one str literal, or of list:(...) of
// literals and plain variables (eval/list_maker.h), on no receiver, with
// the type named `type_name`: the value made and appended. False, with
// nothing done, with the fast paths off and for every other call.
bool made_from_written_values(TREE_NODE* call, const char* type_name, RESULT_LIST* results, const CALL_ARG& context);
// Whether the call, on no receiver, with the type named `type_name`, is
// list:(...), the list type's maker, which the fast paths may make at once
// (eval/list_maker.h).
bool is_list_maker_call(TREE_NODE* call, const char* type_name);

// run_builtin_type_call where the fast paths are on and the qualifier is
// a built-in type's: with them off, the general way pays no call.
inline bool builtin_type_call_answered(TREE_NODE* call, CALL_ARG receiver, const TYPE_ID& qualifier,
                                       RESULT_LIST* results, CALL_ARG context, TREE_NODE* refusal_node) {
    return fast_paths_on && qualifier.builtin &&
           run_builtin_type_call(call, receiver, qualifier, results, context, refusal_node);
}

// The method that runs in place (eval/method_handlers.h) which the call,
// written without values (written_without_values), names on a receiver
// whose held type is `letter`, in the form given; null where the type has
// no such method and while the empty argument node holds values. The call's
// site remembers the answer for the receiver's type and the form.
// Inline: a bound site answers with a few looks.
inline const IN_PLACE_METHOD* in_place_method(TREE_NODE* call, TYPE_LETTER letter, IN_PLACE_FORM form);

// in_place_method for a call whose site does not remember the answer.
[[gnu::noinline]] const IN_PLACE_METHOD* find_in_place_method(TREE_NODE* call, TYPE_LETTER letter, IN_PLACE_FORM form);

// in_place_method for a call whose argument nodes its caller found to give
// no values (argument_nodes_give_no_values): the site's memory alone.
inline const IN_PLACE_METHOD* in_place_method_of_no_values(TREE_NODE* call, TYPE_LETTER letter, IN_PLACE_FORM form) {
    const BUILTIN_CALL_SITE* site = existing_builtin_call_site(call);
    if (site != nullptr && site->in_place_receiver == letter && site->in_place_form == form) return site->in_place;
    return find_in_place_method(call, letter, form);
}

inline const IN_PLACE_METHOD* in_place_method(TREE_NODE* call, TYPE_LETTER letter, IN_PLACE_FORM form) {
    // What argument_nodes_give_no_values checks beyond the written form.
    const FIXED_NODE_LIST* nodes = call->left->argument_nodes();
    if (nodes->count != 0 && !argument_nodes_give_no_values(*nodes)) return nullptr;
    return in_place_method_of_no_values(call, letter, form);
}

// receiver.name(), written without values, run in place on a receiver
// (after its alias chain) of the held type `letter`: a procedure when
// `results` is null, else a function whose value (a truth or any other) is
// appended as the handler appends it. False, with nothing done, where no
// method runs in place or it declines; the caller then goes on to
// run_builtin_method.
bool run_in_place_method(TREE_NODE* call, CALL_ARG receiver, TYPE_LETTER letter, RESULT_LIST* results);

// Whether the call is written without values, `name()`, by argument nodes
// already made: a cheap test before a method that runs in place is looked
// for, which checks the nodes fully.
inline bool written_without_values(const TREE_NODE* call) {
    const FIXED_NODE_LIST* nodes = call->left != nullptr ? call->left->argument_nodes() : nullptr;
    if (nodes == nullptr) return false;
    if (nodes->count == 0) return true;
    const TREE_NODE* only = nodes->head->node;
    return nodes->count == 1 && only->is_empty_node() && only->bracket_kind == BRACKET_KIND::PLAIN;
}
