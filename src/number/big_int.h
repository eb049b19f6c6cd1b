// BIG_INT: the signed integer of unlimited size behind the language type
// `int`, the loop and pending counters, and the digit store of BIG_REAL.
// Every operation on two operands returns a new value; the compound forms
// change their left operand and return a copy of its new value.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/small_pool.h"
#include "number/limb_arith.h"

/*
 * Representation.
 *
 *   inline_    the magnitude in base 10^9, least significant limb first,
 *   / heap_    held in the object itself while it fits in two limbs (below
 *              10^18), so that the small integers of loops, indices and
 *              keys never allocate; beyond, in a heap block that heap_ points
 *              at, whose capacity sits in the limb before heap_[0]. The two
 *              share their bytes: an int is 24 bytes, and every value of a
 *              list or hash of ints has one.
 *   count_     limbs in use, always trimmed: the top limb is not zero, and
 *              zero has no limbs at all.
 *   on_heap_   whether heap_ holds the limbs.
 *   sign_      +1 or -1, and 0 for an empty integer (one that was never given
 *              a value: the state of an `int` object without value). Zero may
 *              carry -1 when it was read from "-0" or negated.
 *   text_      the cached signed decimal text, or null. The text constructor
 *              keeps the text it was given character for character ("007"
 *              prints "007", "+5" prints "+5"); every other value builds its
 *              canonical text on the first call of text(). Any change of the
 *              value drops it.
 *
 * The limb base never shows: texts, comparisons and results are those of
 * decimal arithmetic, whatever the grouping of the digits.
 */
class BIG_INT {
public:
    SMALL_POOL_ALLOCATED

    // Inline, with the destructor: every computation makes temporaries.
    BIG_INT() : heap_(nullptr), count_(0), sign_(0), on_heap_(false), text_(nullptr) {}
    BIG_INT(const char* text);
    BIG_INT(int value);
    BIG_INT(long value);
    BIG_INT(const BIG_INT& other);
    BIG_INT(BIG_INT&& other) noexcept;
    BIG_INT& operator=(const BIG_INT& other);
    BIG_INT& operator=(BIG_INT&& other) noexcept;
    ~BIG_INT() {
        if (on_heap_ || text_ != nullptr) release_storage();
    }

    // Storage
    // The integer becomes empty; inline for the usual number without storage
    // of its own.
    void clear() {
        if (on_heap_ || text_ != nullptr) {
            release_storage();
        } else {
            count_ = 0;
            sign_ = 0;
        }
    }
    // Value of source, no text; a number of one limb, the usual int, inline.
    void copy_from(const BIG_INT& source) {
        if (source.count_ <= 1 && source.sign_ != 0 && text_ == nullptr && this != &source) {
            limbs()[0] = source.count_ != 0 ? source.limbs()[0] : 0;
            count_ = source.count_;
            sign_ = source.sign_;
            return;
        }
        copy_from_general(source);
    }
    BIG_INT assign(const BIG_INT& source);  // copy_from; returns a copy
    // The two integers trade values, texts included, without a copy.
    void exchange(BIG_INT& other) noexcept;
    bool is_empty() const { return sign_ == 0; }
    // Whether a text is kept (given to the constructor or built by text());
    // a copy keeps none.
    bool has_text() const { return text_ != nullptr; }

    // The signed decimal text; "0" for an empty integer. Valid until the
    // value changes or the integer is destroyed.
    const char* text() const;
    // Appends the text that text() gives, without keeping it.
    void append_text(std::string& out) const;

    // Comparison; every zero equals every other zero.
    bool equals(const BIG_INT& b) const;
    bool not_equals(const BIG_INT& b) const { return !equals(b); }
    bool less(const BIG_INT& b) const;
    bool greater(const BIG_INT& b) const;
    bool less_equal(const BIG_INT& b) const { return equals(b) || less(b); }
    bool greater_equal(const BIG_INT& b) const { return equals(b) || greater(b); }
    bool magnitude_greater(const BIG_INT& b) const;
    bool magnitude_less(const BIG_INT& b) const { return b.magnitude_greater(*this); }
    bool magnitude_equal(const BIG_INT& b) const;
    bool is_zero() const { return count_ == 0; }

