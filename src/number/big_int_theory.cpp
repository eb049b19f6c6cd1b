#include "number/big_int_theory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "base/messages.h"
#include "number/limb_divide.h"
#include "number/limb_gcd.h"

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// The magnitude as a machine word, when it fits. The bound is checked
// first, so that the sum below never leaves the word, whatever the limb base.
bool magnitude_u64(const BIG_INT& v, u64& out) {
    static const BIG_INT word_limit("18446744073709551616");
    if (!v.magnitude_less(word_limit)) return false;
    const LIMB* p = v.limb_data();
    u64 x = 0;
    for (std::size_t i = v.limb_count(); i-- > 0;) x = x * LIMB_BASE + p[i];
    out = x;
    return true;
}

BIG_INT from_u64(u64 v) {
    BIG_INT r(0);
    LIMB* p = r.prepare_limbs(v < static_cast<u64>(LIMB_BASE) * LIMB_BASE ? 2 : 3, 1);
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
//
// A machine word is settled by strong tests to the first twelve prime
// bases, which no composite below 3.3 * 10^24 passes. Beyond a word the
// primes below 1000 are tried as divisors first; then below 3.3 * 10^24 the
// strong tests to the first thirteen prime bases decide exactly, and above
// it the Baillie-PSW test decides: a strong test to base 2 and a strong
// Lucas test with Selfridge's parameters. No composite is known to pass
// both, and none exists below 2^64.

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

// The limb base is even, so the lowest limb tells whether a value is odd.
bool is_odd(const BIG_INT& v) { return v.limb_count() != 0 && (v.limb_data()[0] & 1u) != 0; }

// v mod m for a small positive m.
u64 residue(const BIG_INT& v, long m) {
    long long r = 0;
    (void)v.modulo(BIG_INT(m)).machine_value(r);  // below m: always a machine value
    return u64(r);
}

// Whether a prime below 1000 divides n (n above every one of them).
bool has_small_factor(const BIG_INT& n) {
    static const std::vector<long> primes = [] {
        std::vector<long> found;
        for (u64 p = 2; p < 1000; ++p) {
            if (is_prime_u64(p)) found.push_back(long(p));
        }
        return found;
    }();
    for (long p : primes) {
        if (residue(n, p) == 0) return true;
    }
    return false;
}

// An odd positive number written as d * 2^s with d odd: the binary digits
// of d, most significant first, and s.
struct ODD_PART {
    std::vector<bool> bits;
    std::size_t twos = 0;
};

ODD_PART odd_part(const BIG_INT& v) {
    constexpr long CHUNK = 1L << 30;
    std::vector<bool> low_first;
    BIG_INT rest(v);
    while (!rest.is_zero()) {
        u64 chunk = residue(rest, CHUNK);
        rest = rest.divide(BIG_INT(CHUNK));
        for (int i = 0; i < 30; ++i) low_first.push_back((chunk >> i) & 1u);
    }
    while (!low_first.empty() && !low_first.back()) low_first.pop_back();
    ODD_PART part;
    while (part.twos < low_first.size() && !low_first[part.twos]) ++part.twos;
    part.bits.assign(low_first.rbegin(), low_first.rend() - long(part.twos));
    return part;
}

// Arithmetic modulo n on residues from 0 to n - 1.
struct MODULUS {
    const BIG_INT& n;

    BIG_INT mul(const BIG_INT& a, const BIG_INT& b) const { return a.multiply(b).modulo(n); }
    BIG_INT sub(const BIG_INT& a, const BIG_INT& b) const { return a.subtract(b).modulo(n); }
    // a / 2 for any a: of the residue r, r / 2 or, when r is odd, (r + n) / 2.
    BIG_INT half(const BIG_INT& a) const {
        BIG_INT r = a.modulo(n);
        return (is_odd(r) ? r.add(n) : r).divide(BIG_INT(2));
    }
    BIG_INT of(long v) const { return BIG_INT(v).modulo(n); }
};

// Whether n (odd, above every base) is a strong probable prime to base a:
// with n - 1 = d * 2^s, a^d = 1, or a^(d * 2^r) = n - 1 for some r < s.
bool strong_probable_prime(const MODULUS& m, const ODD_PART& n_minus_1, long a) {
    BIG_INT base(a);
    BIG_INT x(base);
    for (std::size_t i = 1; i < n_minus_1.bits.size(); ++i) {
        x = m.mul(x, x);
        if (n_minus_1.bits[i]) x = m.mul(x, base);
    }
    BIG_INT minus_one = m.n.subtract(BIG_INT(1));
    if (x.is_unit() || x.equals(minus_one)) return true;
    for (std::size_t r = 1; r < n_minus_1.twos; ++r) {
        x = m.mul(x, x);
        if (x.equals(minus_one)) return true;
        if (x.is_unit()) return false;
    }
    return false;
}

// The Jacobi symbol (a / m) of machine words, m odd.
int jacobi_u64(u64 a, u64 m) {
    int result = 1;
    a %= m;
    while (a != 0) {
        while ((a & 1) == 0) {
            a >>= 1;
            if (m % 8 == 3 || m % 8 == 5) result = -result;
        }
        std::swap(a, m);
        if (a % 4 == 3 && m % 4 == 3) result = -result;
        a %= m;
    }
    return m == 1 ? result : 0;
}

// The Jacobi symbol (d / n) for a small odd d of either sign and n odd,
// above abs(d): (-1 / n) for the sign, then reciprocity turns (abs(d) / n)
// into (n mod abs(d) / abs(d)).
int jacobi(long d, const BIG_INT& n) {
    u64 n_mod_4 = residue(n, 4);
    int result = d < 0 && n_mod_4 == 3 ? -1 : 1;
    u64 a = u64(d < 0 ? -d : d);
    if (a % 4 == 3 && n_mod_4 == 3) result = -result;
    return result * jacobi_u64(residue(n, long(a)), a);
}

// Whether n is the square of a whole number: Newton's steps down from a
// power of ten at or above the root.
bool is_square(const BIG_INT& n) {
    BIG_INT x = BIG_INT(10).power(BIG_INT(long((n.decimal_digits() + 1) / 2)));
    for (;;) {
        BIG_INT y = x.add(n.divide(x)).divide(BIG_INT(2));
        if (!y.less(x)) break;
        x = std::move(y);
    }
    return x.multiply(x).equals(n);
}

// Selfridge's choice: the first D of 5, -7, 9, -11, ... with (D / n) = -1;
// 0 when a D shares a factor with n (n is then composite, being above
// every D tried). n is odd and not a square, so such a D exists.
long selfridge_d(const BIG_INT& n) {
    for (long d = 5;; d = d > 0 ? -(d + 2) : -d + 2) {
        int j = jacobi(d, n);
        if (j == -1) return d;
        if (j == 0) return 0;
    }
}

// The strong Lucas test with P = 1 and Q = (1 - D) / 4: with n + 1 = d * 2^s,
// U_d = 0, or V_(d * 2^r) = 0 for some r < s. The doubling steps are
// U_2k = U_k V_k, V_2k = V_k^2 - 2 Q^k; the steps by one are
// U_k+1 = (P U_k + V_k) / 2, V_k+1 = (D U_k + P V_k) / 2.
bool strong_lucas_probable_prime(const MODULUS& m) {
    if (is_square(m.n)) return false;
    long d = selfridge_d(m.n);
    if (d == 0) return false;
    BIG_INT big_d = m.of(d);
    BIG_INT q = m.of((1 - d) / 4);
    ODD_PART n_plus_1 = odd_part(m.n.add(BIG_INT(1)));
    BIG_INT u(1), v(1), qk(q);
    for (std::size_t i = 1; i < n_plus_1.bits.size(); ++i) {
        u = m.mul(u, v);
        v = m.sub(m.mul(v, v), qk.add(qk));
        qk = m.mul(qk, qk);
        if (n_plus_1.bits[i]) {
            BIG_INT next_u = m.half(u.add(v));
            v = m.half(big_d.multiply(u).add(v));
            u = std::move(next_u);
            qk = m.mul(qk, q);
        }
    }
    if (u.is_zero() || v.is_zero()) return true;
    for (std::size_t r = 1; r < n_plus_1.twos; ++r) {
        v = m.sub(m.mul(v, v), qk.add(qk));
        if (v.is_zero()) return true;
        qk = m.mul(qk, qk);
    }
    return false;
}

}  // namespace

