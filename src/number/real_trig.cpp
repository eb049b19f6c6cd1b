#include "number/real_trig.h"

#include "base/real_settings.h"
#include "number/real_powers.h"

namespace {

int P() { return get_real_precision(); }

// t divided by the whole number f, truncated: t.divide(BIG_REAL(f, 0))
// without a copy of f.
BIG_REAL over(const BIG_REAL& t, const BIG_INT& f) {
    return BIG_REAL(t.digits().divide(f), t.scale);
}

// x less whole turns: the sign of x, below 2 pi in size.
BIG_REAL reduce_turns(const BIG_REAL& x) {
    BIG_REAL turn = real_pi().multiply(BIG_REAL(2));
    BIG_REAL k = real_cut(real_cut(x, 2 * P()).divide(turn), 0);
    return x.subtract(turn.multiply(k));
}

// The sine (i from 3, start X) or cosine (i from 2, start 1) series on X.
BIG_REAL sin_cos_series(const BIG_REAL& x, bool sine) {
    BIG_REAL s = sine ? x : BIG_REAL(1);
    BIG_REAL t = s;
    BIG_REAL m = x.multiply(x);
    BIG_INT f(1);
    for (long i = sine ? 3 : 2;; i += 2) {
        t = real_cut(t.multiply(m), P());
        f = f.multiply(BIG_INT(-i)).multiply(BIG_INT(i - 1));
        BIG_REAL q = over(t, f);
        if (q.is_zero()) break;
        s = s.add(q);
    }
    return s;
}

BIG_REAL arcsin_series(const BIG_REAL& x) {
    BIG_REAL s(x);
    BIG_REAL t(x);
    BIG_REAL xx = x.multiply(x);
    BIG_INT f(1);
    for (long i = 3;; i += 2) {
        t = real_cut(t.multiply(BIG_REAL(i - 2).multiply(xx)), P());
        f = f.multiply(BIG_INT(i - 1));
        // t over f i, truncated: the same as t over f, truncated, and that
        // over i, which spares a product of the long f in every term.
        BIG_REAL q = over(over(t, f), BIG_INT(i));
        if (q.is_zero()) break;
        s = s.add(q);
    }
    return s;
}

BIG_REAL arctan_series(const BIG_REAL& x) {
    BIG_REAL s(x);
    BIG_REAL t(x);
    BIG_REAL m = BIG_REAL(-1).multiply(x.multiply(x));
    for (long i = 3;; i += 2) {
        t = real_cut(t.multiply(m), P());
        BIG_REAL q = t.divide(BIG_REAL(i));
        if (q.is_zero()) break;
        s = s.add(q);
    }
    return s;
}

void require_unit_interval(const BIG_REAL& x) {
    if (x.less(BIG_REAL(-1)) || x.greater(BIG_REAL(1))) real_refuse(x, 1);
}

}  // namespace

BIG_REAL real_pi() { return real_cut(real_arcsin(real_half()).multiply(BIG_REAL(6)), P()); }

BIG_REAL real_sin(const BIG_REAL& x) { return sin_cos_series(reduce_turns(x), true); }

BIG_REAL real_cos(const BIG_REAL& x) { return sin_cos_series(reduce_turns(x), false); }

BIG_REAL real_tan(const BIG_REAL& x) { return real_quotient_kernel(x, real_sin, real_cos); }

BIG_REAL real_cot(const BIG_REAL& x) { return real_quotient_kernel(x, real_cos, real_sin); }

BIG_REAL real_arcsin(const BIG_REAL& x) {
    require_unit_interval(x);
    if (x.is_negative()) return real_arcsin(x.negate()).negate();
    BIG_REAL s;
    if (x.greater(real_half())) {
        s = real_arcsin(real_half());
        BIG_REAL m = real_cut(x.multiply(real_sqrt(BIG_REAL(3))), P());
        BIG_REAL d = real_cut(BIG_REAL(1).subtract(x.multiply(x)), P());
        BIG_REAL w = real_half().multiply(m.subtract(real_sqrt(d)));
        s = s.add(real_arcsin(w));
    } else {
        s = arcsin_series(x);
    }
    return real_cut(s, P());
}

BIG_REAL real_arccos(const BIG_REAL& x) {
    require_unit_interval(x);
    BIG_REAL h = real_cut(real_half().multiply(real_pi()), P());
    return h.subtract(real_arcsin(x));
}

BIG_REAL real_arctan(const BIG_REAL& x) {
    if (x.is_negative()) return real_arctan(x.negate()).negate();
    if (x.greater(real_half())) {
        BIG_REAL a = real_cut(x, P());
        if (a.is_zero()) real_refuse(x, 0);
        BIG_REAL s = real_cut(a.multiply(a).add(BIG_REAL(1)), P());
        s = real_sqrt(s).subtract(BIG_REAL(1));
        s = real_cut(s, 2 * P());
        s = s.divide(a);
        return BIG_REAL(2).multiply(real_arctan(s));
    }
    return arctan_series(x);
}

BIG_REAL real_arccot(const BIG_REAL& x) {
    return real_pi().multiply(real_half()).subtract(real_arctan(x));
}
