#include "number/limb_gcd.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "number/limb_divide.h"

namespace {

using u64 = std::uint64_t;
using i64 = std::int64_t;
using u128 = unsigned __int128;
using i128 = __int128;

/*
 * A binary magnitude: 64-bit words, least significant first; n counts the
 * words in use (trimmed), and every word of w from n on is zero, so that a
 * shorter operand reads as padded with zeros.
 */
struct WORDS {
    std::vector<u64> w;
    std::size_t n = 0;
};

void trim(WORDS& x) {
    while (x.n > 0 && x.w[x.n - 1] == 0) --x.n;
}

// Horner's scheme over the decimal limbs, two at a time.
void to_words(const LIMB* a, std::size_t na, std::size_t room, WORDS& x) {
    x.w.assign(room, 0);
    x.n = 0;
    std::size_t i = na;
    auto step = [&x](u64 m, u64 c) {
        u64 carry = c;
        for (std::size_t k = 0; k < x.n; ++k) {
            u128 t = u128(x.w[k]) * m + carry;
            x.w[k] = u64(t);
            carry = u64(t >> 64);
        }
        if (carry) x.w[x.n++] = carry;
    };
    if (i & 1) {
        --i;
        step(LIMB_BASE, a[i]);
    }
    const u64 base2 = u64(LIMB_BASE) * LIMB_BASE;
    while (i > 0) {
        i -= 2;
        step(base2, u64(a[i + 1]) * LIMB_BASE + a[i]);
    }
}

// Repeated division by the limb base over 32-bit halves, whose quotients
// by a constant the compiler turns into multiplications.
void to_limbs(const WORDS& x, std::vector<LIMB>& out) {
    std::vector<std::uint32_t> h(2 * x.n);
    for (std::size_t k = 0; k < x.n; ++k) {
        h[2 * k] = std::uint32_t(x.w[k]);
        h[2 * k + 1] = std::uint32_t(x.w[k] >> 32);
    }
    std::size_t n = h.size();
    while (n > 0 && h[n - 1] == 0) --n;
    out.clear();
    while (n > 0) {
        u64 rem = 0;
        for (std::size_t k = n; k-- > 0;) {
            u64 cur = (rem << 32) | h[k];
            h[k] = std::uint32_t(cur / LIMB_BASE);
            rem = cur % LIMB_BASE;
        }
        out.push_back(LIMB(rem));
        while (n > 0 && h[n - 1] == 0) --n;
    }
}

int compare(const WORDS& x, const WORDS& y) {
    if (x.n != y.n) return x.n < y.n ? -1 : 1;
    for (std::size_t k = x.n; k-- > 0;) {
        if (x.w[k] != y.w[k]) return x.w[k] < y.w[k] ? -1 : 1;
    }
    return 0;
}

// x = x mod y by long division (x.n >= y.n >= 2), the divisor shifted so
// that its top bit is set and each quotient word estimated from two words.
void reduce(WORDS& x, const WORDS& y) {
    std::size_t n = y.n, m = x.n;
    int s = __builtin_clzll(y.w[n - 1]);
    std::vector<u64> v(n), u(m + 1);
    for (std::size_t k = n; k-- > 0;) {
        v[k] = s ? (y.w[k] << s) | (k ? y.w[k - 1] >> (64 - s) : 0) : y.w[k];
    }
    u[m] = s ? x.w[m - 1] >> (64 - s) : 0;
    for (std::size_t k = m; k-- > 0;) {
        u[k] = s ? (x.w[k] << s) | (k ? x.w[k - 1] >> (64 - s) : 0) : x.w[k];
    }
    const u128 word = u128(1) << 64;
    for (std::size_t j = m - n + 1; j-- > 0;) {
        u128 num = (u128(u[j + n]) << 64) | u[j + n - 1];
        u128 qhat = num / v[n - 1];
        if (qhat >= word) qhat = word - 1;
        u128 rhat = num - qhat * v[n - 1];
        while (rhat < word && qhat * v[n - 2] > ((rhat << 64) | u[j + n - 2])) {
            --qhat;
            rhat += v[n - 1];
        }
        u64 q = u64(qhat);
        u64 borrow = 0;
        for (std::size_t k = 0; k < n; ++k) {
            u128 p = u128(q) * v[k] + borrow;
            u64 lo = u64(p);
            borrow = u64(p >> 64) + (u[j + k] < lo);
            u[j + k] -= lo;
        }
        bool negative = u[j + n] < borrow;
        u[j + n] -= borrow;
        if (negative) {
            // The estimate was one too large: add the divisor back.
            u64 carry = 0;
            for (std::size_t k = 0; k < n; ++k) {
                u128 t = u128(u[j + k]) + v[k] + carry;
                u[j + k] = u64(t);
                carry = u64(t >> 64);
            }
            u[j + n] += carry;
        }
    }
    std::fill(x.w.begin(), x.w.begin() + m, 0);
    for (std::size_t k = 0; k < n; ++k) {
        x.w[k] = s ? (u[k] >> s) | (u[k + 1] << (64 - s)) : u[k];
    }
    x.n = n;
    trim(x);
}

// 62 bits of x from bit position off on (off + 62 <= bit length of x).
u64 window(const WORDS& x, std::size_t off) {
    std::size_t k = off / 64;
    int b = int(off % 64);
    u64 v = x.w[k] >> b;
    if (b && k + 1 < x.w.size()) v |= x.w[k + 1] << (64 - b);
    return v & ((u64(1) << 62) - 1);
}

/*
 * The cofactors of Lehmer steps: (x, y) becomes (A x + B y, C x + D y).
 * After one step or more they alternate in sign, A >= 0, B < 0, C <= 0,
 * D > 0 or all four the other way round, and the inverse matrix has no
 * negative entry: while both results stay non-negative, the gcd is kept and
 * x + y shrinks, whatever bits the quotients were read from. B = 0 means no
 * step.
 */
struct MATRIX {
    i64 A = 1, B = 0, C = 0, D = 1;
};

// Cofactors of at most cap in size from the leading bits xs >= ys of two
// numbers: Euclid's steps whose quotients the unknown lower bits cannot
// change.
MATRIX lehmer(i64 xs, i64 ys, i64 cap) {
    MATRIX m;
    while (ys + m.C > 0 && ys + m.D > 0) {
        i64 q1 = (xs + m.A) / (ys + m.C);
        // The same quotient of the other bound, checked without a second
        // division: 0 <= (xs + B) - q1 (ys + D) < ys + D.
        i128 rest = i128(xs + m.B) - i128(q1) * (ys + m.D);
        if (rest < 0 || rest >= ys + m.D) break;
        i128 nc = i128(m.A) - i128(q1) * m.C;
        i128 nd = i128(m.B) - i128(q1) * m.D;
        if (nc > cap || nc < -cap || nd > cap || nd < -cap) break;
        m.A = m.C;
        m.C = i64(nc);
        m.B = m.D;
        m.D = i64(nd);
        i64 t = xs - q1 * ys;
        xs = ys;
        ys = t;
    }
    return m;
}

// The steps of m followed by those of later.
MATRIX then(const MATRIX& m, const MATRIX& later) {
    MATRIX p;
    p.A = later.A * m.A + later.B * m.C;
    p.B = later.A * m.B + later.B * m.D;
    p.C = later.C * m.A + later.D * m.C;
    p.D = later.C * m.B + later.D * m.D;
    return p;
}

// r = A x + B y and s = C x + D y over n words (m has made a step, its
// entries are below 2^62 in size); false when either comes out negative.
// Each result is one product less another, with the sizes of the cofactors
// as factors, so every sum fits in 128 bits.
bool apply(const MATRIX& m, const u64* xw, const u64* yw, std::size_t n, u64* r, u64* s) {
    const bool plain = m.B < 0;
    const u64* u1 = plain ? xw : yw;
    const u64* v1 = plain ? yw : xw;
    const u64* u2 = plain ? yw : xw;
    const u64* v2 = plain ? xw : yw;
    const u64 ma = u64(plain ? m.A : m.B), mb = u64(plain ? -m.B : -m.A);
    const u64 mc = u64(plain ? m.D : m.C), md = u64(plain ? -m.C : -m.D);
    i128 c1 = 0, c2 = 0;
    for (std::size_t k = 0; k < n; ++k) {
        i128 t1 = i128(u128(u1[k]) * ma) - i128(u128(v1[k]) * mb) + c1;
        i128 t2 = i128(u128(u2[k]) * mc) - i128(u128(v2[k]) * md) + c2;
        r[k] = u64(t1);
        s[k] = u64(t2);
        c1 = t1 >> 64;
        c2 = t2 >> 64;
    }
    return c1 == 0 && c2 == 0;
}

// x and y through m, with r and s (zero) as room; false leaves x and y as
// they were.
bool combine(WORDS& x, WORDS& y, WORDS& r, WORDS& s, const MATRIX& m) {
    std::size_t n = x.n;
    bool ok = apply(m, x.w.data(), y.w.data(), n, r.w.data(), s.w.data());
    if (ok) {
        r.n = n;
        s.n = n;
        trim(r);
        trim(s);
        std::swap(x, r);
        std::swap(y, s);
    }
    std::fill(r.w.begin(), r.w.begin() + n, 0);
    std::fill(s.w.begin(), s.w.begin() + n, 0);
    return ok;
}

// The leading 62 bits of x and the bits of y at the same places (x.n >= 2).
void leading(const WORDS& x, const WORDS& y, i64& xs, i64& ys) {
    std::size_t bits = 64 * (x.n - 1) + std::size_t(64 - __builtin_clzll(x.w[x.n - 1]));
    xs = i64(window(x, bits - 62));
    ys = i64(window(y, bits - 62));
}

// Cofactors for about 60 bits: steps from the leading bits, applied to the
// top words only, and more steps from the leading bits of that.
MATRIX double_step(const WORDS& x, const WORDS& y) {
    // Sizes up to 2^30 in each half keep the product below 2^61.
    const i64 cap = i64(1) << 30;
    i64 xs, ys;
    leading(x, y, xs, ys);
    MATRIX m = lehmer(xs, ys, cap);
    constexpr std::size_t TOP = 4;
    if (m.B == 0 || x.n < TOP + 2) return m;
    WORDS tx, ty;
    tx.w.assign(TOP, 0);
    ty.w.assign(TOP, 0);
    std::size_t low = x.n - TOP;
    if (!apply(m, x.w.data() + low, y.w.data() + low, TOP, tx.w.data(), ty.w.data())) return m;
    tx.n = ty.n = TOP;
    trim(tx);
    trim(ty);
    if (tx.n < 2 || compare(tx, ty) < 0) return m;
    leading(tx, ty, xs, ys);
    MATRIX later = lehmer(xs, ys, cap);
    if (later.B == 0) return m;
    return then(m, later);
}

u64 mod_word(const WORDS& x, u64 m) {
    u64 rem = 0;
    for (std::size_t k = x.n; k-- > 0;) rem = u64(((u128(rem) << 64) | x.w[k]) % m);
    return rem;
}

}  // namespace

