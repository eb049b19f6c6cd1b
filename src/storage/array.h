// ARRAY: the payload of `array` values, a fixed row of element slots counted
// from 0, each undefined or holding one element of any type.
#pragma once

#include "object/object.h"

/*
 * Representation
 *
 * `elements` is an array of `size` object pointers; a null slot is an
 * undefined element. Each present element is an `any` object owned by the
 * array alone and allocated on its own, so it never moves when others change.
 * A never sized array has size 0 and no slot array; a resize always leaves
 * every slot undefined.
 *
 * Invariants: defined_count is the number of non-null slots; slots exist
 * exactly when size >= 1. The iteration count is the last field and is only
 * changed by the for/For iterations.
 */
class ARRAY {
public:
    int size = 0;                 // number of slots; 0 while never sized
    int defined_count = 0;        // number of slots that hold an element
    OBJECT** elements = nullptr;  // the slots, index 0 first
    int iteration_count = 0;      // running for/For iterations over the array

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
    void set_scalar(int index, OBJECT* source);
    bool equals(ARRAY* other);
    // Reorders the elements by one key per slot; null or the message of the
    // first failed comparison (the order reached is kept).
    [[nodiscard]] const char* sort(OBJECT** keys, bool ascending);
    // "%d-th element is not defined" for the first undefined slot, or null.
    const char* first_undefined_message();
};