    // Arithmetic; a zero result has the sign +1 (negate excepted).
    BIG_INT add(const BIG_INT& b) const;
    BIG_INT subtract(const BIG_INT& b) const;
    BIG_INT negate() const;
    BIG_INT multiply(const BIG_INT& b) const;
    // Truncated toward zero. A zero divisor throws ARITH.
    BIG_INT divide(const BIG_INT& b) const;
    // The residue from 0 to abs(b) - 1. A zero divisor throws ARITH.
    BIG_INT modulo(const BIG_INT& b) const;
    // 1 when b <= 0.
    BIG_INT power(const BIG_INT& b) const;

    // This integer becomes a + b, or a - b when `subtract`, in its own
    // storage: the sum of two values held elsewhere without copying the
    // first. False, with nothing changed, when an operand is empty or is
    // this integer itself.
    bool set_sum(const BIG_INT& a, const BIG_INT& b, bool subtract);

    BIG_INT& add_assign(const BIG_INT& b);
    BIG_INT& subtract_assign(const BIG_INT& b);
    BIG_INT& multiply_assign(const BIG_INT& b);
    // multiply_assign by a machine word, without an integer made for it: a
    // factor of one limb multiplies a number of several in place, the usual
    // step of a product that grows.
    void multiply_by_word(long long value);
    BIG_INT& divide_assign(const BIG_INT& b);
    BIG_INT& modulo_assign(const BIG_INT& b);
    BIG_INT& power_assign(const BIG_INT& b);

    BIG_INT& pre_increment();
    BIG_INT post_increment();
    BIG_INT& pre_decrement();
    BIG_INT post_decrement();

