#include "number/limb_arith.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "number/limb_ntt.h"
#include "number/limb_wide_products.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

const std::uint64_t LIMB_POW10[10] = {1ull,      10ull,      100ull,      1000ull,      10000ull,
                                      100000ull, 1000000ull, 10000000ull, 100000000ull, 1000000000ull};

std::size_t limb_trimmed(const LIMB* a, std::size_t n) {
    while (n > 0 && a[n - 1] == 0) --n;
    return n;
}

int limb_compare(const LIMB* a, std::size_t na, const LIMB* b, std::size_t nb) {
    na = limb_trimmed(a, na);
    nb = limb_trimmed(b, nb);
    if (na != nb) return na < nb ? -1 : 1;
    for (std::size_t i = na; i-- > 0;) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

namespace {

#ifdef __SSE2__
// Lane k of entry m is -1 where bit k of m is set, 0 elsewhere.
struct LANE_MASKS {
    alignas(16) std::int32_t lanes[16][4];
    constexpr LANE_MASKS() : lanes() {
        for (int m = 0; m < 16; ++m) {
            for (int k = 0; k < 4; ++k) lanes[m][k] = (m >> k) & 1 ? -1 : 0;
        }
    }
};
constexpr LANE_MASKS LANE_MASK_TABLE;

inline __m128i lane_mask(unsigned m) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(LANE_MASK_TABLE.lanes[m]));
}

