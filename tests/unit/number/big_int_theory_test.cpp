#include "number/big_int_theory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string txt(const BIG_INT& v) { return BIG_INT(v).text(); }

TEST(BigIntTheory, Primality) {
    for (const char* p : {"2", "3", "5", "7", "11", "13", "97", "1000003", "2147483647", "18446744073709551557"}) {
        EXPECT_TRUE(big_int_is_prime(BIG_INT(p))) << p;
    }
    // Every n below 2 is not prime, negatives of primes included.
    for (const char* c : {"1", "0", "-0", "-1", "-2", "-7", "-11", "4", "9", "25", "49", "121", "1000001", "3215031751",
                          "18446744073709551617", "170141183460469231731687303715884105729",
                          "340282366920938463463374607431768211457"}) {
        EXPECT_FALSE(big_int_is_prime(BIG_INT(c))) << c;
    }
}

// Composites whose smallest factor is far beyond trial division are answered
// at once, also those that every Fermat test passes: the Carmichael number
// 600000000571 * 1200000001141 * 1800000001711.
TEST(BigIntTheory, CompositesWithLargeFactors) {
    for (const char* c : {"100000000000000001380000000000000004437", "1296000003697560003516447601114735321"}) {
        EXPECT_FALSE(big_int_is_prime(BIG_INT(c))) << c;
    }
}

// Every number of three windows of 2000, checked against the primes found
// there independently: just above 2^64 (the first beyond a machine word),
// around 3317044064679887385961981 (where the strong tests to thirteen bases
// hand over to Baillie-PSW) and at 10^60.
TEST(BigIntTheory, PrimalityWindows) {
    struct WINDOW {
        const char* start;
        std::vector<int> prime_offsets;
    } windows[] = {
        {"18446744073709551616",
         {13,   37,   51,   81,   93,   141,  307,  331,  393,  493,  541,  597,  637,  651,  717,  741,
          745,  757,  805,  807,  885,  925,  961,  981,  997,  1005, 1081, 1113, 1243, 1285, 1341, 1353,
          1407, 1413, 1417, 1483, 1521, 1555, 1675, 1785, 1795, 1831, 1885, 1917, 1927, 1945, 1981}},
        {"3317044064679887385960981", {2,    76,   86,   140,  146,  200,  286,  418,  496,  628,  632,  676,  772,
                                       782,  802,  820,  832,  1142, 1196, 1210, 1262, 1268, 1286, 1370, 1376, 1426,
                                       1460, 1468, 1516, 1556, 1558, 1580, 1658, 1708, 1798, 1876, 1892, 1978}},
        {"1000000000000000000000000000000000000000000000000000000000000",
         {7, 67, 79, 99, 151, 423, 451, 511, 873, 1059, 1383, 1591, 1773, 1929}},
    };
    for (const auto& w : windows) {
        BIG_INT n(w.start);
        std::size_t next = 0;
        for (int i = 0; i < 2000; ++i, n = n.add(BIG_INT(1))) {
            bool expected = next < w.prime_offsets.size() && w.prime_offsets[next] == i;
            if (expected) ++next;
            EXPECT_EQ(big_int_is_prime(n), expected) << w.start << " + " << i;
        }
    }
}

