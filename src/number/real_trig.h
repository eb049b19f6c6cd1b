// The real kernels for pi and the trigonometric functions and their
// inverses (angles in radians), on the conventions of real_powers.h.
#pragma once

#include "number/big_real.h"

BIG_REAL real_pi();
BIG_REAL real_sin(const BIG_REAL& x);
BIG_REAL real_cos(const BIG_REAL& x);
BIG_REAL real_tan(const BIG_REAL& x);
BIG_REAL real_cot(const BIG_REAL& x);
BIG_REAL real_arcsin(const BIG_REAL& x);
BIG_REAL real_arccos(const BIG_REAL& x);
BIG_REAL real_arctan(const BIG_REAL& x);
BIG_REAL real_arccot(const BIG_REAL& x);
