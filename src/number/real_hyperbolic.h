// The real kernels for the hyperbolic functions and their inverses, on the
// conventions of real_powers.h. The series of sinh and cosh do not reduce
// their argument: arguments beyond real_exp_argument_limit are refused.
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
