#include "number/real_trig.h"

#include "base/real_settings.h"
#include "number/big_int.h"
#include "number/real_powers.h"

namespace {

int P() { return get_real_precision(); }

// t divided by the whole number f, truncated: t.divide(BIG_REAL(f, 0))
// without a copy of f.
BIG_REAL over(const BIG_REAL& t, const BIG_INT& f) { return BIG_REAL(t.digits().divide(f), t.scale); }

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

/*
 * Pi by the Chudnovsky series, summed by binary splitting in whole numbers:
 * for the terms a .. b - 1, p and q are the products of the terms' factors
 * and t their sum over the common denominator, so that
 *   pi = 426880 sqrt(10005) q / t(0, n)   (n terms, about 14 digits each).
 * Each term is exact; only the square root and the last division cut.
 */
struct SPLIT {
    BIG_INT p, q, t;
};

SPLIT split(long a, long b) {
    if (b - a == 1) {
        SPLIT one;
        if (a == 0) {
            one.p = BIG_INT(1L);
            one.q = BIG_INT(1L);
        } else {
            one.p = BIG_INT(6 * a - 5).multiply(BIG_INT(2 * a - 1)).multiply(BIG_INT(6 * a - 1));
            // 640320^3 / 24
            one.q = BIG_INT(a).multiply(BIG_INT(a)).multiply(BIG_INT(a)).multiply(BIG_INT(10939058860032000L));
        }
        one.t = one.p.multiply(BIG_INT(13591409L).add(BIG_INT(545140134L).multiply(BIG_INT(a))));
        if (a % 2 == 1) one.t = one.t.negate();
        return one;
    }
    long m = a + (b - a) / 2;
    SPLIT left = split(a, m);
    SPLIT right = split(m, b);
    SPLIT both;
    both.t = right.q.multiply(left.t).add(left.p.multiply(right.t));
    both.p = left.p.multiply(right.p);
    both.q = left.q.multiply(right.q);
    return both;
}

BIG_INT power_of_ten(long n) { return BIG_INT(10L).power(BIG_INT(n)); }

// The whole part of the square root of n, by Newton's steps from above.
BIG_INT integer_sqrt(const BIG_INT& n) {
    BIG_INT x = power_of_ten(static_cast<long>(n.decimal_digits() / 2 + 1));
    for (;;) {
        BIG_INT y = x.add(n.divide(x)).divide(BIG_INT(2L));
        if (!y.less(x)) return x;
        x = std::move(y);
    }
}

// Pi with `kept` fraction digits, truncated, into `digits` (pi times
// 10^kept); false when `guard` more digits cannot decide the last one.
bool pi_digits(int kept, int guard, BIG_INT& digits) {
    long working = static_cast<long>(kept) + guard;
    SPLIT sum = split(0, working / 14 + 2);
    BIG_INT root = integer_sqrt(BIG_INT(10005L).multiply(power_of_ten(2 * working)));
    BIG_INT scaled = BIG_INT(426880L).multiply(root).multiply(sum.q).divide(sum.t);
    // The cut square root and the division leave scaled below pi 10^working
    // by less than 2; both bounds must give the same kept digits.
    BIG_INT cut = power_of_ten(guard);
    BIG_INT low = scaled.subtract(BIG_INT(2L)).divide(cut);
    BIG_INT high = scaled.add(BIG_INT(2L)).divide(cut);
    if (!low.equals(high)) return false;
    digits = std::move(low);
    return true;
}

void require_unit_interval(const BIG_REAL& x) {
    if (x.less(BIG_REAL(-1)) || x.greater(BIG_REAL(1))) real_refuse(x, 1);
}

}  // namespace

BIG_REAL real_pi() {
    // Two more working digits for every retry whose guard digits could not
    // decide the last kept digit (a run of nines or zeros behind it).
    for (int guard = 12;; guard += 12) {
        BIG_INT kept;
        if (pi_digits(P(), guard, kept)) return BIG_REAL(std::move(kept), P());
    }
}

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

BIG_REAL real_arccot(const BIG_REAL& x) { return real_pi().multiply(real_half()).subtract(real_arctan(x)); }
