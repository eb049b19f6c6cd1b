// The number syntax of the scanner, as far as the base services need it too:
// the real-number test of STRING asks where the longest number at the start
// of a text ends.
#pragma once

// Index of the last character of the longest number at the start of the
// text, -1 when the text does not start with a number.
int number_prefix_end(const char* text);
