// The compound forms against the two-operand forms, around the limb boundary
// and zero, where small operands take a shorter path.
#include <gtest/gtest.h>

#include <string>

#include "number/big_int.h"

namespace {

const char* const operands[] = {"0",
                                "-0",
                                "1",
                                "-1",
                                "999999999",
                                "-999999999",
                                "1000000000",
                                "-1000000000",
                                "999999998",
                                "123456789012345678",
                                "-5",
                                "7",
                                "999999999999999999",
                                "-999999999999999999",
                                "1000000000000000000",
                                "999999999999999999999999999",
                                "-123456789012345678901234567890",
                                "18446744073709551616"};

TEST(BigIntCompound, MatchesTwoOperandForms) {
    for (const char* left : operands) {
        for (const char* right : operands) {
            BIG_INT a(left);
            BIG_INT b(right);
            BIG_INT sum(left);
            BIG_INT returned = sum.add_assign(b);
            EXPECT_STREQ(sum.text(), a.add(b).text()) << left << " + " << right;
            EXPECT_STREQ(returned.text(), sum.text());
            EXPECT_EQ(sum.sign(), a.add(b).sign()) << left << " + " << right;
            BIG_INT difference(left);
            difference.subtract_assign(b);
            EXPECT_STREQ(difference.text(), a.subtract(b).text()) << left << " - " << right;
            EXPECT_EQ(difference.sign(), a.subtract(b).sign()) << left << " - " << right;
            BIG_INT product(left);
            product.multiply_assign(b);
            EXPECT_STREQ(product.text(), a.multiply(b).text()) << left << " * " << right;
            EXPECT_EQ(product.sign(), a.multiply(b).sign()) << left << " * " << right;
            if (b.is_zero()) continue;
            BIG_INT quotient(left);
            quotient.divide_assign(b);
            EXPECT_STREQ(quotient.text(), a.divide(b).text()) << left << " / " << right;
            EXPECT_EQ(quotient.sign(), a.divide(b).sign()) << left << " / " << right;
            BIG_INT residue(left);
            residue.modulo_assign(b);
            EXPECT_STREQ(residue.text(), a.modulo(b).text()) << left << " % " << right;
            EXPECT_EQ(residue.sign(), a.modulo(b).sign()) << left << " % " << right;
        }
    }
}

TEST(BigIntCompound, EmptyOperandCountsAsZeroAndDropsCachedText) {
    BIG_INT empty;
    empty.add_assign(BIG_INT(5));
    EXPECT_STREQ(empty.text(), "5");
    BIG_INT kept("007");
    EXPECT_STREQ(kept.text(), "007");
    kept.add_assign(BIG_INT(1));
    EXPECT_STREQ(kept.text(), "8");
    BIG_INT carry(999999999);
    carry.add_assign(BIG_INT(999999999));
    EXPECT_STREQ(carry.text(), "1999999998");
    EXPECT_TRUE(carry.equals(BIG_INT("1999999998")));
}

// A running sum keeps adding into its own storage once that has room: it
// must stay equal to the sums made afresh, across carries into a new limb.
TEST(BigIntCompound, RunningSumMatchesFreshSums) {
    for (const char* step : {"999999999999999999", "-987654321987654321", "1", "999999999999999999999999999999"}) {
        BIG_INT running(step);
        BIG_INT fresh(step);
        BIG_INT b(step);
        for (int i = 0; i < 200; i++) {
            running.add_assign(b);
            fresh = fresh.add(b);
            ASSERT_STREQ(running.text(), fresh.text()) << step << " after " << i;
            ASSERT_EQ(running.sign(), fresh.sign());
        }
        running.add_assign(running);
        fresh = fresh.add(fresh);
        EXPECT_STREQ(running.text(), fresh.text()) << step << " doubled";
    }
}

}  // namespace
