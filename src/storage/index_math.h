// Index arithmetic of the collection methods. A capitalised method counts
// from the end: index i names position length - 1 - i, an insertion index i
// position length - i. Both are formed in 64 bits, so an index near the int
// limits can neither wrap into a valid position nor size anything.
#pragma once

#include <climits>
#include <cstdint>

inline std::int64_t position_from_end(int length, int index) { return static_cast<std::int64_t>(length) - 1 - index; }

inline std::int64_t insertion_position_from_end(int length, int index) {
    return static_cast<std::int64_t>(length) - index;
}

inline bool fits_int(std::int64_t value) { return value >= INT_MIN && value <= INT_MAX; }
