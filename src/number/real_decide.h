// The true digits of a real function: the value cut toward zero to p
// fraction digits, with a fraction of p nines lifted to the next whole
// number away from zero, decided from approximations at growing precision
// (retried with more digits until both ends of the error interval give the
// same digits).
//
// At precision 0 no fraction digit is left to be nines: the value is its
// whole part, cut toward zero like every other (tanh 5001 is 0 there).
#pragma once

#include <functional>

#include "number/big_real.h"

// An approximation v of a true value t with |v - t| <= error.
struct REAL_APPROX {
    BIG_REAL value;
    BIG_REAL error;
};

// Whether a function's true value equals a candidate exactly.
enum class EXACTNESS { EQUAL, DIFFERENT, UNKNOWN };

// approx(w) approximates the true value, its error shrinking as w grows.
// exact(c), when given, says whether the true value is exactly the number c
// of p fraction digits: needed for functions that take such values, whose
// digits no approximation alone can decide.
BIG_REAL real_decide(int p, const std::function<REAL_APPROX(int)>& approx,
                     const std::function<EXACTNESS(const BIG_REAL&)>& exact = nullptr);

// The same for an approximation within one unit of w (10^-w).
BIG_REAL real_decide_unit(int p, const std::function<BIG_REAL(int)>& approx,
                          const std::function<EXACTNESS(const BIG_REAL&)>& exact = nullptr);

// v cut to p fraction digits, a fraction of p nines lifted (none at p = 0).
// v is the true value, or that value cut to at least p fraction digits.
BIG_REAL real_finish(const BIG_REAL& v, int p);

// Whether c = base^q exactly, for base > 0 and any decimal q; UNKNOWN where
// the powers that would show it are too large to form.
EXACTNESS real_is_power(const BIG_REAL& c, const BIG_REAL& base, const BIG_REAL& q);

// a / b for approximations a and b each within delta of their true values:
// an interval that holds the true quotient, or an error of 10^6 while b
// cannot be told from zero (more digits are needed).
REAL_APPROX real_quotient_near(const BIG_REAL& a, const BIG_REAL& b, int w);