inline __m128i load4(const LIMB* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

inline void store4(LIMB* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// The bits of the negative lanes of v.
inline unsigned sign_bits(__m128i v) { return unsigned(_mm_movemask_ps(_mm_castsi128_ps(v))); }
#endif

// The carries of four limbs at once, so that only one short step per four
// limbs waits for the carry before it. Bit k of g marks a limb that carries
// out whatever comes in, bit k of p one that carries out only a carry that
// comes in (g and p are disjoint). Adding g shifted up one place to p runs
// each carry through the run of p above it as a binary carry runs through
// ones: the limbs whose bit then differs from p take a carry in, and the
// fifth bit is the carry out of the four.
inline unsigned limbs_taking_carry(unsigned g, unsigned p, unsigned& carry) {
    unsigned x = (g << 1) + p + carry;
    carry = x >> 4;
    return (x ^ p) & 15u;
}

// r[i] = s[i] with the carries settled, where each s[i] (read from r) is
// below 2 * LIMB_BASE - 1, and a carry of 0 or 1 comes in at the bottom;
// returns the carry out of the top.
unsigned settle_carries(LIMB* r, std::size_t n, unsigned carry) {
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i top = _mm_set1_epi32(std::int32_t(LIMB_BASE - 1));
    const __m128i base = _mm_set1_epi32(std::int32_t(LIMB_BASE));
    for (; i + 4 <= n; i += 4) {
        __m128i s = load4(r + i);
        __m128i over = _mm_cmpgt_epi32(s, top);
        unsigned in = limbs_taking_carry(sign_bits(over), sign_bits(_mm_cmpeq_epi32(s, top)), carry);
        s = _mm_sub_epi32(_mm_sub_epi32(s, _mm_and_si128(over, base)), lane_mask(in));
        store4(r + i, _mm_and_si128(s, _mm_cmpgt_epi32(base, s)));
    }
#endif
    for (; i < n; ++i) {
        LIMB s = r[i] + carry;
        carry = s >= LIMB_BASE;
        r[i] = carry ? s - LIMB_BASE : s;
    }
    return carry;
}

}  // namespace

LIMB limb_add(LIMB* r, const LIMB* a, std::size_t na, const LIMB* b, std::size_t nb) {
    unsigned carry = 0;
    std::size_t i = 0;
#ifdef __SSE2__
    // A sum of two limbs and a carry stays below 2^31, in reach of the
    // signed comparisons.
    const __m128i top = _mm_set1_epi32(std::int32_t(LIMB_BASE - 1));
    const __m128i base = _mm_set1_epi32(std::int32_t(LIMB_BASE));
    for (; i + 4 <= nb; i += 4) {
        __m128i s = _mm_add_epi32(load4(a + i), load4(b + i));
        unsigned g = sign_bits(_mm_cmpgt_epi32(s, top));
        unsigned p = sign_bits(_mm_cmpeq_epi32(s, top));
        s = _mm_sub_epi32(s, lane_mask(limbs_taking_carry(g, p, carry)));
        store4(r + i, _mm_sub_epi32(s, _mm_and_si128(_mm_cmpgt_epi32(s, top), base)));
    }
#endif
    for (; i < nb; ++i) {
        LIMB s = a[i] + b[i] + carry;
        carry = s >= LIMB_BASE;
        r[i] = carry ? s - LIMB_BASE : s;
    }
    for (; i < na && carry; ++i) {
        LIMB s = a[i] + 1;
        carry = s == LIMB_BASE;
        r[i] = carry ? 0 : s;
    }
    if (r != a) {
        for (; i < na; ++i) r[i] = a[i];
    }
    return carry;
}

void limb_sub(LIMB* r, const LIMB* a, std::size_t na, const LIMB* b, std::size_t nb) {
    unsigned borrow = 0;
    std::size_t i = 0;
#ifdef __SSE2__
    // The same steps as limb_add: a limb below zero borrows whatever comes
    // in, a limb of zero only a borrow that comes in.
    const __m128i zero = _mm_setzero_si128();
    const __m128i base = _mm_set1_epi32(std::int32_t(LIMB_BASE));
    for (; i + 4 <= nb; i += 4) {
        __m128i d = _mm_sub_epi32(load4(a + i), load4(b + i));
        unsigned g = sign_bits(d);
        unsigned p = sign_bits(_mm_cmpeq_epi32(d, zero));
        d = _mm_add_epi32(d, lane_mask(limbs_taking_carry(g, p, borrow)));
        store4(r + i, _mm_add_epi32(d, _mm_and_si128(_mm_srai_epi32(d, 31), base)));
    }
#endif
    for (; i < nb; ++i) {
        LIMB sub = b[i] + borrow;
        borrow = a[i] < sub;
        r[i] = borrow ? a[i] + LIMB_BASE - sub : a[i] - sub;
    }
    for (; i < na && borrow; ++i) {
        borrow = a[i] == 0;
        r[i] = borrow ? LIMB_BASE - 1 : a[i] - 1;
    }
    if (r != a) {
        for (; i < na; ++i) r[i] = a[i];
    }
}

LIMB limb_add_1(LIMB* r, const LIMB* a, std::size_t n, LIMB m) {
    LIMB carry = m;
    std::size_t i = 0;
    for (; i < n && carry; ++i) {
        LIMB s = a[i] + carry;
        carry = s >= LIMB_BASE;
        r[i] = carry ? s - LIMB_BASE : s;
    }
    if (r != a) {
        for (; i < n; ++i) r[i] = a[i];
    }
    return carry;
}

void limb_sub_1(LIMB* r, const LIMB* a, std::size_t n, LIMB m) {
    LIMB borrow = m;
    std::size_t i = 0;
    for (; i < n && borrow; ++i) {
        if (a[i] >= borrow) {
            r[i] = a[i] - borrow;
            borrow = 0;
        } else {
            r[i] = a[i] + LIMB_BASE - borrow;
            borrow = 1;
        }
    }
    if (r != a) {
        for (; i < n; ++i) r[i] = a[i];
    }
}

namespace {

#ifdef __SSE2__
// r[i] = (a[i] * m) mod LIMB_BASE + (a[i - 1] * m) div LIMB_BASE for four
// limbs at once, the quotient below the first coming in as `high`; returns
// the quotient of the fourth. Each quotient is the top half of a[i] * mq
// with mq = floor(m * 2^32 / LIMB_BASE), which is the true one or one below
// (a[i] < 2^32 makes the error of mq less than one), and one test of the
// remainder settles it: no product of 128 bits, and two limbs per
// multiplication.
inline std::uint32_t mul_1_four(LIMB* r, const LIMB* a, __m128i m, __m128i mq, std::uint32_t high) {
    const __m128i base = _mm_set1_epi32(std::int32_t(LIMB_BASE));
    const __m128i top = _mm_set1_epi32(std::int32_t(LIMB_BASE - 1));
    __m128i even = load4(a);
    __m128i odd = _mm_srli_epi64(even, 32);
    __m128i q_even = _mm_srli_epi64(_mm_mul_epu32(even, mq), 32);
    __m128i q_odd = _mm_srli_epi64(_mm_mul_epu32(odd, mq), 32);
    __m128i rem_even = _mm_sub_epi64(_mm_mul_epu32(even, m), _mm_mul_epu32(q_even, base));
    __m128i rem_odd = _mm_sub_epi64(_mm_mul_epu32(odd, m), _mm_mul_epu32(q_odd, base));
    // Both remainders are below 2 * LIMB_BASE < 2^31: their low halves hold them.
    __m128i rem = _mm_or_si128(rem_even, _mm_slli_epi64(rem_odd, 32));
    __m128i q = _mm_or_si128(q_even, _mm_slli_epi64(q_odd, 32));
    __m128i over = _mm_cmpgt_epi32(rem, top);
    rem = _mm_sub_epi32(rem, _mm_and_si128(over, base));
    q = _mm_sub_epi32(q, over);
    __m128i below = _mm_or_si128(_mm_slli_si128(q, 4), _mm_cvtsi32_si128(std::int32_t(high)));
    store4(r, _mm_add_epi32(rem, below));
    return std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(q, 12)));
}
#endif

}  // namespace

