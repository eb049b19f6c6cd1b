#include "number/big_int_theory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string txt(const BIG_INT& v) { return BIG_INT(v).text(); }

TEST(BigIntTheory, Primality) {
    for (const char* p :
         {"2", "3", "5", "7", "11", "13", "97", "1000003", "2147483647", "18446744073709551557"}) {
        EXPECT_TRUE(big_int_is_prime(BIG_INT(p))) << p;
    }
    // Every n below 2 is not prime, negatives of primes included.
    for (const char* c :
         {"1", "0", "-0", "-1", "-2", "-7", "-11", "4", "9", "25", "49", "121", "1000001",
          "3215031751", "18446744073709551617", "170141183460469231731687303715884105729",
          "340282366920938463463374607431768211457"}) {
        EXPECT_FALSE(big_int_is_prime(BIG_INT(c))) << c;
    }
}

TEST(BigIntTheory, Factorial) {
    struct CASE {
        const char* n;
        const char* r;
    } cases[] = {{"0", "1"},
                 {"1", "1"},
                 {"-5", "1"},
                 {"5", "120"},
                 {"20", "2432902008176640000"},
                 {"30", "265252859812191058636308480000000"}};
    for (const auto& c : cases) EXPECT_EQ(txt(big_int_factorial(BIG_INT(c.n))), c.r) << c.n;
    BIG_INT f = big_int_factorial(BIG_INT(1000));
    EXPECT_EQ(f.decimal_digits(), 2568u);
    EXPECT_TRUE(f.divide(big_int_factorial(BIG_INT(999))).equals(BIG_INT(1000)));
    EXPECT_THROW(big_int_factorial(BIG_INT("100000000000")), std::bad_alloc);
}

TEST(BigIntTheory, Binomial) {
    struct CASE {
        const char* n;
        const char* k;
        const char* r;
    } cases[] = {
        {"5", "2", "10"},
        {"5", "5", "1"},
        {"5", "0", "1"},
        {"2", "5", "0"},
        {"5", "-1", "1"},
        {"-1", "-1", "1"},
        {"-2", "-5", "1"},
        {"-2", "0", "0"},
        {"10", "7", "120"},
        {"100", "50", "100891344545564193334812497256"},
        {"100000000000000000000", "2", "4999999999999999999950000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(txt(big_int_binomial(BIG_INT(c.n), BIG_INT(c.k))), c.r) << c.n << " " << c.k;
}

TEST(BigIntTheory, GcdAndLcm) {
    struct CASE {
        const char* a;
        const char* b;
        const char* gcd;
        const char* lcm;
    } cases[] = {
        {"12", "18", "6", "36"},
        {"-12", "18", "6", "-36"},
        {"0", "7", "7", "0"},
        {"7", "0", "7", "0"},
        {"0", "-7", "7", "0"},
        {"0", "0", "0", "0"},
        {"5", "5", "5", "5"},
        {"4", "6", "2", "12"},
        {"-4", "6", "2", "-12"},
        {"-4", "-6", "2", "12"},
        {"0", "5", "5", "0"},
        {"1000000000000000000000", "1", "1", "1000000000000000000000"},
        {"123456789012345678901234567890", "987654321098765432109876543210",
         "9000000000900000000090", "13548070124980948012498094801236261410"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(txt(big_int_gcd(BIG_INT(c.a), BIG_INT(c.b))), c.gcd) << c.a << " " << c.b;
        EXPECT_EQ(txt(big_int_lcm(BIG_INT(c.a), BIG_INT(c.b))), c.lcm) << c.a << " " << c.b;
    }
}

}  // namespace
