// The real kernels: each gives the true value cut toward zero to the
// calculation precision P, a fraction of P nines lifted; here at P = 12 and
// at the starting precision 8 that the `real` methods see.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/real_settings.h"
#include "number/arith.h"
#include "number/real_hyperbolic.h"
#include "number/real_powers.h"
#include "number/real_trig.h"

namespace {

using KERNEL = std::function<BIG_REAL(const BIG_REAL&)>;

// Saves both global precisions, sets new ones and restores the old ones on destruction, so an
// early return or an exception cannot carry a test's precision into the next test. It must be a
// named local: a temporary would restore the settings at the end of its own statement.
struct SETTINGS {
    int precision, out;
    // The member initialisers run before the body, so the old values are read before the two
    // setters overwrite them.
    SETTINGS(int p, int o) : precision(get_real_precision()), out(get_real_out_precision()) {
        set_real_precision(p);
        set_real_out_precision(o);
    }
    ~SETTINGS() {
        set_real_precision(precision);
        set_real_out_precision(out);
    }
};

// What a `real` method yields: the kernel at the calculation precision, cut
// to it and lifted by round_up_nines (which change nothing more).
BIG_REAL method(const KERNEL& k, const char* x) {
    // The argument is parsed from text at each call, under the settings then in force. The cut
    // comes before the lift because the lift looks at the digits that are left at the calculation
    // precision.
    BIG_REAL r = k(BIG_REAL(x));
    r.set_scale(get_real_precision());
    r.round_up_nines();
    return r;
}

std::string txt(const BIG_REAL& v) { return v.text(); }

// Turns a two-argument kernel into a KERNEL by fixing the second argument: with_arg(real_log, "2")
// applied to "8" calls real_log(8, 2). The lambda keeps only the pointer `a`, so the text must
// outlive the KERNEL; the string literals passed here do.
KERNEL with_arg(BIG_REAL (*f)(const BIG_REAL&, const BIG_REAL&), const char* a) {
    return [f, a](const BIG_REAL& x) { return f(x, BIG_REAL(a)); };
}

// `result` is compared as exact text, without a tolerance, so one wrong last digit fails the case.
struct METHOD_CASE {
    const char* name;
    KERNEL kernel;
    const char* x;
    const char* result;
};

TEST(RealKernels, MethodValuesAtPrecisionEight) {
    // With output precision -1 the text drops trailing zeros of the fraction, which is why whole
    // results such as the logarithm of 8 to base 2 are expected as plain "3".
    SETTINGS s(8, -1);
    // Expected digits are cut, not rounded. e = 2.718281828... gives 2.71828182 and not ...83, and
    // ln 0.01 = -4.605170185... gives -4.60517018, since the cut goes toward zero for negative
    // values too.
    const METHOD_CASE cases[] = {
        {"sqrt", real_sqrt, "2", "1.41421356"},
        {"sqrt", real_sqrt, "99", "9.94987437"},
        {"exp", real_exp, "1", "2.71828182"},
        {"exp", real_exp, "-1", "0.36787944"},
        {"exp", real_exp, "10", "22026.4657948"},
        {"ln", real_ln, "0.01", "-4.60517018"},
        {"ln", real_ln, "1000", "6.90775527"},
        {"ld", with_arg(real_log, "2"), "8", "3"},
        {"lg", with_arg(real_log, "10"), "1000", "3"},
        {"lg", with_arg(real_log, "10"), "2", "0.30102999"},
        {"crt", with_arg(real_root, "3"), "8", "2"},
        {"crt", with_arg(real_root, "3"), "27", "3"},
        {"root", with_arg(real_root, "4"), "16", "2"},
        {"pi", [](const BIG_REAL&) { return real_pi(); }, "0", "3.14159265"},
        {"sin", real_sin, "1", "0.84147098"},
        {"sin", real_sin, "-1", "-0.84147098"},
        {"cos", real_cos, "1", "0.5403023"},
        {"cos", real_cos, "-1", "0.5403023"},
        {"tan", real_tan, "1", "1.55740772"},
        {"cot", real_cot, "1", "0.64209261"},
        {"arcsin", real_arcsin, "1", "1.57079632"},
        {"arcsin", real_arcsin, "-1", "-1.57079632"},
        {"arcsin", real_arcsin, "0.3", "0.30469265"},
        {"arccos", real_arccos, "-1", "3.14159265"},
        {"arccos", real_arccos, "0.3", "1.26610367"},
        {"arctan", real_arctan, "1", "0.78539816"},
        {"arctan", real_arctan, "-1", "-0.78539816"},
        {"arctan", real_arctan, "2", "1.10714871"},
        {"arccot", real_arccot, "2", "0.4636476"},
        {"arccot", real_arccot, "0", "1.57079632"},
        {"sinh", real_sinh, "1", "1.17520119"},
        {"cosh", real_cosh, "1", "1.54308063"},
        {"tanh", real_tanh, "1", "0.76159415"},
        {"coth", real_coth, "1", "1.31303528"},
        {"arsinh", real_arsinh, "1", "0.88137358"},
        {"arcosh", real_arcosh, "1", "0"},
        {"arcosh", real_arcosh, "2", "1.31695789"},
        {"artanh", real_artanh, "0.5", "0.54930614"},
        {"arcoth", real_arcoth, "2", "0.54930614"},
    };
    for (const auto& c : cases) EXPECT_EQ(txt(method(c.kernel, c.x)), c.result) << c.name << " " << c.x;
    // The cut keeps the fraction digits that the text drops at -1.
    EXPECT_EQ(method(real_exp, "10").scale, 8);
    // cos 1 = 0.540302305... is cut to 0.54030230; its text loses the last zero and reads
    // 0.5403023, but the scale must still be 8.
    EXPECT_EQ(method(real_cos, "1").scale, 8);
    BIG_REAL two = method(with_arg(real_root, "3"), "8");
    // A whole result keeps its eight fraction digits as well; the text "2" would not show them.
    EXPECT_EQ(two.scale, 8);
}

TEST(RealKernels, KernelValuesAtTwelve) {
    SETTINGS s(12, -1);
    // The values are computed while this array is being initialised, so it has to stand after `s`;
    // placed before it, the kernels would run at the previous precision.
    struct CASE {
        const char* name;
        BIG_REAL value;
        const char* text;
    } cases[] = {
        {"sqrt 0", real_sqrt(BIG_REAL(0)), "0"},
        {"sqrt 1", real_sqrt(BIG_REAL(1)), "1"},
        {"sqrt 2", real_sqrt(BIG_REAL(2)), "1.414213562373"},
        {"exp 0", real_exp(BIG_REAL(0)), "1"},
        {"ln 1", real_ln(BIG_REAL(1)), "0"},
        {"pot 0^3", real_pot(BIG_REAL(0), BIG_REAL(3)), "0"},
        {"pot -2^3", real_pot(BIG_REAL(-2), BIG_REAL(3)), "-8"},
        {"pot 1.5^2", real_pot(BIG_REAL("1.5"), BIG_REAL(2)), "2.25"},
        {"pot 2^10", real_pot(BIG_REAL(2), BIG_REAL(10)), "1024"},
        {"pot 2^10.0", real_pot(BIG_REAL(2), BIG_REAL("10.0")), "1024"},
        {"pot 2^-3", real_pot(BIG_REAL(2), BIG_REAL(-3)), "0.125"},
        {"root 0", real_root(BIG_REAL(0), BIG_REAL(3)), "0"},
        {"pi", real_pi(), "3.141592653589"},
        {"sin 0", real_sin(BIG_REAL(0)), "0"},
        {"cos 0", real_cos(BIG_REAL(0)), "1"},
        {"tan 0", real_tan(BIG_REAL(0)), "0"},
        {"sinh 0", real_sinh(BIG_REAL(0)), "0"},
        {"tanh 0", real_tanh(BIG_REAL(0)), "0"},
        {"cosh 0", real_cosh(BIG_REAL(0)), "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(txt(c.value), c.text) << c.name;
        // Exact answers such as sqrt 0 or exp 0 must carry the full scale of 12 too, not the scale
        // of the argument.
        EXPECT_EQ(c.value.scale, 12) << c.name;
    }
    // Sine is odd and cosine even. Cutting toward zero treats both signs alike, so the results
    // must agree in every digit and not just closely. The arguments reach past a quarter turn
    // (2.5), one full turn (7) and many turns (100.25).
    for (const char* x : {"1", "0.3", "2.5", "7", "100.25"}) {
        EXPECT_TRUE(real_sin(BIG_REAL(x).negate()).equals(real_sin(BIG_REAL(x)).negate())) << x;
        EXPECT_TRUE(real_cos(BIG_REAL(x).negate()).equals(real_cos(BIG_REAL(x)))) << x;
    }
}

TEST(RealKernels, PiIsTruncatedCorrectlyAtEveryPrecision) {
    // 3. followed by the first 120 fraction digits of pi.
    const std::string digits =
        "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899862803482534211706798214808651"
        "3282306647";
    // 120 is the largest precision the digit string can serve. At 32 the last digit of pi is a
    // zero, so the expected text there is the same as at 31.
    for (int precision : {0, 1, 2, 3, 7, 12, 31, 32, 33, 60, 119, 120}) {
        // Created anew in each round and destroyed at its end, so every round starts from the
        // settings the test found.
        SETTINGS s(precision, -1);
        // Skipping the first two characters "3." leaves `precision` fraction digits. Precision 0
        // needs its own case because substr(0, 2) would leave the decimal point in the text.
        std::string expected = precision == 0 ? "3" : digits.substr(0, 2 + precision);
        // The text drops trailing zeros of the fraction.
        while (expected.back() == '0') expected.pop_back();
        EXPECT_EQ(txt(real_pi()), expected) << precision;
    }
}

// A call that must throw ARITH. It is stored as a function so that it runs inside the try block of
// expect_refusals and not while the table is built. In the tables, flag 1 goes with arguments
// outside the domain, such as sqrt of -2, and flag 0 with poles and zero divisors, such as cot 0
// or a logarithm to base 1.
struct REFUSAL {
    const char* name;
    std::function<BIG_REAL()> call;
    const char* message;
    int flag;
};

// Runs each call and compares text, flag, kind and line of the ARITH it throws. The checks do not
// stop the loop, so one failing case leaves the others to be tested; an exception of an unrelated
// type escapes and fails the whole test.
void expect_refusals(const REFUSAL* cases, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const auto& c = cases[i];
        int before = get_real_precision();
        try {
            // The value is dropped: getting past this call already means that the refusal did not
            // happen.
            c.call();
            ADD_FAILURE() << c.name << ": no ARITH";
        } catch (const ARITH& e) {
            EXPECT_STREQ(e.message.text(), c.message) << c.name;
            EXPECT_EQ(e.domain_flag, c.flag) << c.name;
            EXPECT_EQ(e.kind, ERROR_KIND::SYSTEM) << c.name;
            EXPECT_EQ(e.line, 0) << c.name;
        }
        // Checked after a throw as well as after a return. A kernel that changes the global
        // precision while it works has to put it back on both paths, or the following cases would
        // run with other digits.
        EXPECT_EQ(get_real_precision(), before) << c.name << ": precision not restored";
    }
}

BIG_REAL R(const char* t) { return BIG_REAL(t); }

TEST(RealKernels, DomainAndPoleErrors) {
    SETTINGS s(12, -1);
    // The message is the text of the offending argument: for a logarithm to base -3 it is the
    // base, not the 5. The exponent "3.0" is refused for base -2, while the whole exponent 3 gives
    // -8 in the test above. For artanh the ends 1 and -1 are poles with flag 0, and 2 lies outside
    // with flag 1.
    const REFUSAL cases[] = {
        {"sqrt -2", [] { return real_sqrt(R("-2")); }, "-2", 1},
        {"ln 0", [] { return real_ln(R("0")); }, "0.0", 0},
        {"ln -2", [] { return real_ln(R("-2")); }, "-2", 1},
        {"log of 0", [] { return real_log(R("0"), R("10")); }, "0.0", 0},
        {"log base -3", [] { return real_log(R("5"), R("-3")); }, "-3", 1},
        {"pot 0^0", [] { return real_pot(R("0"), R("0")); }, "0", 1},
        {"pot 0^-1", [] { return real_pot(R("0"), R("-1")); }, "0", 1},
        {"pot -2^3.0", [] { return real_pot(R("-2"), R("3.0")); }, "-2", 1},
        {"root -8", [] { return real_root(R("-8"), R("3")); }, "-8", 1},
        {"root 0 of -2", [] { return real_root(R("0"), R("-2")); }, "0", 1},
        {"cot 0", [] { return real_cot(R("0")); }, "0", 0},
        {"coth 0", [] { return real_coth(R("0")); }, "0", 0},
        {"arcsin 1.5", [] { return real_arcsin(R("1.5")); }, "1.5", 1},
        {"arccos -2", [] { return real_arccos(R("-2")); }, "-2", 1},
        {"arcosh 0.5", [] { return real_arcosh(R("0.5")); }, "0.5", 1},
        {"artanh 1", [] { return real_artanh(R("1")); }, "1", 0},
        {"artanh -1", [] { return real_artanh(R("-1")); }, "-1", 0},
        {"artanh 2", [] { return real_artanh(R("2")); }, "2", 1},
        {"arcoth 1", [] { return real_arcoth(R("1")); }, "1", 0},
        {"arcoth -1", [] { return real_arcoth(R("-1")); }, "-1", 0},
        {"arcoth 0.5", [] { return real_arcoth(R("0.5")); }, "0.5", 1},
        {"arcoth 0", [] { return real_arcoth(R("0")); }, "0", 1},
    };
    // The element count has to be taken here, where `cases` is still an array; inside the function
    // it is only a pointer.
    expect_refusals(cases, sizeof cases / sizeof cases[0]);
}

// Only a base of exactly 1 and a root of exactly 0 divide by zero; a divisor
// that is merely small gives the true, large value.
TEST(RealKernels, OnlyTrueZeroDivisorsThrow) {
    SETTINGS s(12, -1);
    const REFUSAL cases[] = {
        {"log base 1", [] { return real_log(R("5"), R("1")); }, "1", 0},
        {"root n = 0", [] { return real_root(R("8"), R("0")); }, "0", 0},
    };
    expect_refusals(cases, sizeof cases / sizeof cases[0]);
    // Each value comes from an intermediate that twelve digits could not hold. ln(1 + 1e-16) is
    // about 1e-16, and 1.6094379... divided by it gives the 17 whole digits expected. 0.001^5 =
    // 1e-15 would be cut to zero before its inverse 1e15 is taken. sqrt(1e-24) = 1e-12 just fills
    // the last digit, while sqrt(1e-30) = 1e-15 is cut to 0.
    struct CASE {
        const char* name;
        std::function<BIG_REAL()> call;
        const char* text;
    } values[] = {
        {"log base near 1", [] { return real_log(R("5"), R("1.0000000000000001")); }, "16094379124341004.550726549549"},
        {"pot underflow", [] { return real_pot(R("0.001"), R("-5")); }, "1000000000000000"},
        {"artanh near 1", [] { return real_artanh(R("0.99999999999999")); }, "16.464669241238"},
        {"arcoth near 1", [] { return real_arcoth(R("1.00000000000001")); }, "16.464669241238"},
        {"sqrt tiny", [] { return real_sqrt(R("1e-24")); }, "0.000000000001"},
        {"sqrt tinier", [] { return real_sqrt(R("1e-30")); }, "0"},
    };
    for (const auto& c : values) EXPECT_EQ(txt(c.call()), c.text) << c.name;
    // The divisor is small but not zero, so this is the power 8^(10^13), whose whole digits number
    // in the trillions: a range error and not a division by zero.
    EXPECT_THROW(real_root(R("8"), R("0.0000000000001")), REAL_RANGE_EXCEEDED);
}

TEST(RealKernels, MessagesFollowOutputPrecision) {
    // Only the output precision differs from the tests above. The message "-2" becomes "-2.00",
    // while the "0.0" of ln 0 stays the same under both settings.
    SETTINGS s(12, 2);
    const REFUSAL cases[] = {
        {"sqrt -2", [] { return real_sqrt(R("-2")); }, "-2.00", 1},
        {"ln 0", [] { return real_ln(R("0")); }, "0.0", 0},
    };
    expect_refusals(cases, sizeof cases / sizeof cases[0]);
}

// The root is truncated, never rounded up, also one unit below a square.
TEST(RealKernels, SqrtIsTheTruncatedRoot) {
    SETTINGS s(12, -1);
    // The true root is 1.000000000000999..., so the cut gives 1 where rounding would give
    // 1.000000000001.
    BIG_REAL y = real_sqrt(BIG_REAL("1.000000000002"));
    EXPECT_EQ(txt(y), "1");
    EXPECT_EQ(y.scale, 12);
    // The square of 2.000000000001 is 4.000000000004000000000001. The argument is one unit of the
    // 24th digit above it, so the root must not fall to 2.
    BIG_REAL z = real_sqrt(BIG_REAL("4.000000000004000000000002"));
    EXPECT_EQ(txt(z), "2.000000000001");
    // This is 1.44 less one unit, with a root just below 1.2. Its digits 1.199999999999 are not
    // lifted, because the fraction starts with 1 and so is not made of nines alone.
    EXPECT_EQ(txt(real_sqrt(BIG_REAL("1.439999999999999999999999"))), "1.199999999999");
    // Just below 4 the twelve digits are nines: lifted to 2.
    EXPECT_EQ(txt(real_sqrt(BIG_REAL("3.999999999999999999999999"))), "2");
}

// ln of arguments far from 1 is reduced by powers of ten and always ends.
TEST(RealKernels, LnOfExtremeArguments) {
    SETTINGS s(12, -1);
    BIG_REAL tiny = real_ln(BIG_REAL("1e-40"));
    // ln 10 is cut by less than 1e-12; times 40 the error stays below 4e-11, well inside the
    // tolerance of 1e-9.
    BIG_REAL expect_tiny = real_ln(BIG_REAL(10)).multiply(BIG_REAL(-40));
    // This check and the next bound the difference from both sides, which together stand for an
    // absolute value.
    EXPECT_TRUE(tiny.subtract(expect_tiny).less(BIG_REAL("0.000000001")));
    EXPECT_TRUE(expect_tiny.subtract(tiny).less(BIG_REAL("0.000000001")));
    BIG_REAL huge = real_ln(BIG_REAL("1e10000"));
    // Here the cut error of ln 10 grows by 10000 to at most 1e-8, hence the wider tolerance of
    // 1e-7.
    BIG_REAL expect_huge = real_ln(BIG_REAL(10)).multiply(BIG_REAL(10000));
    EXPECT_TRUE(huge.subtract(expect_huge).less(BIG_REAL("0.0000001")));
    EXPECT_TRUE(expect_huge.subtract(huge).less(BIG_REAL("0.0000001")));
    // A hundred thousand digits reduce by a shift of the decimal point.
    EXPECT_EQ(txt(real_ln(R("1e100000"))), "230258.509299404568");
}

// A large argument keeps its true digits.
TEST(RealKernels, LnOfLargeArgumentIsTrue) {
    SETTINGS s(12, -1);
    BIG_REAL x = real_ln(R("9e101"));
    // The kernel gives twelve digits and the test compares eight. The value 234.758318969... is
    // cut to ...896; rounding would give ...897.
    x.set_scale(8);
    EXPECT_STREQ(x.text(), "234.75831896");
}

// exp, sinh and cosh whose value would have more whole digits than the bound
// throw REAL_RANGE_EXCEEDED; tanh is 1 there, and exp of a large negative
// argument is zero at once.
TEST(RealKernels, LargeArgumentsAreBounded) {
    SETTINGS s(12, -1);
    // e^1000000 would have 434295 whole digits.
    EXPECT_THROW(real_exp(R("1000000")), REAL_RANGE_EXCEEDED);
    EXPECT_THROW(real_sinh(R("-1000000")), REAL_RANGE_EXCEEDED);
    EXPECT_THROW(real_cosh(R("1000000")), REAL_RANGE_EXCEEDED);
    // The result would have 100001 whole digits; the half keeps the exponent from being a whole
    // number.
    EXPECT_THROW(real_pot(R("10"), R("100000.5")), REAL_RANGE_EXCEEDED);
    // The true value is below 1 by far less than 1e-12, so its twelve digits are all nines and are
    // lifted to 1.
    EXPECT_EQ(txt(real_tanh(R("1000000"))), "1");
    EXPECT_EQ(txt(real_tanh(R("-1000000"))), "-1");
    EXPECT_EQ(txt(real_coth(R("-1000000"))), "-1");
    BIG_REAL z = real_exp(R("-1000000"));
    EXPECT_TRUE(z.is_zero());
    EXPECT_EQ(z.scale, 12);
    // e^-100 is about 3.7e-44, so nothing is left of it at twelve digits.
    BIG_REAL e = real_exp(R("-100"));
    EXPECT_TRUE(e.is_zero());
}

}  // namespace