namespace {

LIMB mul_1_baseline(LIMB* r, const LIMB* a, std::size_t n, LIMB m) {
    // Each product is split on its own and its low part added to the high
    // part of the one below (a sum below 2 * LIMB_BASE - 2, since a high
    // part is below m); the carries of 0 or 1 are settled in a second pass
    // over each block while it is still in the nearest cache.
    constexpr std::size_t BLOCK = 512;
#ifdef __SSE2__
    const __m128i m4 = _mm_set1_epi32(std::int32_t(m));
    const __m128i mq4 = _mm_set1_epi32(std::int32_t((std::uint64_t(m) << 32) / LIMB_BASE));
#endif
    std::uint64_t high = 0;
    unsigned carry = 0;
    for (std::size_t start = 0; start < n; start += BLOCK) {
        std::size_t end = std::min(n, start + BLOCK);
        std::size_t i = start;
#ifdef __SSE2__
        for (; i + 4 <= end; i += 4) high = mul_1_four(r + i, a + i, m4, mq4, std::uint32_t(high));
#endif
        for (; i < end; ++i) {
            std::uint64_t p = std::uint64_t(a[i]) * m;
            std::uint64_t h = p / LIMB_BASE;
            r[i] = LIMB(p - h * LIMB_BASE + high);
            high = h;
        }
        carry = settle_carries(r + start, end - start, carry);
    }
    return LIMB(high) + carry;
}

}  // namespace

LIMB_VECTOR_UNIT limb_widest_unit() {
    if (limb_avx512_runs()) return LIMB_VECTOR_UNIT::AVX512;
    if (limb_avx2_runs()) return LIMB_VECTOR_UNIT::AVX2;
    return LIMB_VECTOR_UNIT::BASELINE;
}

LIMB limb_mul_1_on(LIMB_VECTOR_UNIT unit, LIMB* r, const LIMB* a, std::size_t n, LIMB m) {
    switch (unit) {
    case LIMB_VECTOR_UNIT::AVX512: return limb_mul_1_avx512(r, a, n, m);
    case LIMB_VECTOR_UNIT::AVX2: return limb_mul_1_avx2(r, a, n, m);
    case LIMB_VECTOR_UNIT::BASELINE: break;
    }
    return mul_1_baseline(r, a, n, m);
}

LIMB limb_mul_1(LIMB* r, const LIMB* a, std::size_t n, LIMB m) {
    // A wide unit's step is sixteen or eight limbs; shorter products stay on
    // the baseline, which takes four.
    static const LIMB_VECTOR_UNIT widest = limb_widest_unit();
    return limb_mul_1_on(n >= 16 ? widest : LIMB_VECTOR_UNIT::BASELINE, r, a, n, m);
}

LIMB limb_divrem_1(LIMB* q, const LIMB* a, std::size_t n, LIMB d) {
    // Each partial dividend is below d * 10^9 < 2^60; its quotient comes from
    // a multiplication by floor((2^64 - 1) / d), at most two below the true
    // one, and a short correction.
    const std::uint64_t m = ~std::uint64_t(0) / d;
    std::uint64_t rem = 0;
    for (std::size_t i = n; i-- > 0;) {
        std::uint64_t cur = rem * LIMB_BASE + a[i];
        std::uint64_t qq = std::uint64_t((static_cast<unsigned __int128>(cur) * m) >> 64);
        std::uint64_t r = cur - qq * d;
        while (r >= d) {
            r -= d;
            ++qq;
        }
        rem = r;
        q[i] = LIMB(qq);
    }
    return LIMB(rem);
}

// r[0..n) += a * m (m < LIMB_BASE); returns the carry limb.
LIMB limb_addmul_1(LIMB* r, const LIMB* a, std::size_t n, LIMB m) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t p = std::uint64_t(a[i]) * m + r[i] + carry;
        carry = p / LIMB_BASE;
        r[i] = LIMB(p - carry * LIMB_BASE);
    }
    return LIMB(carry);
}