    // The magnitude within which word arithmetic stays, away from the ends
    // of the word: sums, quotients and residues of such values cannot
    // overflow. The integers' own arithmetic reads operands up to it.
    static constexpr long long MACHINE_LIMIT = 1LL << 62;
    // The residue of x modulo y (not zero) as the integers give it, from 0
    // to abs(y) - 1, whatever the signs; for values within MACHINE_LIMIT.
    static constexpr long long word_residue(long long x, long long y) {
        long long divisor = y < 0 ? -y : y;
        long long residue = x % divisor;
        return residue < 0 ? residue + divisor : residue;
    }
    // The value in a machine word when it has one (at most two limbs, below
    // 10^18); false for an empty integer and larger ones. Always inlined:
    // the word readers of every loop call it, and a call would cost more
    // than it.
    [[gnu::always_inline]] bool machine_value(long long& value) const {
        if (count_ == 1 && !on_heap_ && sign_ != 0) {
            value = sign_ < 0 ? -static_cast<long long>(inline_[0]) : static_cast<long long>(inline_[0]);
            return true;
        }
        if (sign_ == 0 || count_ > 2) return false;
        const LIMB* limb = limbs();
        long long magnitude = count_ == 0 ? 0 : limb[0];
        if (count_ == 2) magnitude += static_cast<long long>(limb[1]) * LIMB_BASE;
        value = sign_ < 0 ? -magnitude : magnitude;
        return true;
    }
    // The value of a number of at least 0 below one limb's base, no text
    // kept: the usual index of an element. False for every other number.
    [[gnu::always_inline]] bool small_index(long long& value) const {
        if (text_ != nullptr) return false;
        // The usual index, one limb held in place, is told by one test.
        if (shape() == one_limb_shape(1)) {
            value = inline_[0];
            return true;
        }
        if (sign_ <= 0 || count_ > 1) return false;
        value = count_ == 0 ? 0 : static_cast<long long>(on_heap_ ? heap_[0] : inline_[0]);
        return true;
    }
    // The same, refused for a negative zero too: for paths that carry the
    // number on as a word, which would lose the "-0" a program wrote.
    [[gnu::always_inline]] bool word_value(long long& value) const {
        // The usual number, one limb held in place, is no zero at all.
        if (one_limb_value(value)) return true;
        // A number of more limbs than a word holds, or an empty one, ends
        // at once.
        if (count_ > 2 || sign_ == 0) return false;
        // No limb: a zero has the sign +1; -0 (its sign -1) gives no word.
        if (count_ == 0) {
            if (sign_ < 0) return false;
            value = 0;
            return true;
        }
        return machine_value(value);
    }
    // The value of the usual int variable, one limb held in place without a
    // text, which replace_in_place then overwrites without asking again;
    // false for every other number (set_machine_value takes those).
    [[gnu::always_inline]] bool in_place_word(long long& value) const {
        return text_ == nullptr && one_limb_value(value);
    }
    // The value of a machine word into a number that in_place_word read, as
    // set_machine_value sets it, when it fits one limb; false, and nothing
    // changed, for a larger one. Makes no call.
    [[gnu::always_inline]] bool replace_in_place(long long value) {
        if (value <= -static_cast<long long>(LIMB_BASE) || value >= LIMB_BASE) return false;
        // A count or a sum that stays above zero keeps the limb count and
        // the sign.
        if (value > 0 && sign_ > 0) {
            inline_[0] = static_cast<LIMB>(value);
            return true;
        }
        LIMB magnitude = static_cast<LIMB>(value < 0 ? -value : value);
        inline_[0] = magnitude;
        count_ = magnitude != 0 ? 1 : 0;
        sign_ = value < 0 ? -1 : 1;
        return true;
    }
    // The value of a machine word, no text; a zero has the sign +1.
    // Inline for a value of one or two limbs (below 10^18), which every
    // storage holds.
    void set_machine_value(long long value) {
        if (text_ == nullptr && value > -static_cast<long long>(LIMB_BASE) && value < LIMB_BASE) {
            LIMB magnitude = static_cast<LIMB>(value < 0 ? -value : value);
            limbs()[0] = magnitude;
            count_ = magnitude != 0 ? 1 : 0;
            sign_ = value < 0 ? -1 : 1;
            return;
        }
        unsigned long long magnitude =
            value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
        if (text_ == nullptr && magnitude < static_cast<unsigned long long>(LIMB_BASE) * LIMB_BASE) {
            LIMB* limb = limbs();
            limb[0] = static_cast<LIMB>(magnitude % LIMB_BASE);
            limb[1] = static_cast<LIMB>(magnitude / LIMB_BASE);
            count_ = 2;
            sign_ = value < 0 ? -1 : 1;
            return;
        }
        set_machine(value);
    }

    // Sign of the value as stored: +1 or -1, 0 when empty.
    int sign() const { return sign_; }
    // True for a value below zero (a zero with sign -1 is not).
    bool is_negative() const { return sign_ < 0 && count_ != 0; }

    // Direct access to the magnitude for the number units.
    const LIMB* limb_data() const { return limbs(); }
    std::size_t limb_count() const { return count_; }
    // Makes room for n limbs (contents undefined), sets the sign and drops
    // the text; finish with set_limb_count. Inline while the limbs held
    // suffice, as they do for a variable that takes values of one size
    // again and again.
    LIMB* prepare_limbs(std::size_t n, int sign) {
        if (text_ != nullptr || n > capacity()) make_room(n);
        count_ = 0;
        sign_ = static_cast<std::int8_t>(sign);
        return limbs();
    }
    // Keeps the first n limbs and trims zero limbs from the top; inline
    // for a top limb that is no zero.
    void set_limb_count(std::size_t n) {
        const LIMB* limb = limbs();
        count_ = static_cast<std::uint32_t>(n == 0 || limb[n - 1] != 0 ? n : limb_trimmed(limb, n - 1));
    }
    void set_sign(int sign);
    // Number of decimal digits of the magnitude (1 for zero).
    std::size_t decimal_digits() const { return limb_decimal_digits(limbs(), count_); }
    // Whether abs(value) is exactly 1.
    bool is_unit() const { return count_ == 1 && limbs()[0] == 1; }
    // The text that the text constructor or an earlier text() left, or null:
    // without one the value is canonical, and its limbs tell all of it.
    const char* kept_text() const { return text_; }

protected:
    void drop_text() const;
    void copy_from_general(const BIG_INT& source);

private:
    static constexpr std::uint32_t INLINE_LIMBS = 2;

