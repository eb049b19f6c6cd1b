#include "number/real_powers.h"

#include <climits>
#include <cstdlib>
#include <new>
#include <utility>

#include "base/real_settings.h"
#include "number/arith.h"

namespace {

int P() { return get_real_precision(); }

// The exponential of 1 and its reciprocal at one precision. real_ln needs
// both in every call; computing them is deterministic, so the last pair is
// kept and reused while the precision stays the same.
struct E_CONSTANTS {
    int precision = -1;
    BIG_REAL e;
    BIG_REAL r;
};

E_CONSTANTS& e_constants() {
    static E_CONSTANTS c;
    int p = P();
    if (c.precision != p) {
        c.precision = -1;
        c.e = real_exp(BIG_REAL(1));
        c.r = real_cut(BIG_REAL(1), 2 * p).divide(c.e);
        c.precision = p;
    }
    return c;
}

// The series of ln on R <= x <= E.
BIG_REAL ln_series(const BIG_REAL& x) {
    BIG_REAL u = x.subtract(BIG_REAL(1));
    BIG_REAL w = u.add(BIG_REAL(2));
    BIG_REAL uu = u.multiply(u);
    BIG_REAL ww = w.multiply(w);
    w = real_cut(w, P());
    BIG_REAL s = real_cut(u, 2 * P()).divide(w);
    BIG_REAL num = u;
    BIG_REAL den = w;
    for (long i = 3;; i += 2) {
        num = real_cut(num.multiply(uu), 2 * P());
        den = real_cut(den.multiply(ww), P());
        BIG_REAL q = num.divide(den).divide(BIG_REAL(i));
        if (q.is_zero()) break;
        s = s.add(q);
    }
    return s.multiply(BIG_REAL(2));
}

}  // namespace

BIG_REAL real_cut(BIG_REAL x, int n) {
    x.set_scale(n);
    return x;
}

void real_refuse(const BIG_REAL& x, int domain_flag) { throw ARITH(x.text(), domain_flag); }

const BIG_REAL& real_half() {
    static const BIG_REAL half("0.5");
    return half;
}

REAL_PRECISION_GUARD::REAL_PRECISION_GUARD(int digits) : old(get_real_precision()) { set_real_precision(digits); }

REAL_PRECISION_GUARD::~REAL_PRECISION_GUARD() { set_real_precision(old); }

BIG_REAL real_sqrt(const BIG_REAL& x) {
    if (x.is_negative()) real_refuse(x, 1);
    if (x.is_zero()) return BIG_REAL(0);
    BIG_REAL y(x);
    BIG_REAL before;  // the iterate before y, to see two neighbours alternate
    BIG_REAL two(2);
    for (;;) {
        BIG_REAL n = real_cut(x.add(y.multiply(y)), 2 * P());
        BIG_REAL d = real_cut(two.multiply(y), P());
        if (d.is_zero()) real_refuse(x, 0);
        BIG_REAL next = n.divide(d);
        if (next.equals(y)) return y;
        if (!before.is_empty() && next.equals(before)) return next.less(y) ? next : y;
        before = std::move(y);
        y = std::move(next);
    }
}

BIG_REAL real_exp(const BIG_REAL& x) {
    if (x.is_negative()) {
        BIG_REAL m = x.negate();
        if (m.greater(BIG_REAL(real_exp_argument_limit))) {
            // e^m >= 10^(2P + 1) makes the quotient below zero at scale P, so
            // such an argument needs no series (ln 10 < 2.3026).
            if (!m.greater_equal(BIG_REAL(long(2 * P() + 1)).multiply(BIG_REAL("2.3026")))) real_refuse(x, 1);
            BIG_REAL zero(0);
            zero.set_scale(P());
            return zero;
        }
        return real_cut(BIG_REAL(1), 2 * P()).divide(real_exp(m));
    }
    if (x.greater(BIG_REAL(real_exp_argument_limit))) real_refuse(x, 1);
    BIG_REAL s(1);
    BIG_REAL t(1);
    BIG_INT f(1);
    for (long n = 1;; ++n) {
        t = real_cut(t.multiply(x), P());
        f = f.multiply(BIG_INT(n));
        // t.divide(BIG_REAL(f, 0)) without a copy of f.
        BIG_REAL q(t.digits().divide(f), t.scale);
        if (q.is_zero()) break;
        s = s.add(q);
    }
    return s;
}