// ---------------------------------------------------------------------------
// Multiplication

namespace {

// Below this many limbs in the smaller operand the schoolbook product wins.
constexpr std::size_t KARATSUBA_THRESHOLD = 40;

// Schoolbook product with 64-bit column accumulators: each limb product is
// below 10^18, so sixteen of them fit a column before it must be folded.
void mul_schoolbook(LIMB* r, const LIMB* a, std::size_t na, const LIMB* b, std::size_t nb) {
    std::size_t nr = na + nb;
    std::uint64_t stack_acc[2 * KARATSUBA_THRESHOLD + 8];
    std::unique_ptr<std::uint64_t[]> heap_acc;
    std::uint64_t* acc = stack_acc;
    if (nr > sizeof stack_acc / sizeof stack_acc[0]) {
        heap_acc.reset(new std::uint64_t[nr]);
        acc = heap_acc.get();
    }
    std::fill(acc, acc + nr, 0);
    auto fold = [&]() {
        std::uint64_t carry = 0;
        for (std::size_t k = 0; k < nr; ++k) {
            std::uint64_t v = acc[k] + carry;
            carry = v / LIMB_BASE;
            acc[k] = v - carry * LIMB_BASE;
        }
    };
    int rows = 0;
    for (std::size_t i = 0; i < nb; ++i) {
        std::uint64_t bi = b[i];
        if (bi != 0) {
            std::uint64_t* col = acc + i;
            for (std::size_t j = 0; j < na; ++j) col[j] += std::uint64_t(a[j]) * bi;
            if (++rows == 16) {
                fold();
                rows = 0;
            }
        }
    }
    fold();
    for (std::size_t k = 0; k < nr; ++k) r[k] = LIMB(acc[k]);
}

// r = a * b for two operands of n limbs each (a may be b), scratch of
// karatsuba_scratch(n) limbs.
std::size_t karatsuba_scratch(std::size_t n) {
    std::size_t total = 0;
    while (n >= KARATSUBA_THRESHOLD) {
        std::size_t h1 = n - n / 2 + 1;
        total += 4 * h1;
        n = h1;
    }
    return total + 16;
}

// Reached at NTT_THRESHOLD limbs and more only for operands too long for
// one transform: there the halves go back to the transforms as soon as
// they fit, so the time stays close to linear.
void mul_karatsuba(LIMB* r, const LIMB* a, const LIMB* b, std::size_t n, LIMB* scratch) {
    if (n < KARATSUBA_THRESHOLD) {
        mul_schoolbook(r, a, n, b, n);
        return;
    }
    if (n >= NTT_THRESHOLD && limb_ntt_mul(r, a, n, b, n)) return;
    std::size_t h = n / 2;   // low half
    std::size_t n1 = n - h;  // high half, n1 >= h
    const LIMB* a0 = a;
    const LIMB* a1 = a + h;
    const LIMB* b0 = b;
    const LIMB* b1 = b + h;
    LIMB* sa = scratch;        // n1 + 1 limbs
    LIMB* sb = sa + (n1 + 1);  // n1 + 1 limbs
    LIMB* z1 = sb + (n1 + 1);  // 2 * n1 + 2 limbs
    LIMB* rest = z1 + 2 * (n1 + 1);
    // z0 and z2 straight into r
    mul_karatsuba(r, a0, b0, h, rest);
    mul_karatsuba(r + 2 * h, a1, b1, n1, rest);
    sa[n1] = limb_add(sa, a1, n1, a0, h);
    std::size_t nsa = limb_trimmed(sa, n1 + 1);
    std::size_t nz1;
    if (a == b) {
        if (nsa == 0) {
            nz1 = 0;
        } else {
            mul_karatsuba(z1, sa, sa, nsa, rest);
            nz1 = 2 * nsa;
        }
    } else {
        sb[n1] = limb_add(sb, b1, n1, b0, h);
        std::size_t nsb = limb_trimmed(sb, n1 + 1);
        if (nsa == 0 || nsb == 0) {
            nz1 = 0;
        } else {
            // Both sums have n1 + 1 limbs of room: multiply them at one length.
            std::size_t m = std::max(nsa, nsb);
            mul_karatsuba(z1, sa, sb, m, rest);
            nz1 = 2 * m;
        }
    }
    // z1 -= z0 + z2
    nz1 = limb_trimmed(z1, nz1);
    std::size_t nz0 = limb_trimmed(r, 2 * h);
    std::size_t nz2 = limb_trimmed(r + 2 * h, 2 * n1);
    limb_sub(z1, z1, nz1, r, nz0);
    limb_sub(z1, z1, nz1, r + 2 * h, nz2);
    nz1 = limb_trimmed(z1, nz1);
    // r += z1 * B^h
    LIMB carry = limb_add(r + h, r + h, 2 * n - h, z1, nz1);
    (void)carry;  // the full product fits in 2n limbs
}

// General product with na >= nb.
void mul_any(LIMB* r, const LIMB* a, std::size_t na, const LIMB* b, std::size_t nb) {
    if (na < nb) {
        std::swap(a, b);
        std::swap(na, nb);
    }
    if (nb == 0) {
        std::fill(r, r + na, 0);
        return;
    }
    if (nb < KARATSUBA_THRESHOLD) {
        mul_schoolbook(r, a, na, b, nb);
        return;
    }
    std::vector<LIMB> scratch(karatsuba_scratch(nb) + 2 * nb);
    if (na == nb) {
        mul_karatsuba(r, a, b, nb, scratch.data());
        return;
    }
    // Unbalanced: slices of a of nb limbs, each a balanced product.
    LIMB* part = scratch.data();  // 2 * nb limbs
    LIMB* rest = part + 2 * nb;
    std::fill(r, r + na + nb, 0);
    std::size_t off = 0;
    while (off < na) {
        std::size_t len = std::min(nb, na - off);
        if (len == nb) {
            mul_karatsuba(part, a + off, b, nb, rest);
        } else {
            mul_any(part, b, nb, a + off, len);
        }
        std::size_t np = limb_trimmed(part, len + nb);
        limb_add(r + off, r + off, na + nb - off, part, np);
        off += len;
    }
}

}  // namespace

