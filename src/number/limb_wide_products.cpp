#include "number/limb_wide_products.h"

#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#define LIMB_WIDE_UNITS 1
// GCC 12's own AVX-512 header starts vectors as undefined on purpose and
// then warns about them wherever they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif

/*
 * Both kernels take each limb's product apart in one pass: the quotient of
 * a[i] * m by the base is the top half of a[i] * floor(m * 2^32 / base),
 * the true one or one below, settled by one test of the remainder. Each
 * limb of the result is then its remainder plus the quotient of the limb
 * below, a sum below 2 * base - 1, and the carries of 0 or 1 out of a step's
 * limbs are found at once from two bit masks (limbs that carry whatever
 * comes in, and limbs at base - 1 that pass on a carry that comes in):
 * adding the first, moved up one place, to the second runs each carry
 * through the limbs that pass it on, as a binary carry runs through ones.
 */

namespace {

// The limbs left over after the last full step, one at a time.
LIMB finish_scalar(LIMB* r, const LIMB* a, std::size_t i, std::size_t n, LIMB m, std::uint64_t high, unsigned carry) {
    for (; i < n; ++i) {
        std::uint64_t p = std::uint64_t(a[i]) * m;
        std::uint64_t h = p / LIMB_BASE;
        LIMB s = LIMB(p - h * LIMB_BASE + high) + carry;
        carry = s >= LIMB_BASE;
        r[i] = carry ? s - LIMB_BASE : s;
        high = h;
    }
    return LIMB(high) + carry;
}

}  // namespace

#ifdef LIMB_WIDE_UNITS

namespace {

std::uint32_t quotient_factor(LIMB m) { return std::uint32_t((std::uint64_t(m) << 32) / LIMB_BASE); }

}  // namespace

bool limb_avx2_runs() {
    static const bool runs = __builtin_cpu_supports("avx2");
    return runs;
}

bool limb_avx512_runs() {
    static const bool runs = __builtin_cpu_supports("avx512f");
    return runs;
}

__attribute__((target("avx2"))) LIMB limb_mul_1_avx2(LIMB* r, const LIMB* a, std::size_t n, LIMB m) {
    const __m256i factor = _mm256_set1_epi32(std::int32_t(m));
    const __m256i factor_q = _mm256_set1_epi32(std::int32_t(quotient_factor(m)));
    const __m256i base = _mm256_set1_epi32(std::int32_t(LIMB_BASE));
    const __m256i top = _mm256_set1_epi32(std::int32_t(LIMB_BASE - 1));
    const __m256i lane_bits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    const __m256i one_up = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
    std::uint32_t high = 0;
    unsigned carry = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i even = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        __m256i odd = _mm256_srli_epi64(even, 32);
        __m256i q_even = _mm256_srli_epi64(_mm256_mul_epu32(even, factor_q), 32);
        __m256i q_odd = _mm256_srli_epi64(_mm256_mul_epu32(odd, factor_q), 32);
        __m256i rem_even = _mm256_sub_epi64(_mm256_mul_epu32(even, factor), _mm256_mul_epu32(q_even, base));
        __m256i rem_odd = _mm256_sub_epi64(_mm256_mul_epu32(odd, factor), _mm256_mul_epu32(q_odd, base));
        // Both remainders are below 2 * LIMB_BASE < 2^31: their low halves hold them.
        __m256i rem = _mm256_blend_epi32(rem_even, _mm256_slli_epi64(rem_odd, 32), 0xAA);
        __m256i q = _mm256_blend_epi32(q_even, _mm256_slli_epi64(q_odd, 32), 0xAA);
        __m256i over = _mm256_cmpgt_epi32(rem, top);
        rem = _mm256_sub_epi32(rem, _mm256_and_si256(over, base));
        q = _mm256_sub_epi32(q, over);
        __m256i below = _mm256_permutevar8x32_epi32(q, one_up);
        below = _mm256_blend_epi32(below, _mm256_set1_epi32(std::int32_t(high)), 1);
        high = std::uint32_t(_mm256_extract_epi32(q, 7));
        __m256i s = _mm256_add_epi32(rem, below);
        __m256i carries = _mm256_cmpgt_epi32(s, top);
        unsigned g = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(carries)));
        unsigned p = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(s, top))));
        unsigned x = (g << 1) + p + carry;
        carry = x >> 8;
        __m256i in = _mm256_set1_epi32(std::int32_t((x ^ p) & 0xFFu));
        in = _mm256_cmpeq_epi32(_mm256_and_si256(in, lane_bits), lane_bits);
        s = _mm256_sub_epi32(_mm256_sub_epi32(s, _mm256_and_si256(carries, base)), in);
        // A limb at base - 1 that took a carry is at the base now: zero.
        s = _mm256_and_si256(s, _mm256_cmpgt_epi32(base, s));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + i), s);
    }
    return finish_scalar(r, a, i, n, m, high, carry);
}

