#include "number/real_powers.h"

#include <utility>

#include "base/real_settings.h"
#include "number/arith.h"
#include "number/real_decide.h"
#include "number/real_series.h"

namespace {

BIG_REAL absolute(const BIG_REAL& x) { return x.is_negative() ? x.negate() : x; }

// An upper bound of the whole digits of e^u, for |u| within 1 of the u
// given (0 for u below 1).
long exp_whole_digits(const BIG_REAL& u) {
    if (!u.greater(BIG_REAL(0))) return 0;
    long long whole = 0;
    if (!real_cut(u, 0).digits().machine_value(whole)) whole = 0;
    return long((whole + 2) * 4343 / 10000 + 2);
}

void refuse_ln_argument(const BIG_REAL& x) {
    if (x.is_negative()) real_refuse(x, 1);
    if (x.is_zero()) throw ARITH("0.0", 0);
}

// x^y for a whole exponent y (scale 0), formed exactly and then cut; an
// empty real where the exact power would be too long to form.
BIG_REAL whole_power(const BIG_REAL& x, const BIG_REAL& y, int p) {
    BIG_INT e = y.is_negative() ? y.digits().negate() : BIG_INT(y.digits());
    if (absolute(x).equals(BIG_REAL(1))) {
        bool odd = !e.modulo(BIG_INT(2)).is_zero();
        return real_finish(BIG_REAL(x.is_negative() && odd ? -1 : 1), p);
    }
    BIG_REAL base = x.scale < 0 ? real_cut(x, 0) : x;
    long long n = 0;
    long long size = (long long)base.decimal_digits() + base.scale;
    if (!e.machine_value(n) || n > real_exact_power_digit_limit / size) return BIG_REAL();
    BIG_INT power = base.digits().power(e);
    long long power_scale = base.scale * n;
    if (!y.is_negative()) return real_finish(BIG_REAL(std::move(power), int(power_scale)), p);
    // 1 / (power / 10^s) = 10^s / power, truncated to p digits: a cut of
    // the true value.
    BIG_INT numerator = power_of_ten(long(p + power_scale));
    return real_finish(BIG_REAL(numerator.divide(power), p), p);
}

// e^(u), for u = f(w) within 2 units of w + 3 + d, the whole digits of the
// value at most d: within 10^-w.
template <class EXPONENT>
BIG_REAL exp_of(EXPONENT exponent, long d, int w) {
    BIG_REAL u = exponent(int(w + d + 3));
    return real_exp_near(u, w + 1);
}

}  // namespace

void real_refuse(const BIG_REAL& x, int domain_flag) { throw ARITH(x.text(), domain_flag); }

int real_series_precision() {
    int p = get_real_precision();
    if (p > real_series_precision_limit) throw REAL_RANGE_EXCEEDED{};
    return p;
}

void real_require_exp_size(const BIG_REAL& u) {
    // e^u < 10^limit while u < limit ln 10 (ln 10 > 2.3025).
    if (u.greater(BIG_REAL(BIG_INT(real_result_digit_limit * 23025), 4))) throw REAL_RANGE_EXCEEDED{};
}

REAL_PRECISION_GUARD::REAL_PRECISION_GUARD(int digits) : old(get_real_precision()) { set_real_precision(digits); }

REAL_PRECISION_GUARD::~REAL_PRECISION_GUARD() { set_real_precision(old); }

BIG_REAL real_sqrt(const BIG_REAL& x) {
    if (x.is_negative()) real_refuse(x, 1);
    int p = get_real_precision();
    return real_finish(real_sqrt_cut(x, p + 1), p);
}

BIG_REAL real_exp(const BIG_REAL& x) {
    int p = real_series_precision();
    if (x.is_zero()) return real_finish(BIG_REAL(1), p);
    real_require_exp_size(x);
    return real_decide_unit(p, [&x](int w) { return real_exp_near(x, w); });
}

BIG_REAL real_ln(const BIG_REAL& x) {
    refuse_ln_argument(x);
    int p = real_series_precision();
    if (x.equals(BIG_REAL(1))) return real_finish(BIG_REAL(0), p);
    return real_decide_unit(p, [&x](int w) { return real_ln_near(x, w); });
}

BIG_REAL real_log(const BIG_REAL& x, const BIG_REAL& base) {
    refuse_ln_argument(x);
    refuse_ln_argument(base);
    if (base.equals(BIG_REAL(1))) real_refuse(base, 0);
    int p = real_series_precision();
    if (x.equals(BIG_REAL(1))) return real_finish(BIG_REAL(0), p);
    return real_decide(
        p, [&](int w) { return real_quotient_near(real_ln_near(x, w), real_ln_near(base, w), w); },
        [&](const BIG_REAL& c) { return real_is_power(x, base, c); });
}

BIG_REAL real_pot(const BIG_REAL& x, const BIG_REAL& y) {
    if (x.is_zero() && !y.greater(BIG_REAL(0))) real_refuse(x, 1);
    if (x.is_negative() && y.scale != 0) real_refuse(x, 1);
    int p = get_real_precision();
    if (x.is_zero()) return real_finish(BIG_REAL(0), p);
    if (y.scale == 0) {
        BIG_REAL exact = whole_power(x, y, p);
        if (!exact.is_empty()) return exact;
        // Too long to form: |x|^y through the exponential function, with the
        // sign of an odd power of a negative base (the cut and the lifting
        // of nines are symmetric about zero).
        if (x.is_negative()) {
            BIG_REAL r = real_pot(x.negate(), y);
            return y.digits().modulo(BIG_INT(2)).is_zero() ? r : r.negate();
        }
    }
    p = real_series_precision();
    if (x.equals(BIG_REAL(1)) || y.is_zero()) return real_finish(BIG_REAL(1), p);
    // x^y = e^(y ln x); u estimates y ln x to within 10^-10.
    long dy = real_whole_digits(y);
    BIG_REAL u = y.multiply(real_ln_near(x, int(12 + dy)));
    real_require_exp_size(u);
    long d = exp_whole_digits(u);
    auto exponent = [&](int w) { return real_cut(y.multiply(real_ln_near(x, int(w + dy + 1))), w); };
    return real_decide_unit(
        p, [&](int w) { return exp_of(exponent, d, w); }, [&](const BIG_REAL& c) { return real_is_power(c, x, y); });
}

BIG_REAL real_root(const BIG_REAL& x, const BIG_REAL& n) {
    if (x.is_negative()) real_refuse(x, 1);
    if (x.is_zero() && n.is_negative()) real_refuse(x, 1);
    if (n.is_zero()) real_refuse(n, 0);
    int p = real_series_precision();
    if (x.is_zero()) return real_finish(BIG_REAL(0), p);
    if (x.equals(BIG_REAL(1))) return real_finish(BIG_REAL(1), p);
    // x^(1/n) = e^(ln x / n); dividing by n multiplies the error of ln x by
    // up to 10^(zeros + 1).
    long zeros = real_leading_zeros(absolute(n)) + 1;
    BIG_REAL u = real_quotient_cut(real_ln_near(x, int(12 + zeros)), n, 10);
    real_require_exp_size(u);
    long d = exp_whole_digits(u);
    auto exponent = [&](int w) { return real_quotient_cut(real_ln_near(x, int(w + zeros + 1)), n, w); };
    return real_decide_unit(
        p, [&](int w) { return exp_of(exponent, d, w); }, [&](const BIG_REAL& c) { return real_is_power(x, c, n); });
}