void limb_mul(LIMB* r, const LIMB* a, std::size_t na, const LIMB* b, std::size_t nb) {
    if (na < nb) {
        std::swap(a, b);
        std::swap(na, nb);
    }
    if (nb <= 2) {
        // A short factor: a row or two, without column accumulators.
        if (nb == 0) {
            std::fill(r, r + na, 0);
            return;
        }
        r[na] = limb_mul_1(r, a, na, b[0]);
        if (nb == 2) r[na + 1] = limb_addmul_1(r + 1, a, na, b[1]);
        return;
    }
    if (nb < KARATSUBA_THRESHOLD) {
        mul_schoolbook(r, a, na, b, nb);
        return;
    }
    if (nb >= NTT_THRESHOLD && limb_ntt_mul(r, a, na, b, nb)) return;
    mul_any(r, a, na, b, nb);
}

// ---------------------------------------------------------------------------
// Decimal text

std::size_t limb_decimal_digits(const LIMB* a, std::size_t n) {
    n = limb_trimmed(a, n);
    if (n == 0) return 1;
    std::size_t d = (n - 1) * LIMB_DIGITS;
    LIMB top = a[n - 1];
    int k = 1;
    while (k < LIMB_DIGITS && top >= LIMB_POW10[k]) ++k;
    return d + std::size_t(k);
}

void limb_to_text(const LIMB* a, std::size_t n, std::string& out) {
    n = limb_trimmed(a, n);
    if (n == 0) {
        out.push_back('0');
        return;
    }
    std::size_t start = out.size();
    std::size_t digits = limb_decimal_digits(a, n);
    out.resize(start + digits);
    limb_digits_before(a, n, out.data() + start + digits);
}

void limb_digits_before(const LIMB* a, std::size_t n, char* end) {
    char* p = end;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        LIMB v = a[i];
        for (int k = 0; k < LIMB_DIGITS; ++k) {
            *--p = char('0' + v % 10);
            v /= 10;
        }
    }
    LIMB v = a[n - 1];
    do {
        *--p = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
}

std::size_t limb_from_text(const char* s, std::size_t len, LIMB* out) {
    std::size_t n = limbs_for_digits(len);
    std::size_t end = len;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t begin = end >= LIMB_DIGITS ? end - LIMB_DIGITS : 0;
        LIMB v = 0;
        for (std::size_t k = begin; k < end; ++k) {
            unsigned c = unsigned(s[k]) - '0';
            v = v * 10 + (c < 10 ? c : 0);
        }
        out[i] = v;
        end = begin;
    }
    return limb_trimmed(out, n);
}
