// ARRAY: the payload of `array` values, a fixed row of element slots counted
// from 0, each undefined or holding one element of any type.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "base/copy_proof.h"
#include "base/small_pool.h"
#include "object/held_value.h"
#include "object/object.h"
#include "storage/element_slot.h"

/*
 * Representation
 *
 * `elements_` is an array of `size_` object pointers; a null slot is an
 * undefined element. Each present element is an `any` object owned by the
 * array alone and allocated on its own, so it never moves when others change.
 * A never sized array has size 0 and no slot array; a resize always leaves
 * every slot undefined.
 *
 * Invariants: defined_count_ is the number of non-null slots; slots exist
 * exactly when size_ >= 1. The iteration count is the last field and is only
 * changed by the for/For iterations.
 */
class ARRAY {
public:
    SMALL_POOL_ALLOCATED

    // The number of slots; 0 while never sized.
    int size() const { return size_; }
    // The number of slots that hold an element.
    int defined_count() const { return defined_count_; }
    // The slots, index 0 first: each an element or null.
    std::span<OBJECT* const> slots() const { return {elements_.get(), static_cast<std::size_t>(size_)}; }
    // The slot at an index that the caller found inside, read without the
    // span: the element reads in place take it per access.
    [[gnu::always_inline]] OBJECT* slot_inside(int index) const { return elements_[static_cast<std::size_t>(index)]; }
    // The count of running for/For iterations, which only they change.
    int& iteration_counter() { return iteration_count_; }
    // The stamp of the takeover proof (eval/result_takeover.cpp).
    COPY_PROOF_STAMP& copy_proof() { return copy_proof_; }

    ARRAY() = default;
    ~ARRAY();
    ARRAY(const ARRAY&) = delete;
    ARRAY& operator=(const ARRAY&) = delete;

    // Makes the array `new_size` undefined slots; true (refused, nothing
    // changed) for a size below 1 or one whose slot array cannot be had.
    [[nodiscard]] bool resize(int new_size);
    void clear();
    // Raises "infeasible during iteration" when an element is held: asked
    // before anything changes by every path that drops elements.
    void refuse_removal_of_all() const;
    bool is_defined(int index) const;
    void undefine(int index);
    OBJECT* get(int index) const;
    // Stores a new element made from the source by the assignment mode; an
    // index outside the slots is ignored.
    void set(int index, OBJECT* source, ASSIGN mode);
    // The same with ASSIGN::VALUE for a scalar source that lies outside the
    // array (element_slot.h).
    void set_scalar(int index, OBJECT* source) {
        if (elements_ == nullptr || index < 0 || index >= size_) return;
        set_scalar_inside(index, source);
    }
    // The same for an index that the caller found inside the slots.
    void set_scalar_inside(int index, OBJECT* source) {
        OBJECT* old = elements_[index];
        // The usual store, a scalar over one of its kind, is made here.
        if (old != nullptr && !holds_held_value(old) && scalar_stored_in_place(old, source)) return;
        replace_by_scalar(index, source);
    }
    bool equals(ARRAY* other);
    // Reorders the elements by one key per slot; null or the message of the
    // first failed comparison (the order reached is kept).
    [[nodiscard]] const char* sort(OBJECT** keys, bool ascending);
    // "%d-th element is not defined" for the first undefined slot, or null.
    const char* first_undefined_message();
    // This array becomes a copy of the source: the same slots, each present
    // element taken with ASSIGN::REFERENCE_OR_VALUE.
    void copy_from(const ARRAY* source);

private:
    // set_scalar where the element is not copied over in place.
    void replace_by_scalar(int index, OBJECT* source);

    int size_ = 0;
    int defined_count_ = 0;
    std::unique_ptr<OBJECT*[]> elements_;
    COPY_PROOF_STAMP copy_proof_;
    int iteration_count_ = 0;
};
