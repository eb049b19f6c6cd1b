// The real kernels for roots, powers, the exponential function and the
// logarithms. Each returns the true value cut toward zero to the calculation
// precision P (get_real_precision), a fraction of P nines lifted to the next
// whole number away from zero (real_decide.h), never changes its operands,
// and throws ARITH for an argument outside the function's domain
// (domain_flag 1) or at a pole or zero divisor (0), quoting the argument.
#pragma once

#include "base/real_settings.h"
#include "number/big_real.h"

// A result of exp, sinh, cosh, pot or root computed through the exponential
// function may have at most this many whole digits; a larger one throws
// REAL_RANGE_EXCEEDED (arith.h). e^x stays below it up to x = 230000.
constexpr long real_result_digit_limit = 100000;

// A power with a whole exponent is formed exactly while it has at most this
// many digits; beyond it a positive base goes through the exponential
// function, and a negative one throws REAL_RANGE_EXCEEDED.
constexpr long real_exact_power_digit_limit = 4000000;

// The approximations of the series kernels carry a few more digits than P;
// above this precision they would run for minutes and throw
// REAL_RANGE_EXCEEDED instead. sqrt, pi, whole powers, abs and sgn have no
// such bound.
constexpr int real_series_precision_limit = 20000;

BIG_REAL real_sqrt(const BIG_REAL& x);
BIG_REAL real_exp(const BIG_REAL& x);
BIG_REAL real_ln(const BIG_REAL& x);
BIG_REAL real_log(const BIG_REAL& x, const BIG_REAL& base);
BIG_REAL real_pot(const BIG_REAL& x, const BIG_REAL& y);
BIG_REAL real_root(const BIG_REAL& x, const BIG_REAL& n);

// Throws ARITH with the text of x at the output precision.
[[noreturn]] void real_refuse(const BIG_REAL& x, int domain_flag);

// The calculation precision P for a series kernel: REAL_RANGE_EXCEEDED above
// real_series_precision_limit.
int real_series_precision();

// REAL_RANGE_EXCEEDED when e^u would have more than real_result_digit_limit
// whole digits.
void real_require_exp_size(const BIG_REAL& u);

// Sets the calculation precision for a scope and puts the old value back on
// every exit, exceptions included.
struct REAL_PRECISION_GUARD {
    int old;
    explicit REAL_PRECISION_GUARD(int digits);
    ~REAL_PRECISION_GUARD();
    REAL_PRECISION_GUARD(const REAL_PRECISION_GUARD&) = delete;
    REAL_PRECISION_GUARD& operator=(const REAL_PRECISION_GUARD&) = delete;
};