void limb_gcd(const LIMB* a, std::size_t na, const LIMB* b, std::size_t nb, std::vector<LIMB>& out) {
    // Operands of very different lengths: one remainder in decimal first,
    // so that the long one need not be carried over to binary at all.
    if (na < nb) {
        std::swap(a, b);
        std::swap(na, nb);
    }
    std::vector<LIMB> rest;
    if (nb > 0 && na > nb + 1) {
        rest.resize(nb);
        limb_divrem(nullptr, rest.data(), a, na, b, nb);
        a = rest.data();
        na = limb_trimmed(a, nb);
    }
    // A word holds about 19.3 decimal digits, a limb 9.
    std::size_t room = std::max(na, nb) / 2 + 2;
    WORDS x, y, r, s;
    to_words(a, na, room, x);
    to_words(b, nb, room, y);
    r.w.assign(room, 0);
    s.w.assign(room, 0);
    if (compare(x, y) < 0) std::swap(x, y);
    while (y.n >= 2) {
        if (x.n > y.n + 1) {
            reduce(x, y);
            std::swap(x, y);
            continue;
        }
        MATRIX m = double_step(x, y);
        if (m.B == 0 || !combine(x, y, r, s, m)) {
            reduce(x, y);
            std::swap(x, y);
            continue;
        }
        if (compare(x, y) < 0) std::swap(x, y);
    }
    if (y.n == 1) {
        u64 yv = y.w[0];
        u64 xv = mod_word(x, yv);
        while (xv) {
            u64 t = yv % xv;
            yv = xv;
            xv = t;
        }
        x.w.assign(1, yv);
        x.n = 1;
    }
    to_limbs(x, out);
}