BIG_REAL real_ln(const BIG_REAL& x) {
    if (x.is_negative()) real_refuse(x, 1);
    if (x.is_zero()) throw ARITH("0.0", 0);
    if ((long long)x.decimal_digits() - x.scale > real_ln_digit_limit) real_refuse(x, 1);
    const E_CONSTANTS& c = e_constants();
    // A positive argument so small that x * E cuts to zero would never be
    // lifted to R by the reduction below: ln(m * 10^k) = ln(m) + k ln(10),
    // with 1 <= m < 10 and the shift exact. Every other argument follows
    // the reduction step by step, whose cuts decide the last digits.
    if (x.less(c.r) && real_cut(x.multiply(c.e), P()).is_zero()) {
        long long digits = (long long)x.decimal_digits();
        long long k = digits - x.scale - 1;  // the decimal exponent of x
        BIG_REAL m(x.digits(), int(digits - 1));
        BIG_REAL ln10 = real_ln(BIG_REAL(10));
        BIG_REAL lnm = real_ln(m);
        return lnm.add(BIG_REAL(BIG_INT(long(k)), 0).multiply(ln10));
    }
    if (x.less(c.r)) {
        BIG_REAL e = c.e;
        BIG_REAL r = c.r;
        BIG_REAL y(x);
        BIG_INT k(0);
        do {
            y = real_cut(y.multiply(e), P());
            k.pre_increment();
        } while (y.less(r));
        return real_ln(y).subtract(BIG_REAL(k, 0));
    }
    if (x.greater(c.e)) {
        BIG_REAL e = c.e;
        BIG_REAL r = c.r;
        BIG_REAL y(x);
        BIG_INT k(0);
        do {
            y = real_cut(y.multiply(r), P());
            k.pre_increment();
        } while (y.greater(e));
        return real_ln(y).add(BIG_REAL(k, 0));
    }
    return ln_series(x);
}

BIG_REAL real_log(const BIG_REAL& x, const BIG_REAL& base) {
    BIG_REAL a = real_cut(real_ln(x), 2 * P());
    BIG_REAL l = real_cut(real_ln(base), P());
    if (l.is_zero()) real_refuse(base, 0);
    return a.divide(l);
}

BIG_REAL real_pot(const BIG_REAL& x, const BIG_REAL& y) {
    if (x.is_zero() && !y.greater(BIG_REAL(0))) real_refuse(x, 1);
    if (x.is_negative() && y.scale != 0) real_refuse(x, 1);
    if (x.is_zero()) return BIG_REAL(0);
    if (y.scale != 0) return real_exp(y.multiply(real_ln(x)));
    // A whole exponent: the exact power by square-and-multiply.
    BIG_INT e = y.is_negative() ? y.digits().negate() : BIG_INT(y.digits());
    long long scale = 0;
    if (x.scale != 0) {
        // The power has e times the scale of x as its scale.
        BIG_INT s = e.multiply(BIG_INT(x.scale));
        if (s.greater(BIG_INT(INT_MAX)) || s.less(BIG_INT(-INT_MAX))) throw std::bad_alloc();
        scale = std::atoll(s.text());
    }
    BIG_REAL r(x.digits().power(e), int(scale));
    if (!y.is_negative()) return r;
    r.set_scale(P());
    if (r.is_zero()) real_refuse(x, 0);
    r = real_cut(BIG_REAL(1), 2 * P()).divide(r);
    r.set_scale(P());
    return r;
}

BIG_REAL real_root(const BIG_REAL& x, const BIG_REAL& n) {
    BIG_REAL d = real_cut(n, P());
    if (d.is_zero()) real_refuse(n, 0);
    BIG_REAL e = real_cut(BIG_REAL(1), 2 * P()).divide(d);
    return real_pot(x, e);
}