bool big_int_is_prime(const BIG_INT& n) {
    if (n.is_negative() || n.is_zero()) return false;
    u64 small;
    if (magnitude_u64(n, small)) return is_prime_u64(small);
    if (has_small_factor(n)) return false;
    MODULUS m{n};
    ODD_PART n_minus_1 = odd_part(n.subtract(BIG_INT(1)));
    static const BIG_INT exact_bound("3317044064679887385961981");
    if (n.less(exact_bound)) {
        for (long a : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41}) {
            if (!strong_probable_prime(m, n_minus_1, a)) return false;
        }
        return true;
    }
    return strong_probable_prime(m, n_minus_1, 2) && strong_lucas_probable_prime(m);
}

// ---------------------------------------------------------------------------
// Sizes of results that the program chooses
//
// Each check estimates the decimal digits of its result in floating point
// from logarithms, before any work: the estimate is off by far less than
// one digit, and only the one place below compares it with the bound.

namespace {

constexpr double LN_10 = 2.302585092994046;

const char* check_digits(double log10_of_result) {
    // A result r has floor(log10 r) + 1 digits.
    if (!(std::floor(log10_of_result) + 1 <= double(MAX_CHOSEN_DIGITS))) return message_text("werlieauszulber");
    return nullptr;
}

// log10 of abs(v), v not zero: from its leading limbs and the count of the
// others.
double log10_magnitude(const BIG_INT& v) {
    std::size_t n = v.limb_count();
    std::size_t lead = std::min<std::size_t>(n, 3);
    double top = 0;
    for (std::size_t i = n; i-- > n - lead;) top = top * double(LIMB_BASE) + double(v.limb_data()[i]);
    return std::log10(top) + double(n - lead) * LIMB_DIGITS;
}

// v as a double; infinity beyond the range of doubles.
double as_double(const BIG_INT& v) {
    u64 word;
    if (magnitude_u64(v, word)) return double(word);
    double l = log10_magnitude(v);
    return l > 300 ? HUGE_VAL : std::pow(10.0, l);
}

// ln(n over k) for 1 <= k <= n - k by Stirling's formula, written so that
// nothing cancels: k ln(n / k) + m ln(n / m) + ln(n / (2 pi k m)) / 2 with
// m = n - k, and m ln(n / m) = -m ln(1 - k / n). Its error is below 0.01.
double ln_binomial(const BIG_INT& n, const BIG_INT& k, const BIG_INT& m) {
    double ln_n = log10_magnitude(n) * LN_10;
    double ln_k = log10_magnitude(k) * LN_10;
    double ln_m = log10_magnitude(m) * LN_10;
    double kd = as_double(k);
    double nd = as_double(n);
    double m_term = std::isinf(nd) ? kd : -as_double(m) * std::log1p(-kd / nd);
    return kd * (ln_n - ln_k) + m_term + 0.5 * (ln_n - ln_k - ln_m - std::log(2 * M_PI));
}

}  // namespace

