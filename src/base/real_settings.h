// The two settings of decimal real arithmetic: the number of fraction digits
// to which calculations are carried (the scale of a BIG_REAL, not significant
// digits) and the number of fraction digits printed (-1: all). The setters
// store unchecked; their callers check ranges.
#pragma once

// The largest value that a program may give either setting: every
// precision the interpreter works at, the four guard digits and the doubled
// precision of the quotient kernels included, stays far inside the int
// range.
constexpr int real_precision_limit = 1000000;

int get_real_precision();
void set_real_precision(int digits);
int get_real_out_precision();
void set_real_out_precision(int digits);
