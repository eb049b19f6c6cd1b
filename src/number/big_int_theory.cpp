#include "number/big_int_theory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "number/limb_divide.h"
#include "number/limb_gcd.h"

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// The magnitude as a machine word, when it fits.
bool magnitude_u64(const BIG_INT& v, u64& out) {
    std::size_t n = v.limb_count();
    const LIMB* p = v.limb_data();
    if (n > 3) return false;
    u128 x = 0;
    for (std::size_t i = n; i-- > 0;) x = x * LIMB_BASE + p[i];
    if (x > ~u64(0)) return false;
    out = u64(x);
    return true;
}

BIG_INT from_u64(u64 v) {
    BIG_INT r(0);
    LIMB* p = r.prepare_limbs(3, 1);
    std::size_t n = 0;
    while (v) {
        p[n++] = LIMB(v % LIMB_BASE);
        v /= LIMB_BASE;
    }
    r.set_limb_count(n);
    return r;
}

// ---------------------------------------------------------------------------
// Primality

u64 mul_mod(u64 a, u64 b, u64 m) { return u64(u128(a) * b % m); }

u64 pow_mod(u64 a, u64 e, u64 m) {
    u64 r = 1;
    a %= m;
    while (e) {
        if (e & 1) r = mul_mod(r, a, m);
        a = mul_mod(a, a, m);
        e >>= 1;
    }
    return r;
}

// Miller-Rabin with the first twelve primes as bases: exact for every
// n below 3.3 * 10^24, so for every machine word.
bool is_prime_u64(u64 n) {
    if (n < 2) return false;
    static const u64 small[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
    for (u64 p : small) {
        if (n % p == 0) return n == p;
    }
    u64 d = n - 1;
    int s = 0;
    while ((d & 1) == 0) {
        d >>= 1;
        ++s;
    }
    for (u64 a : small) {
        u64 x = pow_mod(a, d, n);
        if (x == 1 || x == n - 1) continue;
        bool composite = true;
        for (int i = 1; i < s; ++i) {
            x = mul_mod(x, x, n);
            if (x == n - 1) {
                composite = false;
                break;
            }
        }
        if (composite) return false;
    }
    return true;
}

LIMB remainder_small(const BIG_INT& n, LIMB d) {
    std::vector<LIMB> q(n.limb_count());
    return limb_divrem_1(q.data(), n.limb_data(), n.limb_count(), d);
}

// Whether a strong probable-prime test to a few small bases proves n (odd,
// > 2^64, not a multiple of 3) composite. It never calls a prime composite.
bool strong_test_composite(const BIG_INT& n) {
    BIG_INT m1 = n.subtract(BIG_INT(1));
    // The bits of n - 1, least significant first; its trailing zero bits
    // are the s of n - 1 = d * 2^s.
    std::vector<int> bits;
    BIG_INT e(m1);
    while (!e.is_zero()) {
        bits.push_back(int(e.limb_data()[0] & 1u));
        std::vector<LIMB> q(e.limb_count());
        limb_divrem_1(q.data(), e.limb_data(), e.limb_count(), 2);
        LIMB* p = e.prepare_limbs(q.size(), 1);
        std::copy(q.begin(), q.end(), p);
        e.set_limb_count(q.size());
    }
    std::size_t s = 0;
    while (s < bits.size() && bits[s] == 0) ++s;
    static const int bases[] = {2, 3, 5, 7, 11};
    for (int a : bases) {
        BIG_INT base(a);
        BIG_INT x(1);
        for (std::size_t i = bits.size(); i-- > s;) {
            x = x.multiply(x).modulo(n);
            if (bits[i]) x = x.multiply(base).modulo(n);
        }
        if (x.equals(BIG_INT(1)) || x.equals(m1)) continue;
        bool witness = true;
        for (std::size_t r = 1; r < s && witness; ++r) {
            x = x.multiply(x).modulo(n);
            if (x.equals(m1)) witness = false;
        }
        if (witness) return true;
    }
    return false;
}

}  // namespace

bool big_int_is_prime(const BIG_INT& n) {
    if (n.is_negative() || n.is_zero()) return false;
    u64 small;
    if (magnitude_u64(n, small)) return is_prime_u64(small);
    // Trial division by 2, 3 and the numbers 6m - 1, 6m + 1, as far as it
    // takes; a strong probable-prime test first settles every composite
    // whose smallest factor is large but a rare few (it never calls a prime
    // composite), so that only primes go the long way.
    if (remainder_small(n, 2) == 0 || remainder_small(n, 3) == 0) return false;
    bool strong_done = false;
    for (u64 i = 5;; i += 6) {
        if (i + 2 >= LIMB_BASE) break;
        if (remainder_small(n, LIMB(i)) == 0 || remainder_small(n, LIMB(i + 2)) == 0) return false;
        if (!strong_done && i > 20000) {
            if (strong_test_composite(n)) return false;
            strong_done = true;
        }
    }
    // Divisors beyond one limb: the test runs on, exactly as before.
    for (BIG_INT i(999999999 - 999999999 % 6 + 5);; i = i.add(BIG_INT(6))) {
        BIG_INT j = i.add(BIG_INT(2));
        if (n.modulo(i).is_zero() || n.modulo(j).is_zero()) return false;
        if (j.multiply(j).greater_equal(n)) return true;
    }
}

// ---------------------------------------------------------------------------
// Products of runs of integers by binary splitting

