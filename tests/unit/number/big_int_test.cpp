/*
 * Checks BIG_INT against fixed expected values: reading and printing text, machine words,
 * arithmetic, comparison, in-place changes and long operands. Most tests build values from text or
 * machine integers, apply an operation and compare the printed result, often over a table of
 * cases. Two properties run through them: a value may keep the text it was read from until it is
 * changed, and an empty integer is distinct from zero although both print as "0". The long-operand
 * tests at the end compare residues or check that quotient and residue rebuild the dividend.
 */
#include "number/big_int.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "number/arith.h"

namespace {

// Returns a std::string so that EXPECT_EQ compares characters and not pointers.
std::string txt(const BIG_INT& v) { return v.text(); }

// A text is kept only where it differs from the one its value gives.
TEST(BigInt, TextKeepsWhatWasRead) {
    struct CASE {
        const char* in;
        const char* out;
        bool kept;
    } cases[] = {
        {"12345", "12345", false},
        {"123456", "123456", false},
        {"007", "007", true},
        {"+5", "+5", true},
        {"-0", "-0", true},
        {"0", "0", false},
        {"-12", "-12", false},
        {"", "", true},
        {"-", "-", true},
        {"10", "10", false},
        {"-05", "-05", true},
        {"123456789012345678901234567890", "123456789012345678901234567890", false},
        {"-1000000000000000000", "-1000000000000000000", false},
    };
    for (const auto& c : cases) {
        BIG_INT value(c.in);
        // kept_text() is null when the value alone reproduces the input. "007" is kept because its
        // value would print as "7", while "-12" needs no copy.
        EXPECT_EQ(value.kept_text() != nullptr, c.kept) << c.in;
        EXPECT_EQ(txt(value), c.out) << c.in;
    }
}

TEST(BigInt, CopiesAndResultsAreCanonical) {
    BIG_INT a("007");
    // Copy construction takes the value without the kept text, so the copy of "007" prints as "7".
    // Results of arithmetic behave the same way.
    EXPECT_EQ(txt(BIG_INT(a)), "7");
    EXPECT_EQ(txt(BIG_INT("+5").add(BIG_INT(0))), "5");
    EXPECT_EQ(txt(BIG_INT("000000000000000000001").multiply(BIG_INT(1))), "1");
    EXPECT_TRUE(BIG_INT("123456").equals(BIG_INT(123456)));
    EXPECT_TRUE(BIG_INT("12345").equals(BIG_INT(12345)));
    EXPECT_TRUE(BIG_INT("-0").equals(BIG_INT(0)));
}

TEST(BigInt, MachineIntegers) {
    // The magnitude of INT_MIN, 2147483648, does not fit an int, so negating it as a signed number
    // would overflow. LONG_MIN has the same edge, and its expected text assumes a 64-bit long.
    EXPECT_EQ(txt(BIG_INT(INT_MIN)), "-2147483648");
    EXPECT_EQ(txt(BIG_INT(INT_MAX)), "2147483647");
    EXPECT_EQ(txt(BIG_INT(LONG_MIN)), "-9223372036854775808");
    EXPECT_EQ(txt(BIG_INT(0)), "0");
}

// Emptiness is a state of its own: it survives copying and assign(), and comes from the default
// constructor, clear() or a null text. Since the text is "0" either way, only is_empty() tells it
// from zero here.
TEST(BigInt, EmptyInteger) {
    BIG_INT e;
    EXPECT_TRUE(e.is_empty());
    EXPECT_EQ(txt(e), "0");
    BIG_INT c(e);
    EXPECT_TRUE(c.is_empty());
    BIG_INT v(5);
    v.clear();
    EXPECT_TRUE(v.is_empty());
    EXPECT_TRUE(BIG_INT(nullptr).is_empty());
    BIG_INT w(3);
    w.assign(e);
    EXPECT_TRUE(w.is_empty());
}

// A number read as a machine word: a zero of either text gives 0, a "-0"
// none (its sign would be lost), an empty number none, and one beyond the
// word none.
TEST(BigInt, WordValueOfEachShape) {
    struct CASE {
        const char* in;
        bool word;
        long long value;
    } cases[] = {
        {"0", true, 0},
        {"00", true, 0},
        {"+0", true, 0},
        {"-0", false, 0},
        {"7", true, 7},
        {"-7", true, -7},
        {"9223372036854775808", false, 0},
        {"123456789012345678901234567890", false, 0},
    };
    for (const auto& c : cases) {
        // Starts at -1, which no case expects, so a call that reports success without storing a
        // value is noticed.
        long long value = -1;
        EXPECT_EQ(BIG_INT(c.in).word_value(value), c.word) << c.in;
        if (c.word) {
            EXPECT_EQ(value, c.value) << c.in;
        }
    }
    long long value = -1;
    EXPECT_TRUE(BIG_INT(0).word_value(value));
    EXPECT_EQ(value, 0);
    BIG_INT cleared(5);
    cleared.clear();
    EXPECT_FALSE(cleared.word_value(value));
    // A zero made by subtraction carries no minus sign, so it has a word value, unlike one read
    // from "-0".
    BIG_INT difference = BIG_INT(5).subtract(BIG_INT(5));
    EXPECT_TRUE(difference.word_value(value));
    EXPECT_EQ(value, 0);
}

struct BINARY_CASE {
    const char* a;
    char op;
    const char* b;
    const char* result;
};

// Any character without a case, '^' in the table, means power.
BIG_INT apply(const BIG_INT& a, char op, const BIG_INT& b) {
    switch (op) {
    case '+': return a.add(b);
    case '-': return a.subtract(b);
    case '*': return a.multiply(b);
    case '/': return a.divide(b);
    case '%': return a.modulo(b);
    default: return a.power(b);
    }
}

// Quotients are truncated toward zero but residues are never negative, so the two do not always
// rebuild the dividend: -7 / 3 would be -2 while -7 % 3 is 2, and -2 * 3 + 2 is -4. The row
// 2001997 by 1000999 falls one short of twice the divisor, so the quotient is 1 and the residue is
// the largest possible, 1000998. An exponent of zero or below gives 1, also for base 0.
TEST(BigInt, ArithmeticTable) {
    const BINARY_CASE cases[] = {
        {"1000", '+', "-1000", "0"},
        {"-1000", '+', "1000", "0"},
        {"-5", '+', "3", "-2"},
        {"5", '-', "-3", "8"},
        {"-0", '-', "0", "0"},
        {"-0", '+', "-0", "0"},
        {"999999999", '+', "1", "1000000000"},
        {"1000000000", '-', "1", "999999999"},
        {"0", '*', "-5", "0"},
        {"-3", '*', "-4", "12"},
        {"-3", '*', "4", "-12"},
        {"-1", '/', "2", "0"},
        {"3", '/', "-5", "0"},
        {"-7", '/', "2", "-3"},
        {"7", '/', "-2", "-3"},
        {"1000000", '/', "1999", "500"},
        {"2001997", '/', "1000999", "1"},
        {"2001997", '%', "1000999", "1000998"},
        {"7", '%', "3", "1"},
        {"-7", '%', "3", "2"},
        {"-6", '%', "3", "0"},
        {"7", '%', "-3", "1"},
        {"0", '%', "5", "0"},
        {"-7", '%', "-3", "2"},
        {"-6", '%', "-3", "0"},
        {"-1", '%', "-1000000000000", "999999999999"},
        {"2", '^', "10", "1024"},
        {"-2", '^', "3", "-8"},
        {"-2", '^', "4", "16"},
        {"7", '^', "0", "1"},
        {"7", '^', "-3", "1"},
        {"0", '^', "0", "1"},
        {"0", '^', "5", "0"},
        {"10", '^', "30", "1000000000000000000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(txt(apply(BIG_INT(c.a), c.op, BIG_INT(c.b))), c.result) << c.a << c.op << c.b;
    }
}

// Bases 1, 0 and -1 never loop over the exponent: an exponent far beyond
// any loop count answers at once.
TEST(BigInt, PowerOfUnitBasesWithHugeExponent) {
    BIG_INT huge("1000000000000000000000000000000000000001");
    EXPECT_EQ(txt(BIG_INT(1).power(huge)), "1");
    EXPECT_EQ(txt(BIG_INT(0).power(huge)), "0");
    EXPECT_EQ(txt(BIG_INT(-1).power(huge)), "-1");
    // The exponent ends in 1 and is odd; adding one makes it even, which turns the result for base
    // -1 from -1 to 1.
    EXPECT_EQ(txt(BIG_INT(-1).power(huge.add(BIG_INT(1)))), "1");
}

// The first exponent is beyond 64 bits. The second fits, but its power would need 100000000001
// bits, about 12.5 gigabytes. Both must end in the exception rather than in a long computation.
TEST(BigInt, PowerTooLargeToExistIsRefused) {
    EXPECT_THROW(BIG_INT(2).power(BIG_INT("100000000000000000000")), std::bad_alloc);
    EXPECT_THROW(BIG_INT(2).power(BIG_INT("100000000000")), std::bad_alloc);
}

TEST(BigInt, ZeroDivisorThrowsArith) {
    for (const char* a : {"5", "-5", "0", "123456789012345678901234567890"}) {
        for (const char* zero : {"0", "-0"}) {
            try {
                BIG_INT(a).divide(BIG_INT(zero));
                // Reached only when divide returns normally, which must not happen even for a zero
                // dividend.
                ADD_FAILURE() << "no exception";
            } catch (const ARITH& e) {
                EXPECT_EQ(e.domain_flag, 0);
            }
            EXPECT_THROW(BIG_INT(a).modulo(BIG_INT(zero)), ARITH);
        }
    }
    BIG_INT v(9);
    // A refused division must leave the left operand as it was, so v still prints as "9".
    EXPECT_THROW(v.divide_assign(BIG_INT(0)), ARITH);
    EXPECT_EQ(txt(v), "9");
}

TEST(BigInt, Comparisons) {
    struct CASE {
        const char* a;
        const char* b;
        bool lt, gt, eq;
    } cases[] = {
        {"-5", "-3", true, false, false}, {"3", "-5", false, true, false},
        {"-0", "0", false, false, true},  {"0", "-0", false, false, true},
        {"-0", "-0", false, false, true}, {"-0", "1", true, false, false},
        {"-1", "-0", true, false, false}, {"1000000000", "999999999", false, true, false},
        {"007", "7", false, false, true}, {"-1000000000000", "-999999999999", true, false, false},
        {"3", "5", true, false, false},   {"-3", "-5", false, true, false},
        {"-5", "5", true, false, false},  {"5", "-5", false, true, false},
        {"-4", "-4", false, false, true}, {"4", "4", false, false, true},
        {"0", "1", true, false, false},   {"4294967295", "4294967296", true, false, false},
    };
    // Each row states less, greater and equal; the other three comparisons are derived from them.
    // The rows with "-0" demand that both zeros are equal and that neither is below the other.
    for (const auto& c : cases) {
        BIG_INT a(c.a), b(c.b);
        EXPECT_EQ(a.less(b), c.lt) << c.a << " < " << c.b;
        EXPECT_EQ(a.greater(b), c.gt) << c.a << " > " << c.b;
        EXPECT_EQ(a.equals(b), c.eq) << c.a << " = " << c.b;
        EXPECT_EQ(a.less_equal(b), c.lt || c.eq);
        EXPECT_EQ(a.greater_equal(b), c.gt || c.eq);
        EXPECT_EQ(a.not_equals(b), !c.eq);
    }
    // The magnitude forms ignore signs: -7 counts as 7 and is therefore greater than 5.
    EXPECT_TRUE(BIG_INT(-7).magnitude_greater(BIG_INT(5)));
    EXPECT_TRUE(BIG_INT(5).magnitude_less(BIG_INT(-7)));
    EXPECT_TRUE(BIG_INT(-7).magnitude_equal(BIG_INT(7)));
}

// negate() flips the sign even of zero, so the text becomes "-0", yet the value still equals 0.
// Code that compares texts would see a difference that equals() does not.
TEST(BigInt, NegateKeepsSignedZero) {
    EXPECT_EQ(txt(BIG_INT(0).negate()), "-0");
    EXPECT_EQ(txt(BIG_INT(5).negate()), "-5");
    EXPECT_EQ(txt(BIG_INT(-5).negate()), "5");
    EXPECT_TRUE(BIG_INT(0).negate().equals(BIG_INT(0)));
}

TEST(BigInt, Increments) {
    BIG_INT a(5);
    // The post form returns the value before the change, the pre form below the value after it.
    EXPECT_EQ(txt(a.post_increment()), "5");
    EXPECT_EQ(txt(a), "6");
    BIG_INT b(5);
    EXPECT_EQ(txt(b.pre_decrement()), "4");
    EXPECT_EQ(txt(b), "4");
    struct CASE {
        const char* start;
        const char* up;
        const char* down;
    } cases[] = {
        {"-1", "0", "-2"},
        {"0", "1", "-1"},
        {"-0", "1", "-1"},
        {"999999999999999999", "1000000000000000000", "999999999999999998"},
        {"-1000000000000000000", "-999999999999999999", "-1000000000000000001"},
        {"1000000000", "1000000001", "999999999"},
    };
    for (const auto& c : cases) {
        // Two separate integers, so that counting up does not affect counting down. From -1 the
        // step up must give "0" without a minus sign, and steps across 1000000000 or
        // 1000000000000000000 change the number of limbs.
        BIG_INT u(c.start), d(c.start);
        u.pre_increment();
        d.post_decrement();
        EXPECT_EQ(txt(u), c.up) << c.start;
        EXPECT_EQ(txt(d), c.down) << c.start;
    }
    // Counting through a limb boundary and back.
    BIG_INT c(999999990);
    // Twenty steps from 999999990 pass 1000000000 and end at 1000000010, so both the carry into a
    // new limb and the borrow on the way back are used.
    for (int i = 0; i < 20; ++i) c.post_increment();
    EXPECT_EQ(txt(c), "1000000010");
    for (int i = 0; i < 20; ++i) c.post_decrement();
    EXPECT_EQ(txt(c), "999999990");
}

TEST(BigInt, CompoundFormsChangeTheLeftOperand) {
    BIG_INT a("007");
    // r is an integer of its own, holding the result as it was after this addition.
    BIG_INT r = a.add_assign(BIG_INT(1));
    EXPECT_EQ(txt(a), "8");
    EXPECT_EQ(txt(r), "8");
    // The operand is the target itself, so its old value must be used throughout: 8 * 8 gives 64,
    // and the subtraction below gives 0. power_assign further down has the same demand, 2 to the
    // power 2 giving 4.
    a.multiply_assign(a);
    EXPECT_EQ(txt(a), "64");
    a.subtract_assign(a);
    EXPECT_EQ(txt(a), "0");
    BIG_INT b(17);
    b.modulo_assign(BIG_INT(5));
    EXPECT_EQ(txt(b), "2");
    b.power_assign(b);
    EXPECT_EQ(txt(b), "4");
    // 4 / -3 is truncated toward zero, giving -1 and not -2.
    b.divide_assign(BIG_INT(-3));
    EXPECT_EQ(txt(b), "-1");
}

TEST(BigInt, TextChangesWithValue) {
    BIG_INT a("-007");
    EXPECT_EQ(txt(a), "-007");
    // Changing the value drops the kept text: "-007" plus one prints as "-6", without zeros.
    a.post_increment();
    EXPECT_EQ(txt(a), "-6");
    BIG_INT b;
    // Plain assignment from this temporary keeps the text as read, plus sign included, whereas
    // assign() below takes over only the value and prints "12".
    b = BIG_INT("+12");
    EXPECT_EQ(txt(b), "+12");
    b.assign(BIG_INT("0012"));
    EXPECT_EQ(txt(b), "12");
}

}  // namespace

namespace {

// Long squares and powers go through the transform multiplication; their
// residues are checked against values computed independently.
TEST(BigInt, LongPowersAndSquares) {
    // The power is computed in full before it is reduced, here to 23857 digits, so a wrong digit
    // anywhere in the long product is likely to change the short residue.
    EXPECT_EQ(txt(BIG_INT(3).power(BIG_INT(50000)).modulo(BIG_INT(1000000007))), "878110356");
    EXPECT_EQ(txt(BIG_INT(7).power(BIG_INT(123457)).modulo(BIG_INT(998244353))), "247496754");
    BIG_INT x = BIG_INT(7).power(BIG_INT(40000)).subtract(BIG_INT(1));
    // An equal value in a separate object: multiplying x by itself and by this copy must agree,
    // even if a square is computed in another way. Dividing the square by x must then give x back
    // exactly.
    BIG_INT other(x);
    EXPECT_TRUE(x.multiply(x).equals(x.multiply(other)));
    EXPECT_TRUE(x.multiply(x).divide(x).equals(x));
}

}  // namespace

namespace {

// The exponent must not be negative, since power() answers 1 there instead of a fraction.
BIG_INT ten_to(long e) { return BIG_INT(10).power(BIG_INT(e)); }

// Divisors ending in whole zero limbs (the digits of scaled reals): the
// quotient and residue must satisfy a = q b + r with 0 <= r < b, whatever
// the lengths of the parts around the zeros.
TEST(BigInt, DivisorsEndingInZeroLimbs) {
    // Dividing by a one with 18 zeros splits the digits: the first nine form the quotient, the
    // last 18 the residue, whose leading zero vanishes in print.
    EXPECT_EQ(txt(BIG_INT("123456789012345678901234567").divide(BIG_INT("1000000000000000000"))), "123456789");
    EXPECT_EQ(txt(BIG_INT("123456789012345678901234567").modulo(BIG_INT("1000000000000000000"))), "12345678901234567");
    EXPECT_EQ(txt(BIG_INT("-7000000000000000005").divide(BIG_INT("2000000000"))), "-3500000000");
    // The division leaves 5 over below zero, and the residue is lifted into range by adding the
    // divisor: 2000000000 - 5 = 1999999995.
    EXPECT_EQ(txt(BIG_INT("-7000000000000000005").modulo(BIG_INT("2000000000"))), "1999999995");
    struct CASE {
        // The zeros are multiples of nine, the digits of one limb, so whole limbs at the low end
        // of the divisor are zero.
        long a_digits, b_digits, zeros;
    } cases[] = {{50, 10, 9},      {50, 10, 18},      {200, 19, 27},   {3000, 1000, 900},
                 {3000, 2900, 90}, {5000, 200, 1800}, {4000, 1, 2700}, {1000, 995, 9}};
    for (const auto& c : cases) {
        // Operands with no structure beyond the zeros: powers of 7 and 3 cut
        // to the wanted length.
        BIG_INT a = BIG_INT(7).power(BIG_INT(c.a_digits * 2)).modulo(ten_to(c.a_digits));
        // The power has more digits than wanted, and the modulo keeps the lowest b_digits of them.
        // For one digit, 3 to the power 3 is 27, which leaves 7.
        BIG_INT top = BIG_INT(3).power(BIG_INT(c.b_digits * 3)).modulo(ten_to(c.b_digits));
        // Adding one keeps the divisor from being zero whatever the modulo left; the factor then
        // appends the zeros. The one-digit case becomes 8 followed by 2700 zeros.
        BIG_INT b = top.add(BIG_INT(1)).multiply(ten_to(c.zeros));
        // The dividend is not negative, so truncation leaves a remainder from 0 to abs(divisor) -
        // 1 for either sign of the divisor. That is also the range of modulo(), so here, unlike
        // with negative dividends, both must agree.
        for (const BIG_INT& divisor : {b, b.negate()}) {
            BIG_INT q = a.divide(divisor), r = a.modulo(divisor);
            // Rebuilds the residue from the quotient alone, which checks divide() separately
            // before modulo() is compared with it.
            BIG_INT back = a.subtract(q.multiply(divisor));
            EXPECT_FALSE(back.is_negative()) << c.a_digits << " " << c.zeros;
            EXPECT_TRUE(back.magnitude_less(divisor)) << c.a_digits << " " << c.zeros;
            EXPECT_TRUE(r.equals(back)) << c.a_digits << " " << c.zeros;
        }
    }
}

}  // namespace
