// The real kernels for roots, powers, the exponential function and the
// logarithms. Each reads the calculation precision P (get_real_precision)
// afresh at every step, cuts its terms, iterates and quotients to P or 2P
// fraction digits in a fixed sequence (the digits of a result depend on it),
// never changes its operands, and throws ARITH for an argument outside the
// function's domain (domain_flag 1) or at a pole or zero divisor (0).
#pragma once

#include "base/real_settings.h"
#include "number/big_real.h"

// Arguments of real_exp (and of the hyperbolic series) above this size are
// refused: the series has no argument reduction, and its running time grows
// with the argument.
constexpr long real_exp_argument_limit = 5000;

// Arguments of real_ln with more integer digits than this are refused: the
// reduction divides by e once per step, about 2.3 steps per digit, each on
// a number of that many digits.
constexpr long real_ln_digit_limit = 20000;

BIG_REAL real_sqrt(const BIG_REAL& x);
BIG_REAL real_exp(const BIG_REAL& x);
BIG_REAL real_ln(const BIG_REAL& x);
BIG_REAL real_log(const BIG_REAL& x, const BIG_REAL& base);
BIG_REAL real_pot(const BIG_REAL& x, const BIG_REAL& y);
BIG_REAL real_root(const BIG_REAL& x, const BIG_REAL& n);

// Shared by the kernels: x cut to n fraction digits (a copy).
BIG_REAL real_cut(BIG_REAL x, int n);

// Throws ARITH with the text of x at the output precision.
[[noreturn]] void real_refuse(const BIG_REAL& x, int domain_flag);

// The constant one half, read from the text "0.5" (scale 1).
const BIG_REAL& real_half();

// Sets the calculation precision for a scope and puts the old value back on
// every exit, exceptions included.
struct REAL_PRECISION_GUARD {
    int old;
    explicit REAL_PRECISION_GUARD(int digits);
    ~REAL_PRECISION_GUARD();
    REAL_PRECISION_GUARD(const REAL_PRECISION_GUARD&) = delete;
    REAL_PRECISION_GUARD& operator=(const REAL_PRECISION_GUARD&) = delete;
};

// numerator(x) at twice the precision over divisor(x) at the precision, so
// that the quotient keeps the precision's fraction digits; a zero divisor
// throws ARITH with the text of x after the precision is back.
template <class NUM, class DIV>
BIG_REAL real_quotient_kernel(const BIG_REAL& x, NUM numerator, DIV divisor) {
    BIG_REAL n;
    {
        REAL_PRECISION_GUARD doubled(2 * get_real_precision());
        n = numerator(x);
    }
    BIG_REAL d = divisor(x);
    if (d.is_zero()) real_refuse(x, 0);
    return n.divide(d);
}
