#include "number/real_trig.h"

#include <utility>

#include "base/real_settings.h"
#include "base/run_scoped.h"
#include "number/big_int.h"
#include "number/real_decide.h"
#include "number/real_powers.h"
#include "number/real_series.h"

namespace {

BIG_REAL half_of(const BIG_REAL& x) { return x.multiply(BIG_REAL("0.5")); }

long isqrt_long(long n) {
    long r = 0;
    while ((r + 1) * (r + 1) <= n) ++r;
    return r;
}

// Digits that absorb c (w + 40) units of error.
int guard_for(int w, long c) { return digits_of((long long)c * (w + 40)) + 2; }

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

// The last value of pi computed, and the w it is good for.
int pi_kept_w = -1;
BIG_REAL pi_kept;

// Pi within 10^-w: the cut square root and the division leave the sum
// below pi 10^(w+1) by less than 2 units. The last value is kept.
BIG_REAL pi_near(int w) {
    int& kept = pi_kept_w;
    BIG_REAL& value = pi_kept;
    if (kept < w) {
        long working = long(w) + 1;
        SPLIT sum = split(0, working / 14 + 2);
        BIG_INT root = integer_sqrt(BIG_INT(10005L).multiply(power_of_ten(2 * working)));
        value = BIG_REAL(BIG_INT(426880L).multiply(root).multiply(sum.q).divide(sum.t), int(working));
        kept = w;
    }
    return value;
}

/*
 * The sine of r (|r| <= 0.8) within 10^-w: the series on r / 3^j, then j
 * times sin 3a = 3 sin a - 4 sin^3 a, each of which at most triples the
 * error.
 */
BIG_REAL sin_small(const BIG_REAL& r, int w) {
    long j = isqrt_long(w) / 3;
    int f = int(w + (j * 478 + 999) / 1000 + guard_for(w, 4) + 1);
    BIG_REAL a = real_quotient_cut(r, BIG_REAL(BIG_INT(3).power(BIG_INT(j)), 0), f);
    BIG_REAL aa = real_times_cut(a, a, f);
    BIG_REAL sum = a;
    BIG_REAL term = a;
    for (long i = 3;; i += 2) {
        term = real_over_whole(real_times_cut(term, aa, f), i * (i - 1)).negate();
        if (term.is_zero()) break;
        sum = sum.add(term);
    }
    for (long i = 0; i < j; ++i) {
        BIG_REAL cube = real_times_cut(real_times_cut(sum, sum, f), sum, f);
        sum = sum.multiply(BIG_REAL(3)).subtract(cube.multiply(BIG_REAL(4)));
    }
    return sum;
}

// The sine (sine true) or cosine of x within 10^-w: x less k quarter turns
// lies within pi/4 of 0, where the cosine is the root of 1 - sin^2 (whose
// slope there is at most 1).
BIG_REAL sin_cos_near(const BIG_REAL& x, int w, bool sine) {
    int f = w + 2;
    long dk = real_whole_digits(x) + 1;  // |k| < 10^dk
    BIG_REAL quarter = half_of(pi_near(int(f + dk + 1)));
    BIG_REAL k = real_cut(real_quotient_cut(x, quarter, 0), 0);
    BIG_REAL r = x.subtract(quarter.multiply(k));
    BIG_REAL eighth = half_of(quarter);
    if (r.greater(eighth)) {
        r = r.subtract(quarter);
        k = k.add(BIG_REAL(1));
    } else if (r.less(eighth.negate())) {
        r = r.add(quarter);
        k = k.subtract(BIG_REAL(1));
    }
    BIG_REAL s = sin_small(r, f + 1);
    BIG_REAL c = real_sqrt_cut(BIG_REAL(1).subtract(s.multiply(s)), f + 1);
    long long turn = 0;
    (void)k.digits().modulo(BIG_INT(4)).machine_value(turn);  // 0 to 3: a residue always fits
    switch (turn) {
    case 0: return sine ? s : c;
    case 1: return sine ? c : s.negate();
    case 2: return sine ? s.negate() : c.negate();
    default: return sine ? c.negate() : s;
    }
}

BIG_REAL sin_near(const BIG_REAL& x, int w) { return sin_cos_near(x, w, true); }
BIG_REAL cos_near(const BIG_REAL& x, int w) { return sin_cos_near(x, w, false); }

/*
 * The arc tangent of 0 <= t <= 1 within 10^-w: j halvings of the angle,
 * t -> t / (1 + sqrt(1 + t^2)), bring t below 10^-h (each at least halves
 * it), then the series; arctan t = 2^j arctan(t_j).
 */
BIG_REAL arctan_unit(BIG_REAL t, int w) {
    long h = isqrt_long(w) / 5;
    if (h < 1) h = 1;
    long most = h * 333 / 100 + 3;
    int f = int(w + (most * 302 + 999) / 1000 + guard_for(w, 3) + 1);
    BIG_REAL small = real_unit(int(h));
    long j = 0;
    t = real_cut(t, f);
    while (t.greater(small)) {
        BIG_REAL root = real_sqrt_cut(BIG_REAL(1).add(t.multiply(t)), f);
        t = real_quotient_cut(t, root.add(BIG_REAL(1)), f);
        ++j;
    }
    BIG_REAL tt = real_times_cut(t, t, f);
    BIG_REAL sum = t;
    BIG_REAL power = t;
    for (long i = 3;; i += 2) {
        power = real_times_cut(power, tt, f).negate();
        BIG_REAL q = real_over_whole(power, i);
        if (q.is_zero()) break;
        sum = sum.add(q);
    }
    return sum.multiply(BIG_REAL(BIG_INT(2).power(BIG_INT(j)), 0));
}

// The arc tangent of x within 10^-w: beyond 1 as pi/2 - arctan(1/x).
BIG_REAL arctan_near(const BIG_REAL& x, int w) {
    if (x.is_negative()) return arctan_near(x.negate(), w).negate();
    int f = w + 2;
    if (!x.greater(BIG_REAL(1))) return arctan_unit(x, f);
    BIG_REAL inverse = real_quotient_cut(BIG_REAL(1), x, f);
    return half_of(pi_near(f)).subtract(arctan_unit(inverse, f));
}

// arcsin x = 2 arctan(x / (1 + sqrt(1 - x^2))), well conditioned up to |x| = 1.
BIG_REAL arcsin_near(const BIG_REAL& x, int w) {
    int f = w + 3;
    BIG_REAL root = real_sqrt_cut(BIG_REAL(1).subtract(x.multiply(x)), f);
    BIG_REAL t = real_quotient_cut(x, root.add(BIG_REAL(1)), f);
    return arctan_near(t, w + 2).multiply(BIG_REAL(2));
}

void require_unit_interval(const BIG_REAL& x) {
    if (x.less(BIG_REAL(-1)) || x.greater(BIG_REAL(1))) real_refuse(x, 1);
}

// A pole of tan or cot: the divisor cut to this many digits more than the
// precision is zero.
constexpr int POLE_TEST_DIGITS = 4;

// The digits of numerator(x) / divisor(x), refused (quoting x) at a pole.
template <class NUM, class DIV>
BIG_REAL quotient_kernel(const BIG_REAL& x, int p, NUM numerator, DIV divisor) {
    BIG_REAL d = real_decide_unit(p + POLE_TEST_DIGITS, [&](int w) { return divisor(x, w); });
    if (d.is_zero()) real_refuse(x, 0);
    return real_decide(p, [&](int w) { return real_quotient_near(numerator(x, w), divisor(x, w), w); });
}

}  // namespace

