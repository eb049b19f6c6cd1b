#include "number/real_hyperbolic.h"

#include "base/real_settings.h"
#include "number/real_powers.h"

namespace {

int P() { return get_real_precision(); }

// The sinh (i from 3, start x) or cosh (i from 2, start 1) series.
BIG_REAL sinh_cosh_series(const BIG_REAL& x, bool sine) {
    if (x.greater(BIG_REAL(real_exp_argument_limit)) || x.less(BIG_REAL(-real_exp_argument_limit))) real_refuse(x, 1);
    BIG_REAL s = sine ? x : BIG_REAL(1);
    BIG_REAL t = s;
    BIG_REAL m = x.multiply(x);
    BIG_INT f(1);
    for (long i = sine ? 3 : 2;; i += 2) {
        t = real_cut(t.multiply(m), P());
        f.multiply_assign(BIG_INT(i));
        f.multiply_assign(BIG_INT(i - 1));
        BIG_REAL q = t.divide(BIG_REAL(f, 0));
        if (q.is_zero()) break;
        s = s.add(q);
    }
    return s;
}

BIG_REAL half_ln_of_quotient(const BIG_REAL& x, const BIG_REAL& n, const BIG_REAL& d) {
    if (d.is_zero()) real_refuse(x, 0);
    return real_half().multiply(real_ln(n.divide(d)));
}

}  // namespace

BIG_REAL real_sinh(const BIG_REAL& x) { return sinh_cosh_series(x, true); }

BIG_REAL real_cosh(const BIG_REAL& x) { return sinh_cosh_series(x, false); }

BIG_REAL real_tanh(const BIG_REAL& x) { return real_quotient_kernel(x, real_sinh, real_cosh); }

BIG_REAL real_coth(const BIG_REAL& x) {
    if (x.is_zero()) real_refuse(x, 0);
    return real_quotient_kernel(x, real_cosh, real_sinh);
}

BIG_REAL real_arsinh(const BIG_REAL& x) { return real_ln(x.add(real_sqrt(x.multiply(x).add(BIG_REAL(1))))); }

BIG_REAL real_arcosh(const BIG_REAL& x) {
    if (x.less(BIG_REAL(1))) real_refuse(x, 1);
    return real_ln(x.add(real_sqrt(x.multiply(x).subtract(BIG_REAL(1)))));
}

BIG_REAL real_artanh(const BIG_REAL& x) {
    if (x.less(BIG_REAL(-1)) || x.greater(BIG_REAL(1))) real_refuse(x, 1);
    if (x.equals(BIG_REAL(-1)) || x.equals(BIG_REAL(1))) real_refuse(x, 0);
    BIG_REAL n = real_cut(x.add(BIG_REAL(1)), 2 * P());
    BIG_REAL d = real_cut(x.negate().add(BIG_REAL(1)), P());
    return half_ln_of_quotient(x, n, d);
}

BIG_REAL real_arcoth(const BIG_REAL& x) {
    if (x.greater(BIG_REAL(-1)) && x.less(BIG_REAL(1))) real_refuse(x, 1);
    if (x.equals(BIG_REAL(-1)) || x.equals(BIG_REAL(1))) real_refuse(x, 0);
    BIG_REAL n = real_cut(x.add(BIG_REAL(1)), 2 * P());
    BIG_REAL d = real_cut(x.subtract(BIG_REAL(1)), P());
    return half_ln_of_quotient(x, n, d);
}
