// Storage whose size a program chooses: the check made before anything is
// allocated, the refusal's text, and what is done once an allocation has
// failed and the partial result is freed.
#pragma once

#include <cstddef>

#include "base/string.h"

// Whether `count` elements of at least `bytes_each` bytes may be asked for:
// the count fits the int range, in which every collection counts, and the
// elements fit half the machine's memory. A count past either can never be
// had and is refused before the first element is made.
[[nodiscard]] bool storage_within_reach(long long count, std::size_t bytes_each);

// "Storage for <count> elements not available", with the count the program
// asked for.
STRING storage_refusal(long long count);
// The same for a count given in decimal digits, which may lie past 64 bits.
STRING storage_refusal(const char* count_digits);

// Hands storage that is free again back to the system: called after an
// allocation failed and the partial result was freed, so that the error can
// be raised and caught and the program go on with storage of any size.
void release_spare_storage();