    union {
        LIMB* heap_;
        LIMB inline_[INLINE_LIMBS];
    };
    std::uint32_t count_;
    std::int8_t sign_;
    bool on_heap_;
    // Always zero: the word from count_ to here has no undefined bytes, so
    // that shape() reads the three fields at once.
    std::uint16_t spare_ = 0;
    mutable char* text_;

    // count_, sign_, on_heap_ and spare_ as one word, and the words of the
    // usual numbers: one limb held in place, of either sign.
    std::uint64_t shape() const {
        static_assert(offsetof(BIG_INT, sign_) == offsetof(BIG_INT, count_) + 4 &&
                      offsetof(BIG_INT, on_heap_) == offsetof(BIG_INT, count_) + 5 &&
                      offsetof(BIG_INT, spare_) == offsetof(BIG_INT, count_) + 6);
        std::uint64_t word;
        std::memcpy(&word, reinterpret_cast<const unsigned char*>(this) + offsetof(BIG_INT, count_), sizeof word);
        return word;
    }
    static constexpr std::uint64_t one_limb_shape(std::int8_t sign) {
        struct FIELDS {
            std::uint32_t count;
            std::int8_t sign;
            bool on_heap;
            std::uint16_t spare;
        };
        return std::bit_cast<std::uint64_t>(FIELDS{1, sign, false, 0});
    }
    // The value of a number of one limb held in place; false for every
    // other. One test for each sign.
    [[gnu::always_inline]] bool one_limb_value(long long& value) const {
        std::uint64_t word = shape();
        if (word == one_limb_shape(1)) {
            value = inline_[0];
            return true;
        }
        if (word != one_limb_shape(-1)) return false;
        value = -static_cast<long long>(inline_[0]);
        return true;
    }

    LIMB* limbs() { return on_heap_ ? heap_ : inline_; }
    const LIMB* limbs() const { return on_heap_ ? heap_ : inline_; }
    std::uint32_t capacity() const { return on_heap_ ? heap_[-1] : INLINE_LIMBS; }
    // A heap block for n limbs (at most MAX_LIMBS, or bad_alloc), its
    // capacity written before them; adopt_limbs frees the old one.
    static LIMB* allocate_limbs(std::size_t n);
    void adopt_limbs(LIMB* limbs);
    void free_limbs();
    // prepare_limbs beyond the limbs held, or with a text to drop. Out of
    // line: its callers' usual run makes no call.
    [[gnu::noinline]] void make_room(std::size_t n);

    // this += b, or this -= b, without a temporary when both fit in one
    // limb (the result may take two); false, and nothing changed, otherwise.
    bool add_small_in_place(const BIG_INT& b, bool subtract);
    // this += b for operands of the same sign when this has at least as
    // many limbs as b and room for one more: the sum in this's own storage.
    // False, and nothing changed, otherwise.
    bool add_long_in_place(const BIG_INT& b);
    // this *= m (0 < m < LIMB_BASE) for a value of two limbs or more, with
    // the sign given: the product in this's own storage, which grows by half
    // again when it is full, so that a running product does not allocate at
    // every step.
    void multiply_by_limb_in_place(LIMB m, int sign);
    // Both hold values that machine_value reads, or of three limbs up to
    // MACHINE_LIMIT: their values in x and y.
    bool small_operands(const BIG_INT& b, long long& x, long long& y) const;
    // The value of a number of three limbs (from 10^18 on) up to
    // MACHINE_LIMIT, as machine_value reads smaller ones.
    bool three_limb_value(long long& value) const;
    void init_from_text(const char* text);
    void set_machine(long long value);
    void release_storage();
    void take_storage(BIG_INT& other);
};

// Whether the text is the one that its value gives: "0", or digits from 1
// to 9 first and digits after, with a minus sign or none; "-0", a plus
// sign, leading zeros and every other character make the text differ.
bool is_plain_int_text(const char* text, std::size_t len);
