/*
 * Checks that counting from the end of a list is done in 64 bits, so that extreme int arguments
 * give the true position, and that fits_int then tells whether the result can be narrowed.
 */
#include "storage/index_math.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(IndexMath, PositionsFromTheEndDoNotWrap) {
    struct CASE {
        int length;
        int index;
        std::int64_t position;
        bool fits;
    };
    // Each position is length - 1 - index: 0 - 1 - INT_MIN is exactly INT_MAX and fits, while -1 -
    // 1 - INT_MAX lands one below INT_MIN.
    const CASE cases[] = {
        {10, 0, 9, true},
        {10, 9, 0, true},
        {10, -1, 10, true},  // outside the list, for the caller to refuse
        {0, INT_MIN, INT_MAX, true},
        {5, INT_MIN, 4LL + 2147483648LL, false},  // would wrap to a negative int
        {INT_MAX, -2, static_cast<std::int64_t>(INT_MAX) + 1, false},
        {0, INT_MAX, -static_cast<std::int64_t>(INT_MAX) - 1, true},
        {-1, INT_MAX, -static_cast<std::int64_t>(INT_MAX) - 2, false},
    };
    for (const CASE& c : cases) {
        std::int64_t position = position_from_end(c.length, c.index);
        EXPECT_EQ(position, c.position) << c.length << " " << c.index;
        EXPECT_EQ(fits_int(position), c.fits) << c.length << " " << c.index;
    }
    // An insertion position is length - index, one more than that of an element, so index 0 means
    // behind the last.
    EXPECT_EQ(insertion_position_from_end(10, 0), 10);
    EXPECT_EQ(insertion_position_from_end(10, 10), 0);
    EXPECT_FALSE(fits_int(insertion_position_from_end(1, INT_MIN)));
}

}  // namespace