// The checks of results whose size the program chooses, at the bound of
// 10^7 digits: the last allowed and the first refused of each (the digit
// counts computed independently by summing logarithms), and values far off.
TEST(BigIntTheory, ChosenSizeChecks) {
    BIG_INT googol = BIG_INT(10).power(BIG_INT(100));  // 101 digits
    BIG_INT huge("1000000000000000000000000000000");
    struct CASE {
        BIG_INT a, b;
        bool refused;
    } powers[] = {
        {BIG_INT(10), BIG_INT(9999999), false},
        {BIG_INT(10), BIG_INT(10000000), true},
        {BIG_INT(7), BIG_INT(11832946), false},
        {BIG_INT(-7), BIG_INT(11832947), true},
        {googol, BIG_INT(99999), false},
        {googol, BIG_INT(100000), true},
        {BIG_INT(2), huge, true},
        {BIG_INT(-1), huge, false},
        {BIG_INT(0), huge, false},
        {BIG_INT(5), huge.negate(), false},
    };
    for (const auto& c : powers)
        EXPECT_EQ(check_int_power(c.a, c.b) != nullptr, c.refused) << c.a.text() << " " << c.b.text();
    struct FACTORIAL {
        const char* n;
        bool refused;
    } factorials[] = {{"1723507", false}, {"1723508", true}, {"-5", false}, {"1000000000000000000000", true}};
    for (const auto& c : factorials) EXPECT_EQ(check_int_factorial(BIG_INT(c.n)) != nullptr, c.refused) << c.n;
    struct BINOMIAL {
        const char* n;
        const char* k;
        bool refused;
    } binomials[] = {
        {"33219292", "16609646", false},
        {"33219294", "16609647", true},
        {"1000000000", "500000000", true},
        {"1000000000000000000000000000000", "300000", false},
        {"1000000000000000000000000000000", "999999999999999999999999700000", false},
        {"1000000000000000000000000000000", "500000", true},
        {"1000000000000000000000000000000", "999999999999999999999999500000", true},
        {"5", "7", false},
        {"5", "-7", false},
    };
    for (const auto& c : binomials) {
        EXPECT_EQ(check_int_binomial(BIG_INT(c.n), BIG_INT(c.k)) != nullptr, c.refused) << c.n << " " << c.k;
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
    EXPECT_THROW(big_int_binomial(BIG_INT("1000000000"), BIG_INT("500000000")), std::bad_alloc);
    // Every number of trailing zeros, whole limbs of them and parts of one.
    BIG_INT product(1);
    for (int n = 1; n <= 400; n++) {
        product = product.multiply(BIG_INT(n));
        ASSERT_TRUE(big_int_factorial(BIG_INT(n)).equals(product)) << n;
    }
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
    for (const auto& c : cases) EXPECT_EQ(txt(big_int_binomial(BIG_INT(c.n), BIG_INT(c.k))), c.r) << c.n << " " << c.k;
}

// Every row up to 300 by Pascal's rule, each value made from its prime
// factors independently of its neighbours.
TEST(BigIntTheory, BinomialRowsFollowPascal) {
    std::vector<BIG_INT> row{BIG_INT(1)};
    for (long n = 1; n <= 300; ++n) {
        std::vector<BIG_INT> next{BIG_INT(1)};
        for (long k = 1; k < n; ++k) next.push_back(row[k - 1].add(row[k]));
        next.push_back(BIG_INT(1));
        for (long k = 0; k <= n; ++k) {
            ASSERT_TRUE(big_int_binomial(BIG_INT(n), BIG_INT(k)).equals(next[k])) << n << " " << k;
        }
        row = std::move(next);
    }
}

// Large coefficients, near n / 2 and with n near a machine word's end: the
// number of digits, the residue modulo 10^9 + 7 and the leading and trailing
// digits, as python3's math.comb gives them.
TEST(BigIntTheory, LargeBinomials) {
    struct CASE {
        const char* n;
        const char* k;
        std::size_t digits;
        const char* residue;
        const char* head;
        const char* tail;
    } cases[] = {
        {"1000000", "500000", 301027, "996692777", "78995787722769708417", "54185815609409350784"},
        {"1000000000000", "1000", 9433, "981360946", "24851669019256069124", "12428124999000000000"},
        {"4611686018427387909", "300", 4985, "408436310", "47001996549532881615", "92875730430218731520"},
        {"199982", "99991", 60198, "13099900", "67926140511029530694", "94303181833811520000"},
        {"3000", "1500", 902, "54432435", "17919679375475600507", "70929119810749622656"},
    };
    for (const auto& c : cases) {
        BIG_INT r = big_int_binomial(BIG_INT(c.n), BIG_INT(c.k));
        std::string t = txt(r);
        ASSERT_EQ(t.size(), c.digits) << c.n << " " << c.k;
        EXPECT_EQ(t.substr(0, 20), c.head) << c.n << " " << c.k;
        EXPECT_EQ(t.substr(t.size() - 20), c.tail) << c.n << " " << c.k;
        EXPECT_EQ(txt(r.modulo(BIG_INT(1000000007L))), c.residue) << c.n << " " << c.k;
    }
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
        {"123456789012345678901234567890", "987654321098765432109876543210", "9000000000900000000090",
         "13548070124980948012498094801236261410"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(txt(big_int_gcd(BIG_INT(c.a), BIG_INT(c.b))), c.gcd) << c.a << " " << c.b;
        EXPECT_EQ(txt(big_int_lcm(BIG_INT(c.a), BIG_INT(c.b))), c.lcm) << c.a << " " << c.b;
    }
}

// Two coprime numbers whose Euclid runs through the given quotients (the
// last first): the numerators of consecutive convergents.
void convergents(const std::vector<BIG_INT>& quotients, BIG_INT& p, BIG_INT& q) {
    p = BIG_INT(1);
    q = BIG_INT(0);
    for (const BIG_INT& a : quotients) {
        BIG_INT next = a.multiply(p).add(q);
        q = p;
        p = next;
    }
}

BIG_INT pow_of(long base, long e) { return BIG_INT(base).power(BIG_INT(e)); }

// Long operands whose gcd is known by construction, chosen to take every
// path of the fast gcd: runs of quotient 1 (cofactors reaching their
// bound), quotients too large for the leading bits in the middle of a run,
// operands of very different lengths, a result as long as the operands,
// and powers of two that fill whole binary words.
TEST(BigIntTheory, GcdOfLongOperands) {
    std::vector<BIG_INT> ones(3000, BIG_INT(1));
    std::vector<BIG_INT> mixed;
    for (int i = 0; i < 400; ++i) {
        if (i % 97 == 50) {
            mixed.push_back(pow_of(10, 40 + i % 7).add(BIG_INT(i)));
        } else if (i % 61 == 30) {
            mixed.push_back(pow_of(2, 64 * (1 + i % 3)));
        } else {
            mixed.push_back(BIG_INT(1 + (i * 7919) % 1000));
        }
    }
    struct CASE {
        std::vector<BIG_INT> quotients;
        BIG_INT g;
    } cases[] = {
        {ones, BIG_INT(1)},
        {ones, pow_of(10, 50).add(BIG_INT(7))},
        {mixed, BIG_INT(1)},
        {mixed, pow_of(3, 300)},
        {{pow_of(10, 3000), BIG_INT(5)}, BIG_INT(12345)},
        {{BIG_INT(2), pow_of(7, 800)}, pow_of(2, 640)},
    };
    for (const auto& c : cases) {
        BIG_INT p, q;
        convergents(c.quotients, p, q);
        BIG_INT a = p.multiply(c.g), b = q.multiply(c.g);
        EXPECT_EQ(txt(big_int_gcd(a, b)), txt(c.g)) << txt(a).size() << " digits";
        EXPECT_EQ(txt(big_int_gcd(b.negate(), a)), txt(c.g)) << txt(a).size() << " digits";
    }
    // The result as long as an operand, for even and odd limb counts.
    for (long digits : {2000L, 2009L, 4000L}) {
        BIG_INT a = pow_of(10, digits).subtract(BIG_INT(1));
        EXPECT_EQ(txt(big_int_gcd(a, a)), txt(a));
        EXPECT_EQ(txt(big_int_gcd(a.multiply(BIG_INT(3)), a.multiply(BIG_INT(7)))), txt(a));
    }
    EXPECT_EQ(txt(big_int_gcd(pow_of(2, 700), pow_of(2, 500).multiply(pow_of(3, 400)))), txt(pow_of(2, 500)));
    EXPECT_EQ(txt(big_int_gcd(pow_of(10, 5001).add(BIG_INT(1)), BIG_INT(11))), "11");
}

}  // namespace
