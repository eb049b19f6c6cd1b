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

// Each compound form with the two-operand form it must agree with.
struct COMPOUND_FORM {
    const char* name;
    BIG_INT& (BIG_INT::*in_place)(const BIG_INT&);
    BIG_INT (BIG_INT::*fresh)(const BIG_INT&) const;
    bool divides;  // refused for a zero divisor
};

const COMPOUND_FORM compound_forms[] = {
    {"+", &BIG_INT::add_assign, &BIG_INT::add, false},
    {"-", &BIG_INT::subtract_assign, &BIG_INT::subtract, false},
    {"*", &BIG_INT::multiply_assign, &BIG_INT::multiply, false},
    {"/", &BIG_INT::divide_assign, &BIG_INT::divide, true},
    {"%", &BIG_INT::modulo_assign, &BIG_INT::modulo, true},
};

TEST(BigIntCompound, MatchesTwoOperandForms) {
    for (const char* left : operands) {
        for (const char* right : operands) {
            BIG_INT a(left);
            BIG_INT b(right);
            for (const COMPOUND_FORM& form : compound_forms) {
                if (form.divides && b.is_zero()) continue;
                BIG_INT changed(left);
                BIG_INT returned = (changed.*form.in_place)(b);
                BIG_INT expected = (a.*form.fresh)(b);
                EXPECT_STREQ(changed.text(), expected.text()) << left << " " << form.name << " " << right;
                EXPECT_EQ(changed.sign(), expected.sign()) << left << " " << form.name << " " << right;
                EXPECT_STREQ(returned.text(), changed.text());
            }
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

// A running product by factors of one limb multiplies in its own storage,
// which grows as the product does: it must stay equal to the products made
// afresh, whatever the signs, and drop a text it was read from.
TEST(BigIntCompound, RunningProductMatchesFreshProducts) {
    for (const char* start : {"0001000000000000", "-999999999999999999", "123456789123456789123"}) {
        for (const char* factor : {"999999999", "-999999999", "2", "-1", "1000000"}) {
            BIG_INT running(start);
            BIG_INT fresh(start);
            BIG_INT b(factor);
            for (int i = 0; i < 120; i++) {
                running.multiply_assign(b);
                fresh = fresh.multiply(b);
                ASSERT_STREQ(running.text(), fresh.text()) << start << " * " << factor << " after " << i;
                ASSERT_EQ(running.sign(), fresh.sign());
            }
        }
    }
}

// A sum or difference made into a third integer, whose storage it reuses,
// must equal the two-operand forms, signs of zero included; an empty
// operand, or the target itself as an operand, is refused unchanged.
TEST(BigIntCompound, SumIntoThirdIntegerMatchesTwoOperandForms) {
    BIG_INT target("123456789012345678901234567890123456789");
    for (const char* left : operands) {
        for (const char* right : operands) {
            BIG_INT a(left);
            BIG_INT b(right);
            for (bool subtract : {false, true}) {
                ASSERT_TRUE(target.set_sum(a, b, subtract));
                BIG_INT expected = subtract ? a.subtract(b) : a.add(b);
                EXPECT_STREQ(target.text(), expected.text()) << left << (subtract ? " - " : " + ") << right;
                EXPECT_EQ(target.sign(), expected.sign()) << left << (subtract ? " - " : " + ") << right;
            }
        }
    }
    BIG_INT empty;
    BIG_INT five(5);
    BIG_INT kept("007");
    EXPECT_FALSE(kept.set_sum(empty, five, false));
    EXPECT_FALSE(kept.set_sum(five, empty, true));
    EXPECT_FALSE(kept.set_sum(kept, five, false));
    EXPECT_FALSE(kept.set_sum(five, kept, true));
    EXPECT_STREQ(kept.text(), "007");
}

}  // namespace
