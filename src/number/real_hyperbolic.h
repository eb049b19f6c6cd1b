// The real kernels for the hyperbolic functions and their inverses, on the
// conventions of real_powers.h. sinh and cosh whose value would have more
// than real_result_digit_limit whole digits throw REAL_RANGE_EXCEEDED.
#pragma once

#include "number/big_real.h"

BIG_REAL real_sinh(const BIG_REAL& x);
BIG_REAL real_cosh(const BIG_REAL& x);
BIG_REAL real_tanh(const BIG_REAL& x);
BIG_REAL real_coth(const BIG_REAL& x);
BIG_REAL real_arsinh(const BIG_REAL& x);
BIG_REAL real_arcosh(const BIG_REAL& x);
BIG_REAL real_artanh(const BIG_REAL& x);
BIG_REAL real_arcoth(const BIG_REAL& x);