namespace {

// A whole exponent is a square-and-multiply power: the bases 1, 0 and -1
// answer at once whatever the exponent.
TEST(RealKernels, WholePowersOfUnitBases) {
    SETTINGS s(12, -1);
    // 10^21 + 1 does not fit a 64-bit integer, so it is given as text. It is odd, so -1 raised to
    // it stays -1, and adding 1 makes the exponent even and the result 1.
    BIG_REAL huge("1000000000000000000001");
    EXPECT_EQ(txt(real_pot(BIG_REAL(1), huge)), "1");
    EXPECT_EQ(txt(real_pot(BIG_REAL(-1), huge)), "-1");
    EXPECT_EQ(txt(real_pot(BIG_REAL(-1), huge.add(BIG_REAL(1)))), "1");
    EXPECT_EQ(txt(real_pot(BIG_REAL(0), huge)), "0");
    EXPECT_EQ(txt(real_pot(BIG_REAL(1), huge.negate())), "1");
    EXPECT_EQ(txt(real_pot(BIG_REAL("1.5"), BIG_REAL(3))), "3.375");
}

// At the lowest precisions every kernel still ends, with a value or ARITH.
TEST(RealKernels, EveryKernelEndsAtLowPrecision) {
    using F = BIG_REAL (*)(const BIG_REAL&);
    // Only the one-argument kernels fit the type F; the two-argument ones have their own loop
    // below.
    const F kernels[] = {real_sqrt,   real_exp,    real_ln,     real_sin,    real_cos,   real_tan,  real_cot,
                         real_arcsin, real_arccos, real_arctan, real_arccot, real_sinh,  real_cosh, real_tanh,
                         real_coth,   real_arsinh, real_arcosh, real_artanh, real_arcoth};
    for (int p : {0, 1, 2}) {
        SETTINGS s(p, -1);
        for (F k : kernels) {
            // The arguments mix poles, values outside some domains, a tiny value and large ones,
            // so both outcomes, a value and ARITH, are reached.
            for (const char* x : {"0", "0.3", "-0.7", "1", "2.5", "-40", "1000", "0.00001"}) {
                try {
                    // The value is not looked at: the test asks that the call ends, throws nothing
                    // but ARITH, and leaves the precision as it was.
                    k(BIG_REAL(x));
                } catch (const ARITH&) {
                }
                EXPECT_EQ(get_real_precision(), p);
            }
        }
        // The same text serves as the argument of the logarithm, as exponent and as root index:
        // "3" asks for the logarithm of 3 to base 2, 2.5^3 and the cube root of 8.
        for (const char* x : {"0.5", "3", "-2"}) {
            try {
                real_log(BIG_REAL(x), BIG_REAL("2"));
                real_pot(BIG_REAL("2.5"), BIG_REAL(x));
                real_root(BIG_REAL("8"), BIG_REAL(x));
            } catch (const ARITH&) {
            }
        }
    }
}

}  // namespace
