// The cores of the arithmetic, repetition and range operators: they make the
// values of `a + b`, `n ** v`, `a .. b` and the unary signs from operands
// that are already evaluated. The operator handlers evaluate and check the
// operands and call these; the `eval` method of operator values calls them
// directly. Every value a core appends is a new object owned by the list.
#pragma once

#include "object/call_arg.h"

struct TREE_NODE;

// A new object of the operand value's type (an instance of a user type gets
// the members of its type's prototype); with `assign` holding a copy of the
// operand's value. Owned, a constant expression. A refused copy is raised at the node as an
// error of the routine (kind letter and name).
CALL_ARG copy_operand(TREE_NODE* node, const CALL_ARG& operand, bool assign, ROUTINE_KIND routine_kind,
                      const char* routine_name);

// left op right as one new value appended to the list; the left operand is
// never changed. + and * try right op left when the left type refuses.
void plus_values(TREE_NODE* node, const CALL_ARG& left, const CALL_ARG& right, RESULT_LIST* values);
void minus_values(TREE_NODE* node, const CALL_ARG& left, const CALL_ARG& right, RESULT_LIST* values);
void times_values(TREE_NODE* node, const CALL_ARG& left, const CALL_ARG& right, RESULT_LIST* values);
void divide_values(TREE_NODE* node, const CALL_ARG& left, const CALL_ARG& right, RESULT_LIST* values);
void modulo_values(TREE_NODE* node, const CALL_ARG& left, const CALL_ARG& right, RESULT_LIST* values);
void caret_values(TREE_NODE* node, const CALL_ARG& left, const CALL_ARG& right, RESULT_LIST* values);

// +operand and -operand as one new value.
void unary_plus_value(TREE_NODE* node, const CALL_ARG& operand, RESULT_LIST* values);
void unary_minus_value(TREE_NODE* node, const CALL_ARG& operand, RESULT_LIST* values);

// Appends the value `count` times (the count's object must hold an int): a
// variable that is not of a simple type as references to it, anything else
// as copies. Nothing for a count of 0 or below.
void repeat_value(TREE_NODE* node, const CALL_ARG& count, const CALL_ARG& value, RESULT_LIST* values);

// The ints or chars from the left bound to the right one, both included, one
// step apart. Direction 0 goes either way, 1 only up, -1 only down (a range
// the other way yields nothing); equal bounds yield one value.
void range_values(TREE_NODE* node, const CALL_ARG& left, const CALL_ARG& right, int direction, RESULT_LIST* values);
void int_range_values(TREE_NODE* node, const BIG_INT& from, const BIG_INT& to, int direction, RESULT_LIST* values);

// Whether the node is evaluated as one of the three range operators, and
// the direction it counts in.
bool is_range_node(const TREE_NODE* node);
int range_direction(const TREE_NODE* node);

// Evaluates and checks the operands of a range node exactly as its
// evaluation does. Two ints are handed back as their bounds (true) instead
// of every value between; two chars append their values (false).
bool range_bounds(TREE_NODE* node, const CALL_ARG& context, BIG_INT& from, BIG_INT& to, RESULT_LIST& values);
