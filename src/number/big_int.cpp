#include "number/big_int.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "base/copy_proof.h"
#include "number/arith.h"
#include "number/limb_divide.h"

namespace {

// The largest magnitude an integer may hold: about 2.4 * 10^9 digits. A
// result above it (a huge power, say) is refused before anything is
// allocated, so that no size computation can wrap.
constexpr std::size_t MAX_LIMBS = std::size_t(1) << 28;

char* copy_text(const char* s, std::size_t len) {
    char* t = static_cast<char*>(std::malloc(len + 1));
    if (!t) throw std::bad_alloc();
    std::memcpy(t, s, len);
    t[len] = '\0';
    return t;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and storage

BIG_INT::BIG_INT(const char* text) : BIG_INT() { init_from_text(text); }

BIG_INT::BIG_INT(int value) : BIG_INT() { set_machine(value); }

BIG_INT::BIG_INT(long value) : BIG_INT() { set_machine(value); }

BIG_INT::BIG_INT(const BIG_INT& other) : BIG_INT() { copy_from(other); }

BIG_INT::BIG_INT(BIG_INT&& other) noexcept : BIG_INT() { take_storage(other); }

BIG_INT& BIG_INT::operator=(const BIG_INT& other) {
    if (this != &other) copy_from(other);
    return *this;
}

BIG_INT& BIG_INT::operator=(BIG_INT&& other) noexcept {
    if (this != &other) {
        release_storage();
        take_storage(other);
    }
    return *this;
}

LIMB* BIG_INT::allocate_limbs(std::size_t n) {
    if (n > MAX_LIMBS) throw std::bad_alloc();
    LIMB* block = static_cast<LIMB*>(std::malloc((n + 1) * sizeof(LIMB)));
    if (!block) throw std::bad_alloc();
    block[0] = LIMB(n);
    return block + 1;
}

void BIG_INT::adopt_limbs(LIMB* limbs) {
    free_limbs();
    heap_ = limbs;
    on_heap_ = true;
}

void BIG_INT::free_limbs() {
    if (on_heap_) std::free(heap_ - 1);
    on_heap_ = false;
}

void BIG_INT::release_storage() {
    free_limbs();
    count_ = 0;
    sign_ = 0;
    drop_text();
}

void BIG_INT::take_storage(BIG_INT& other) {
    free_limbs();
    if (!other.on_heap_) {
        for (std::uint32_t i = 0; i < other.count_; ++i) inline_[i] = other.inline_[i];
    } else {
        heap_ = other.heap_;
        on_heap_ = true;
        other.on_heap_ = false;
    }
    count_ = other.count_;
    sign_ = other.sign_;
    // A copy would drop the text that comes over.
    if (other.text_ != nullptr) copy_proof_lapse();
    text_ = other.text_;
    other.text_ = nullptr;
    other.count_ = 0;
    other.sign_ = 0;
}

void BIG_INT::drop_text() const {
    if (text_) {
        std::free(text_);
        text_ = nullptr;
    }
}

void BIG_INT::copy_from_general(const BIG_INT& source) {
    if (this == &source) return;
    if (source.is_empty()) {
        release_storage();
        return;
    }
    if (text_ != nullptr || source.count_ > capacity()) make_room(source.count_);
    count_ = source.count_;
    sign_ = source.sign_;
    // Last, so that the usual copy, into limbs that suffice, ends in it.
    std::memcpy(limbs(), source.limbs(), count_ * sizeof(LIMB));
}

void BIG_INT::exchange(BIG_INT& other) noexcept {
    // A kept text that changes hands is a change of the value it belongs to.
    if (text_ != nullptr || other.text_ != nullptr) copy_proof_lapse();
    // The limbs' word, whichever member of it holds them.
    static_assert(sizeof heap_ == sizeof inline_);
    unsigned char limb_word[sizeof inline_];
    std::memcpy(limb_word, inline_, sizeof limb_word);
    std::memcpy(inline_, other.inline_, sizeof limb_word);
    std::memcpy(other.inline_, limb_word, sizeof limb_word);
    std::swap(count_, other.count_);
    std::swap(sign_, other.sign_);
    std::swap(on_heap_, other.on_heap_);
    std::swap(text_, other.text_);
}

BIG_INT BIG_INT::assign(const BIG_INT& source) {
    copy_from(source);
    return *this;
}

void BIG_INT::make_room(std::size_t n) {
    drop_text();
    if (n > capacity()) adopt_limbs(allocate_limbs(n));
}

void BIG_INT::set_sign(int sign) {
    if (sign_ != sign) {
        drop_text();
        sign_ = sign;
    }
}

void BIG_INT::set_machine(long long value) {
    unsigned long long mag =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    // Below 10^18 the value fits the limbs held in place.
    constexpr unsigned long long two_limbs = static_cast<unsigned long long>(LIMB_BASE) * LIMB_BASE;
    if (mag < two_limbs && text_ == nullptr) {
        // The usual word beyond one limb (a product, a seed of a random
        // sequence): every storage holds two limbs, so it goes there at once.
        LIMB* p = limbs();
        p[0] = LIMB(mag % LIMB_BASE);
        p[1] = LIMB(mag / LIMB_BASE);
        count_ = p[1] != 0 ? 2 : p[0] != 0 ? 1 : 0;
        sign_ = value < 0 ? -1 : 1;
        return;
    }
    LIMB* p = prepare_limbs(mag < two_limbs ? 2 : 3, value < 0 ? -1 : 1);
    std::size_t n = 0;
    while (mag != 0) {
        p[n++] = LIMB(mag % LIMB_BASE);
        mag /= LIMB_BASE;
    }
    count_ = std::uint32_t(n);
}

bool is_plain_int_text(const char* text, std::size_t len) {
    const char* digit = text;
    const char* end = text + len;
    if (digit < end && *digit == '-') ++digit;
    if (digit == end) return false;
    if (*digit == '0') return len == 1;
    for (; digit < end; ++digit) {
        if (*digit < '0' || *digit > '9') return false;
    }
    return true;
}

void BIG_INT::init_from_text(const char* text) {
    if (!text) {
        release_storage();
        return;
    }
    std::size_t len = std::strlen(text);
    const char* digits = text;
    int sign = 1;
    if (*digits == '-') {
        sign = -1;
        ++digits;
    }
    std::size_t nd = len - std::size_t(digits - text);
    LIMB* p = prepare_limbs(limbs_for_digits(nd), sign);
    count_ = std::uint32_t(limb_from_text(digits, nd, p));
    // Only a text that differs from the one the value gives is kept: most
    // texts read are plain, and keeping them would cost an allocation each.
    if (!is_plain_int_text(text, len)) {
        copy_proof_lapse();
        text_ = copy_text(text, len);
    }
}

const char* BIG_INT::text() const {
    if (!text_) {
        std::string s;
        s.reserve(decimal_digits() + 1);
        append_text(s);
        copy_proof_lapse();
        text_ = copy_text(s.data(), s.size());
    }
    return text_;
}

void BIG_INT::append_text(std::string& out) const {
    if (text_) {
        out += text_;
    } else if (is_empty()) {
        out.push_back('0');
    } else {
        if (sign_ < 0) out.push_back('-');
        limb_to_text(limbs(), count_, out);
    }
}

// ---------------------------------------------------------------------------
// Comparison

bool BIG_INT::magnitude_greater(const BIG_INT& b) const {
    return limb_compare(limbs(), count_, b.limbs(), b.count_) > 0;
}

bool BIG_INT::magnitude_equal(const BIG_INT& b) const {
    return limb_compare(limbs(), count_, b.limbs(), b.count_) == 0;
}

bool BIG_INT::equals(const BIG_INT& b) const {
    // One limb each, the usual numbers: the limbs compare as the magnitudes.
    if (count_ == 1 && b.count_ == 1) return sign_ == b.sign_ && limbs()[0] == b.limbs()[0];
    if (is_zero() && b.is_zero()) return true;
    return sign_ == b.sign_ && magnitude_equal(b);
}

bool BIG_INT::less(const BIG_INT& b) const {
    if (count_ == 1 && b.count_ == 1) {
        LIMB x = limbs()[0];
        LIMB y = b.limbs()[0];
        if (sign_ >= 0) return b.sign_ >= 0 && y > x;
        return b.sign_ >= 0 || x > y;
    }
    if (is_zero() && b.is_zero()) return false;
    if (sign_ >= 0) {
        if (b.sign_ < 0) return false;
        return b.magnitude_greater(*this);
    }
    if (b.sign_ >= 0) return true;
    return magnitude_greater(b);
}

bool BIG_INT::greater(const BIG_INT& b) const { return b.less(*this); }

// ---------------------------------------------------------------------------
// Arithmetic

namespace {

// r = abs(a) + abs(b) or abs(a) - abs(b) (abs(a) >= abs(b)), with the sign given.
void add_magnitudes(const BIG_INT& a, const BIG_INT& b, BIG_INT& r, int sign) {
    const BIG_INT* x = &a;
    const BIG_INT* y = &b;
    if (x->limb_count() < y->limb_count()) std::swap(x, y);
    std::size_t n = x->limb_count();
    LIMB* p = r.prepare_limbs(n + 1, sign);
    p[n] = limb_add(p, x->limb_data(), n, y->limb_data(), y->limb_count());
    r.set_limb_count(p[n] != 0 ? n + 1 : n);
}

void subtract_magnitudes(const BIG_INT& a, const BIG_INT& b, BIG_INT& r, int sign) {
    std::size_t n = a.limb_count();
    LIMB* p = r.prepare_limbs(n, sign);
    limb_sub(p, a.limb_data(), n, b.limb_data(), b.limb_count());
    r.set_limb_count(n);
    if (r.is_zero()) r.set_sign(1);
}

// r = a + b where b counts as negative when b_negative; zero counts as
// non-negative whatever its stored sign. r is neither operand.
void add_signed_into(const BIG_INT& a, const BIG_INT& b, bool b_negative, BIG_INT& r) {
    bool a_negative = a.is_negative();
    if (a_negative == b_negative) {
        add_magnitudes(a, b, r, a_negative ? -1 : 1);
    } else if (!b.magnitude_greater(a)) {
        subtract_magnitudes(a, b, r, a_negative ? -1 : 1);
    } else {
        subtract_magnitudes(b, a, r, b_negative ? -1 : 1);
    }
}

BIG_INT add_signed(const BIG_INT& a, const BIG_INT& b, bool b_negative) {
    BIG_INT r;
    add_signed_into(a, b, b_negative, r);
    return r;
}

// Whether b counts as negative in a - b: zero never does.
bool negative_when_subtracted(const BIG_INT& b) { return !b.is_negative() && !b.is_zero(); }

void require_divisor(const BIG_INT& b) {
    if (b.is_zero()) throw ARITH(b.text(), 0);
}

// q = abs(a) div abs(b) (q may be null) and rem = abs(a) mod abs(b) (rem may be null).
void divide_magnitudes(const BIG_INT& a, const BIG_INT& b, BIG_INT* q, BIG_INT* rem) {
    std::size_t na = a.limb_count();
    std::size_t nb = b.limb_count();
    if (na < nb || b.magnitude_greater(a)) {
        if (q) {
            q->prepare_limbs(0, 1);
        }
        if (rem) {
            LIMB* p = rem->prepare_limbs(na, 1);
            for (std::size_t i = 0; i < na; ++i) p[i] = a.limb_data()[i];
            rem->set_limb_count(na);
        }
        return;
    }
    LIMB* qp = q ? q->prepare_limbs(na - nb + 1, 1) : nullptr;
    LIMB* rp = rem ? rem->prepare_limbs(nb, 1) : nullptr;
    limb_divrem(qp, rp, a.limb_data(), na, b.limb_data(), nb);
    if (q) q->set_limb_count(na - nb + 1);
    if (rem) rem->set_limb_count(nb);
}

}  // namespace

BIG_INT BIG_INT::add(const BIG_INT& b) const { return add_signed(*this, b, b.is_negative()); }

BIG_INT BIG_INT::subtract(const BIG_INT& b) const { return add_signed(*this, b, negative_when_subtracted(b)); }

bool BIG_INT::set_sum(const BIG_INT& a, const BIG_INT& b, bool subtract) {
    if (a.is_empty() || b.is_empty() || this == &a || this == &b) return false;
    if (a.count_ <= 1 && b.count_ <= 1) {
        copy_from(a);
        return add_small_in_place(b, subtract);
    }
    add_signed_into(a, b, subtract ? negative_when_subtracted(b) : b.is_negative(), *this);
    return true;
}

BIG_INT BIG_INT::negate() const {
    BIG_INT r(*this);
    if (!r.is_empty()) r.sign_ = -r.sign_;
    return r;
}

BIG_INT BIG_INT::multiply(const BIG_INT& b) const {
    BIG_INT r;
    if (is_zero() || b.is_zero()) {
        r.prepare_limbs(0, 1);
        return r;
    }
    std::size_t n = count_ + b.count_;
    LIMB* p = r.prepare_limbs(n, sign_ * b.sign_ < 0 ? -1 : 1);
    if (count_ >= b.count_) {
        limb_mul(p, limbs(), count_, b.limbs(), b.count_);
    } else {
        limb_mul(p, b.limbs(), b.count_, limbs(), count_);
    }
    r.set_limb_count(n);
    return r;
}

BIG_INT BIG_INT::divide(const BIG_INT& b) const {
    require_divisor(b);
    BIG_INT q;
    divide_magnitudes(*this, b, &q, nullptr);
    if (!q.is_zero() && sign_ * b.sign_ < 0) q.sign_ = -1;
    return q;
}

BIG_INT BIG_INT::modulo(const BIG_INT& b) const {
    require_divisor(b);
    BIG_INT r;
    divide_magnitudes(*this, b, nullptr, &r);
    if (is_negative() && !r.is_zero()) {
        // The non-negative residue: abs(b) - (abs(a) mod abs(b)).
        BIG_INT m;
        subtract_magnitudes(b, r, m, 1);
        return m;
    }
    return r;
}

BIG_INT BIG_INT::power(const BIG_INT& b) const {
    if (b.is_negative() || b.is_zero()) return BIG_INT(1);
    if (is_zero()) return BIG_INT(0);
    bool odd_exponent = (b.limbs()[0] & 1u) != 0;  // the limb base is even
    int sign = sign_ < 0 && odd_exponent ? -1 : 1;
    if (is_unit()) return BIG_INT(sign);
    // abs(a) >= 2: the exponent must be small enough for the result to exist.
    if (b.count_ > 2) throw std::bad_alloc();
    std::uint64_t e = b.limbs()[0] + (b.count_ > 1 ? std::uint64_t(b.limbs()[1]) * LIMB_BASE : 0);
    // The result has at least e * log10(abs(a)) digits, and log10(abs(a)) is
    // at least log10(2) and at least the digit count of a less one.
    double digits_per_unit = std::max(0.30103, double(decimal_digits() - 1));
    if (double(e) * digits_per_unit > double(MAX_LIMBS) * LIMB_DIGITS) throw std::bad_alloc();
    BIG_INT base(*this);
    base.sign_ = 1;
    BIG_INT r(base);
    int top = 63;
    while (!((e >> top) & 1u)) --top;
    for (int bit = top - 1; bit >= 0; --bit) {
        r = r.multiply(r);
        if ((e >> bit) & 1u) r = r.multiply(base);
    }
    r.sign_ = sign;
    return r;
}

bool BIG_INT::add_small_in_place(const BIG_INT& b, bool subtract) {
    if (count_ > 1 || b.count_ > 1) return false;
    long long x = count_ == 0 ? 0 : sign_ < 0 ? -(long long)limbs()[0] : (long long)limbs()[0];
    long long y = b.count_ == 0 ? 0 : b.sign_ < 0 ? -(long long)b.limbs()[0] : (long long)b.limbs()[0];
    long long sum = subtract ? x - y : x + y;
    unsigned long long magnitude = sum < 0 ? (unsigned long long)(-sum) : (unsigned long long)sum;
    drop_text();
    // A zero result carries the sign +1, as on the general path.
    sign_ = sum < 0 ? -1 : 1;
    if (magnitude == 0) {
        count_ = 0;
    } else if (magnitude < LIMB_BASE) {
        limbs()[0] = LIMB(magnitude);
        count_ = 1;
    } else {
        limbs()[0] = LIMB(magnitude - LIMB_BASE);
        limbs()[1] = 1;
        count_ = 2;
    }
    return true;
}

bool BIG_INT::add_long_in_place(const BIG_INT& b) {
    if (count_ < b.count_ || count_ + 1 > capacity() || is_negative() != b.is_negative()) return false;
    drop_text();
    LIMB carry = limb_add(limbs(), limbs(), count_, b.limbs(), b.count_);
    if (carry != 0) limbs()[count_++] = carry;
    return true;
}

BIG_INT& BIG_INT::add_assign(const BIG_INT& b) {
    if (!add_small_in_place(b, false) && !add_long_in_place(b)) *this = add(b);
    return *this;
}

BIG_INT& BIG_INT::subtract_assign(const BIG_INT& b) {
    if (!add_small_in_place(b, true)) *this = subtract(b);
    return *this;
}

// Both operands hold values of machine words (at most two limbs): their
// quotient and residue fit a word, and so does a product that does not
// overflow it; these are made there without a temporary. The signs of the
// results are those of the general paths.
bool BIG_INT::small_operands(const BIG_INT& b, long long& x, long long& y) const {
    return (machine_value(x) || (count_ == 3 && three_limb_value(x))) &&
           (b.machine_value(y) || (b.count_ == 3 && b.three_limb_value(y)));
}

bool BIG_INT::three_limb_value(long long& value) const {
    const LIMB* limb = limbs();
    if (sign_ == 0) return false;
    // Beyond 4 * 10^18 the value exceeds the limit, and the sum below the word.
    if (limb[2] > 4) return false;
    long long magnitude =
        limb[0] + static_cast<long long>(limb[1]) * LIMB_BASE + static_cast<long long>(limb[2]) * LIMB_BASE * LIMB_BASE;
    if (magnitude > MACHINE_LIMIT) return false;
    value = sign_ < 0 ? -magnitude : magnitude;
    return true;
}

void BIG_INT::multiply_by_limb_in_place(LIMB m, int sign) {
    LIMB* product = limbs();
    if (count_ + std::size_t(1) > capacity()) {
        std::size_t room = std::min(MAX_LIMBS, std::size_t(count_) + count_ / 2 + 2);
        if (count_ + std::size_t(1) > room) throw std::bad_alloc();
        product = allocate_limbs(room);
    }
    drop_text();
    LIMB carry = limb_mul_1(product, limbs(), count_, m);
    if (product != limbs()) adopt_limbs(product);
    if (carry != 0) limbs()[count_++] = carry;
    sign_ = sign;
}

BIG_INT& BIG_INT::multiply_assign(const BIG_INT& b) {
    long long x;
    long long y;
    long long product;
    if (small_operands(b, x, y) && !__builtin_mul_overflow(x, y, &product)) {
        set_machine(product);
        return *this;
    }
    if (b.count_ == 1 && count_ > 1) {
        multiply_by_limb_in_place(b.limbs()[0], sign_ * b.sign_ < 0 ? -1 : 1);
        return *this;
    }
    *this = multiply(b);
    return *this;
}

void BIG_INT::multiply_by_word(long long value) {
    unsigned long long magnitude = value < 0 ? 0 - static_cast<unsigned long long>(value) : value;
    // What multiply_assign does with such a factor, its sign included.
    if (count_ > 1 && magnitude != 0 && magnitude < LIMB_BASE) {
        multiply_by_limb_in_place(LIMB(magnitude), (sign_ < 0) != (value < 0) ? -1 : 1);
        return;
    }
    multiply_assign(BIG_INT(static_cast<long>(value)));
}

BIG_INT& BIG_INT::divide_assign(const BIG_INT& b) {
    long long x;
    long long y;
    if (small_operands(b, x, y) && y != 0) {
        set_machine(x / y);
        return *this;
    }
    *this = divide(b);
    return *this;
}

BIG_INT& BIG_INT::modulo_assign(const BIG_INT& b) {
    long long x;
    long long y;
    if (small_operands(b, x, y) && y != 0) {
        set_machine(word_residue(x, y));
        return *this;
    }
    *this = modulo(b);
    return *this;
}

BIG_INT& BIG_INT::power_assign(const BIG_INT& b) {
    *this = power(b);
    return *this;
}

// ---------------------------------------------------------------------------
// Increments: in place, so that a counting loop does not allocate.

BIG_INT& BIG_INT::pre_increment() {
    if (is_negative()) {
        limb_sub_1(limbs(), limbs(), count_, 1);
        set_limb_count(count_);
        drop_text();
        if (is_zero()) sign_ = 1;
    } else {
        if (count_ == capacity()) {
            *this = add(BIG_INT(1));
            return *this;
        }
        LIMB carry = limb_add_1(limbs(), limbs(), count_, 1);
        if (carry) limbs()[count_++] = carry;
        sign_ = 1;
        drop_text();
    }
    return *this;
}

BIG_INT BIG_INT::post_increment() {
    BIG_INT old(*this);
    pre_increment();
    return old;
}

BIG_INT& BIG_INT::pre_decrement() {
    if (is_negative() || is_zero()) {
        if (count_ == capacity()) {
            *this = subtract(BIG_INT(1));
            return *this;
        }
        LIMB carry = limb_add_1(limbs(), limbs(), count_, 1);
        if (carry) limbs()[count_++] = carry;
        sign_ = -1;
        drop_text();
    } else {
        limb_sub_1(limbs(), limbs(), count_, 1);
        set_limb_count(count_);
        drop_text();
    }
    return *this;
}

BIG_INT BIG_INT::post_decrement() {
    BIG_INT old(*this);
    pre_decrement();
    return old;
}
