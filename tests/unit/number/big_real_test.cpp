/*
 * Checks decimal numbers held as an integer of digits and a scale, where the value is the digits
 * divided by 10 to the scale. The cases go from parsing text to printing, rescaling, arithmetic,
 * comparison and rounding, and many check digits and scale beside the text, since different pairs
 * can print alike. Printed text depends on a process setting, the output precision, so each test
 * that compares it first holds a guard that sets the precision and later restores it.
 */
#include "number/big_real.h"

#include <gtest/gtest.h>

#include <string>

#include "base/real_settings.h"
#include "number/arith.h"

namespace {

// Sets the output precision for one test and puts the old one back.
struct OUT_PRECISION {
    int old;
    // The initializer reads the old precision before the body overwrites it. Guards in one scope
    // are destroyed in reverse order, so nested ones unwind to the first value.
    explicit OUT_PRECISION(int p) : old(get_real_out_precision()) { set_real_out_precision(p); }
    ~OUT_PRECISION() { set_real_out_precision(old); }
};

std::string txt(const BIG_REAL& v) { return v.text(); }
// The digits without their scale, sign included, so a negative zero shows as "-0" here although
// its text is "0".
std::string digits(const BIG_REAL& v) { return BIG_INT(v.digits()).text(); }

// A positive exponent multiplies the digits and leaves the scale: 1.5E3 has digits 15 and scale 1,
// then 15 * 1000 = 15000, still at scale 1. A negative one raises the scale instead: 1.5e-3 keeps
// 15 at scale 1 + 3 = 4.
TEST(BigReal, TextConstructor) {
    OUT_PRECISION all(-1);
    struct CASE {
        const char* in;
        const char* digits;
        int scale;
        const char* out;
    } cases[] = {
        {"12", "12", 0, "12"},
        {".5", "5", 1, "0.5"},
        {"5.", "5", 0, "5"},
        {"007.50", "750", 2, "7.5"},
        {"1.5E3", "15000", 1, "1500"},
        {"1.5e-3", "15", 4, "0.0015"},
        {"-2.5E-2", "-25", 3, "-0.025"},
        {"+1E-2", "1", 2, "0.01"},
        {"2E0", "2", 0, "2"},
        {"5.E2", "500", 0, "500"},
        {"1e+2", "100", 0, "100"},
        {"-0.0", "-0", 1, "0"},
        {"123456789.123456789123", "123456789123456789123", 12, "123456789.123456789123"},
    };
    for (const auto& c : cases) {
        BIG_REAL r(c.in);
        EXPECT_EQ(digits(r), c.digits) << c.in;
        EXPECT_EQ(r.scale, c.scale) << c.in;
        EXPECT_EQ(txt(r), c.out) << c.in;
    }
}

TEST(BigReal, ExponentIsBounded) {
    EXPECT_TRUE(real_text_exponent_fits("1e1000000"));
    EXPECT_TRUE(real_text_exponent_fits("1e-1000000"));
    EXPECT_TRUE(real_text_exponent_fits("1.5"));
    EXPECT_FALSE(real_text_exponent_fits("1e1000001"));
    EXPECT_FALSE(real_text_exponent_fits("1E-1000001"));
    // This exponent is itself too long for a machine integer, so it must be refused without
    // wrapping into the allowed range.
    EXPECT_FALSE(real_text_exponent_fits("1e99999999999999999999999999999"));
    EXPECT_THROW(BIG_REAL("1e1000001"), ARITH);
    EXPECT_THROW(BIG_REAL("2e-99999999999999999999999"), ARITH);
    BIG_REAL big("1e1000000");
    EXPECT_EQ(big.decimal_digits(), 1000001u);
    BIG_REAL small("-3e-1000000");
    // The exponent went into the scale, where 1e1000000 above needed a million zeros as digits.
    EXPECT_EQ(small.scale, 1000000);
}

TEST(BigReal, TextAtOutputPrecision) {
    struct CASE {
        int p;
        const char* in;
        const char* out;
    } cases[] = {
        {-1, "1.500", "1.5"},   {-1, "2.000", "2"},      {-1, "0.005", "0.005"}, {-1, "-0.05", "-0.05"},
        {-1, "0.000", "0"},     {0, "1.5", "1"},         {0, "-0.5", "-0"},      {3, "1.5", "1.500"},
        {3, "2", "2.000"},      {3, "1.23456", "1.234"}, {3, "0", "0"},          {3, "-0.000", "0"},
        {2, "-0.001", "-0.00"}, {0, "12", "12"},         {-1, "100.0", "100"},   {5, "0.5", "0.50000"},
    };
    for (const auto& c : cases) {
        OUT_PRECISION p(c.p);
        EXPECT_EQ(txt(BIG_REAL(c.in)), c.out) << c.in << " at " << c.p;
    }
    // Texts around the lengths that are made apart from the long ones: 48
    // digits and more, 95 bytes after the sign and more.
    const std::string d48 = "123456789012345678901234567890123456789012345678", zeros93(93, '0');
    // Each row is precision, input, expected text. The zeros put lengths on both sides of the
    // limit: 1.5 at precision 93 takes 2 + 93 = 95 bytes, at 94 it takes 96.
    const std::string long_cases[][3] = {
        {"-1", d48 + ".5", d48 + ".5"},
        {"-1", "-" + d48 + "9.25", "-" + d48 + "9.25"},
        {"-1", "0." + zeros93 + "1", "0." + zeros93 + "1"},
        {"-1", "0." + zeros93 + "01", "0." + zeros93 + "01"},
        {"-1", "-0." + zeros93.substr(1) + "1", "-0." + zeros93.substr(1) + "1"},
        {"93", "1.5", "1.5" + zeros93.substr(1)},
        {"94", "1.5", "1.5" + zeros93},
        {"40", d48 + ".25", d48 + ".25" + std::string(38, '0')},
    };
    for (const auto& c : long_cases) {
        OUT_PRECISION p(std::stoi(c[0]));
        EXPECT_EQ(txt(BIG_REAL(c[1].c_str())), c[2]) << c[1] << " at " << c[0];
    }
    OUT_PRECISION all(-1);
    EXPECT_EQ(txt(BIG_REAL()), "0");
    // The cast selects the constructor from text; a null text gives an empty value.
    EXPECT_TRUE(BIG_REAL(static_cast<const char*>(nullptr)).is_empty());
    // A negative scale: 20 as digits 2 at scale -1.
    BIG_REAL q = BIG_REAL(10).divide(BIG_REAL("0.5"));
    // Division divides the digits as integers and subtracts the scales: 10 / 5 = 2 at scale 0 - 1
    // = -1.
    EXPECT_EQ(digits(q), "2");
    EXPECT_EQ(q.scale, -1);
    EXPECT_EQ(txt(q), "20");
    OUT_PRECISION two(2);
    EXPECT_EQ(txt(q), "20.00");
}

// Lowering the scale divides the digits and truncates toward zero: 1.29 to scale 1 gives 129 / 10
// = 12. From scale 1 to -3 four digits go, so 12345678901235 becomes 1234567890, which prints with
// three zeros added.
TEST(BigReal, SetScale) {
    OUT_PRECISION all(-1);
    struct CASE {
        const char* in;
        int n;
        const char* digits;
        const char* out;
    } cases[] = {
        {"1.29", 1, "12", "1.2"},
        {"-1.29", 1, "-12", "-1.2"},
        {"0.05", 1, "0", "0"},
        {"1.5", 3, "1500", "1.5"},
        {"123.456", 0, "123", "123"},
        {"-0.05", 1, "-0", "0"},
        {"1234567890123.5", -3, "1234567890", "1234567890000"},
    };
    for (const auto& c : cases) {
        BIG_REAL r(c.in);
        r.set_scale(c.n);
        EXPECT_EQ(r.scale, c.n);
        EXPECT_EQ(digits(r), c.digits) << c.in;
        EXPECT_EQ(txt(r), c.out) << c.in;
    }
}

TEST(BigReal, Arithmetic) {
    OUT_PRECISION all(-1);
    BIG_REAL s = BIG_REAL("1.5").add(BIG_REAL("0.25"));
    EXPECT_EQ(txt(s), "1.75");
    EXPECT_EQ(s.scale, 2);
    BIG_REAL m = BIG_REAL("1.5").multiply(BIG_REAL("0.25"));
    EXPECT_EQ(txt(m), "0.375");
    EXPECT_EQ(m.scale, 3);
    // The dividend's scale sets the precision of the quotient: 100 / 3 = 33 at scale 2.
    BIG_REAL d = BIG_REAL("1.00").divide(BIG_REAL(3));
    EXPECT_EQ(txt(d), "0.33");
    EXPECT_EQ(d.scale, 2);
    BIG_REAL z = BIG_REAL(1).divide(BIG_REAL("0.5"));
    // The digits give 1 / 5 = 0, so the quotient is zero; a dividend needs enough scale of its own
    // to keep a result.
    EXPECT_TRUE(z.equals(BIG_REAL(0)));
    BIG_REAL diff = BIG_REAL("0.1").subtract(BIG_REAL("2.25"));
    EXPECT_EQ(txt(diff), "-2.15");
    EXPECT_EQ(txt(BIG_REAL("-1.5").negate()), "1.5");
    EXPECT_THROW(BIG_REAL(1).divide(BIG_REAL("0.0")), ARITH);
    BIG_REAL a("2.5");
    // The operand is the object being assigned, so its digits must survive until the product is
    // made: 25 * 25 = 625 at scale 2.
    a.multiply_assign(a);
    EXPECT_EQ(txt(a), "6.25");
    a.divide_assign(BIG_REAL("0.5"));
    EXPECT_EQ(a.scale, 1);
    EXPECT_EQ(txt(a), "12.5");
    a.subtract_assign(BIG_REAL("12.5"));
    EXPECT_EQ(txt(a), "0");
    a.add_assign(BIG_REAL("0.001"));
    EXPECT_EQ(txt(a), "0.001");
}

TEST(BigReal, Comparisons) {
    EXPECT_TRUE(BIG_REAL("1.5").equals(BIG_REAL("1.50")));
    EXPECT_TRUE(BIG_REAL("-0.0").equals(BIG_REAL(0)));
    EXPECT_TRUE(BIG_REAL("0.1").less(BIG_REAL("0.10001")));
    EXPECT_TRUE(BIG_REAL("-0.2").less(BIG_REAL("-0.1")));
    // The quotient is 10 / 6 = 1 at scale -1, that is 10, so this compares across a negative
    // scale.
    EXPECT_TRUE(BIG_REAL("20").greater(BIG_REAL(10).divide(BIG_REAL("0.6"))));
    EXPECT_FALSE(BIG_REAL("-0.0").less(BIG_REAL(0)));
    EXPECT_FALSE(BIG_REAL("-0.0").greater(BIG_REAL(0)));
    EXPECT_TRUE(BIG_REAL("2").greater_equal(BIG_REAL("2.000")));
    EXPECT_TRUE(BIG_REAL("2").less_equal(BIG_REAL("2.001")));
    EXPECT_TRUE(BIG_REAL("2").not_equals(BIG_REAL("2.001")));
}

// A fraction made up of nines moves the value away from zero to the next integer, at scale 0. In
// 0.0999 the leading zero of the fraction prevents this.
TEST(BigReal, RoundUpNines) {
    OUT_PRECISION all(-1);
    struct CASE {
        const char* in;
        const char* out;
        int scale;
    } cases[] = {
        {"2.9999", "3", 0},      {"-2.9999", "-3", 0},    {"0.9999", "1", 0}, {"-0.9999", "-1", 0},
        {"2.5", "2.5", 1},       {"0.0999", "0.0999", 4}, {"7", "7", 0},      {"9.999999999999999999", "10", 0},
        {"0.999999999", "1", 0},
    };
    for (const auto& c : cases) {
        BIG_REAL r(c.in);
        r.round_up_nines();
        EXPECT_EQ(txt(r), c.out) << c.in;
        EXPECT_EQ(r.scale, c.scale) << c.in;
    }
    // A negative scale has no fraction digits: the value stays.
    BIG_REAL q = BIG_REAL(10).divide(BIG_REAL("0.5"));
    q.round_up_nines();
    EXPECT_EQ(txt(q), "20");
}

TEST(BigReal, SplitExponent) {
    std::string m, e;
    split_exponent("1.5E-3", m, e);
    EXPECT_EQ(m, "1.5");
    EXPECT_EQ(e, "-3");
    split_exponent("42", m, e);
    EXPECT_EQ(m, "42");
    // e still held "-3" from the call before, so a text without an exponent must clear it.
    EXPECT_EQ(e, "");
    BIG_REAL a("1.5"), b("2.125");
    align_scales(a, b);
    EXPECT_EQ(a.scale, 3);
    // The smaller scale is raised to the larger, with the value kept: 15 at scale 1 becomes 1500
    // at scale 3.
    EXPECT_EQ(digits(a), "1500");
}

}  // namespace