const char* check_int_power(const BIG_INT& a, const BIG_INT& b) {
    if (b.is_negative() || b.is_zero() || a.is_zero() || a.is_unit()) return nullptr;
    return check_digits(as_double(b) * log10_magnitude(a));
}

const char* check_int_factorial(const BIG_INT& n) {
    if (n.less(BIG_INT(2))) return nullptr;
    double x = as_double(n);
    return check_digits(std::isinf(x) ? x : std::lgamma(x + 1) / LN_10);
}

const char* check_int_binomial(const BIG_INT& n, const BIG_INT& k) {
    if (n.less_equal(k) || k.is_negative() || k.is_zero()) return nullptr;
    // n over k = n over (n - k): k the smaller.
    BIG_INT rest = n.subtract(k);
    if (rest.less(k)) return check_digits(ln_binomial(n, rest, k) / LN_10);
    return check_digits(ln_binomial(n, k, rest) / LN_10);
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

// The product of lo, lo + 1, ..., lo + count - 1 for integers of any size.
BIG_INT big_range_product(const BIG_INT& lo, u64 count) {
    if (count == 0) return BIG_INT(1);
    if (count == 1) return BIG_INT(lo);
    u64 half = count / 2;
    BIG_INT mid = lo.add(from_u64(half));
    return big_range_product(lo, half).multiply(big_range_product(mid, count - half));
}

// ---------------------------------------------------------------------------
// n over k from its prime factors
//
// The factors of n over k (k <= n - k) are those of n - k + 1, ..., n with
// the factors of k! taken out. Every prime p <= k has the exponent of
// Legendre's formula, the sum over i of floor(n / p^i) - floor(k / p^i) -
// floor((n - k) / p^i); dividing every p <= k out of the k numbers of the
// run leaves, of each, the product of its primes above k, which k! lacks, so
// they stand in the result whole. The numbers of the run are worked on in
// segments, each prime's next multiple kept from one to the next. The work
// is a few operations a number besides the products, which are made as
// trees: close to linear in the digits of the result.

// The primes up to m.
std::vector<u64> primes_up_to(u64 m) {
    std::vector<bool> composite(m + 1, false);
    std::vector<u64> primes;
    for (u64 i = 2; i <= m; ++i) {
        if (composite[i]) continue;
        primes.push_back(i);
        for (u64 j = i * i; j <= m; j += i) composite[j] = true;
    }
    return primes;
}

// The exponent of p in n over k, m = n - k.
unsigned legendre_exponent(u64 p, u64 n, u64 k, u64 m) {
    unsigned e = 0;
    for (u128 q = p; q <= n; q *= p) e += unsigned(n / q - k / q - m / q);
    return e;
}

// The inverse of an odd p modulo 2^64: x * inverse is x / p for every x
// that p divides, and at most (2^64 - 1) / p exactly then.
u64 odd_inverse(u64 p) {
    u64 inverse = p;
    for (int i = 0; i < 5; ++i) inverse *= 2 - p * inverse;
    return inverse;
}

// Every factor p taken out of x, a multiple of p.
u64 without_factor(u64 x, u64 p, u64 inverse, u64 limit) {
    if (p == 2) return x >> __builtin_ctzll(x);
    do x *= inverse;
    while (x * inverse <= limit);
    return x;
}

// Appends x to a list of words below 10^18 to be multiplied.
void pack_factor(std::vector<BIG_INT>& words, u64& word, u64 x) {
    if (u128(word) * x >= u128(LIMB_BASE) * LIMB_BASE) {
        words.push_back(from_u64(word));
        word = 1;
    }
    word *= x;
}

// The product of the numbers lo, ..., lo + count - 1 with every prime of
// the list taken out.
BIG_INT rough_part_product(u64 lo, u64 count, const std::vector<u64>& primes) {
    constexpr u64 SEGMENT = u64(1) << 18;
    std::vector<u64> next(primes.size());
    for (std::size_t i = 0; i < primes.size(); ++i) next[i] = (lo + primes[i] - 1) / primes[i] * primes[i];
    std::vector<u64> run;
    std::vector<BIG_INT> words;
    u64 word = 1;
    for (u64 start = 0; start < count; start += SEGMENT) {
        u64 size = std::min(SEGMENT, count - start);
        u64 first = lo + start;
        run.resize(size);
        for (u64 j = 0; j < size; ++j) run[j] = first + j;
        for (std::size_t i = 0; i < primes.size(); ++i) {
            u64 p = primes[i];
            u64 inverse = odd_inverse(p | 1);
            u64 limit = ~u64(0) / p;
            u64 multiple = next[i];
            for (; multiple - first < size; multiple += p) {
                u64& x = run[multiple - first];
                x = without_factor(x, p, inverse, limit);
            }
            next[i] = multiple;
        }
        for (u64 x : run) {
            if (x > 1) pack_factor(words, word, x);
        }
    }
    words.push_back(from_u64(word));
    return tree_product(words);
}

// The product of p^e(p) over the primes: squared bit by bit from the
// highest bit of the exponents down, each level's primes multiplied as a
// tree.
BIG_INT prime_power_product(const std::vector<u64>& primes, const std::vector<unsigned>& exponents) {
    unsigned top = 0;
    for (unsigned e : exponents) top = std::max(top, e);
    BIG_INT result(1);
    for (int bit = 31; bit >= 0; --bit) {
        if ((top >> bit) == 0) continue;
        std::vector<BIG_INT> words;
        u64 word = 1;
        for (std::size_t i = 0; i < primes.size(); ++i) {
            if ((exponents[i] >> bit) & 1) pack_factor(words, word, primes[i]);
        }
        words.push_back(from_u64(word));
        result = result.multiply(result).multiply(tree_product(words));
    }
    return result;
}

// m! from its prime factors, every factor 5 and as many factors 2 taken
// out and put back as a decimal shift.
BIG_INT factorial_by_factors(u64 m) {
    std::vector<u64> primes = primes_up_to(m);
    std::vector<unsigned> exponents(primes.size());
    for (std::size_t i = 0; i < primes.size(); ++i) exponents[i] = legendre_exponent(primes[i], m, 0, 0);
    unsigned tens = primes.size() > 2 ? exponents[2] : 0;
    if (tens > 0) {
        exponents[0] -= tens;
        exponents[2] = 0;
    }
    return times_power_of_ten(prime_power_product(primes, exponents), tens);
}

// n over k for 1 <= k <= n - k, n below 2^63.
BIG_INT binomial_by_factors(u64 n, u64 k) {
    std::vector<u64> primes = primes_up_to(k);
    std::vector<unsigned> exponents(primes.size());
    for (std::size_t i = 0; i < primes.size(); ++i) exponents[i] = legendre_exponent(primes[i], n, k, n - k);
    return prime_power_product(primes, exponents).multiply(rough_part_product(n - k + 1, k, primes));
}

}  // namespace

