/*
 * Stores a real as a whole number of decimal digits plus a scale, the value being digits /
 * 10^scale, so 3.45 is 345 with scale 2. The digits live in the BIG_INT base; raising a scale
 * multiplies them by a power of ten, lowering it divides and truncates. Sums and comparisons bring
 * both operands to the larger scale, while products and quotients add or subtract the scales. Text
 * is parsed into this form by the constructor and written back by append_text. The buffer handed
 * out by text() belongs to the object and is freed whenever the value is replaced.
 */
#include "number/big_real.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "base/fast_paths.h"
#include "base/real_settings.h"
#include "number/arith.h"

namespace {

// A scale computed in 64 bits, refused when it leaves the int range.
int checked_scale(long long s) {
    if (s > INT_MAX || s < INT_MIN) throw std::bad_alloc();
    return int(s);
}

// v * 10^k for the magnitude, sign kept (k >= 0).
BIG_INT shift_up(const BIG_INT& v, long long k) {
    // Zero stays zero under a shift of any size, so it returns before the size check below can
    // refuse it.
    if (k == 0 || v.is_zero()) return v;
    std::size_t whole = std::size_t(k / LIMB_DIGITS);
    LIMB part = LIMB(LIMB_POW10[k % LIMB_DIGITS]);
    std::size_t n = v.limb_count();
    if (whole > (std::size_t(1) << 28)) throw std::bad_alloc();
    BIG_INT r;
    // Whole limbs of the shift become zero limbs at the bottom, and only the remaining power below
    // one limb needs a multiplication. The extra limb on top takes its carry, which may be zero.
    LIMB* p = r.prepare_limbs(n + whole + 1, v.sign());
    std::memset(p, 0, whole * sizeof(LIMB));
    p[n + whole] = limb_mul_1(p + whole, v.limb_data(), n, part);
    r.set_limb_count(n + whole + 1);
    return r;
}

// v / 10^k truncated toward zero, sign kept (k >= 0).
BIG_INT shift_down(const BIG_INT& v, long long k) {
    if (k == 0) return v;
    std::size_t n = v.limb_count();
    std::size_t whole = std::size_t(k / LIMB_DIGITS);
    BIG_INT r;
    // Every digit is shifted out, so the result has no limbs.
    if (whole >= n) {
        r.prepare_limbs(0, v.sign());
        return r;
    }
    LIMB* p = r.prepare_limbs(n - whole, v.sign());
    const LIMB* a = v.limb_data() + whole;
    std::size_t m = n - whole;
    int part = int(k % LIMB_DIGITS);
    if (part == 0) {
        std::copy(a, a + m, p);
    } else {
        // Each limb of the result is the top of one limb and the bottom of
        // the next: no remainder runs through the number. The quotient by
        // 10^part comes from a multiplication by ceil(2^64 / 10^part), which
        // is exact for numerators below 2^32.
        const std::uint64_t d = LIMB_POW10[part];
        const std::uint64_t up = LIMB_POW10[LIMB_DIGITS - part];
        const std::uint64_t inverse = ~std::uint64_t(0) / d + 1;
        auto quotient = [inverse](std::uint64_t x) {
            return std::uint64_t((static_cast<unsigned __int128>(x) * inverse) >> 64);
        };
        for (std::size_t i = 0; i < m; ++i) {
            std::uint64_t low = quotient(a[i]);
            // The top limb has nothing above it, so zeros move into its high places.
            std::uint64_t next = i + 1 < m ? a[i + 1] : 0;
            std::uint64_t high = (next - quotient(next) * d) * up;
            // With part = 2, a limb loses its two lowest digits and the two lowest digits of the
            // next limb, multiplied by up, fill its two highest places. low is below up and high
            // is a multiple of up, so the sum needs no carry.
            p[i] = LIMB(low + high);
        }
    }
    r.set_limb_count(m);
    return r;
}

// Reads the exponent text as the constructor does: an optional sign, then
// digits up to the first other character. Saturates instead of overflowing.
long long read_exponent(const std::string& e) {
    std::size_t i = 0;
    bool negative = false;
    if (i < e.size() && (e[i] == '+' || e[i] == '-')) negative = e[i++] == '-';
    long long v = 0;
    for (; i < e.size() && e[i] >= '0' && e[i] <= '9'; ++i) {
        // Once past the limit the value stops growing but stays past it, so the range checks of
        // both callers still refuse the text.
        if (v <= real_exponent_limit) v = v * 10 + (e[i] - '0');
    }
    return negative ? -v : v;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

BIG_REAL::BIG_REAL() : BIG_INT(), scale(0), text_(nullptr) {}

BIG_REAL::BIG_REAL(int value) : BIG_INT(value), scale(0), text_(nullptr) {}

BIG_REAL::BIG_REAL(long value) : BIG_INT(value), scale(0), text_(nullptr) {}

BIG_REAL::BIG_REAL(const BIG_INT& digits, int s) : BIG_INT(), scale(s), text_(nullptr) { copy_from(digits); }

BIG_REAL::BIG_REAL(BIG_INT&& digits, int s) : BIG_INT(std::move(digits)), scale(s), text_(nullptr) {
    drop_text();  // a real keeps no text of its digits
}

BIG_REAL::BIG_REAL(const BIG_REAL& other) : BIG_INT(), scale(other.scale), text_(nullptr) { copy_from(other); }

// The text buffer is not taken over: it stays with the source, whose destructor frees it.
BIG_REAL::BIG_REAL(BIG_REAL&& other) noexcept
    : BIG_INT(std::move(static_cast<BIG_INT&>(other))), scale(other.scale), text_(nullptr) {}

BIG_REAL& BIG_REAL::operator=(const BIG_REAL& other) {
    if (this != &other) {
        copy_from(other);
        scale = other.scale;
        // The cached text describes the old value. Pointers from an earlier text() call end here.
        drop_real_text();
    }
    return *this;
}

BIG_REAL& BIG_REAL::operator=(BIG_REAL&& other) noexcept {
    if (this != &other) {
        BIG_INT::operator=(std::move(static_cast<BIG_INT&>(other)));
        scale = other.scale;
        drop_real_text();
    }
    return *this;
}

BIG_REAL::~BIG_REAL() { drop_real_text(); }

void BIG_REAL::drop_real_text() const {
    if (text_) {
        std::free(text_);
        text_ = nullptr;
    }
}

// The first E or e ends the mantissa. Later ones are dropped and the characters around them run
// together, so "1e2e3" gives mantissa "1" and exponent "23".
void split_exponent(const char* text, std::string& mantissa, std::string& exponent) {
    mantissa.clear();
    exponent.clear();
    bool after = false;
    for (const char* p = text; *p; ++p) {
        if (*p == 'E' || *p == 'e') {
            after = true;
        } else {
            (after ? exponent : mantissa).push_back(*p);
        }
    }
}

bool real_text_exponent_fits(const char* text) {
    std::string mantissa, exponent;
    split_exponent(text, mantissa, exponent);
    long long e = read_exponent(exponent);
    return e <= real_exponent_limit && e >= -real_exponent_limit;
}

BIG_REAL::BIG_REAL(const char* text) : BIG_INT(), scale(0), text_(nullptr) {
    if (!text) return;  // no text: an empty real
    std::string mantissa, exponent;
    split_exponent(text, mantissa, exponent);
    long long e = read_exponent(exponent);
    if (e > real_exponent_limit || e < -real_exponent_limit) throw ARITH(text, 1);
    std::size_t start = 0;
    int sign = 1;
    if (!mantissa.empty() && mantissa[0] == '-') {
        sign = -1;
        start = 1;
    }
    // The digit text is the mantissa without its point; the scale counts
    // the characters after the point. A "+" reads as a leading zero.
    std::string digit_text;
    digit_text.reserve(mantissa.size());
    long long fraction = 0;
    bool seen_point = false;
    for (std::size_t i = start; i < mantissa.size(); ++i) {
        if (mantissa[i] == '.') {
            seen_point = true;
            // The count restarts at every point, so only characters after the last one count as
            // fraction.
            fraction = 0;
            continue;
        }
        digit_text.push_back(mantissa[i]);
        if (seen_point) ++fraction;
    }
    LIMB* p = prepare_limbs(limbs_for_digits(digit_text.size()), sign);
    set_limb_count(limb_from_text(digit_text.data(), digit_text.size(), p));
    // A positive exponent goes into the digits, a negative one into the scale, so the scale never
    // starts below zero. "1.5e3" becomes 15000 with scale 1, "1.5e-3" becomes 15 with scale 4.
    if (e > 0) {
        BIG_INT::operator=(shift_up(*this, e));
        scale = checked_scale(fraction);
    } else {
        scale = checked_scale(fraction - e);
    }
}

// ---------------------------------------------------------------------------
// Scale

BIG_INT BIG_REAL::digits_at(int n) const { return shift_up(*this, (long long)n - scale); }

// Raising the scale keeps the value exact; lowering it cuts digits toward zero, so 1.99 at scale 1
// becomes 1.9. An empty real stays empty and only takes the new scale.
void BIG_REAL::set_scale(int n) {
    drop_real_text();
    if (is_empty()) {
        scale = n;
        return;
    }
    if (n > scale) {
        BIG_INT::operator=(shift_up(*this, (long long)n - scale));
    } else if (n < scale) {
        BIG_INT::operator=(shift_down(*this, (long long)scale - n));
    }
    scale = n;
}

// The smaller scale is raised to the larger, so neither value loses digits.
void align_scales(BIG_REAL& a, BIG_REAL& b) {
    if (a.scale > b.scale) {
        b.set_scale(a.scale);
    } else if (b.scale > a.scale) {
        a.set_scale(b.scale);
    }
}

// Moves a value whose fraction digits are all nines to the next integer away from zero, with scale
// 0: 1999 at scale 3 becomes 2, and -1.999 becomes -2. Other values stay as they are.
void BIG_REAL::round_up_nines() {
    // A scale of 0 or below has no fraction digits to look at.
    if (scale <= 0 || is_zero()) return;
    std::size_t s = std::size_t(scale);
    // With fewer digits than the scale, the fraction begins with a zero, as in 0.099. Passing this
    // check also guarantees that the limbs read below exist.
    if (decimal_digits() < s) return;
    const LIMB* p = limb_data();
    std::size_t whole = s / LIMB_DIGITS;
    for (std::size_t i = 0; i < whole; ++i) {
        if (p[i] != LIMB_BASE - 1) return;
    }
    std::size_t part = s % LIMB_DIGITS;
    if (part != 0) {
        LIMB m = LIMB(LIMB_POW10[part]);
        if (p[whole] % m != m - 1) return;
    }
    // The sign is read before truncation, since -0.999 is cut to zero and would no longer show
    // which way to step.
    bool negative = sign() < 0;
    set_scale(0);
    BIG_INT one(1);
    BIG_INT::operator=(negative ? BIG_INT::subtract(one) : BIG_INT::add(one));
}

BIG_REAL BIG_REAL::assign(const BIG_REAL& source) {
    *this = source;
    return *this;
}

void BIG_REAL::set_word(long long digits, int s) {
    drop_real_text();
    set_machine_value(digits);
    scale = s;
}

BIG_REAL BIG_REAL::negate() const { return BIG_REAL(BIG_INT::negate(), scale); }

// ---------------------------------------------------------------------------
// Arithmetic

BIG_REAL BIG_REAL::add(const BIG_REAL& b) const {
    if (scale == b.scale) return BIG_REAL(BIG_INT::add(b), scale);
    if (scale > b.scale) return BIG_REAL(BIG_INT::add(b.digits_at(scale)), scale);
    return BIG_REAL(digits_at(b.scale).add(b), b.scale);
}

BIG_REAL BIG_REAL::subtract(const BIG_REAL& b) const {
    if (scale == b.scale) return BIG_REAL(BIG_INT::subtract(b), scale);
    if (scale > b.scale) return BIG_REAL(BIG_INT::subtract(b.digits_at(scale)), scale);
    return BIG_REAL(digits_at(b.scale).subtract(b), b.scale);
}

// No alignment is needed: 1.5 * 0.25 is 15 * 25 = 375 with scale 1 + 2 = 3, that is 0.375.
BIG_REAL BIG_REAL::multiply(const BIG_REAL& b) const {
    return BIG_REAL(BIG_INT::multiply(b), checked_scale((long long)scale + b.scale));
}

// The quotient gets only as many fraction digits as the dividend's scale exceeds the divisor's.
// For 7 / 2 with a fraction, the dividend's scale must be raised first: 700 at scale 2 gives 350,
// that is 3.50.
BIG_REAL BIG_REAL::divide(const BIG_REAL& b) const {
    return BIG_REAL(BIG_INT::divide(b), checked_scale((long long)scale - b.scale));
}

// The sum is complete before this object is overwritten, so b may be the object itself. The three
// operators below work the same way.
BIG_REAL& BIG_REAL::add_assign(const BIG_REAL& b) {
    *this = add(b);
    return *this;
}

BIG_REAL& BIG_REAL::subtract_assign(const BIG_REAL& b) {
    *this = subtract(b);
    return *this;
}

BIG_REAL& BIG_REAL::multiply_assign(const BIG_REAL& b) {
    *this = multiply(b);
    return *this;
}

BIG_REAL& BIG_REAL::divide_assign(const BIG_REAL& b) {
    *this = divide(b);
    return *this;
}

bool word_digits_order(long long x, int x_scale, long long y, int y_scale, int& order) {
    long long gap = static_cast<long long>(x_scale) - y_scale;
    if (gap > 20 || gap < -20) return false;
    __int128 a = x;
    __int128 b = y;
    // The number with the smaller scale is multiplied up: 15 at scale 1 against 150 at scale 2 has
    // gap -1, so 15 becomes 150 and the order is 0.
    for (; gap > 0; gap--) b *= 10;
    for (; gap < 0; gap++) a *= 10;
    order = a < b ? -1 : a > b ? 1 : 0;
    return true;
}

namespace {

// Both reals' digits in machine words, ordered by word_digits_order.
bool word_order(const BIG_REAL& a, const BIG_REAL& b, int& order) {
    long long a_digits;
    long long b_digits;
    return fast_paths_on && a.word_value(a_digits) && b.word_value(b_digits) &&
           word_digits_order(a_digits, a.scale, b_digits, b.scale, order);
}

}  // namespace

bool BIG_REAL::equals(const BIG_REAL& b) const {
    if (scale == b.scale) return BIG_INT::equals(b);
    int order;
    if (word_order(*this, b, order)) return order == 0;
    if (scale > b.scale) return BIG_INT::equals(b.digits_at(scale));
    return digits_at(b.scale).equals(b);
}

bool BIG_REAL::less(const BIG_REAL& b) const {
    if (scale == b.scale) return BIG_INT::less(b);
    int order;
    if (word_order(*this, b, order)) return order < 0;
    if (scale > b.scale) return BIG_INT::less(b.digits_at(scale));
    return digits_at(b.scale).less(b);
}

// ---------------------------------------------------------------------------
// Text

void BIG_REAL::append_text(std::string& out, int p) const {
    // Zero prints as a bare "0", whatever its scale or the requested precision.
    if (is_zero()) {
        out.push_back('0');
        return;
    }
    // The digits, and the text made of them, lie on the stack for the usual
    // short number; the text goes out in one append.
    std::size_t n = limb_trimmed(limb_data(), limb_count());
    long long len = static_cast<long long>(limb_decimal_digits(limb_data(), n));
    char short_digits[48];
    std::string long_digits;
    char* mag = short_digits;
    if (len > static_cast<long long>(sizeof short_digits)) {
        long_digits.resize(std::size_t(len));
        mag = long_digits.data();
    }
    // The buffer is passed by its end, so len must be the exact digit count for the first digit to
    // land at mag[0].
    limb_digits_before(limb_data(), n, mag + len);
    if (sign() < 0) out.push_back('-');
    if (scale == 0) {
        out.append(mag, std::size_t(len));
        if (p > 0) {
            out.push_back('.');
            out.append(std::size_t(p), '0');
        }
        return;
    }
    long long m = len - scale;  // integer digits; 0 or less below 1
    long long end;              // one past the last position written
    // A negative p prints the fraction without trailing zeros but keeps those before the point:
    // 1500 at scale 1 has m = 3 and q = 2, so end is 3 and the text is "150".
    if (p < 0) {
        long long q = len;
        while (q > 1 && mag[q - 1] == '0') --q;
        end = q < m ? m : q;
    } else {
        // Exactly p fraction digits are written, cut off rather than rounded: 12345 at scale 3
        // with p = 2 gives 12.34.
        end = m + p;
    }
    // Positions count from the first stored digit, and negative ones are leading zeros. For 5 at
    // scale 3, m is -2 and i starts at -3, which writes "0", then the point before position -2,
    // then "005".
    long long i = m - 1 < 0 ? m - 1 : 0;
    char short_text[96];
    // The strict comparison leaves one place for the point.
    if (end - i < static_cast<long long>(sizeof short_text)) {
        char* w = short_text;
        for (; i < end; ++i) {
            if (i == m) *w++ = '.';
            *w++ = i < 0 || i >= len ? '0' : mag[i];
        }
        out.append(short_text, w);
        return;
    }
    for (; i < end; ++i) {
        if (i == m) out.push_back('.');
        out.push_back(i < 0 || i >= len ? '0' : mag[i]);
    }
}

// The pointer stays valid until the next text() call, a change of the value or scale, or the
// object's destruction. Each call builds the text again with the output precision then in force.
const char* BIG_REAL::text() const {
    drop_real_text();
    std::string out;
    append_text(out, get_real_out_precision());
    text_ = static_cast<char*>(std::malloc(out.size() + 1));
    if (!text_) throw std::bad_alloc();
    std::memcpy(text_, out.c_str(), out.size() + 1);
    return text_;
}
