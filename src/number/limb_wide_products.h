// Products of a magnitude by one limb on the wide vector units of x86-64
// processors (AVX2: eight limbs a step; AVX-512: sixteen), chosen when the
// program starts from what the processor and its system run. A long
// product such as a factorial spends nearly all its time here, and the
// baseline's four limbs a step left most of the processor idle.
#pragma once

#include <cstddef>

#include "number/limb_arith.h"

// Whether this processor, and the system that saves its registers, runs
// the unit's instructions (always false where the build has no such code).
bool limb_avx2_runs();
bool limb_avx512_runs();

// r = a * m (m < LIMB_BASE), r may be a; returns the carry limb. Only where
// the unit runs (see above).
LIMB limb_mul_1_avx2(LIMB* r, const LIMB* a, std::size_t n, LIMB m);
LIMB limb_mul_1_avx512(LIMB* r, const LIMB* a, std::size_t n, LIMB m);
