// The limb loops against plain limb-by-limb arithmetic, on operands built to
// run carries and borrows across every position of the groups of limbs that
// the loops handle together, at every length around them.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "number/limb_arith.h"

namespace {

using LIMBS = std::vector<LIMB>;
using u64 = std::uint64_t;

// Reference sums, differences and products, one limb after the other.
LIMB plain_add(LIMBS& r, const LIMBS& a, const LIMBS& b) {
    u64 carry = 0;
    r.assign(a.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        u64 s = a[i] + (i < b.size() ? b[i] : 0) + carry;
        r[i] = LIMB(s % LIMB_BASE);
        carry = s / LIMB_BASE;
    }
    return LIMB(carry);
}

void plain_sub(LIMBS& r, const LIMBS& a, const LIMBS& b) {
    std::int64_t borrow = 0;
    r.assign(a.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t d = std::int64_t(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
        borrow = d < 0;
        r[i] = LIMB(d < 0 ? d + LIMB_BASE : d);
    }
}

LIMB plain_mul_1(LIMBS& r, const LIMBS& a, LIMB m) {
    u64 carry = 0;
    r.assign(a.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        u64 p = u64(a[i]) * m + carry;
        r[i] = LIMB(p % LIMB_BASE);
        carry = p / LIMB_BASE;
    }
    return LIMB(carry);
}

// Operand shapes: every limb at the top, every limb zero, one limb off
// either, and random limbs with runs of the top limb.
enum class SHAPE { TOP, ZERO, TOP_BUT_ONE, ONE_BUT_ZERO, RANDOM, TOP_RUNS };

LIMBS make(SHAPE shape, std::size_t n, std::size_t spot, std::mt19937_64& gen) {
    LIMBS v(n, 0);
    std::uniform_int_distribution<LIMB> limb(0, LIMB_BASE - 1);
    for (std::size_t i = 0; i < n; ++i) {
        switch (shape) {
        case SHAPE::TOP:
        case SHAPE::TOP_BUT_ONE: v[i] = LIMB_BASE - 1; break;
        case SHAPE::ZERO:
        case SHAPE::ONE_BUT_ZERO: v[i] = 0; break;
        case SHAPE::RANDOM: v[i] = limb(gen); break;
        case SHAPE::TOP_RUNS: v[i] = gen() % 3 != 0 ? LIMB_BASE - 1 : limb(gen); break;
        }
    }
    if (n > 0 && shape == SHAPE::TOP_BUT_ONE) v[spot % n] = LIMB_BASE - 2;
    if (n > 0 && shape == SHAPE::ONE_BUT_ZERO) v[spot % n] = 1;
    return v;
}

const SHAPE shapes[] = {SHAPE::TOP,          SHAPE::ZERO,   SHAPE::TOP_BUT_ONE,
                        SHAPE::ONE_BUT_ZERO, SHAPE::RANDOM, SHAPE::TOP_RUNS};

std::string describe(std::size_t na, std::size_t nb, int sa, int sb, std::size_t spot) {
    return "lengths " + std::to_string(na) + "/" + std::to_string(nb) + " shapes " + std::to_string(sa) + "/" +
           std::to_string(sb) + " spot " + std::to_string(spot);
}

TEST(LimbArith, AddAndSubtractCarryAcrossEveryPosition) {
    std::mt19937_64 gen(34);
    for (std::size_t na = 0; na <= 19; ++na) {
        for (std::size_t nb = 0; nb <= na; ++nb) {
            for (int sa = 0; sa < 6; ++sa) {
                for (int sb = 0; sb < 6; ++sb) {
                    for (std::size_t spot = 0; spot < (na > 0 ? na : 1); spot += 3) {
                        LIMBS a = make(shapes[sa], na, spot, gen);
                        LIMBS b = make(shapes[sb], nb, spot + 1, gen);
                        std::string where = describe(na, nb, sa, sb, spot);
                        LIMBS want;
                        LIMB want_carry = plain_add(want, a, b);
                        LIMBS got(na);
                        ASSERT_EQ(limb_add(got.data(), a.data(), na, b.data(), nb), want_carry) << where;
                        ASSERT_EQ(got, want) << where;
                        // In place, as a running sum adds.
                        LIMBS same = a;
                        ASSERT_EQ(limb_add(same.data(), same.data(), na, b.data(), nb), want_carry) << where;
                        ASSERT_EQ(same, want) << where;
                        // The sum less b gives a back, across the same borrows.
                        want.push_back(want_carry);
                        LIMBS back(na + 1);
                        limb_sub(back.data(), want.data(), na + 1, b.data(), nb);
                        a.push_back(0);
                        ASSERT_EQ(back, a) << where;
                        // a less b where a >= b: the plain difference.
                        if (limb_compare(a.data(), na, b.data(), nb) >= 0) {
                            LIMBS diff;
                            plain_sub(diff, a, b);
                            limb_sub(a.data(), a.data(), na + 1, b.data(), nb);
                            ASSERT_EQ(a, diff) << where;
                        }
                    }
                }
            }
        }
    }
}

// The vector units a product by one limb can take on this machine.
std::vector<LIMB_VECTOR_UNIT> units_of_machine() {
    std::vector<LIMB_VECTOR_UNIT> units;
    for (LIMB_VECTOR_UNIT unit : {LIMB_VECTOR_UNIT::BASELINE, LIMB_VECTOR_UNIT::AVX2, LIMB_VECTOR_UNIT::AVX512}) {
        if (unit <= limb_widest_unit()) units.push_back(unit);
    }
    return units;
}

// Lengths past two steps of the widest unit, so that each unit's carries
// cross its steps, and runs of base - 1 (shape) carry through whole steps.
TEST(LimbArith, ProductsByOneLimb) {
    std::mt19937_64 gen(35);
    const LIMB factors[] = {0, 1, 2, 3, 7, 10, 79999, 999999, LIMB_BASE / 2, LIMB_BASE - 2, LIMB_BASE - 1, 123456789};
    for (LIMB_VECTOR_UNIT unit : units_of_machine()) {
        for (std::size_t n = 0; n <= 49; ++n) {
            for (int shape = 0; shape < 6; ++shape) {
                for (LIMB m : factors) {
                    LIMBS a = make(shapes[shape], n, n / 2, gen);
                    LIMBS want;
                    LIMB want_carry = plain_mul_1(want, a, m);
                    LIMBS got(n);
                    std::string where = "unit " + std::to_string(int(unit)) + " length " + std::to_string(n) +
                                        " shape " + std::to_string(shape) + " factor " + std::to_string(m);
                    ASSERT_EQ(limb_mul_1_on(unit, got.data(), a.data(), n, m), want_carry) << where;
                    ASSERT_EQ(got, want) << where;
                    ASSERT_EQ(limb_mul_1_on(unit, a.data(), a.data(), n, m), want_carry) << where;
                    ASSERT_EQ(a, want) << where;
                }
            }
        }
    }
}

// Times 3, 10^9 - 1 leaves 10^9 - 3 and carries 2, and 666666666 leaves
// 10^9 - 2 and carries 1: after the first, 666666666 reaches the base
// (carries out whatever comes in), and each one after it reaches 10^9 - 1
// and passes on the carry that comes in. The run crosses several steps of
// every unit, and starts at each place within a step.
TEST(LimbArith, ProductCarryRunsThroughWholeSteps) {
    for (LIMB_VECTOR_UNIT unit : units_of_machine()) {
        for (std::size_t start = 0; start < 20; ++start) {
            LIMBS a(start, 123456789);
            a.push_back(LIMB_BASE - 1);
            for (int k = 0; k < 50; ++k) a.push_back(666666666);
            LIMBS want, got(a.size());
            LIMB top = plain_mul_1(want, a, 3);
            ASSERT_EQ(limb_mul_1_on(unit, got.data(), a.data(), a.size(), 3), top) << start << " unit " << int(unit);
            ASSERT_EQ(got, want) << start << " unit " << int(unit);
        }
    }
}

// Long operands: the group loops over thousands of limbs, with the carry of
// the last group running into the longer operand's own limbs.
TEST(LimbArith, LongOperands) {
    std::mt19937_64 gen(36);
    for (SHAPE shape : shapes) {
        LIMBS a = make(shape, 5003, 17, gen);
        LIMBS b = make(SHAPE::TOP_RUNS, 4998, 0, gen);
        LIMBS want, got(a.size());
        LIMB carry = plain_add(want, a, b);
        ASSERT_EQ(limb_add(got.data(), a.data(), a.size(), b.data(), b.size()), carry);
        ASSERT_EQ(got, want);
        // Products across the blocks in which the carries are settled.
        for (LIMB m : {LIMB(3), LIMB(79999), LIMB(123456789), LIMB_BASE - 1}) {
            LIMBS product;
            LIMB top = plain_mul_1(product, a, m);
            for (LIMB_VECTOR_UNIT unit : units_of_machine()) {
                ASSERT_EQ(limb_mul_1_on(unit, got.data(), a.data(), a.size(), m), top) << m << " unit " << int(unit);
                ASSERT_EQ(got, product) << m << " unit " << int(unit);
            }
        }
    }
}

// The value of limbs modulo m < 2^32 (the product of two residues below
// 2^31 stays a word).
u64 residue(const LIMB* a, std::size_t n, u64 m) {
    u64 r = 0;
    for (std::size_t i = n; i-- > 0;) r = (r * LIMB_BASE + a[i]) % m;
    return r;
}

// Products longer than one number-theoretic transform can hold (2^23
// limbs): their halves go to the transforms. Checked modulo two primes.
TEST(LimbArith, ProductsBeyondOneTransform) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "a product of this size takes minutes under the address sanitizer";
#endif
    std::mt19937_64 gen(34);
    const std::size_t n = 4300000;
    LIMBS a(n), b(n);
    for (LIMB& x : a) x = LIMB(gen() % LIMB_BASE);
    for (LIMB& x : b) x = LIMB(gen() % LIMB_BASE);
    LIMBS r(2 * n);
    limb_mul(r.data(), a.data(), n, b.data(), n);
    for (u64 m : {u64(1000000007), u64(2147483647)}) {
        ASSERT_EQ(residue(r.data(), 2 * n, m), residue(a.data(), n, m) * residue(b.data(), n, m) % m) << m;
    }
}

}  // namespace
