#include "number/real_series.h"

#include <string>
#include <utility>

#include "base/run_scoped.h"

BIG_REAL real_cut(BIG_REAL x, int n) {
    x.set_scale(n);
    return x;
}

BIG_REAL real_times_cut(const BIG_REAL& a, const BIG_REAL& b, int w) { return real_cut(a.multiply(b), w); }

BIG_REAL real_over_whole(const BIG_REAL& a, long n) { return BIG_REAL(a.digits().divide(BIG_INT(n)), a.scale); }

namespace {

/*
 * Fixed point: a value at w is a BIG_REAL of scale w. A product cut back to
 * w and a quotient by a whole number each err by less than one unit of w
 * (10^-w), toward zero. Every approximation below counts those units and
 * works with enough guard digits that their sum, and what later steps
 * multiply it by, stays below one unit of the w it was asked for.
 */

long isqrt_long(long n) {
    long r = 0;
    while ((r + 1) * (r + 1) <= n) ++r;
    return r;
}

// atanh(1/k) at F fraction digits, within 2N + 2 units (N terms).
BIG_REAL atanh_inverse(long k, int f) {
    BIG_INT t = power_of_ten(f).divide(BIG_INT(k));
    BIG_INT s = t;
    BIG_INT kk(k * k);
    for (long i = 3;; i += 2) {
        t = t.divide(kk);
        if (t.is_zero()) break;
        s.add_assign(t.divide(BIG_INT(i)));
    }
    return BIG_REAL(std::move(s), f);
}

// The last constant computed, reused while it is precise enough.
struct CONSTANT {
    int w = -1;
    BIG_REAL value;
};

CONSTANT ln2_kept;
CONSTANT ln10_kept;

// Digits to add to a precision w so that c * (w + extra) units of error stay
// below one unit of w.
int series_guard(int w, long c) { return digits_of((long long)c * (w + 40)) + 2; }

}  // namespace

BIG_INT power_of_ten(long n) {
    BIG_REAL one(1);
    one.set_scale(int(n));
    return one.digits();
}

BIG_REAL real_unit(int w) { return BIG_REAL(BIG_INT(1), w); }

int digits_of(long long count) {
    int d = 1;
    for (; count >= 10; count /= 10) ++d;
    return d;
}

long real_whole_digits(const BIG_REAL& x) {
    if (x.is_zero()) return 0;
    long d = long(x.decimal_digits()) - x.scale;
    return d > 0 ? d : 0;
}

long real_leading_zeros(const BIG_REAL& x) {
    long z = x.scale - long(x.decimal_digits());
    return z > 0 ? z : 0;
}

BIG_INT integer_sqrt(const BIG_INT& n) {
    if (n.is_zero()) return BIG_INT(0);
    long long small;
    if (n.machine_value(small) && small < (1LL << 52)) {
        long long r = 0;
        for (long long step = 1LL << 26; step > 0; step >>= 1) {
            if ((r + step) * (r + step) <= small) r += step;
        }
        return BIG_INT(long(r));
    }
    // The root of the upper half of the digits gives the root of n to within
    // 10^k from above; Newton's steps from above then stay above the root
    // and end on it once a step no longer descends.
    long d = long(n.decimal_digits());
    long k = d / 4;
    BIG_INT top = integer_sqrt(n.divide(power_of_ten(2 * k)));
    BIG_INT x = top.add(BIG_INT(1)).multiply(power_of_ten(k));
    for (;;) {
        BIG_INT y = x.add(n.divide(x)).divide(BIG_INT(2));
        if (!y.less(x)) return x;
        x = std::move(y);
    }
}

BIG_REAL real_sqrt_cut(const BIG_REAL& x, int w) {
    // The root of the cut x 10^(2w) has the same whole part as that of x.
    return BIG_REAL(integer_sqrt(real_cut(x, 2 * w).digits()), w);
}

BIG_REAL real_quotient_cut(const BIG_REAL& a, const BIG_REAL& b, int w) {
    BIG_REAL d(b);
    if (d.scale < 0) d.set_scale(0);
    BIG_REAL n(a);
    n.set_scale(w + d.scale);
    return n.divide(d);
}

namespace {

void empty_for_next_run() {
    ln2_kept = CONSTANT();
    ln10_kept = CONSTANT();
}

RUN_RESET at_end_of_run(empty_for_next_run);

}  // namespace

BIG_REAL real_ln2_near(int w) {
    // ln 2 = 4 atanh(1/7) + 2 atanh(1/17): 6 (2N + 2) units.
    CONSTANT& c = ln2_kept;
    if (c.w < w) {
        int f = w + series_guard(w, 12);
        c.value = atanh_inverse(7, f).multiply(BIG_REAL(4)).add(atanh_inverse(17, f).multiply(BIG_REAL(2)));
        c.w = w;
    }
    return c.value;
}

