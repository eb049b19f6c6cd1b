// Multiplication of long magnitudes (see limb_arith.h) by number-theoretic
// transforms: the limb convolution is computed modulo three primes and put
// together by the Chinese remainder theorem, in about n log n steps.
#pragma once

#include "number/limb_arith.h"

// Below this many limbs in the shorter operand the Karatsuba product wins.
constexpr std::size_t NTT_THRESHOLD = 700;

// r = a * b (r has na + nb limbs and overlaps neither operand). Returns false,
// doing nothing, when the operands are too long for the transforms.
bool limb_ntt_mul(LIMB* r, const LIMB* a, std::size_t na, const LIMB* b, std::size_t nb);
