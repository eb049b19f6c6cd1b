// The carry-free inner loops gain much from vectorisation.
#pragma GCC optimize("O3")

#include "number/limb_divide.h"

#include <algorithm>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

using u64 = std::uint64_t;
using i64 = std::int64_t;

// Below this many divisor limbs long division beats the recursion.
constexpr std::size_t BZ_THRESHOLD = 160;

// u[0..nv] -= qhat * v[0..nv); returns true when the result went below zero
// (u then holds it plus LIMB_BASE^(nv+1)). The limb products are split
// independently of each other, so only the small borrow runs from limb to
// limb.
bool submul(LIMB* u, const LIMB* v, std::size_t nv, u64 qhat) {
    u64 prev_hi = 0;
    i64 borrow = 0;
    for (std::size_t i = 0; i < nv; ++i) {
        u64 p = qhat * v[i];
        u64 hi = p / LIMB_BASE;
        i64 t = i64(u[i]) - i64(p - hi * LIMB_BASE) - i64(prev_hi) - borrow;
        borrow = 0;
        if (t < 0) {
            t += LIMB_BASE;
            borrow = 1;
            if (t < 0) {
                t += LIMB_BASE;
                borrow = 2;
            }
        }
        u[i] = LIMB(t);
        prev_hi = hi;
    }
    i64 t = i64(u[nv]) - i64(prev_hi) - borrow;
    if (t < 0) {
        u[nv] = LIMB(t + LIMB_BASE);
        return true;
    }
    u[nv] = LIMB(t);
    return false;
}

// Long division of u (nu limbs plus one more of room) by v (nv >= 2 limbs,
// top limb at least LIMB_BASE / 2). Quotient limbs (nu - nv + 1) go to q when
// it is not null; u is left holding the remainder.
void divrem_deferred(LIMB* q, LIMB* u, std::size_t nu, const LIMB* v, std::size_t nv);

// Below this many divisor limbs the carries of each step cost little.
constexpr std::size_t DEFERRED_THRESHOLD = 12;

void divrem_schoolbook(LIMB* q, LIMB* u, std::size_t nu, const LIMB* v, std::size_t nv) {
    if (nv >= DEFERRED_THRESHOLD) {
        divrem_deferred(q, u, nu, v, nv);
        return;
    }
    u64 vtop = v[nv - 1];
    u64 vnext = v[nv - 2];
    for (std::size_t j = nu - nv + 1; j-- > 0;) {
        u64 num = u64(u[j + nv]) * LIMB_BASE + u[j + nv - 1];
        u64 qhat = num / vtop;
        u64 rhat = num - qhat * vtop;
        if (qhat >= LIMB_BASE) {
            qhat = LIMB_BASE - 1;
            rhat = num - qhat * vtop;
        }
        while (rhat < LIMB_BASE && qhat * vnext > rhat * LIMB_BASE + u[j + nv - 2]) {
            --qhat;
            rhat += vtop;
        }
        if (qhat != 0 && submul(u + j, v, nv, qhat)) {
            // The estimate was one too large: add the divisor back.
            --qhat;
            LIMB c = limb_add(u + j, u + j, nv, v, nv);
            u[j + nv] = LIMB((u64(u[j + nv]) + c) % LIMB_BASE);
        }
        if (q) q[j] = LIMB(qhat);
    }
}

// floor(x / LIMB_BASE) for any sign.
inline i64 floor_div_base(i64 x) {
    i64 c = x / i64(LIMB_BASE);
    return c - (x - c * i64(LIMB_BASE) < 0);
}

// Carries w[from..to) into the range 0 .. LIMB_BASE - 1, the last carry
// added to w[to].
void settle(i64* w, std::size_t from, std::size_t to) {
    i64 carry = 0;
    for (std::size_t i = from; i < to; ++i) {
        i64 x = w[i] + carry;
        carry = floor_div_base(x);
        w[i] = x - carry * i64(LIMB_BASE);
    }
    w[to] += carry;
}

// Keeps w[from..to) bounded without a carry chain: each limb keeps its low
// part and takes the high part of the limb below, so every limb ends up
// between about -7 * 10^9 and 7 * 10^9; the top high part goes to w[to].
void loosen(i64* w, std::size_t from, std::size_t to) {
    i64 below = 0;
    for (std::size_t i = from; i < to; ++i) {
        i64 h = floor_div_base(w[i]);
        i64 l = w[i] - h * i64(LIMB_BASE);
        w[i] = l + below;
        below = h;
    }
    w[to] += below;
}