namespace {

void empty_for_next_run() {
    pi_kept_w = -1;
    pi_kept = BIG_REAL();
}

RUN_RESET at_end_of_run(empty_for_next_run);

}  // namespace

BIG_REAL real_pi() { return real_decide_unit(get_real_precision(), pi_near); }

BIG_REAL real_sin(const BIG_REAL& x) {
    int p = real_series_precision();
    if (x.is_zero()) return real_finish(BIG_REAL(0), p);
    return real_decide_unit(p, [&x](int w) { return sin_near(x, w); });
}

BIG_REAL real_cos(const BIG_REAL& x) {
    int p = real_series_precision();
    if (x.is_zero()) return real_finish(BIG_REAL(1), p);
    return real_decide_unit(p, [&x](int w) { return cos_near(x, w); });
}

BIG_REAL real_tan(const BIG_REAL& x) {
    int p = real_series_precision();
    if (x.is_zero()) return real_finish(BIG_REAL(0), p);
    return quotient_kernel(x, p, sin_near, cos_near);
}

BIG_REAL real_cot(const BIG_REAL& x) {
    if (x.is_zero()) real_refuse(x, 0);
    int p = real_series_precision();
    return quotient_kernel(x, p, cos_near, sin_near);
}

BIG_REAL real_arcsin(const BIG_REAL& x) {
    require_unit_interval(x);
    int p = real_series_precision();
    if (x.is_zero()) return real_finish(BIG_REAL(0), p);
    return real_decide_unit(p, [&x](int w) { return arcsin_near(x, w); });
}

BIG_REAL real_arccos(const BIG_REAL& x) {
    require_unit_interval(x);
    int p = real_series_precision();
    if (x.equals(BIG_REAL(1))) return real_finish(BIG_REAL(0), p);
    return real_decide_unit(p, [&x](int w) { return half_of(pi_near(w + 1)).subtract(arcsin_near(x, w + 1)); });
}

BIG_REAL real_arctan(const BIG_REAL& x) {
    int p = real_series_precision();
    if (x.is_zero()) return real_finish(BIG_REAL(0), p);
    return real_decide_unit(p, [&x](int w) { return arctan_near(x, w); });
}

BIG_REAL real_arccot(const BIG_REAL& x) {
    int p = real_series_precision();
    return real_decide_unit(p, [&x](int w) { return half_of(pi_near(w + 1)).subtract(arctan_near(x, w + 1)); });
}
