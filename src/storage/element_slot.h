// The life of one element in a slot of an array or an array2: how it is
// freed when the slots are cleared, and how a scalar value replaces it.
#pragma once

#include <cstdint>

#include "number/big_int.h"
#include "number/limb_arith.h"
#include "object/object.h"

/*
 * Most elements of large arrays are numbers, truths and characters that no
 * link points at. Such an element holds no other object, so freeing it
 * never nests, and nothing but its slot knows its address. The smallest of
 * them are kept in the slot's word itself (below) until their address is
 * needed. For those made objects, two costs that follow from treating them
 * like any element are avoided here:
 *
 *  - a clear hands every element to the release queue, one queue entry per
 *    slot: clearing an array of ten million truths would first grow a queue
 *    of ten million entries beside it. An element of that kind is freed at
 *    once instead; every other one still goes through the queue.
 *  - storing a scalar into a slot builds a new element and frees the old
 *    one. Where the old one is of that kind, the new value is built in its
 *    place: no link can see that the address stayed the same.
 */

// The word of a slot: 0 for an undefined slot, the address of the element
// (objects lie on word boundaries, so its lowest bit is 0), or a plain bool,
// char or int element kept in the word itself (lowest bit 1) while nothing
// needs its address: an `any` holding that value that no link knows and no
// mark is set on. Bits 1 and 2 tell its type (INLINE_KIND); a bool or char
// keeps the object's own scalar word (value << 8 | 1) in the other bits, an
// int its value from bit 8 on.
using ELEMENT_WORD = std::uintptr_t;

enum class INLINE_KIND : std::uintptr_t { BOOL = 1, CHAR = 2, INT = 3 };

[[gnu::always_inline]] inline bool is_inline_element(ELEMENT_WORD slot) { return (slot & 1u) != 0; }
[[gnu::always_inline]] inline INLINE_KIND inline_kind(ELEMENT_WORD slot) {
    return static_cast<INLINE_KIND>((slot >> 1) & 3u);
}
// The element of a word that is no inline element (null for 0).
[[gnu::always_inline]] inline OBJECT* element_object(ELEMENT_WORD slot) { return reinterpret_cast<OBJECT*>(slot); }
[[gnu::always_inline]] inline ELEMENT_WORD object_word(OBJECT* element) {
    return reinterpret_cast<ELEMENT_WORD>(element);
}

// The scalar data word of an inline bool or char.
[[gnu::always_inline]] inline std::uintptr_t inline_scalar(ELEMENT_WORD slot) {
    return slot & ~(static_cast<std::uintptr_t>(3) << 1);
}
// The value of an inline int.
[[gnu::always_inline]] inline long long inline_int(ELEMENT_WORD slot) {
    return static_cast<long long>(static_cast<std::intptr_t>(slot) >> 8);
}

// The truth of an element word that keeps a bool of true or false, in
// `truth`; false for every other word.
[[gnu::always_inline]] inline bool inline_truth(ELEMENT_WORD slot, bool& truth) {
    if (!is_inline_element(slot) || inline_kind(slot) != INLINE_KIND::BOOL) return false;
    auto value = static_cast<std::intptr_t>(inline_scalar(slot)) >> 8;
    if (value != 0 && value != 1) return false;
    truth = value != 0;
    return true;
}

// The word that keeps an int of the value as an element; 0 for a value
// beyond one limb, which an object holds.
[[gnu::always_inline]] inline ELEMENT_WORD inline_int_word(long long value) {
    if (value <= -static_cast<long long>(LIMB_BASE) || value >= static_cast<long long>(LIMB_BASE)) return 0;
    return (static_cast<std::uintptr_t>(value) << 8) | (static_cast<std::uintptr_t>(INLINE_KIND::INT) << 1) | 1u;
}

// The word that keeps a bool of the truth as an element.
[[gnu::always_inline]] inline ELEMENT_WORD inline_truth_word(bool truth) {
    return (static_cast<std::uintptr_t>(truth ? 1 : 0) << 8) | (static_cast<std::uintptr_t>(INLINE_KIND::BOOL) << 1) |
           1u;
}

