// The number-theoretic methods of the language type `int`: primality,
// factorial, binomial coefficient, greatest common divisor and least common
// multiple. They return exact results of any size; a result too large to
// hold (a factorial of a number beyond the int range, say) is refused with
// std::bad_alloc before anything is allocated.
#pragma once

#include <cstddef>

#include "number/big_int.h"

// Work whose size the program chooses (a power, a factorial, a binomial
// coefficient) is refused before it starts when its result would have more
// than this many decimal digits: up to it the work takes seconds.
constexpr std::size_t MAX_CHOSEN_DIGITS = 10000000;

// "Value lies outside of the feasible range" when the result would have
// more than MAX_CHOSEN_DIGITS digits, null otherwise: of a ^ b, of n! and of
// n over k. Each estimates the digits before any work.
[[nodiscard]] const char* check_int_power(const BIG_INT& a, const BIG_INT& b);
[[nodiscard]] const char* check_int_factorial(const BIG_INT& n);
[[nodiscard]] const char* check_int_binomial(const BIG_INT& n, const BIG_INT& k);

// Whether n is prime; every n below 2 is not. Exact below
// 3317044064679887385961981, the Baillie-PSW test above it.
bool big_int_is_prime(const BIG_INT& n);

// n! ; 1 for every n below 2. Throws std::bad_alloc where
// check_int_factorial refuses, the binomial likewise.
BIG_INT big_int_factorial(const BIG_INT& n);

// n over k: 0 when n < k, 1 when n = k, and 1 for k < 0 (n > k).
BIG_INT big_int_binomial(const BIG_INT& n, const BIG_INT& k);

// Greatest common divisor of abs(a) and abs(b); gcd(0, b) = abs(b), gcd(0, 0) = 0.
BIG_INT big_int_gcd(BIG_INT a, BIG_INT b);

// a * b / gcd(a, b), with the sign of a * b; 0 when a or b is 0.
BIG_INT big_int_lcm(const BIG_INT& a, const BIG_INT& b);
