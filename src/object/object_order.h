// Ordering of values: the operators <, <=, > and >=, the order of the sort
// methods of every collection, and the operand checks and operator messages
// that the arithmetic operators share.
//
// Ordered are characters (as signed bytes), integers, reals, strings (as
// unsigned bytes), sets (by inclusion), lists and args values (element by
// element) and user-defined types (through their own operator `<`). Every
// operation returns null on success or the finished message text, which the
// caller raises as an error of the operator; a text stays valid until the
// object model formats its next message.
#pragma once

#include "object/element_services.h"
#include "object/object.h"

struct READY_LESS;

// The operand checks; the object is followed one step when it is a link.
// The side is named "left" or "right"; the operand of a unary operator is the
// right one.
[[nodiscard]] const char* check_operand_defined(OBJECT* object, bool left, const char* operator_text);
// A char is empty when it is the character 0, an int or real without digits.
[[nodiscard]] const char* check_operand_not_empty(OBJECT* object, bool left, const char* operator_text);
// Both defined, the same type (an `any` as the type it holds), and ints,
// reals and chars not empty; the first failure in this order.
[[nodiscard]] const char* check_binary_operands(OBJECT* left, OBJECT* right, const char* operator_text);

const char* incompatible_types_message(const char* operator_text);
const char* operator_undefined_message(const char* operator_text, const char* type_name);
const char* unary_operator_undefined_message(const char* operator_text, const char* type_name);

// op_less and op_greater are declared with the storage's services. The bool
// is written only when null is returned. For user-defined types only their
// operator `<` is consulted; the others combine it with structural equality.
// Errors of the `<` that the others call name the operator "<".
[[nodiscard]] const char* op_less_equal(OBJECT* left, OBJECT* right, bool& result);
[[nodiscard]] const char* op_greater_equal(OBJECT* left, OBJECT* right, bool& result);

// True when `left` may stand before `right` in an ascending sort (less or
// equal), false when it must stand after it, or the refusal of the
// comparison. Alias and call-alias chains are followed; different type
// letters (an `any` holding an int and an int differ) are "incompatible
// types".
// With `ready`, a user type's `<` is asked through the call that one sort
// keeps ready for all its pairs (object/tree_services.h).
REFUSABLE<bool> compare_for_sort(OBJECT* left, OBJECT* right, READY_LESS* ready = nullptr);

// sort_objects (objects, permutation, count, ascending) is declared with the
// storage's services: a merge sort of the permutation, stable;
// the objects never move.
