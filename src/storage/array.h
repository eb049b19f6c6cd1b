// ARRAY: the payload of `array` values, a fixed row of element slots counted
// from 0, each undefined or holding one element of any type.
#pragma once

#include <cstddef>

#include "base/copy_proof.h"
#include "base/small_pool.h"
#include "object/call_arg.h"
#include "object/held_value.h"
#include "object/object.h"
#include "storage/element_row.h"
#include "storage/element_slot.h"

/*
 * Representation
 *
 * The slots are an ELEMENT_ROW (element_row.h): a present element is owned
 * by the array alone and never moves while it is an object; a plain scalar
 * may be kept in its slot's word until its address is needed. A never sized
 * array has size 0 and no slots; a resize always leaves every slot
 * undefined.
 *
 * The iteration count is the last field and is only changed by the for/For
 * iterations.
 */
class ARRAY {
public:
    SMALL_POOL_ALLOCATED

    // The number of slots; 0 while never sized.
    int size() const { return slots_.count(); }
    // The number of slots that hold an element.
    int defined_count() const { return slots_.defined_count(); }
    // The word of the slot at an index that the caller found inside: the
    // element reads in place take it per access.
    [[gnu::always_inline]] ELEMENT_WORD word_inside(int index) const {
        return slots_.word(static_cast<std::size_t>(index));
    }
    // The element at an index that the caller found inside, as get().
    [[gnu::always_inline]] OBJECT* element_inside(int index) { return slots_.element(static_cast<std::size_t>(index)); }
    // The slots, for the walks of the takeover proof.
    const ELEMENT_ROW& row() const { return slots_; }
    // The slots, for the element reads in place.
    ELEMENT_ROW& row() { return slots_; }
    // The count of running for/For iterations, which only they change.
    int& iteration_counter() { return iteration_count_; }
    // The stamp of the takeover proof (eval/result_takeover.cpp).
    COPY_PROOF_STAMP& copy_proof() { return slots_.copy_proof(); }

    ARRAY() = default;
    ARRAY(const ARRAY&) = delete;
    ARRAY& operator=(const ARRAY&) = delete;

    // Makes the array `new_size` undefined slots; true (refused, nothing
    // changed) for a size below 1 or one whose slot array cannot be had.
    [[nodiscard]] bool resize(int new_size);
    void clear() { slots_.clear(); }
    // Raises "infeasible during iteration" when an element is held: asked
    // before anything changes by every path that drops elements.
    void refuse_removal_of_all() const { slots_.refuse_removal_of_all(); }
    bool is_defined(int index) const { return inside(index) && slots_.is_defined(static_cast<std::size_t>(index)); }
    void undefine(int index) {
        if (inside(index)) slots_.undefine(static_cast<std::size_t>(index));
    }
    // The element at the index, null for none; an element kept in its
    // slot's word becomes an object here, as everything that takes its
    // address needs it.
    OBJECT* get(int index) { return inside(index) ? element_inside(index) : nullptr; }
    // Stores a new element made from the source by the assignment mode; an
    // index outside the slots is ignored.
    void set(int index, OBJECT* source, ASSIGN mode) {
        if (inside(index)) slots_.set(static_cast<std::size_t>(index), source, mode);
    }
    // The same with ASSIGN::VALUE for a scalar source that lies outside the
    // array (element_slot.h).
    void set_scalar(int index, OBJECT* source) {
        if (inside(index)) set_scalar_inside(index, source);
    }
    // The same for an index that the caller found inside the slots.
    void set_scalar_inside(int index, OBJECT* source) { slots_.set_scalar(static_cast<std::size_t>(index), source); }
    bool equals(ARRAY* other) { return slots_.equals(other->slots_); }
    // Reorders the elements by one key per slot; null or the message of the
    // first failed comparison (the order reached is kept).
    [[nodiscard]] const char* sort(OBJECT** keys, bool ascending);
    // "%d-th element is not defined" for the first undefined slot, or null.
    const char* first_undefined_message();
    // This array becomes a copy of the source: the same slots, each present
    // element taken with ASSIGN::REFERENCE_OR_VALUE.
    void copy_from(const ARRAY* source) { slots_.copy_from(source->slots_); }

private:
    bool inside(int index) const { return index >= 0 && index < slots_.count(); }

    ELEMENT_ROW slots_;
    int iteration_count_ = 0;
};

// Appends a copy of the defined element of the slot at `place` of an
// array's or an array2's row, as `get` hands it out: an element kept in
// its slot's word becomes the new element that the word would be made
// into, so the slot stays one word instead of becoming an object only to be
// copied; any other is handed out as a copy or a reference would be. Null,
// or the refusal of the append. Inline: every `get` of an array passes here.
[[nodiscard]] inline const char* append_slot_element(ELEMENT_ROW& row, std::size_t place, RESULT_LIST* results) {
    ELEMENT_WORD word = row.word(place);
    if (is_inline_element(word)) {
        results->append(CALL_ARG(new_element_of_word(word), PASS::CONSTANT_RESULT, true));
        return nullptr;
    }
    return results->append(element_object(word), ASSIGN::REFERENCE_OR_VALUE, false, false);
}
