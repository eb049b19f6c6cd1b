// Operands read in place. A plain variable or an int literal yields exactly
// one value and has no effect when evaluated, so an operator whose operands
// are both of these kinds reads their numbers where they stand instead of
// building a value list, and for a literal a temporary object, for each.
#pragma once

class BIG_INT;
class OBJECT;
struct TREE_NODE;

// The object that evaluating the node would yield as its only value, when
// the node is a plain variable (not a member reached through the context)
// whose handler is bound; null otherwise.
OBJECT* direct_variable_object(TREE_NODE* node);

// The number the node would yield, when it is an int literal or a plain
// variable holding an int with a value (after its alias chain and one
// reference); null otherwise.
const BIG_INT* direct_int_operand(TREE_NODE* node);
