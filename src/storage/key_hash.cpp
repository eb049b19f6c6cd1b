#include "storage/key_hash.h"

#include <bit>
#include <cstring>

#include "base/error.h"
#include "base/file_data.h"
#include "base/str_data.h"
#include "base/string.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "number/limb_arith.h"
#include "object/dir_value.h"
#include "object/object.h"
#include "storage/value_list.h"

namespace {

std::uint64_t mixed(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

std::uint64_t combined(std::uint64_t seed, std::uint64_t value) { return mixed(seed ^ mixed(value)); }

// The `length` bytes at `bytes` (one to two loads' room) from two loads of
// the word type, the second ending at the last byte and shifted into place;
// the loads overlap when there are fewer bytes than their room, and an
// overlapping byte lands where the other load put it already.
template <typename WORD>
std::uint64_t two_loads(const char* bytes, std::size_t length) {
    WORD first;
    WORD last;
    std::memcpy(&first, bytes, sizeof(WORD));
    std::memcpy(&last, bytes + length - sizeof(WORD), sizeof(WORD));
    return first | std::uint64_t{last} << (8 * (length - sizeof(WORD)));
}

// The one to seven bytes at `bytes` as the low bytes of a word, the rest
// zero, in at most two loads.
std::uint64_t tail_word(const char* bytes, std::size_t length) {
    if (length >= 4) return two_loads<std::uint32_t>(bytes, length);
    if (length >= 2) return two_loads<std::uint16_t>(bytes, length);
    return length == 1 ? static_cast<unsigned char>(bytes[0]) : 0;
}

// What a pass over a text gives: the number of its bytes and, in a little
// endian word, the XOR of its eight-byte pieces (each starting at an even
// position, so its even bytes lie in the even lanes).
struct TEXT_PASS {
    std::uint64_t number;
    std::uint64_t lanes;
};

TEXT_PASS text_pass(const char* bytes, std::size_t length) {
    // The length, mixed in first, tells apart texts whose last piece differs
    // only in trailing zero bytes.
    std::uint64_t number = 0x243F6A8885A308D3ULL ^ length;
    std::uint64_t lanes = 0;
    for (; length >= 8; bytes += 8, length -= 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes, 8);
        lanes ^= word;
        number = (number ^ word) * 0xFF51AFD7ED558CCDULL;
        number ^= number >> 32;
    }
    if (length > 0) {
        std::uint64_t word = tail_word(bytes, length);
        lanes ^= word;
        number = (number ^ word) * 0xC4CEB9FE1A85EC53ULL;
    }
    return {mixed(number), lanes};
}

std::uint64_t text_number(const STRING& text) {
    return text_pass(text.text(), static_cast<std::size_t>(text.length())).number;
}

/*
 * Numbers are reduced modulo the prime 2^61 - 1: a residue that equal values
 * share whatever the number of their limbs (the top ones may be zero), and
 * that a real can divide by a power of ten, so that 1.5 and 1.50 agree.
 */
constexpr std::uint64_t prime = (std::uint64_t{1} << 61) - 1;

std::uint64_t reduced(unsigned __int128 value) {
    std::uint64_t low = static_cast<std::uint64_t>(value & prime);
    std::uint64_t high = static_cast<std::uint64_t>(value >> 61);
    std::uint64_t sum = low + high;  // below 2^62 + 2^61: one more fold suffices
    sum = (sum & prime) + (sum >> 61);
    return sum >= prime ? sum - prime : sum;
}

std::uint64_t times(std::uint64_t a, std::uint64_t b) { return reduced(static_cast<unsigned __int128>(a) * b); }

std::uint64_t limbs_residue(const LIMB* limbs, std::size_t count) {
    std::uint64_t residue = 0;
    for (std::size_t i = count; i-- > 0;)
        residue = reduced(static_cast<unsigned __int128>(residue) * LIMB_BASE + limbs[i]);
    return residue;
}

// The inverse of 10 modulo the prime: 10^(prime - 2).
std::uint64_t inverse_of_ten() {
    static const std::uint64_t inverse = [] {
        std::uint64_t result = 1, base = 10;
        for (std::uint64_t e = prime - 2; e != 0; e >>= 1) {
            if ((e & 1) != 0) result = times(result, base);
            base = times(base, base);
        }
        return result;
    }();
    return inverse;
}

std::uint64_t int_number(const BIG_INT& value) {
    std::size_t count = limb_trimmed(value.limb_data(), value.limb_count());
    if (count == 0) return 0;  // every zero equals every other zero
    // Below 10^18 a magnitude is its own residue.
    std::uint64_t residue =
        count <= 2 ? value.limb_data()[0] + (count == 2 ? std::uint64_t{value.limb_data()[1]} * LIMB_BASE : 0)
                   : limbs_residue(value.limb_data(), count);
    return combined(value.sign() < 0 ? 1 : 2, residue);
}

// A real is its digits times 10^-scale; with the trailing zeros of the digits
// taken off, equal reals have the same digits and the same exponent.
std::uint64_t real_number(const BIG_REAL& value) {
    const LIMB* limbs = value.limb_data();
    std::size_t count = limb_trimmed(limbs, value.limb_count());
    if (count == 0) return 0;
    std::size_t zero_limbs = 0;
    while (limbs[zero_limbs] == 0) ++zero_limbs;
    int zeros = 0;
    for (LIMB low = limbs[zero_limbs]; low % 10 == 0; low /= 10) ++zeros;
    std::uint64_t residue = limbs_residue(limbs + zero_limbs, count - zero_limbs);
    for (int i = 0; i < zeros; ++i) residue = times(residue, inverse_of_ten());
    long long exponent = static_cast<long long>(value.scale) - static_cast<long long>(zero_limbs) * LIMB_DIGITS - zeros;
    return combined(combined(value.sign() < 0 ? 1 : 2, residue), static_cast<std::uint64_t>(exponent));
}

// The value part of the number of an object that is no link at its top.
std::uint64_t own_value_number(OBJECT* object, TYPE_LETTER letter) {
    const OBJECT::DATA& data = object->data;
    switch (letter) {
    case TYPE_LETTER::BOOL: return static_cast<std::uint64_t>(object->bool_value());
    case TYPE_LETTER::CHAR: return static_cast<unsigned char>(object->char_value());
    case TYPE_LETTER::OPER:
        return static_cast<unsigned char>(object->oper_first()) | static_cast<unsigned>(object->oper_second()) << 8;
    case TYPE_LETTER::INT: {
        BIG_INT scratch;
        return int_number(object->int_number(scratch));
    }
    case TYPE_LETTER::REAL: return real_number(*data.real_value);
    case TYPE_LETTER::STR: return text_number(data.str->text);
    case TYPE_LETTER::FILE: return text_number(data.file->file_name);
    case TYPE_LETTER::DIR: return text_number(data.dir->path);
    case TYPE_LETTER::ERROR: return text_number(data.error->message);
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::ARGS: return static_cast<std::uint64_t>(data.list->count);
    case TYPE_LETTER::REFERENCE:
    case TYPE_LETTER::ALIAS:
    case TYPE_LETTER::CALL_ALIAS: return key_address_number(object->final_target());
    default: return 0;
    }
}

// The bucket of the XOR of a text's eight-byte pieces (see TEXT_PASS).
int lanes_bucket(std::uint64_t lanes) {
    lanes ^= lanes >> 32;
    lanes ^= lanes >> 16;
    auto low = static_cast<unsigned>(lanes & 0xFF);
    auto high = static_cast<unsigned>((lanes >> 8) & 0xFF);
    return static_cast<int>((low + 256 * high) % hash_bucket_count);
}

}  // namespace