BIG_INT big_int_factorial(const BIG_INT& n) {
    if (n.less(BIG_INT(2))) return BIG_INT(1);
    if (check_int_factorial(n) != nullptr) throw std::bad_alloc();
    u64 m;
    (void)magnitude_u64(n, m);  // within the bound, n is a machine word
    return factorial_by_factors(m);
}

BIG_INT big_int_binomial(const BIG_INT& n, const BIG_INT& k) {
    if (n.less(k)) return BIG_INT(0);
    if (n.equals(k)) return BIG_INT(1);
    if (k.is_negative()) return BIG_INT(1);
    if (check_int_binomial(n, k) != nullptr) throw std::bad_alloc();
    // C(n, k) = C(n, n - k): the shorter product.
    BIG_INT kk(k);
    BIG_INT rest = n.subtract(k);
    if (rest.less(kk)) std::swap(kk, rest);
    u64 count;
    (void)magnitude_u64(kk, count);  // within the bound, k is a machine word
    if (count == 0) return BIG_INT(1);
    u64 n_small;
    // Below 2^63 every multiple that the factor walk reaches is a word.
    if (magnitude_u64(n, n_small) && n_small < (u64(1) << 63)) return binomial_by_factors(n_small, count);
    // n beyond: k is small, for the result has more than k times 18 digits.
    return big_range_product(rest.add(BIG_INT(1)), count).divide(big_int_factorial(kk));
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
