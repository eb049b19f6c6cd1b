// The butterfly loops gain much from vectorisation.
#pragma GCC optimize("O3")

#include "number/limb_ntt.h"

#include <vector>

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;
using u128 = unsigned __int128;

u32 pow_mod(u64 a, u64 e, u32 p) {
    u64 r = 1;
    a %= p;
    while (e) {
        if (e & 1) r = r * a % p;
        a = a * a % p;
        e >>= 1;
    }
    return u32(r);
}

// One prime p = c * 2^k + 1 below 2^30 with primitive root 3, and the
// twiddle factors of one transform length with their Shoup companions
// floor(w * 2^32 / p), which turn a product by a fixed factor into two
// multiplications and no division.
template <u32 PRIME>
struct PRIME_FIELD {
    // A constant, so that every reduction modulo p is a multiplication.
    static constexpr u32 p = PRIME;
    std::size_t n = 0;                // length of the current transform
    std::size_t prepared = 0;         // tables hold every length up to this
    std::vector<u32> w, ws, iw, iws;  // at [m, 2m): powers of the 2m-th root

    u32 shoup(u32 w_) const { return u32((u64(w_) << 32) / p); }

    // The tables of one length serve every shorter one, so they are built
    // only when a longer transform comes.
    void prepare(std::size_t len) {
        n = len;
        if (len <= prepared) return;
        prepared = len;
        w.assign(len, 0);
        ws.assign(len, 0);
        iw.assign(len, 0);
        iws.assign(len, 0);
        for (std::size_t m = 1; m < len; m <<= 1) {
            u32 root = pow_mod(3, (p - 1) / (2 * m), p);
            u32 iroot = pow_mod(root, p - 2, p);
            u64 x = 1, y = 1;
            for (std::size_t j = 0; j < m; ++j) {
                w[m + j] = u32(x);
                ws[m + j] = shoup(u32(x));
                iw[m + j] = u32(y);
                iws[m + j] = shoup(u32(y));
                x = x * root % p;
                y = y * iroot % p;
            }
        }
    }

    // x * w mod p, the result in [0, p).
    u32 mul_fixed(u32 x, u32 w_, u32 ws_) const {
        u32 q = u32((u64(x) * ws_) >> 32);
        u32 r = x * w_ - q * p;
        return r >= p ? r - p : r;
    }

    // Decimation in frequency: natural order in, bit-reversed order out.
    void forward(u32* a) const {
        for (std::size_t m = n >> 1; m >= 1; m >>= 1) {
            for (std::size_t i = 0; i < n; i += 2 * m) {
                for (std::size_t j = 0; j < m; ++j) {
                    u32 u = a[i + j], v = a[i + j + m];
                    u32 s = u + v;
                    a[i + j] = s >= p ? s - p : s;
                    a[i + j + m] = mul_fixed(u + p - v, w[m + j], ws[m + j]);
                }
            }
        }
    }

    // Decimation in time: bit-reversed order in, natural order out, scaled
    // by 1 / n.
    void inverse(u32* a) const {
        for (std::size_t m = 1; m < n; m <<= 1) {
            for (std::size_t i = 0; i < n; i += 2 * m) {
                for (std::size_t j = 0; j < m; ++j) {
                    u32 u = a[i + j];
                    u32 v = mul_fixed(a[i + j + m], iw[m + j], iws[m + j]);
                    u32 s = u + v;
                    a[i + j] = s >= p ? s - p : s;
                    u32 d = u + p - v;
                    a[i + j + m] = d >= p ? d - p : d;
                }
            }
        }
        u32 inv_n = pow_mod(n, p - 2, p);
        u32 inv_ns = shoup(inv_n);
        for (std::size_t i = 0; i < n; ++i) a[i] = mul_fixed(a[i], inv_n, inv_ns);
    }

    // The cyclic convolution of a and b (length n, b may be null for a
    // square) into out.
    void convolve(const LIMB* a, std::size_t na, const LIMB* b, std::size_t nb, u32* out) const {
        std::vector<u32> fb;
        for (std::size_t i = 0; i < n; ++i) out[i] = i < na ? a[i] % p : 0;
        forward(out);
        if (b) {
            fb.resize(n);
            for (std::size_t i = 0; i < n; ++i) fb[i] = i < nb ? b[i] % p : 0;
            forward(fb.data());
            for (std::size_t i = 0; i < n; ++i) out[i] = u32(u64(out[i]) * fb[i] % p);
        } else {
            for (std::size_t i = 0; i < n; ++i) out[i] = u32(u64(out[i]) * out[i] % p);
        }
        inverse(out);
    }
};

constexpr u32 P1 = 998244353u, P2 = 167772161u, P3 = 469762049u;

template <u32 PRIME>
PRIME_FIELD<PRIME>& field() {
    static PRIME_FIELD<PRIME> f;
    return f;
}

template <u32 PRIME>
void convolve_mod(std::vector<u32>& c, std::size_t len, const LIMB* a, std::size_t na, const LIMB* b, std::size_t nb) {
    PRIME_FIELD<PRIME>& f = field<PRIME>();
    f.prepare(len);
    c.resize(len);
    f.convolve(a, na, b, nb, c.data());
}

// The three primes allow transforms up to 2^23 entries, and their product
// (about 7.8 * 10^25) exceeds every convolution entry, n * (10^9)^2.
constexpr std::size_t MAX_LENGTH = std::size_t(1) << 23;

}  // namespace

bool limb_ntt_mul(LIMB* r, const LIMB* a, std::size_t na, const LIMB* b, std::size_t nb) {
    std::size_t len = 1;
    while (len < na + nb) len <<= 1;
    if (len > MAX_LENGTH) return false;
    bool square = a == b && na == nb;
    std::vector<u32> c[3];
    const LIMB* bb = square ? nullptr : b;
    convolve_mod<P1>(c[0], len, a, na, bb, nb);
    convolve_mod<P2>(c[1], len, a, na, bb, nb);
    convolve_mod<P3>(c[2], len, a, na, bb, nb);
    // Garner: x = x1 + p1 * (x2 + p2 * x3), then carries in base 10^9.
    // The primes as constants, so that every reduction below is a
    // multiplication rather than a division.
    constexpr u64 p1 = P1, p2 = P2, p3 = P3;
    static const u64 inv_p1_mod_p2 = pow_mod(p1, p2 - 2, u32(p2));
    static const u64 inv_p1p2_mod_p3 = pow_mod((p1 % p3) * (p2 % p3) % p3, p3 - 2, u32(p3));
    const u64 p1p2 = p1 * p2;
    u128 carry = 0;
    std::size_t nr = na + nb;
    for (std::size_t i = 0; i < nr; ++i) {
        u128 x = carry;
        if (i < len) {
            u64 x1 = c[0][i];
            u64 x2 = (c[1][i] + p2 - x1 % p2) % p2 * inv_p1_mod_p2 % p2;
            u64 low = x1 + p1 * x2;  // below p1 * p2 < 2^58
            u64 x3 = (c[2][i] + p3 - low % p3) % p3 * inv_p1p2_mod_p3 % p3;
            x += u128(low) + u128(x3) * p1p2;
        }
        u64 hi = u64(x / 1000000000000000000ull);
        u64 lo = u64(x - u128(hi) * 1000000000000000000ull);
        r[i] = LIMB(lo % LIMB_BASE);
        carry = u128(hi) * LIMB_BASE + lo / LIMB_BASE;
    }
    return true;
}
