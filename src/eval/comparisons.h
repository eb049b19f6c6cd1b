// The comparison operators read in place: a comparison whose operands are
// int literals, int variables or their arithmetic (or, for == and !=, char
// literals and variables) has its outcome without evaluating anything, so
// the conditions of if, while and the searches of collections need neither
// value lists nor a bool object for it.
#pragma once

#include "front/tree_node.h"
#include "object/call_arg.h"

// A comparison operator: <, >, <=, >=, == and !=.
enum class COMPARISON : char { NONE, LESS, GREATER, LESS_EQUAL, GREATER_EQUAL, EQUAL, NOT_EQUAL };

// What evaluating the node would give when its handler is one of the ten
// comparisons, into `outcome`, by the same work but without a value list
// or a bool object; false, and nothing done, for every other handler. The
// operands are evaluated as the comparison evaluates them, so program code
// may run and errors may be raised.
bool comparison_outcome(TREE_NODE* node, bool& outcome, const CALL_ARG& context);

// Whether the handler is one of the ten comparisons, which are listed
// together from == to >=: a reader asks before it calls comparison_outcome.
inline bool is_comparison_handler(TREE_NODE::EVAL_HANDLER handler) {
    return handler >= EVAL_HANDLER::eval_eq && handler <= EVAL_HANDLER::eval_ge;
}

// The comparison operator of a node's handler; NONE for any other handler.
COMPARISON comparison_of(TREE_NODE::EVAL_HANDLER handler);

// What evaluating the comparison node (<, >, <=, >=, == or !=, its handler
// bound) would give, into `outcome`, when its operands can be read in
// place (in the context in which it is evaluated); false, and nothing done,
// for every other node.
bool direct_comparison(TREE_NODE* node, bool& outcome, const CALL_ARG& context);

// The same for a code value's tree (a condition written in curly brackets)
// that is such a comparison.
bool direct_code_condition(TREE_NODE* code, bool& outcome, const CALL_ARG& context);