BIG_REAL real_ln10_near(int w) {
    // ln 10 = 3 ln 2 + 2 atanh(1/9).
    CONSTANT& c = ln10_kept;
    if (c.w < w) {
        int f = w + series_guard(w, 4) + 1;
        c.value = real_ln2_near(f).multiply(BIG_REAL(3)).add(atanh_inverse(9, f).multiply(BIG_REAL(2)));
        c.w = w;
    }
    return c.value;
}

BIG_REAL real_exp_near(const BIG_REAL& x, int w) {
    if (x.is_zero()) return BIG_REAL(1);
    if (x.is_negative()) {
        BIG_REAL m = x.negate();
        // e^-m below 10^-(w+1) once m > 2.31 (w + 1), as ln 10 < 2.31.
        if (m.greater(BIG_REAL(BIG_INT(231L * (w + 1)), 2))) return BIG_REAL(0);
        // 1/y errs by the error of y over y^2 <= the error, y >= 1.
        BIG_REAL y = real_exp_near(m, w + 2);
        return real_quotient_cut(BIG_REAL(1), y, w + 2);
    }
    /*
     * e^x = (e^r)^(2^s) with r = x / 2^s below 2^-l: the series of e^r
     * converges fast, and each of the s squarings doubles the relative
     * error. The value has d whole digits, so the fixed point carries
     * d + 0.302 s digits more than w.
     */
    BIG_REAL whole = real_cut(x, 0);
    long long xi = 0;
    if (!whole.digits().machine_value(xi)) xi = 0;
    long d = long((xi + 1) * 4343 / 10000 + 2);
    long bits = 0;
    while ((1LL << bits) <= xi + 1) ++bits;
    long base = long(w) + d;
    long l = isqrt_long(base * 10 / 3);
    if (l < 4) l = 4;
    long s = bits + l;
    int f = int(base + (s * 302 + 999) / 1000 + series_guard(int(base), 2) + 1);
    BIG_REAL r(real_cut(x, f).digits().divide(BIG_INT(2).power(BIG_INT(s))), f);
    BIG_REAL sum(1);
    BIG_REAL term(1);
    for (long n = 1;; ++n) {
        term = real_over_whole(real_times_cut(term, r, f), n);
        if (term.is_zero()) break;
        sum = sum.add(term);
    }
    for (long i = 0; i < s; ++i) sum = real_times_cut(sum, sum, f);
    return sum;
}

BIG_REAL real_ln_near(const BIG_REAL& x, int w) {
    /*
     * x = m' 2^k 10^e with 0.75 <= m' < 1.5 (exact: 2^-k = 5^k / 10^k), so
     * ln x = ln m' + k ln 2 + e ln 10. j square roots bring m' closer to 1
     * (ln m' = 2^j ln m'^(1/2^j)), and ln of that is 2 atanh(z) with
     * z = (m - 1)/(m + 1): each series term gains at least 1.4 digits.
     */
    long nd = long(x.decimal_digits());
    long long e = (long long)nd - 1 - x.scale;
    BIG_REAL m(x.digits(), int(nd - 1));
    long k = 0;
    if (!m.less(BIG_REAL(6))) {
        k = 3;
    } else if (!m.less(BIG_REAL(3))) {
        k = 2;
    } else if (!m.less(BIG_REAL("1.5"))) {
        k = 1;
    }
    BIG_REAL y(x.digits().multiply(BIG_INT(5).power(BIG_INT(k))), int(nd - 1 + k));
    long j = isqrt_long(w) / 4;
    int f = int(w + (j + 1) * 302 / 1000 + 1 + series_guard(w, 8) + 1);
    for (long i = 0; i < j; ++i) y = real_sqrt_cut(y, f);
    BIG_REAL one(1);
    BIG_REAL z = real_quotient_cut(y.subtract(one), y.add(one), f);
    BIG_REAL zz = real_times_cut(z, z, f);
    BIG_REAL sum = z;
    BIG_REAL power = z;
    for (long i = 3;; i += 2) {
        power = real_times_cut(power, zz, f);
        BIG_REAL q = real_over_whole(power, i);
        if (q.is_zero()) break;
        sum = sum.add(q);
    }
    BIG_REAL result = sum.multiply(BIG_REAL(BIG_INT(2).power(BIG_INT(j + 1)), 0));
    if (k != 0) result = result.add(real_ln2_near(w + 2).multiply(BIG_REAL(k)));
    if (e != 0) {
        BIG_REAL ln10 = real_ln10_near(w + digits_of(e < 0 ? -e : e) + 2);
        result = result.add(ln10.multiply(BIG_REAL(BIG_INT(long(e)), 0)));
    }
    return result;
}
