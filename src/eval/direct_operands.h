// Operands read in place. A plain variable or an int literal yields exactly
// one value and has no effect when evaluated, and so does int arithmetic of
// such operands; an operator or an assignment whose operands are of these
// kinds reads their numbers where they stand instead of building a value
// list, and a temporary object, for each.
#pragma once

#include "object/call_arg.h"

class BIG_INT;
class OBJECT;
struct TREE_NODE;

// The mode in which a variable's name hands its object on: a parameter's
// by its kind, any other by the object's own.
PASS variable_pass_mode(const TREE_NODE* declaration, const OBJECT* object);

// The name node of the type in whose body a member variable is declared,
// found once per type body.
TREE_NODE* member_type_of(TREE_NODE* declaration);

// Every reading below takes the context in which the node is evaluated:
// a member variable of the running code's receiver is read from it.

// The object that evaluating the node would yield as its only value, when
// the node is a variable whose handler is bound: a plain variable, or a
// member variable of the context's object; null otherwise.
OBJECT* direct_variable_object(TREE_NODE* node, const CALL_ARG& context);
// The same as the value that evaluating such a node appends, in `arg`;
// false, and `arg` untouched, for every other node.
bool direct_variable_arg(TREE_NODE* node, CALL_ARG& arg, const CALL_ARG& context);

// The number of an int literal node whose handler is bound; null for every
// other node.
const BIG_INT* direct_int_literal(TREE_NODE* node);

// The number the node would yield, when it is an int literal or a plain
// variable holding an int with a value (after its alias chain and one
// reference); null otherwise.
const BIG_INT* direct_int_operand(TREE_NODE* node, const CALL_ARG& context);

// Applies the arithmetic operator ('+', '-', '*', '/', '%', '^') of two ints
// to `value`, as the operator does; false, and `value` unchanged, for a
// zero divisor, which the operator refuses.
bool apply_int_operator(char op, BIG_INT& value, const BIG_INT& operand);

// The number that evaluating the node would give, into `value`, when the
// node is an int literal, a plain variable holding an int with a value, a
// size read in place (direct_methods.h), or arithmetic of such operands
// (nested to any depth); false otherwise, and
// for a zero divisor anywhere. Nothing of the program runs either way.
bool direct_int_value(TREE_NODE* node, BIG_INT& value, const CALL_ARG& context);
// The same without copying a literal's or a variable's number: a pointer to
// it, or to `storage` where arithmetic computed the value there; null
// where direct_int_value gives false.
const BIG_INT* direct_int_ref(TREE_NODE* node, BIG_INT& storage, const CALL_ARG& context);

// The character the node would yield, into `c`, when it is a char literal,
// a plain variable holding a char or a character of a str read in place
// (direct_methods.h); false otherwise.
bool direct_char_operand(TREE_NODE* node, char& c, const CALL_ARG& context);
