// Approximations of the exponential function, the logarithm and their
// constants with a stated error, the means from which the real kernels
// decide their true digits (real_decide.h). Each approximation at w returns
// a value v with |v - f(x)| <= 10^-w, at whatever scale it was computed (its
// own guard digits stay in it). None reads or changes the precision setting.
#pragma once

#include "number/big_real.h"

// Fixed point at w fraction digits: x cut toward zero to n fraction digits
// (a copy); a product cut back to w; a quotient by a whole number, cut at
// the scale of a. Each of the last two errs by less than 10^-w (toward zero).
BIG_REAL real_cut(BIG_REAL x, int n);
BIG_REAL real_times_cut(const BIG_REAL& a, const BIG_REAL& b, int w);
BIG_REAL real_over_whole(const BIG_REAL& a, long n);

// 10^n (n >= 0).
BIG_INT power_of_ten(long n);
// 10^-w as a real of scale w.
BIG_REAL real_unit(int w);
// The number of decimal digits of a count (at least 1): the guard digits
// that absorb that many units of error.
int digits_of(long long count);
// The number of digits of the whole part of |x| (0 when |x| < 1).
long real_whole_digits(const BIG_REAL& x);
// How many zeros follow the point before the first non-zero digit of |x|
// (0 when |x| >= 0.1; x not zero).
long real_leading_zeros(const BIG_REAL& x);

// The whole part of the square root of n >= 0, exactly.
BIG_INT integer_sqrt(const BIG_INT& n);
// The square root of x >= 0 truncated to w fraction digits, exactly.
BIG_REAL real_sqrt_cut(const BIG_REAL& x, int w);
// a / b truncated toward zero to w fraction digits (b not zero).
BIG_REAL real_quotient_cut(const BIG_REAL& a, const BIG_REAL& b, int w);

// ln 2 and ln 10 within 10^-w.
BIG_REAL real_ln2_near(int w);
BIG_REAL real_ln10_near(int w);
// e^x within 10^-w. The caller bounds x: the work grows with the digits of
// the value, about 0.4343 x of them.
BIG_REAL real_exp_near(const BIG_REAL& x, int w);
// ln x within 10^-w, for x > 0.
BIG_REAL real_ln_near(const BIG_REAL& x, int w);
