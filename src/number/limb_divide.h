// Division of magnitudes of decimal limbs (see limb_arith.h): long division
// for short operands, recursive block division for long ones, and a short
// cut for quotients much shorter than their divisor.
#pragma once

#include "number/limb_arith.h"

// q = a div b and r = a mod b, with na >= nb >= 1 and b trimmed (top limb not
// zero). q gets na - nb + 1 limbs, r gets nb limbs; either may be null when it
// is not wanted. Neither overlaps a or b.
void limb_divrem(LIMB* q, LIMB* r, const LIMB* a, std::size_t na, const LIMB* b, std::size_t nb);
