// ARITH: the exception of the number units. The real kernels throw it for an
// argument outside a function's domain or at a pole; integer division throws
// it for a zero divisor. The `real` methods turn it into an ordinary error.
#pragma once

#include "base/error.h"

/*
 * An ERROR with an empty file name, line 0 and kind 's', whose message is the
 * offending number's text, followed by
 *   domain_flag  1 when the argument lies outside the function's domain,
 *                0 when it is a pole (a zero divisor included).
 */
struct ARITH : ERROR {
    int domain_flag;

    ARITH(const char* text, int flag) : ERROR("", 0, text, ERROR_KIND::SYSTEM), domain_flag(flag) {}
};

// Thrown by the real kernels where the value itself would have more digits
// than the bounds of real_powers.h allow (e to the power of a million, say):
// the `real` methods refuse with "Value lies outside of the feasible range".
struct REAL_RANGE_EXCEEDED {};