namespace {

// The product of a list of integers by pairs of neighbours, level by level,
// so that the operands of each multiplication have about the same size.
BIG_INT tree_product(std::vector<BIG_INT>& items) {
    if (items.empty()) return BIG_INT(1);
    while (items.size() > 1) {
        std::size_t half = 0;
        for (std::size_t i = 0; i + 1 < items.size(); i += 2) items[half++] = items[i].multiply(items[i + 1]);
        if (items.size() % 2) items[half++] = std::move(items.back());
        items.resize(half);
    }
    return std::move(items[0]);
}

// The product lo * (lo + 1) * ... * hi for machine words below the limb
// base: the factors packed into words below 10^18, then multiplied as a tree.
BIG_INT range_product(u64 lo, u64 hi) {
    std::vector<BIG_INT> words;
    u64 word = 1;
    for (u64 i = lo; i <= hi; ++i) {
        if (u128(word) * i >= u128(LIMB_BASE) * LIMB_BASE) {
            words.push_back(from_u64(word));
            word = 1;
        }
        word *= i;
    }
    words.push_back(from_u64(word));
    return tree_product(words);
}

// a * 10^k, a positive: a decimal shift of the limbs.
BIG_INT times_power_of_ten(const BIG_INT& a, u64 k) {
    std::size_t n = a.limb_count();
    std::size_t whole = static_cast<std::size_t>(k / LIMB_DIGITS);
    BIG_INT result(0);
    LIMB* p = result.prepare_limbs(n + whole + 1, 1);
    std::fill(p, p + whole, 0);
    p[whole + n] = limb_mul_1(p + whole, a.limb_data(), n, static_cast<LIMB>(LIMB_POW10[k % LIMB_DIGITS]));
    result.set_limb_count(n + whole + 1);
    return result;
}

// 2 * 3 * ... * m as the product of its factors with every factor 5, and as
// many factors 2, taken out, then shifted by as many decimal places: the
// multiplications skip the trailing zeros.
BIG_INT factorial_product(u64 m) {
    u64 tens = 0;
    for (u64 power = 5; power <= m; power *= 5) tens += m / power;
    u64 twos_left = tens;
    std::vector<BIG_INT> words;
    u64 word = 1;
    for (u64 i = 2; i <= m; ++i) {
        u64 factor = i;
        while (factor % 5 == 0) factor /= 5;
        while (twos_left > 0 && factor % 2 == 0) {
            factor /= 2;
            twos_left--;
        }
        if (u128(word) * factor >= u128(LIMB_BASE) * LIMB_BASE) {
            words.push_back(from_u64(word));
            word = 1;
        }
        word *= factor;
    }
    words.push_back(from_u64(word));
    return times_power_of_ten(tree_product(words), tens);
}

// The product of lo, lo + 1, ..., lo + count - 1 for integers of any size.
BIG_INT big_range_product(const BIG_INT& lo, u64 count) {
    if (count == 0) return BIG_INT(1);
    if (count == 1) return BIG_INT(lo);
    u64 half = count / 2;
    BIG_INT mid = lo.add(from_u64(half));
    return big_range_product(lo, half).multiply(big_range_product(mid, count - half));
}

// Refuses a product of count factors that cannot be held: log10 of the
// result is at least count * log10(smallest factor).
void require_holdable(double log10_estimate) {
    if (log10_estimate > 2.4e9) throw std::bad_alloc();
}

}  // namespace

BIG_INT big_int_factorial(const BIG_INT& n) {
    if (n.less(BIG_INT(2))) return BIG_INT(1);
    u64 m;
    if (!magnitude_u64(n, m) || m >= LIMB_BASE) throw std::bad_alloc();
    double x = double(m);
    require_holdable(x * std::log10(x / 2.718281828459045));
    return factorial_product(m);
}

BIG_INT big_int_binomial(const BIG_INT& n, const BIG_INT& k) {
    if (n.less(k)) return BIG_INT(0);
    if (n.equals(k)) return BIG_INT(1);
    if (k.is_negative()) return BIG_INT(1);
    // C(n, k) = C(n, n - k): the shorter product.
    BIG_INT kk(k);
    BIG_INT rest = n.subtract(k);
    if (rest.less(kk)) std::swap(kk, rest);
    u64 count;
    if (!magnitude_u64(kk, count) || count >= LIMB_BASE) throw std::bad_alloc();
    if (count == 0) return BIG_INT(1);
    // The result is at least (n / k)^k, with n / k >= 2.
    require_holdable(double(count) * 0.30103);
    BIG_INT lo = rest.add(BIG_INT(1));
    u64 lo_small, n_small;
    BIG_INT top;
    if (magnitude_u64(lo, lo_small) && magnitude_u64(n, n_small) && n_small < LIMB_BASE) {
        top = range_product(lo_small, n_small);
    } else {
        top = big_range_product(lo, count);
    }
    return top.divide(big_int_factorial(kk));
}

// ---------------------------------------------------------------------------
// Greatest common divisor

// Euclid with remainders, sped up by Lehmer's method on binary words: see
// limb_gcd.h.
BIG_INT big_int_gcd(BIG_INT a, BIG_INT b) {
    if (a.is_zero()) return b.is_zero() ? BIG_INT(0) : (b.is_negative() ? b.negate() : b);
    if (b.is_zero()) return a.is_negative() ? a.negate() : a;
    std::vector<LIMB> g;
    limb_gcd(a.limb_data(), a.limb_count(), b.limb_data(), b.limb_count(), g);
    BIG_INT r(0);
    LIMB* p = r.prepare_limbs(g.size(), 1);
    std::copy(g.begin(), g.end(), p);
    r.set_limb_count(g.size());
    return r;
}

BIG_INT big_int_lcm(const BIG_INT& a, const BIG_INT& b) {
    if (a.is_zero() || b.is_zero()) return BIG_INT(0);
    BIG_INT g = big_int_gcd(a, b);
    return a.divide(g).multiply(b);
}