// r -= v over n limbs; returns the borrow out of the top.
LIMB sub_borrow(LIMB* r, const LIMB* v, std::size_t n) {
    LIMB borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        LIMB sub = v[i] + borrow;
        borrow = r[i] < sub;
        r[i] = borrow ? r[i] + LIMB_BASE - sub : r[i] - sub;
    }
    return borrow;
}

// The same long division as divrem_schoolbook with the carries put off: the
// remainder lives in signed 64-bit limbs, each step subtracts qhat * v limb by
// limb without carrying (a loop the compiler vectorises), and the window is
// carried only every few steps. The quotient limbs are estimated from the
// three leading limbs and may be one off; the remainder then
// leaves its range a little and the next estimate corrects it, and a last
// correction and carry settle quotient and remainder. Magnitudes: a product
// qhat * v[i] is below 10^18, a limb collects at most SETTLE_EVERY of them
// between two loosenings (which leave it below 7 * 10^9 in size), and the
// folded top limb stays near the remainder's own size, so no limb leaves the
// 64-bit range. The estimate is read in double precision: its relative error
// of 10^-16 moves the quotient limb by far less than one.
// w[i] -= m v[i] for i < n, or += when ADD; no carries.
template <bool ADD>
inline void add_products(i64* w, const LIMB* v, std::size_t n, std::uint32_t m) {
    std::size_t i = 0;
#ifdef __SSE2__
    // The compiler splits a 64-bit product of two lanes into three; the
    // widening multiplication of the even 32-bit lanes does it in one.
    const __m128i mm = _mm_set1_epi32(int(m));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 2 <= n; i += 2) {
        __m128i vv = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + i));
        __m128i p = _mm_mul_epu32(_mm_unpacklo_epi32(vv, zero), mm);
        __m128i* wp = reinterpret_cast<__m128i*>(w + i);
        __m128i x = _mm_loadu_si128(wp);
        _mm_storeu_si128(wp, ADD ? _mm_add_epi64(x, p) : _mm_sub_epi64(x, p));
    }
#endif
    for (; i < n; ++i) {
        i64 p = i64(u64(m) * v[i]);
        w[i] += ADD ? p : -p;
    }
}

void divrem_deferred(LIMB* q, LIMB* u, std::size_t nu, const LIMB* v, std::size_t nv) {
    constexpr int SETTLE_EVERY = 6;
    const double base = LIMB_BASE;
    std::size_t nq = nu - nv + 1;
    std::vector<i64> w(u, u + nu + 1);
    std::vector<i64> qs(nq);
    double vt = double(v[nv - 1]) * base * base + double(v[nv - 2]) * base + double(v[nv - 3]);
    // A product with the reciprocal instead of a division in every step:
    // it shortens the chain from one step to the next, and its error of a
    // few units in the last place is as harmless as that of the division.
    const double per_vt = base / vt;
    int pending = 0;
    for (std::size_t j = nq; j-- > 0;) {
        std::size_t t = j + nv;
        double r = (double(w[t]) * base + double(w[t - 1])) * base + double(w[t - 2]);
        double est = r * per_vt;
        i64 qh = i64(est);
        if (double(qh) > est) --qh;  // floor for negative estimates
        i64* wj = w.data() + j;
        // 32 x 32 -> 64 bit products, two at a time: an estimate is a limb
        // give or take a little, held in 32 bits with its sign apart (one
        // beyond 32 bits would still be subtracted correctly).
        const u64 size = u64(qh >= 0 ? qh : -qh);
        if (size >> 32) {
            for (std::size_t i = 0; i < nv; ++i) wj[i] -= qh * i64(v[i]);
        } else {
            if (qh < 0) {
                add_products<true>(wj, v, nv, std::uint32_t(size));
            } else {
                add_products<false>(wj, v, nv, std::uint32_t(size));
            }
        }
        w[t - 1] += w[t] * i64(LIMB_BASE);
        w[t] = 0;
        qs[j] = qh;
        if (++pending == SETTLE_EVERY && j > 0) {
            loosen(w.data(), j, t - 1);
            pending = 0;
        }
    }
    settle(w.data(), 0, nv - 1);
    i64 top = floor_div_base(w[nv - 1]);
    w[nv - 1] -= top * i64(LIMB_BASE);
    for (std::size_t i = 0; i < nv; ++i) u[i] = LIMB(w[i]);
    // remainder = u + top * B^nv, somewhat beyond 0 .. v - 1
    while (top < 0) {
        top += limb_add(u, u, nv, v, nv);
        --qs[0];
    }
    while (top > 0 || limb_compare(u, nv, v, nv) >= 0) {
        top -= sub_borrow(u, v, nv);
        ++qs[0];
    }
    if (q) {
        i64 carry = 0;
        for (std::size_t i = 0; i < nq; ++i) {
            i64 x = qs[i] + carry;
            carry = floor_div_base(x);
            q[i] = LIMB(x - carry * i64(LIMB_BASE));
        }
    }
}

