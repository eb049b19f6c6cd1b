// `list:(...)` whose values are literals and plain variables, built straight
// from the nodes of its values.
#pragma once

#include "front/tree_node.h"
#include "object/call_arg.h"

class VALUE_LIST;
struct CALL_ARGS;

// The call's list made and appended to `results` as the list type's maker
// makes it from the values of the call's nodes, where every value node is a
// literal or a variable of the running code (or of the context's object)
// that holds a plain scalar: no program code runs between the values and
// the list, so none of them needs an object of its own on a list of values
// first, and no handler needs to be looked up. False, with nothing done,
// with the fast paths off and for every other call, which then runs the
// general way.
bool list_made_from_nodes(TREE_NODE* call, RESULT_LIST* results, const CALL_ARG& context);

// Whether the value node is one that such a list may be made of at once:
// a literal or a variable, whatever it holds.
bool is_value_node_made_at_once(const TREE_NODE* node);

// The list that list_made_from_nodes would make, moved at once into a new
// element of `target` at its end (at its head when `at_front`), where every
// element of it copies as itself, so that the list as a value added would
// move there whole (eval/result_takeover.h): no list object is made for the
// value. False, with nothing done, for every other call and run. The
// caller has made sure that NESTING_GUARD::has_room(2).
bool list_from_nodes_added(TREE_NODE* call, const CALL_ARG& context, VALUE_LIST* target, bool at_front);

// The list of list:(...) made from the call's values once they are
// evaluated, as the list type's maker makes it, where each value is a
// plain scalar that dies with the call (a literal, a computed value, a
// piece of a split text) that it takes over: appended to `results`. False,
// with nothing done and every value as it was, for every other call, which
// the maker then answers with the same values.
bool list_made_from_values(const CALL_ARGS& args, RESULT_LIST* results);