int fold_key_text(const char* text, std::size_t length) {
    unsigned low = 0;
    unsigned high = 0;
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time: each word starts at an even position, so its
        // even bytes are the low lanes of the accumulated word.
        std::uint64_t lanes = 0;
        for (; i + 8 <= length; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, text + i, 8);
            lanes ^= word;
        }
        // The last seven bytes or fewer in pieces of four, two and one,
        // each starting at an even position too.
        if (length - i >= 4) {
            std::uint32_t word;
            std::memcpy(&word, text + i, 4);
            lanes ^= word;
            i += 4;
        }
        if (length - i >= 2) {
            std::uint16_t word;
            std::memcpy(&word, text + i, 2);
            lanes ^= word;
            i += 2;
        }
        if (i < length) lanes ^= static_cast<unsigned char>(text[i++]);
        return lanes_bucket(lanes);
    }
    for (; i < length; ++i) {
        unsigned byte = static_cast<unsigned char>(text[i]);
        if (i % 2 == 0) {
            low ^= byte;
        } else {
            high ^= byte;
        }
    }
    return static_cast<int>((low + 256 * high) % hash_bucket_count);
}

int fold_key_address(const void* address) {
    std::intptr_t h = reinterpret_cast<std::intptr_t>(address);
    std::uintptr_t magnitude = h < 0 ? 0 - static_cast<std::uintptr_t>(h) : static_cast<std::uintptr_t>(h);
    return static_cast<int>(magnitude % hash_bucket_count);
}