void div2n1n(LIMB* q, LIMB* r, const LIMB* a, const LIMB* b, std::size_t n);

// q (h limbs) and r (2h limbs) of a (3h limbs) by b (2h limbs, normalised),
// where a < b * LIMB_BASE^h.
void div3n2n(LIMB* q, LIMB* r, const LIMB* a, const LIMB* b, std::size_t h) {
    const LIMB* b1 = b + h;
    const LIMB* b2 = b;
    std::vector<LIMB> work(6 * h + 4, 0);
    LIMB* c = work.data();       // h + 1 limbs
    LIMB* rr = c + (h + 1);      // 2h + 2 limbs: c * B^h + a3
    LIMB* d = rr + (2 * h + 2);  // 2h limbs: q * b2
    if (limb_compare(a + 2 * h, h, b1, h) < 0) {
        div2n1n(q, c, a + h, b1, h);
        c[h] = 0;
    } else {
        // q = B^h - 1, c = [a1 a2] - q * b1 = [a1 a2] - b1 * B^h + b1 (a1 = b1)
        std::fill(q, q + h, LIMB_BASE - 1);
        c[h] = limb_add(c, a + h, h, b1, h);
    }
    limb_mul(d, q, h, b2, h);
    std::copy(a, a + h, rr);
    std::copy(c, c + h + 1, rr + h);
    rr[2 * h + 1] = 0;
    std::size_t nr = 2 * h + 2;
    while (limb_compare(rr, nr, d, 2 * h) < 0) {
        limb_sub_1(q, q, h, 1);
        rr[2 * h + 1] += limb_add(rr, rr, 2 * h + 1, b, 2 * h);
    }
    limb_sub(rr, rr, nr, d, 2 * h);
    std::copy(rr, rr + 2 * h, r);
}

// q (n limbs) and r (n limbs) of a (2n limbs) by b (n limbs, normalised),
// where a < b * LIMB_BASE^n.
void div2n1n(LIMB* q, LIMB* r, const LIMB* a, const LIMB* b, std::size_t n) {
    if (n <= BZ_THRESHOLD || (n & 1)) {
        std::vector<LIMB> u(2 * n + 1);
        std::copy(a, a + 2 * n, u.begin());
        u[2 * n] = 0;
        std::vector<LIMB> qq(n + 1);
        divrem_schoolbook(qq.data(), u.data(), 2 * n, b, n);
        std::copy(qq.begin(), qq.begin() + n, q);
        std::copy(u.begin(), u.begin() + n, r);
        return;
    }
    std::size_t h = n / 2;
    std::vector<LIMB> r1(3 * h);
    div3n2n(q + h, r1.data() + h, a + h, b, h);
    std::copy(a, a + h, r1.begin());
    div3n2n(q, r, r1.data(), b, h);
}

