// The life of one element in a slot of an array or an array2: how it is
// freed when the slots are cleared, and how a scalar value replaces it.
#pragma once

class OBJECT;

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