namespace {

// The two digits of each number below 100 as they stand in a text: the
// first in the low byte.
struct DIGIT_PAIRS {
    std::uint16_t lanes[100];
    constexpr DIGIT_PAIRS() : lanes() {
        for (int n = 0; n < 100; ++n) lanes[n] = static_cast<std::uint16_t>(('0' + n / 10) | ('0' + n % 10) << 8);
    }
};
constexpr DIGIT_PAIRS digit_pairs;

// The same for the four digits of each number below 10000: its two pairs
// start at positions of one parity, so their lanes combine.
struct DIGIT_QUADS {
    std::uint16_t lanes[10000];
    constexpr DIGIT_QUADS() : lanes() {
        for (int n = 0; n < 10000; ++n)
            lanes[n] = static_cast<std::uint16_t>(digit_pairs.lanes[n / 100] ^ digit_pairs.lanes[n % 100]);
    }
};
constexpr DIGIT_QUADS digit_quads;

constexpr std::uint64_t powers_of_ten[20] = {1ULL,
                                             10ULL,
                                             100ULL,
                                             1000ULL,
                                             10000ULL,
                                             100000ULL,
                                             1000000ULL,
                                             10000000ULL,
                                             100000000ULL,
                                             1000000000ULL,
                                             10000000000ULL,
                                             100000000000ULL,
                                             1000000000000ULL,
                                             10000000000000ULL,
                                             100000000000000ULL,
                                             1000000000000000ULL,
                                             10000000000000000ULL,
                                             100000000000000000ULL,
                                             1000000000000000000ULL,
                                             10000000000000000000ULL};

// The number of decimal digits: log10 estimated from the bit width (1233 /
// 4096 is just above log10(2)), then corrected by one comparison.
int decimal_length(std::uint64_t magnitude) {
    std::uint64_t odd = magnitude | 1;  // has as many digits, and zero has one
    int estimate = (std::bit_width(odd) * 1233) >> 12;
    return estimate + (odd >= powers_of_ten[estimate] ? 1 : 0);
}

// The lanes of a magnitude's digits taken from the right, four a step while
// four or more remain, then two; what is left, a single leading digit or 0,
// stays in `magnitude`.
template <class UNSIGNED>
unsigned digit_lanes(UNSIGNED& magnitude) {
    unsigned lanes = 0;
    for (; magnitude >= 1000; magnitude /= 10000) lanes ^= digit_quads.lanes[magnitude % 10000];
    for (; magnitude >= 10; magnitude /= 100) lanes ^= digit_pairs.lanes[magnitude % 100];
    return lanes;
}

// The fold of the decimal text of a machine word, from its digits: pairs of
// digits taken from the right all start at positions of one parity.
int fold_machine_int(long long number) {
    bool negative = number < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    int length = (negative ? 1 : 0) + decimal_length(magnitude);
    unsigned lanes;  // low byte: even positions
    if (magnitude <= UINT32_MAX) {
        // The usual key: its digits come by the cheaper division of 32 bits.
        std::uint32_t narrow = static_cast<std::uint32_t>(magnitude);
        lanes = digit_lanes(narrow);
        magnitude = narrow;
    } else {
        lanes = digit_lanes(magnitude);
    }
    // A pair ending at the last position starts at an even one when the text's length is even.
    if (length % 2 != 0) lanes = (lanes >> 8) | ((lanes & 0xFF) << 8);
    if (magnitude != 0 || length == 1) {
        // The single leading digit stands at position 0, or 1 after the sign.
        unsigned digit = static_cast<unsigned>('0' + magnitude);
        lanes ^= negative ? digit << 8 : digit;
    }
    if (negative) lanes ^= '-';
    return static_cast<int>(((lanes & 0xFF) + 256 * (lanes >> 8)) % hash_bucket_count);
}

}  // namespace

bool fold_int_key(const OBJECT* key, int* bucket) {
    // A number kept in the word has no text of its own and no sign on a zero.
    if (key->holds_int_word()) {
        *bucket = fold_machine_int(key->int_word());
        return true;
    }
    BIG_INT scratch;
    const BIG_INT* value = &key->int_number(scratch);
    if (const char* kept = value->kept_text()) {
        *bucket = fold_key_text(kept, std::strlen(kept));
        return true;
    }
    if (value->is_empty()) {
        *bucket = 0;  // an int without value writes no text
        return true;
    }
    long long number;
    if (!value->machine_value(number) || (number == 0 && value->sign() < 0)) return false;
    *bucket = fold_machine_int(number);
    return true;
}

