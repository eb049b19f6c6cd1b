#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The binary exists and fails loudly until the start-up is built.
TEST(Skeleton, BinaryRuns) {
    std::string cmd = std::string(ZELNO_BINARY) + " >/dev/null 2>&1";
    EXPECT_NE(std::system(cmd.c_str()), 0);
}
