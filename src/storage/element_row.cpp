#include "storage/element_row.h"

#include <new>

#include "object/element_services.h"
#include "object/held_value.h"
#include "storage/element_slot.h"
#include "storage/nesting_guard.h"
#include "storage/release_queue.h"

namespace {

// Whether the mode makes the element a copy of the value of a source that
// is no link: the store that inline_word_of serves.
bool copies_value(ASSIGN mode) {
    return mode == ASSIGN::VALUE || mode == ASSIGN::REFERENCE_OR_VALUE || mode == ASSIGN::LINK_OR_VALUE;
}

}  // namespace

bool ELEMENT_ROW::resize(int new_count) {
    ELEMENT_WORD* slots = words_.get();
    if (new_count != count_) {
        // Allocated before anything is cleared, so that a refused request
        // leaves the row as it was.
        slots = new (std::nothrow) ELEMENT_WORD[static_cast<std::size_t>(new_count)];
        if (slots == nullptr) return true;
    }
    clear();
    if (slots != words_.get()) {
        words_.reset(slots);
        count_ = new_count;
    }
    for (int place = 0; place < count_; ++place) words_[place] = 0;
    return false;
}

void ELEMENT_ROW::clear() {
    if (words_ == nullptr) return;
    RELEASE_BATCH batch;
    for (int place = 0; place < count_; ++place) {
        release_detached_word(words_[place]);
        words_[place] = 0;
    }
    defined_count_ = 0;
}

void ELEMENT_ROW::refuse_removal_of_all() const {
    if (held_values == 0) return;
    all_objects([](OBJECT* element) {
        refuse_removal_of_held(element);
        return true;
    });
}

OBJECT* ELEMENT_ROW::element_made_object(std::size_t place) {
    OBJECT* element = new_element_of_word(words_[place]);
    words_[place] = object_word(element);
    copy_proof_.note_new_part();
    return element;
}

void ELEMENT_ROW::undefine(std::size_t place) {
    ELEMENT_WORD old = words_[place];
    if (old == 0) return;
    if (!is_inline_element(old)) refuse_removal_of_held(element_object(old));
    words_[place] = 0;
    --defined_count_;
    if (!is_inline_element(old)) release_object(element_object(old));
}

void ELEMENT_ROW::set(std::size_t place, OBJECT* source, ASSIGN mode) {
    ELEMENT_WORD old = words_[place];
    bool old_object = old != 0 && !is_inline_element(old);
    if (old_object) refuse_removal_of_held(element_object(old));
    // The new element is built before the old one goes: the source may be
    // the old element or lie inside it. A copy of a plain scalar is kept in
    // the word.
    ELEMENT_WORD kept = copies_value(mode) ? inline_word_of(source) : 0;
    words_[place] = kept != 0 ? kept : object_word(new OBJECT(source, mode));
    copy_proof_.note_new_part();
    if (old == 0) {
        ++defined_count_;
    } else if (old_object) {
        release_object(element_object(old));
    }
}

void ELEMENT_ROW::replace_by_scalar(std::size_t place, OBJECT* source) {
    ELEMENT_WORD word = words_[place];
    OBJECT* old = is_inline_element(word) ? nullptr : element_object(word);
    if (old != nullptr) refuse_removal_of_held(old);
    OBJECT* element = element_for_scalar(old, source);
    if (element != old) copy_proof_.note_new_part();
    words_[place] = object_word(element);
    if (word == 0) {
        ++defined_count_;
    } else if (old != nullptr && element != old) {
        release_object(old);
    }
}

bool ELEMENT_ROW::equals(ELEMENT_ROW& other) {
    if (count_ != other.count_) return false;
    NESTING_GUARD guard;
    for (int place = 0; place < count_; ++place) {
        ELEMENT_WORD a = words_[place];
        ELEMENT_WORD b = other.words_[place];
        // The same inline word is the same value, another of the same kind
        // another value; any other pair is compared as elements.
        if (a == b && (a == 0 || is_inline_element(a))) continue;
        if (a == 0 || b == 0) return false;
        if (is_inline_element(a) && is_inline_element(b) && inline_kind(a) == inline_kind(b)) return false;
        if (!objects_equal(element(place), other.element(place), false)) return false;
    }
    return true;
}

void ELEMENT_ROW::permute(const int* permutation) {
    std::unique_ptr<ELEMENT_WORD[]> old_order(new ELEMENT_WORD[static_cast<std::size_t>(count_)]);
    for (int place = 0; place < count_; ++place) old_order[place] = words_[place];
    for (int place = 0; place < count_; ++place) words_[place] = old_order[permutation[place]];
}

void ELEMENT_ROW::copy_from(const ELEMENT_ROW& source) {
    copy_proof_.note_new_part();
    clear();
    words_.reset();
    count_ = 0;
    words_.reset(copy_slots(source.words_.get(), source.count_));
    count_ = source.count_;
    defined_count_ = source.defined_count_;
}