namespace {

// The usual keys, an int or a str with a value, take one mixing step: their
// numbers need only agree among keys of their own type, the type letter
// being compared by the test that each candidate entry passes.
constexpr std::uint64_t int_seed = 0x6A09E667F3BCC908ULL;
constexpr std::uint64_t str_seed = 0xBB67AE8584CAA73BULL;

// A nonzero int from its residue (below 2^61, so the sign fits beside it).
std::uint64_t int_residue_number(std::uint64_t residue, bool negative) {
    return mixed(int_seed ^ (residue << 1 | (negative ? 1u : 0u)));
}

std::uint64_t int_key_number(const BIG_INT& value) {
    const LIMB* limbs = value.limb_data();
    std::size_t count = value.limb_count();
    while (count > 0 && limbs[count - 1] == 0) --count;
    if (count == 0) return mixed(int_seed);  // every zero equals every other zero
    std::uint64_t residue = count == 1   ? limbs[0]
                            : count == 2 ? limbs[0] + std::uint64_t{limbs[1]} * LIMB_BASE
                                         : limbs_residue(limbs, count);
    return int_residue_number(residue, value.sign() < 0);
}

}  // namespace

std::uint64_t word_key_number(long long word) {
    // A word has at most two limbs: its magnitude is its residue.
    if (word == 0) return mixed(int_seed);
    bool negative = word < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(word) : static_cast<std::uint64_t>(word);
    return int_residue_number(magnitude, negative);
}

int word_key_bucket(long long word) { return fold_machine_int(word); }

bool word_key_equals(OBJECT* stored, OBJECT* key, long long word) {
    long long value;
    // Every zero equals every other zero, -0 too.
    BIG_INT scratch;
    if (lower_letter(stored->type) == TYPE_LETTER::INT && stored->data.word != nullptr &&
        stored->int_number(scratch).machine_value(value))
        return value == word;
    return keys_equal_by_value(stored, key);
}

TEXT_KEY_PLACE text_key_place(const char* text, std::size_t length) {
    TEXT_PASS pass = text_pass(text, length);
    int bucket;
    if constexpr (std::endian::native == std::endian::little) {
        bucket = lanes_bucket(pass.lanes);
    } else {
        bucket = fold_key_text(text, length);
    }
    return {bucket, pass.number ^ str_seed};
}

std::uint64_t key_value_number(OBJECT* key) {
    // Key equality looks through a link at the top to its target.
    OBJECT* object = is_link_letter(key->type) ? key->data.target : key;
    TYPE_LETTER letter = lower_letter(object->type);
    if (object->data.word != nullptr) {
        if (letter == TYPE_LETTER::INT) {
            BIG_INT scratch;
            return int_key_number(object->int_number(scratch));
        }
        if (letter == TYPE_LETTER::STR) {
            const STRING& text = object->data.str->text;
            return text_key_place(text.text(), static_cast<std::size_t>(text.length())).number;
        }
    }
    // The usual keys are defined exactly when they have a payload.
    bool plain = letter == TYPE_LETTER::INT || letter == TYPE_LETTER::STR;
    bool defined = plain ? object->data.word != nullptr : object->is_defined();
    std::uint64_t number = mixed(static_cast<unsigned char>(type_letter_char(letter)) * 2u + (defined ? 1u : 0u));
    if (!defined) return number;
    return combined(number, own_value_number(object, letter));
}

std::uint64_t key_address_number(const void* target) { return mixed(reinterpret_cast<std::uintptr_t>(target)); }

bool keys_equal_by_value(OBJECT* stored, OBJECT* key) {
    TYPE_LETTER letter = lower_letter(stored->type);
    if (letter == lower_letter(key->type) && stored->data.word != nullptr && key->data.word != nullptr) {
        // Two ints or two strs with values, neither a link: what objects_equal
        // compares of them, without its depth count and pairing.
        if (letter == TYPE_LETTER::INT) return stored->int_equals(key);
        if (letter == TYPE_LETTER::STR)
            return std::strcmp(stored->data.str->text.text(), key->data.str->text.text()) == 0;
    }
    return objects_equal(stored, key, true);
}
