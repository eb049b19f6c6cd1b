#include "number/real_decide.h"

#include <string>

#include "number/big_int_theory.h"
#include "number/real_series.h"

namespace {

// x without the zeros at the end of its fraction (value unchanged).
BIG_REAL without_trailing_zeros(BIG_REAL x) {
    if (x.scale < 0) x.set_scale(0);
    if (x.scale == 0 || x.is_zero()) return x;
    std::string text;
    x.digits().append_text(text);
    long zeros = 0;
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '0' && zeros < x.scale; --i) ++zeros;
    if (zeros > 0) x.set_scale(int(x.scale - zeros));
    return x;
}

// Powers are formed to test exactness only up to this many digits.
constexpr long long POWER_TEST_DIGITS = 4000000;

// Beyond this many guard digits a candidate whose exactness could not be
// tested is taken: no value of the functions here comes closer to a cut
// point without being on it.
long long unknown_guard_limit(int p) { return 2LL * p + 400; }

}  // namespace

BIG_REAL real_finish(const BIG_REAL& v, int p) {
    BIG_REAL r(v);
    r.set_scale(p);
    r.round_up_nines();
    r.set_scale(p);  // a lifted value keeps p fraction digits too
    return r;
}

BIG_REAL real_decide(int p, const std::function<REAL_APPROX(int)>& approx,
                     const std::function<EXACTNESS(const BIG_REAL&)>& exact) {
    BIG_REAL half_cut_unit(BIG_INT(5), p + 1);
    for (long long guard = 8;; guard *= 2) {
        REAL_APPROX a = approx(int(p + guard));
        BIG_REAL low = a.value.subtract(a.error);
        BIG_REAL high = a.value.add(a.error);
        BIG_REAL low_digits = real_finish(low, p);
        if (low_digits.equals(real_finish(high, p))) return low_digits;
        if (!exact || !a.error.less(half_cut_unit)) continue;
        // The interval holds exactly one cut point: the true value may be it.
        BIG_REAL candidate = high.is_negative() ? real_cut(low, p) : real_cut(high, p);
        EXACTNESS e = exact(candidate);
        if (e == EXACTNESS::EQUAL) return real_finish(candidate, p);
        if (e == EXACTNESS::UNKNOWN && guard > unknown_guard_limit(p)) return real_finish(candidate, p);
    }
}

BIG_REAL real_decide_unit(int p, const std::function<BIG_REAL(int)>& approx,
                          const std::function<EXACTNESS(const BIG_REAL&)>& exact) {
    return real_decide(
        p,
        [&approx](int w) {
            return REAL_APPROX{approx(w), real_unit(w)};
        },
        exact);
}

EXACTNESS real_is_power(const BIG_REAL& c, const BIG_REAL& base, const BIG_REAL& q) {
    if (!c.greater(BIG_REAL(0))) return EXACTNESS::DIFFERENT;
    if (q.is_zero()) return c.equals(BIG_REAL(1)) ? EXACTNESS::EQUAL : EXACTNESS::DIFFERENT;
    // q = num / den in lowest terms; c = base^q exactly when c^den = base^num.
    BIG_REAL exponent = q.scale < 0 ? real_cut(q, 0) : q;
    BIG_INT whole = power_of_ten(exponent.scale);
    BIG_INT magnitude = exponent.is_negative() ? exponent.digits().negate() : BIG_INT(exponent.digits());
    BIG_INT g = big_int_gcd(magnitude, whole);
    long long num = 0, den = 0;
    if (!magnitude.divide(g).machine_value(num) || !whole.divide(g).machine_value(den)) return EXACTNESS::UNKNOWN;
    BIG_REAL a = without_trailing_zeros(c);
    BIG_REAL b = without_trailing_zeros(base);
    long long a_digits = (long long)a.decimal_digits() + (a.scale > 0 ? a.scale : 0);
    long long b_digits = (long long)b.decimal_digits() + (b.scale > 0 ? b.scale : 0);
    if (den > POWER_TEST_DIGITS || num > POWER_TEST_DIGITS) return EXACTNESS::UNKNOWN;
    if (den * a_digits + num * b_digits > POWER_TEST_DIGITS) return EXACTNESS::UNKNOWN;
    long long a_fraction = den * (a.scale > 0 ? a.scale : 0);
    long long b_fraction = num * (b.scale > 0 ? b.scale : 0);
    // A fraction that ends in a digit other than 0 keeps doing so in every
    // power, with the count of its digits multiplied.
    bool negative = exponent.is_negative();
    if (!negative && a_fraction != b_fraction) return EXACTNESS::DIFFERENT;
    BIG_REAL left(a.digits().power(BIG_INT(long(den))), int(den * a.scale));
    BIG_REAL right(b.digits().power(BIG_INT(long(num))), int(num * b.scale));
    bool equal = negative ? left.multiply(right).equals(BIG_REAL(1)) : left.equals(right);
    return equal ? EXACTNESS::EQUAL : EXACTNESS::DIFFERENT;
}

REAL_APPROX real_quotient_near(const BIG_REAL& a, const BIG_REAL& b, int w) {
    BIG_REAL delta = real_unit(w);
    BIG_REAL size_b = b.is_negative() ? b.negate() : b;
    if (!size_b.greater(delta.multiply(BIG_REAL(2)))) return REAL_APPROX{BIG_REAL(0), BIG_REAL(1000000)};
    // |A/B - a/b| <= delta (|A| + |B|) / (|B| (|B| - delta))
    //            <= 2 delta (|A| + |B|) / B^2   for |B| >= 2 delta.
    BIG_REAL size_a = a.is_negative() ? a.negate() : a;
    BIG_REAL spread = delta.multiply(size_a.add(size_b).add(BIG_REAL(1))).multiply(BIG_REAL(2));
    BIG_REAL error = real_quotient_cut(spread, size_b.multiply(size_b), w).add(real_unit(w).multiply(BIG_REAL(2)));
    return REAL_APPROX{real_quotient_cut(a, b, w), error};
}
