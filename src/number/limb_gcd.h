// The greatest common divisor of two magnitudes of decimal limbs. Euclid's
// steps cost the most in the carries of base 10^9, so the operands are
// carried over to binary words once, reduced there, and the result carried
// back.
#pragma once

#include <cstddef>
#include <vector>

#include "number/limb_arith.h"

// out = gcd(a, b) for trimmed magnitudes, either of which may be zero
// (gcd(0, b) = b, gcd(0, 0) = 0); out gets the trimmed limbs of the result.
void limb_gcd(const LIMB* a, std::size_t na, const LIMB* b, std::size_t nb, std::vector<LIMB>& out);
