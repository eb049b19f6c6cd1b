// Operands read in place. A plain variable or an int literal yields exactly
// one value and has no effect when evaluated, so an operator whose operands
// are both of these kinds reads their numbers where they stand instead of
// building a value list, and for a literal a temporary object, for each.
#pragma once

#include "object/call_arg.h"

class BIG_INT;
class OBJECT;
struct TREE_NODE;

// The mode in which a variable's name hands its object on: a parameter's
// by its kind, any other by the object's own.
PASS variable_pass_mode(const TREE_NODE* declaration, const OBJECT* object);

// The object that evaluating the node would yield as its only value, when
// the node is a plain variable (not a member reached through the context)
// whose handler is bound; null otherwise.
OBJECT* direct_variable_object(TREE_NODE* node);
// The same as the value that evaluating such a node appends, in `arg`;
// false, and `arg` untouched, for every other node.
bool direct_variable_arg(TREE_NODE* node, CALL_ARG& arg);

// The number of an int literal node whose handler is bound; null for every
// other node.
const BIG_INT* direct_int_literal(TREE_NODE* node);

// The number the node would yield, when it is an int literal or a plain
// variable holding an int with a value (after its alias chain and one
// reference); null otherwise.
const BIG_INT* direct_int_operand(TREE_NODE* node);