// The word that keeps a copy of an int of the number as an element: for a
// number of one limb, not a negative zero, which shows its sign; 0 for
// every other number.
[[gnu::always_inline]] inline ELEMENT_WORD inline_number_word(const BIG_INT& number) {
    int sign = number.sign();
    std::size_t limbs = number.limb_count();
    if (sign == 0 || limbs > 1 || (limbs == 0 && sign < 0)) return 0;
    long long value = limbs == 0 ? 0 : static_cast<long long>(number.limb_data()[0]);
    return inline_int_word(sign < 0 ? -value : value);
}

// The word that keeps a copy of the source's value as an element, as
// `new OBJECT(source, ASSIGN::VALUE)` would make it: for a bool or char
// with a value, and for an int with a value of one limb (not a negative
// zero, which shows its sign); 0 for every other source.
[[gnu::always_inline]] inline ELEMENT_WORD inline_word_of(const OBJECT* source) {
    if (source->data.word == nullptr) return 0;
    switch (lower_letter(source->type)) {
    case TYPE_LETTER::BOOL: return source->data.scalar | (static_cast<std::uintptr_t>(INLINE_KIND::BOOL) << 1);
    case TYPE_LETTER::CHAR: return source->data.scalar | (static_cast<std::uintptr_t>(INLINE_KIND::CHAR) << 1);
    case TYPE_LETTER::INT:
        // inline_int_word tells a number of one limb.
        if (source->int_in_word()) return source->holds_int_word() ? inline_int_word(source->int_word()) : 0;
        return inline_number_word(*source->int_payload());
    default: return 0;
    }
}

// A new element object holding the value that an inline word keeps, as it
// would have been made from its source.
OBJECT* new_element_of_word(ELEMENT_WORD slot);

// Frees the element of a word detached from its slot by a clear; a
// RELEASE_BATCH must be open.
void release_detached_word(ELEMENT_WORD slot);

// Copies the value of `source` into `old` (the element of a slot) where
// `new OBJECT(source, ASSIGN::VALUE)` would differ from it in nothing else:
// `old` is an unmarked bool, char or int that no link knows, of the
// source's type, and both hold a value. False, with `old` untouched,
// otherwise. The store of a number or a truth over another one, the usual
// store into a large array, ends here.
inline bool scalar_stored_in_place(OBJECT* old, const OBJECT* source) {
    // The letter of the copy that the element would be made: that of an
    // `any` holding the source's type.
    TYPE_LETTER letter = held_letter(source->type);
    if (old->type != letter || old->links != nullptr || old->mode != PASS::VARIABLE || old->in_output != 0 ||
        old->in_assignment != 0 || old->scope_variable != 0 || old->hash_key != 0 || old->data.word == nullptr ||
        source->data.word == nullptr)
        return false;
    if (letter == upper_letter(TYPE_LETTER::BOOL) || letter == upper_letter(TYPE_LETTER::CHAR)) {
        old->data.scalar = source->data.scalar;
        return true;
    }
    if (letter != upper_letter(TYPE_LETTER::INT)) return false;
    old->copy_int_number(source);
    return true;
}

// Makes `old` (the element of a slot, or null) a copy of the value of
// `source` as `new OBJECT(source, ASSIGN::VALUE)` would, in its own place
// where that cannot be seen; returns the element for the slot: `old`
// rebuilt, or a new element, in which case the caller frees `old` (when
// not null) as a replaced element. `source` must be a scalar or a str
// that lies outside `old`.
OBJECT* element_for_scalar(OBJECT* old, OBJECT* source);

// A new slot array of `count` slots for a copy: each present element a new
// object made from the source's by ASSIGN::REFERENCE_OR_VALUE (a reference
// stays a reference to the same target, any other element becomes a copy of
// its value), an inline element the same word; null for no slots. A copy
// that fails part-way (too deep) frees the elements it made.
ELEMENT_WORD* copy_slots(const ELEMENT_WORD* source, int count);
