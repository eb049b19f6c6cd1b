// The values of number literals as the prototype builder stores them into
// members declared `int`, `real` or `any`.
#pragma once

class BIG_REAL;
class OBJECT;

// Whether the literal has no fraction digits (decimal scale 0).
bool literal_is_integer(const BIG_REAL& literal);
// Gives an `int` (or an `any` holding one) the literal's integer.
void set_int_from_literal(OBJECT* member, const BIG_REAL& literal);
// Gives a `real` (or an `any` holding one) the literal's value.
void set_real_from_literal(OBJECT* member, const BIG_REAL& literal);
