// ELEMENT_ROW: the slots of an array or of an array2 (row by row), each
// undefined or holding one element, and how elements come and go in them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/copy_proof.h"
#include "object/held_value.h"
#include "object/object.h"
#include "storage/element_slot.h"

/*
 * Representation
 *
 * `words_` holds one ELEMENT_WORD per slot (element_slot.h): 0 for an
 * undefined slot, the address of an element that the row owns and that was
 * allocated on its own, or a plain bool, char or small int kept in the word
 * itself. A large array of numbers or truths is then one word per slot,
 * and a store of such a value into such a slot writes the word.
 *
 * An element kept in its word has no address, so nothing can link to it,
 * hold it or mark it. Whoever needs its address (a link, a walk, the general
 * handlers, output) asks for it by `element`, which makes the element an
 * object in that moment; from then on it stays one, at that address, until
 * it leaves the slot, exactly as an element stored as an object does.
 *
 * Invariants: defined_count_ is the number of non-zero words; words exist
 * exactly when count_ >= 1.
 */
class ELEMENT_ROW {
public:
    ELEMENT_ROW() = default;
    ~ELEMENT_ROW() { clear(); }
    ELEMENT_ROW(const ELEMENT_ROW&) = delete;
    ELEMENT_ROW& operator=(const ELEMENT_ROW&) = delete;

    // The number of slots; 0 while never sized.
    int count() const { return count_; }
    // The number of slots that hold an element.
    int defined_count() const { return defined_count_; }
    // The stamp of the takeover proof (eval/result_takeover.cpp).
    COPY_PROOF_STAMP& copy_proof() { return copy_proof_; }

    // Makes the row `new_count` undefined slots; true (refused, nothing
    // changed) when the slots cannot be had. The caller has refused the
    // removal of held elements.
    [[nodiscard]] bool resize(int new_count);
    void clear();
    // Raises "infeasible during iteration" when an element is held.
    void refuse_removal_of_all() const;

    // The slot words, in order.
    const ELEMENT_WORD* words() const { return words_.get(); }
    // The word of a slot that the caller found inside.
    [[gnu::always_inline]] ELEMENT_WORD word(std::size_t place) const { return words_[place]; }
    bool is_defined(std::size_t place) const { return words_[place] != 0; }
    // The element of a slot inside, made an object where it is kept in its
    // word; null for an undefined slot.
    [[gnu::always_inline]] OBJECT* element(std::size_t place) {
        ELEMENT_WORD slot = words_[place];
        return is_inline_element(slot) ? element_made_object(place) : element_object(slot);
    }
    void undefine(std::size_t place);
    // Stores a new element made from the source by the assignment mode.
    void set(std::size_t place, OBJECT* source, ASSIGN mode);
    // The same with ASSIGN::VALUE for a scalar source (a bool, char, int,
    // real or str) that lies outside the element of the slot.
    void set_scalar(std::size_t place, OBJECT* source) {
        ELEMENT_WORD old = words_[place];
        if (old == 0 || is_inline_element(old)) {
            // The usual store into a large row, in the word itself.
            if (ELEMENT_WORD kept = inline_word_of(source)) {
                set_kept(place, kept);
                return;
            }
        } else {
            // A scalar over one of its kind, made in place.
            OBJECT* element = element_object(old);
            if (!holds_held_value(element) && scalar_stored_in_place(element, source)) return;
        }
        replace_by_scalar(place, source);
    }

    // Stores the element that an inline word keeps into a slot that is
    // undefined or keeps its element in its word; false, with nothing done,
    // for a slot whose element is an object.
    [[gnu::always_inline]] bool set_kept(std::size_t place, ELEMENT_WORD kept) {
        ELEMENT_WORD old = words_[place];
        if (old != 0 && !is_inline_element(old)) return false;
        if (old == 0) note_new_element();
        words_[place] = kept;
        return true;
    }

    // Whether both rows hold equal elements in the same slots.
    bool equals(ELEMENT_ROW& other);
    // Reorders the slots: slot i takes what slot permutation[i] held.
    void permute(const int* permutation);
    // This row becomes a copy of the source: the same slots, each present
    // element taken with ASSIGN::REFERENCE_OR_VALUE.
    void copy_from(const ELEMENT_ROW& source);

    // Calls `visit` with every element that is an object, until it returns
    // false; whether none did. The elements kept in their words are plain
    // scalars that no visit needs.
    template <class VISIT>
    bool all_objects(VISIT visit) const {
        for (int place = 0; place < count_; ++place) {
            ELEMENT_WORD slot = words_[place];
            if (slot != 0 && !is_inline_element(slot) && !visit(element_object(slot))) return false;
        }
        return true;
    }

private:
    // element() of a slot that keeps its element in its word.
    [[gnu::noinline]] OBJECT* element_made_object(std::size_t place);
    // set_scalar where the element is not stored in its word or in place.
    void replace_by_scalar(std::size_t place, OBJECT* source);
    // An undefined slot gains an element.
    void note_new_element() {
        ++defined_count_;
        copy_proof_.note_new_part();
    }

    int count_ = 0;
    int defined_count_ = 0;
    std::unique_ptr<ELEMENT_WORD[]> words_;
    COPY_PROOF_STAMP copy_proof_;
};
