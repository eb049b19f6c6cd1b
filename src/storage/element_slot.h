// The life of one element in a slot of an array or an array2: how it is
// freed when the slots are cleared, and how a scalar value replaces it.
#pragma once

#include "number/big_int.h"
#include "object/object.h"

/*
 * Most elements of large arrays are numbers, truths and characters that no
 * link points at. Such an element holds no other object, so freeing it
 * never nests, and nothing but its slot knows its address. Two costs follow
 * from treating it like any element and are avoided here:
 *
 *  - a clear hands every element to the release queue, one queue entry per
 *    slot: clearing an array of ten million truths would first grow a queue
 *    of ten million entries beside it. An element of that kind is freed at
 *    once instead; every other one still goes through the queue.
 *  - storing a scalar into a slot builds a new element and frees the old
 *    one. Where the old one is of that kind, the new value is built in its
 *    place: no link can see that the address stayed the same.
 */

// Frees an element detached from its slot by a clear; a RELEASE_BATCH
// must be open.
void release_detached_element(OBJECT* element);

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
    old->data.int_value->copy_from(*source->data.int_value);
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
// its value); null for no slots. A copy that fails part-way (too deep) frees
// the elements it made.
OBJECT** copy_slots(OBJECT* const* source, int count);
