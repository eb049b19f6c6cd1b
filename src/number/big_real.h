// BIG_REAL: the decimal real behind the language type `real` and the number
// literal of the syntax tree: an exact decimal fraction. Sums, differences
// and products are exact; a quotient is truncated, and its number of
// fraction digits follows from the scales the caller gives the operands.
// Callers cut to the calculation precision with set_scale; the text follows
// the output precision.
#pragma once

#include <string>

#include "number/big_int.h"

/*
 * Representation: the BIG_INT part holds all digits of the value as one
 * signed integer (the digits), and
 *   scale  the number of decimal fraction digits: value = digits / 10^scale.
 *          A negative scale (a quotient whose divisor had more fraction
 *          digits than its dividend) means digits * 10^(-scale).
 * One value has many representations (1.5 is 15 at scale 1 or 1500 at scale
 * 3): comparisons compare values, the text follows the stored scale. Empty
 * digits make an empty real (a `real` object without value). A zero may
 * carry the sign -1; it compares equal to zero and prints "0".
 *   text_  the text last built by text(), or null.
 */
// The order of the digits x at scale x_scale and y at scale y_scale (below
// 0, 0 or above 0 as x's value is less, equal or greater), compared in 128
// bits at the larger scale: false, with nothing set, where the scales lie
// more than 20 apart (10^18 * 10^20 stays below 2^127).
bool word_digits_order(long long x, int x_scale, long long y, int y_scale, int& order);

class BIG_REAL : public BIG_INT {
public:
    int scale;

    BIG_REAL();
    BIG_REAL(int value);
    BIG_REAL(long value);
    BIG_REAL(const BIG_INT& digits, int scale);
    BIG_REAL(BIG_INT&& digits, int scale);  // takes the digits over
    // An optional sign, digits with at most one ".", and an optional exponent
    // after "E" or "e". An exponent beyond real_exponent_limit in size throws
    // ARITH (callers refuse such texts first: real_text_exponent_fits).
    BIG_REAL(const char* text);
    BIG_REAL(const BIG_REAL& other);
    BIG_REAL(BIG_REAL&& other) noexcept;
    BIG_REAL& operator=(const BIG_REAL& other);
    BIG_REAL& operator=(BIG_REAL&& other) noexcept;
    ~BIG_REAL();

    // The decimal text at the output precision; "0" for zero and for an empty
    // real. Valid until the next call of text() or a change of the value.
    const char* text() const;
    // Appends the text that text() gives at the output precision p (below
    // 0: every digit), without keeping it.
    void append_text(std::string& out, int p) const;

    // Cuts fraction digits (toward zero) or appends zeros up to n of them.
    void set_scale(int n);
    // When every fraction digit is 9: the next whole number away from zero.
    void round_up_nines();

    BIG_REAL assign(const BIG_REAL& source);
    // The value digits / 10^s, for digits a machine word holds below 10^18
    // in size.
    void set_word(long long digits, int s);
    BIG_REAL negate() const;

    BIG_REAL add(const BIG_REAL& b) const;       // at the larger scale
    BIG_REAL subtract(const BIG_REAL& b) const;  // at the larger scale
    BIG_REAL multiply(const BIG_REAL& b) const;  // scale a + scale b
    // Digits of a over digits of b, truncated; scale a - scale b. A zero
    // divisor throws ARITH.
    BIG_REAL divide(const BIG_REAL& b) const;

    BIG_REAL& add_assign(const BIG_REAL& b);
    BIG_REAL& subtract_assign(const BIG_REAL& b);
    BIG_REAL& multiply_assign(const BIG_REAL& b);
    BIG_REAL& divide_assign(const BIG_REAL& b);

    bool equals(const BIG_REAL& b) const;
    bool not_equals(const BIG_REAL& b) const { return !equals(b); }
    bool less(const BIG_REAL& b) const;
    bool greater(const BIG_REAL& b) const { return b.less(*this); }
    bool less_equal(const BIG_REAL& b) const { return !b.less(*this); }
    bool greater_equal(const BIG_REAL& b) const { return !less(b); }

    // The digits as an integer (the BIG_INT part).
    const BIG_INT& digits() const { return *this; }

private:
    mutable char* text_;

    void drop_real_text() const;
    // The value's digits brought to scale n >= scale (exact).
    BIG_INT digits_at(int n) const;
};

// The largest exponent a real text may carry, in size.
constexpr long real_exponent_limit = 1000000;

// Whether the exponent of a real text (after the first "E" or "e", an
// optional sign and digits) is at most real_exponent_limit in size; true for
// a text without exponent. Reads any number of exponent digits safely.
bool real_text_exponent_fits(const char* text);

// Characters before the first "E" or "e" go to the mantissa, those after it
// to the exponent; every "E" and "e" is dropped.
void split_exponent(const char* text, std::string& mantissa, std::string& exponent);

// Raises the smaller of the two scales to the larger (no value changes).
void align_scales(BIG_REAL& a, BIG_REAL& b);
