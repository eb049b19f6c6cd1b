// The arithmetic and logical operators of the built-in types, as operations
// that change their left operand in place: +=, -=, *=, /=, %=, ^=, the unary
// + and -, and !, || and && on bools. The binary operators of expressions
// apply the compound operator to a copy of their left operand.
//
// Each returns null on success or the finished message text, which the caller
// raises as an error of the operator; a refusal leaves the left operand
// unchanged, except that an `any` without a value keeps the type it took
// from the right operand. Instances of user-defined types are refused here:
// the evaluator calls their own operators.
#pragma once

#include "number/big_int.h"
#include "number/big_real.h"
#include "object/object.h"

// Whether the object itself holds an int with a value: an int or an `any`
// holding one (as the elements of collections do), no link, not empty. For
// such operands the operators of expressions compute straight from the two
// numbers, with the same result as the general path.
inline bool holds_plain_int(const OBJECT* object) {
    return is_either_case_of(object->type, TYPE_LETTER::INT) && object->has_int_payload() && !object->int_is_empty();
}

// The operators as the number arithmetic names them.
enum class NUMBER_OP : char { PLUS, MINUS, TIMES, DIVIDE, MODULO, POWER };

/*
 *   op     left    right         effect on the left operand
 *   +=     int     int           a + b
 *          real    int or real   a + b, exact
 *          str     str or char   the text or character appended
 *          list    list          copies of b's elements appended (args: args)
 *          set     set           union
 *   -=     int; real; set        a - b; exact; difference
 *   *=     int; real; set        a * b; cut to the precision p; intersection
 *   /=     int; real             truncated toward zero; exactly p fraction digits
 *   %=     int                   a modulo b
 *   ^=     int                   a to the power b (1 for an exponent <= 0)
 *   any    any without a value   takes b's type, then the operator again
 *
 * Numbers: an empty right operand changes nothing; a zero divisor (for reals
 * also one below a unit of the p-th fraction digit) is "Division by 0", found
 * before an empty left operand takes its start value (0 for +=, -=, %=; 1 for
 * *=, /=; ^= refuses it). p is the precision of calculations.
 */
[[nodiscard]] const char* op_plus_assign(OBJECT* left, OBJECT* right);
[[nodiscard]] const char* op_minus_assign(OBJECT* left, OBJECT* right);
[[nodiscard]] const char* op_times_assign(OBJECT* left, OBJECT* right);
[[nodiscard]] const char* op_divide_assign(OBJECT* left, OBJECT* right);
[[nodiscard]] const char* op_modulo_assign(OBJECT* left, OBJECT* right);
[[nodiscard]] const char* op_power_assign(OBJECT* left, OBJECT* right);

// A number whose digits a machine word holds: a real that its digits and
// scale (0 to MAX_SCALE) give, or an int at scale 0.
struct WORD_NUMBER {
    static constexpr int MAX_SCALE = 18;
    long long digits;
    int scale;
    bool real;
};

// The number of a real, when a machine word holds its digits, its scale is
// one of a word's and no "-0" is lost; false otherwise, and for an empty
// real. Inline: real arithmetic read in place asks it of every operand.
[[nodiscard]] inline bool word_number_of(const BIG_REAL& real, WORD_NUMBER& number) {
    number.scale = real.scale;
    number.real = true;
    return real.scale >= 0 && real.scale <= WORD_NUMBER::MAX_SCALE && real.word_value(number.digits);
}

// The same of an int or a real with a value (an `any` holding one too, no
// link); an int in its word at scale 0.
[[nodiscard]] inline bool word_number_of(const OBJECT* object, WORD_NUMBER& number) {
    if (is_either_case_of(object->type, TYPE_LETTER::REAL))
        return object->data.real_value != nullptr && word_number_of(*object->data.real_value, number);
    number.scale = 0;
    number.real = false;
    return is_either_case_of(object->type, TYPE_LETTER::INT) && object->has_int_payload() && object->holds_int_word() &&
           object->int_word_value(number.digits);
}

// a op b of the binary operator (+, -, *, /) on two such numbers, one of
// them a real, as op_word_real_result below computes it.
[[nodiscard]] bool word_real_result(NUMBER_OP op, const WORD_NUMBER& a, const WORD_NUMBER& b, WORD_NUMBER& result);

// The order of the values of two such numbers: below 0 when a is less, 0
// when they are equal (1.5 and 1.50), above 0 when a is greater.
[[nodiscard]] int word_number_order(const WORD_NUMBER& a, const WORD_NUMBER& b);

// a op b of the binary operator (+, -, *, /) on two numbers, one of them a
// real, whose digits machine words hold (the operands followed already),
// into `result`, a real object with a payload, which may be either operand
// itself: the value that the operator computes on a copy of a, without the
// copy. An int on the left takes + and * alone. False, with nothing changed,
// where the general path must decide: with the fast paths off, for other
// types and operators, an operand without a value or beyond a word, a zero
// divisor, a zero result (its sign) and a result beyond a word.
[[nodiscard]] bool op_word_real_result(NUMBER_OP op, OBJECT* result, const OBJECT* a, const OBJECT* b);

// The binary operators that try their operands the other way round when the
// left operand's type has no such operator for the right one.
enum class EXCHANGING_OP : bool { PLUS, TIMES };

// That second attempt of the binary + and *: `target` holds a copy of the
// right operand and becomes left op right. Operands are exchanged only where
// the operation commutes for their types, so for a char on the left of a str
// the character goes in front ('x' + "ab" is "xab"); otherwise this is
// target += left (or *=).
[[nodiscard]] const char* op_exchanged_assign(EXCHANGING_OP op, OBJECT* target, OBJECT* left);

// Unary + changes nothing; unary - negates an int or a real (keeping the
// real's scale). Other types are refused.
[[nodiscard]] const char* op_unary_plus(OBJECT* operand);
[[nodiscard]] const char* op_unary_minus(OBJECT* operand);

// Logical operators on bools. An undefined bool (-1) is empty for `!` and
// counts as true for `||` and `&&`, which always read both operands.
[[nodiscard]] const char* op_not(OBJECT* operand, bool& result);
[[nodiscard]] const char* op_or(OBJECT* left, OBJECT* right, bool& result);
[[nodiscard]] const char* op_and(OBJECT* left, OBJECT* right, bool& result);

// An `any` without a value becomes an object of the model's type (the
// model followed one step when it is a link) holding that type's empty
// value; it is no longer an `any`.
void result_like_operand(OBJECT* target, OBJECT* model);
