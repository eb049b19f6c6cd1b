#include "number/real_hyperbolic.h"

#include "number/real_decide.h"
#include "number/real_powers.h"
#include "number/real_series.h"

namespace {

BIG_REAL half_of(const BIG_REAL& x) { return x.multiply(BIG_REAL("0.5")); }

BIG_REAL absolute(const BIG_REAL& x) { return x.is_negative() ? x.negate() : x; }

// (e^x + sign e^-x) / 2 within 10^-w.
BIG_REAL exp_pair(const BIG_REAL& x, int w, int sign) {
    BIG_REAL up = real_exp_near(x, w + 1);
    BIG_REAL down = real_exp_near(x.negate(), w + 1);
    return half_of(sign > 0 ? up.add(down) : up.subtract(down));
}

// e^-2|x|, which lies in (0, 1]: tanh |x| = (1 - E) / (1 + E).
BIG_REAL falling(const BIG_REAL& x, int w) { return real_exp_near(absolute(x).multiply(BIG_REAL(-2)), w); }

BIG_REAL with_sign_of(const BIG_REAL& x, const BIG_REAL& v) { return x.is_negative() ? v.negate() : v; }

// An interval of a value that lies strictly beyond 1 in size on the side
// `outside` (coth) or strictly within it (tanh): the bound moves 1 itself
// out of the interval, so a value like 0.9999... is decided (lifted to 1)
// without digits that no argument could supply.
REAL_APPROX beside_one(BIG_REAL low, BIG_REAL high, int w, bool outside) {
    BIG_REAL one(1);
    BIG_REAL tiny = real_unit(w + 10);
    if (outside && low.less_equal(one)) low = one.add(tiny);
    if (!outside && high.greater_equal(one)) high = one.subtract(tiny);
    if (high.less(low)) high = low;
    BIG_REAL half("0.5");
    return REAL_APPROX{low.add(high).multiply(half), high.subtract(low).multiply(half)};
}

REAL_APPROX with_sign_of(const BIG_REAL& x, REAL_APPROX a) {
    if (x.is_negative()) a.value = a.value.negate();
    return a;
}

}  // namespace

BIG_REAL real_sinh(const BIG_REAL& x) {
    int p = real_series_precision();
    if (x.is_zero()) return real_finish(BIG_REAL(0), p);
    real_require_exp_size(absolute(x));
    return real_decide_unit(p, [&x](int w) { return exp_pair(x, w, -1); });
}

BIG_REAL real_cosh(const BIG_REAL& x) {
    int p = real_series_precision();
    if (x.is_zero()) return real_finish(BIG_REAL(1), p);
    real_require_exp_size(absolute(x));
    return real_decide_unit(p, [&x](int w) { return exp_pair(x, w, 1); });
}

BIG_REAL real_tanh(const BIG_REAL& x) {
    int p = real_series_precision();
    if (x.is_zero()) return real_finish(BIG_REAL(0), p);
    return real_decide(p, [&x](int w) {
        // The slope of (1 - E) / (1 + E) in E is at most 2.
        BIG_REAL e = falling(x, w + 2);
        BIG_REAL one(1);
        BIG_REAL v = real_quotient_cut(one.subtract(e), one.add(e), w + 2);
        BIG_REAL u = real_unit(w);
        return with_sign_of(x, beside_one(v.subtract(u), v.add(u), w, false));
    });
}

BIG_REAL real_coth(const BIG_REAL& x) {
    if (x.is_zero()) real_refuse(x, 0);
    int p = real_series_precision();
    return real_decide(p, [&x](int w) {
        BIG_REAL e = falling(x, w);
        BIG_REAL one(1);
        REAL_APPROX q = real_quotient_near(one.add(e), one.subtract(e), w);
        return with_sign_of(x, beside_one(q.value.subtract(q.error), q.value.add(q.error), w, true));
    });
}

BIG_REAL real_arsinh(const BIG_REAL& x) {
    int p = real_series_precision();
    if (x.is_zero()) return real_finish(BIG_REAL(0), p);
    return real_decide_unit(p, [&x](int w) {
        // ln(a + sqrt(a^2 + 1)) for a = |x|: the argument is at least 1,
        // where ln has a slope of at most 1.
        BIG_REAL a = absolute(x);
        BIG_REAL y = a.add(real_sqrt_cut(a.multiply(a).add(BIG_REAL(1)), w + 2));
        return with_sign_of(x, real_ln_near(y, w + 2));
    });
}

BIG_REAL real_arcosh(const BIG_REAL& x) {
    if (x.less(BIG_REAL(1))) real_refuse(x, 1);
    int p = real_series_precision();
    if (x.equals(BIG_REAL(1))) return real_finish(BIG_REAL(0), p);
    return real_decide_unit(p, [&x](int w) {
        BIG_REAL y = x.add(real_sqrt_cut(x.multiply(x).subtract(BIG_REAL(1)), w + 2));
        return real_ln_near(y, w + 2);
    });
}

BIG_REAL real_artanh(const BIG_REAL& x) {
    if (x.less(BIG_REAL(-1)) || x.greater(BIG_REAL(1))) real_refuse(x, 1);
    if (x.equals(BIG_REAL(-1)) || x.equals(BIG_REAL(1))) real_refuse(x, 0);
    int p = real_series_precision();
    if (x.is_zero()) return real_finish(BIG_REAL(0), p);
    // (ln(1 + x) - ln(1 - x)) / 2: both arguments are exact.
    return real_decide_unit(p, [&x](int w) {
        BIG_REAL one(1);
        return half_of(real_ln_near(one.add(x), w + 1).subtract(real_ln_near(one.subtract(x), w + 1)));
    });
}

BIG_REAL real_arcoth(const BIG_REAL& x) {
    if (x.greater(BIG_REAL(-1)) && x.less(BIG_REAL(1))) real_refuse(x, 1);
    if (x.equals(BIG_REAL(-1)) || x.equals(BIG_REAL(1))) real_refuse(x, 0);
    int p = real_series_precision();
    // (ln(|x| + 1) - ln(|x| - 1)) / 2 with the sign of x.
    return real_decide_unit(p, [&x](int w) {
        BIG_REAL a = absolute(x);
        BIG_REAL one(1);
        return with_sign_of(x, half_of(real_ln_near(a.add(one), w + 1).subtract(real_ln_near(a.subtract(one), w + 1))));
    });
}
