// Arithmetic on raw magnitudes: arrays of decimal limbs, least significant
// first. BIG_INT and BIG_REAL are thin owners around these routines; nothing
// here allocates except the scratch space of the fast multiplication and
// division, and nothing here knows about signs.
//
// A limb holds nine decimal digits (base 10^9) in 32 bits, so that a limb
// product fits in 64 bits with room for carries, and so that decimal texts
// and decimal shifts (the scale of a real) are linear-time operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

using LIMB = std::uint32_t;

constexpr LIMB LIMB_BASE = 1000000000u;
constexpr int LIMB_DIGITS = 9;

// Powers of ten below the limb base: LIMB_POW10[k] = 10^k for k = 0..9.
extern const std::uint64_t LIMB_POW10[10];

// Number of limbs without the zero limbs at the top.
std::size_t limb_trimmed(const LIMB* a, std::size_t n);

// -1, 0, +1 for a < b, a = b, a > b; both trimmed or not, missing limbs are 0.
int limb_compare(const LIMB* a, std::size_t na, const LIMB* b, std::size_t nb);

// r = a + b with na >= nb; r has room for na limbs (r may be a); returns the carry.
LIMB limb_add(LIMB* r, const LIMB* a, std::size_t na, const LIMB* b, std::size_t nb);

// r = a - b with a >= b and na >= nb; r has room for na limbs (r may be a).
void limb_sub(LIMB* r, const LIMB* a, std::size_t na, const LIMB* b, std::size_t nb);

// r = a + m (m < LIMB_BASE), r may be a; returns the carry.
LIMB limb_add_1(LIMB* r, const LIMB* a, std::size_t n, LIMB m);

// r = a - m with a >= m, r may be a.
void limb_sub_1(LIMB* r, const LIMB* a, std::size_t n, LIMB m);

// r = a * m (m < LIMB_BASE), r may be a; returns the carry limb.
LIMB limb_mul_1(LIMB* r, const LIMB* a, std::size_t n, LIMB m);

// The vector units that a product by one limb runs on, narrowest first;
// limb_mul_1 takes the widest that the machine runs.
enum class LIMB_VECTOR_UNIT { BASELINE, AVX2, AVX512 };
LIMB_VECTOR_UNIT limb_widest_unit();
// limb_mul_1 on a unit no wider than limb_widest_unit(), so that tests can
// check each unit the machine runs.
LIMB limb_mul_1_on(LIMB_VECTOR_UNIT unit, LIMB* r, const LIMB* a, std::size_t n, LIMB m);

// r[0..n) += a * m (m < LIMB_BASE); returns the carry limb.
LIMB limb_addmul_1(LIMB* r, const LIMB* a, std::size_t n, LIMB m);

// r = a * b; r has na + nb limbs and overlaps neither operand. a may be b.
void limb_mul(LIMB* r, const LIMB* a, std::size_t na, const LIMB* b, std::size_t nb);

// q = a div d, returns a mod d (0 < d < LIMB_BASE); q has n limbs, q may be a.
LIMB limb_divrem_1(LIMB* q, const LIMB* a, std::size_t n, LIMB d);

// Decimal digits of a trimmed magnitude (1 for zero or no limbs).
std::size_t limb_decimal_digits(const LIMB* a, std::size_t n);

// Appends the canonical decimal text of a trimmed magnitude ("0" for zero).
void limb_to_text(const LIMB* a, std::size_t n, std::string& out);
// Writes the limb_decimal_digits(a, n) digits of a trimmed magnitude of at
// least one limb so that they end just before `end`.
void limb_digits_before(const LIMB* a, std::size_t n, char* end);

// Reads a run of decimal characters into limbs; characters other than
// digits count as the digit 0. out needs limbs_for_digits(len) limbs;
// returns the trimmed limb count.
std::size_t limb_from_text(const char* s, std::size_t len, LIMB* out);

inline std::size_t limbs_for_digits(std::size_t digits) { return (digits + LIMB_DIGITS - 1) / LIMB_DIGITS; }