// Division of u (nu limbs) by v (nv limbs, normalised, nv >= BZ_THRESHOLD)
// by blocks of nv limbs, each block through the recursion above.
// q gets qn limbs (the quotient has no more).
void divrem_blocks(LIMB* q, std::size_t qn, LIMB* rem, const LIMB* u, std::size_t nu, const LIMB* v, std::size_t nv) {
    // Pad the divisor at the bottom to n = m * 2^k with m <= BZ_THRESHOLD,
    // so that the recursion halves evenly; padding both operands with low
    // zero limbs leaves the quotient unchanged.
    std::size_t n = nv;
    std::size_t k = 0;
    while (n > BZ_THRESHOLD) {
        n = (n + 1) / 2;
        ++k;
    }
    n <<= k;
    std::size_t s = n - nv;
    std::vector<LIMB> vp(n, 0);
    std::copy(v, v + nv, vp.begin() + s);
    std::size_t len = nu + s;
    std::size_t t = (len + n) / n;  // blocks, the top one starting with a zero limb
    if (t < 2) t = 2;
    std::vector<LIMB> up(t * n, 0);
    std::copy(u, u + nu, up.begin() + s);
    std::vector<LIMB> z(2 * n);
    std::vector<LIMB> qblock(n);
    std::vector<LIMB> zr(n);
    std::copy(up.begin() + (t - 1) * n, up.begin() + t * n, z.begin() + n);
    std::vector<LIMB> qall((t - 1) * n, 0);
    for (std::size_t i = t - 1; i-- > 0;) {
        std::copy(up.begin() + i * n, up.begin() + (i + 1) * n, z.begin());
        div2n1n(qblock.data(), zr.data(), z.data(), vp.data(), n);
        std::copy(qblock.begin(), qblock.end(), qall.begin() + i * n);
        std::copy(zr.begin(), zr.end(), z.begin() + n);
    }
    if (q) std::copy(qall.begin(), qall.begin() + qn, q);
    if (rem) std::copy(z.begin() + n + s, z.begin() + 2 * n, rem);
}

// a div b (and mod b) for nb >= 2 and na >= nb, by normalised long
// division or, for long operands, block recursion.
void divrem_general(LIMB* q, LIMB* r, const LIMB* a, std::size_t na, const LIMB* b, std::size_t nb) {
    LIMB d = LIMB(LIMB_BASE / (u64(b[nb - 1]) + 1));
    std::vector<LIMB> work(na + 1 + nb);
    LIMB* u = work.data();
    LIMB* v = u + na + 1;
    u[na] = limb_mul_1(u, a, na, d);
    limb_mul_1(v, b, nb, d);
    std::size_t qn = na - nb + 1;
    if (nb > BZ_THRESHOLD && qn > BZ_THRESHOLD) {
        std::vector<LIMB> rn(nb);
        divrem_blocks(q, qn, r ? rn.data() : nullptr, u, na + 1, v, nb);
        if (r) limb_divrem_1(r, rn.data(), nb, d);
        return;
    }
    divrem_schoolbook(q, u, na, v, nb);
    if (r) limb_divrem_1(r, u, nb, d);
}

}  // namespace

void limb_divrem(LIMB* q, LIMB* r, const LIMB* a, std::size_t na, const LIMB* b, std::size_t nb) {
    if (nb == 1) {
        std::vector<LIMB> qt;
        LIMB* qq = q;
        if (!qq) {
            qt.resize(na);
            qq = qt.data();
        }
        LIMB rem = limb_divrem_1(qq, a, na, b[0]);
        if (r) r[0] = rem;
        return;
    }
    // Low zero limbs of the divisor (a scaled real's digits often end in
    // many) drop out: with a = a1 B^z + a0 and b = b1 B^z, the quotient is
    // a1 div b1 and the remainder (a1 mod b1) B^z + a0.
    std::size_t z = 0;
    while (z + 1 < nb && b[z] == 0) ++z;
    if (z > 0) {
        if (r) std::copy(a, a + z, r);
        limb_divrem(q, r ? r + z : nullptr, a + z, na - z, b + z, nb - z);
        return;
    }
    std::size_t qn = na - nb + 1;
    if (!r && nb > qn + 3) {
        // A quotient much shorter than its divisor depends only on the top
        // limbs: with k low limbs dropped from both, q' = a' div b' and
        // r' = a' mod b' give q = q' whenever q' <= r' < b' - 1, since then
        // a' / (b' + 1) >= q' and (a' + 1) / b' < q' + 1 bound a / b.
        std::size_t k = nb - (qn + 2);
        std::size_t nbk = nb - k;
        std::vector<LIMB> qt(qn), rt(nbk + 1);
        divrem_general(qt.data(), rt.data(), a + k, na - k, b + k, nbk);
        bool low_enough = limb_compare(rt.data(), nbk, qt.data(), qn) >= 0;
        rt[nbk] = limb_add_1(rt.data(), rt.data(), nbk, 1);
        bool high_enough = limb_compare(rt.data(), nbk + 1, b + k, nbk) < 0;
        if (low_enough && high_enough) {
            std::copy(qt.begin(), qt.end(), q);
            return;
        }
    }
    divrem_general(q, r, a, na, b, nb);
}