__attribute__((target("avx512f"))) LIMB limb_mul_1_avx512(LIMB* r, const LIMB* a, std::size_t n, LIMB m) {
    const __m512i factor = _mm512_set1_epi32(std::int32_t(m));
    const __m512i factor_q = _mm512_set1_epi32(std::int32_t(quotient_factor(m)));
    const __m512i base = _mm512_set1_epi32(std::int32_t(LIMB_BASE));
    const __m512i top = _mm512_set1_epi32(std::int32_t(LIMB_BASE - 1));
    const __m512i one = _mm512_set1_epi32(1);
    const __m512i one_up = _mm512_setr_epi32(15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14);
    constexpr __mmask16 ODD_LANES = 0xAAAA;
    std::uint32_t high = 0;
    unsigned carry = 0;
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m512i even = _mm512_loadu_si512(a + i);
        __m512i odd = _mm512_srli_epi64(even, 32);
        __m512i q_even = _mm512_srli_epi64(_mm512_mul_epu32(even, factor_q), 32);
        __m512i q_odd = _mm512_srli_epi64(_mm512_mul_epu32(odd, factor_q), 32);
        __m512i rem_even = _mm512_sub_epi64(_mm512_mul_epu32(even, factor), _mm512_mul_epu32(q_even, base));
        __m512i rem_odd = _mm512_sub_epi64(_mm512_mul_epu32(odd, factor), _mm512_mul_epu32(q_odd, base));
        __m512i rem = _mm512_mask_blend_epi32(ODD_LANES, rem_even, _mm512_slli_epi64(rem_odd, 32));
        __m512i q = _mm512_mask_blend_epi32(ODD_LANES, q_even, _mm512_slli_epi64(q_odd, 32));
        __mmask16 over = _mm512_cmpgt_epu32_mask(rem, top);
        rem = _mm512_mask_sub_epi32(rem, over, rem, base);
        q = _mm512_mask_add_epi32(q, over, q, one);
        __m512i below = _mm512_permutexvar_epi32(one_up, q);
        below = _mm512_mask_mov_epi32(below, 1, _mm512_set1_epi32(std::int32_t(high)));
        high = std::uint32_t(_mm_extract_epi32(_mm512_extracti32x4_epi32(q, 3), 3));
        __m512i s = _mm512_add_epi32(rem, below);
        __mmask16 g = _mm512_cmpgt_epu32_mask(s, top);
        __mmask16 p = _mm512_cmpeq_epi32_mask(s, top);
        unsigned x = (unsigned(g) << 1) + unsigned(p) + carry;
        carry = x >> 16;
        s = _mm512_mask_sub_epi32(s, g, s, base);
        s = _mm512_mask_add_epi32(s, __mmask16((x ^ p) & 0xFFFFu), s, one);
        // A limb at base - 1 that took a carry is at the base now: zero.
        s = _mm512_maskz_mov_epi32(_mm512_cmplt_epu32_mask(s, base), s);
        _mm512_storeu_si512(r + i, s);
    }
    return finish_scalar(r, a, i, n, m, high, carry);
}

#else

bool limb_avx2_runs() { return false; }
bool limb_avx512_runs() { return false; }
LIMB limb_mul_1_avx2(LIMB* r, const LIMB* a, std::size_t n, LIMB m) { return finish_scalar(r, a, 0, n, m, 0, 0); }
LIMB limb_mul_1_avx512(LIMB* r, const LIMB* a, std::size_t n, LIMB m) { return finish_scalar(r, a, 0, n, m, 0, 0); }

#endif
