#include "storage/array.h"

#include "base/run_scoped.h"
#include "object/held_value.h"

#include <memory>
#include <new>

#include "storage/element_slot.h"
#include "storage/message_buffer.h"
#include "storage/nesting_guard.h"
#include "storage/release_queue.h"
#include "object/element_services.h"

namespace {

RUN_SCOPED<MESSAGE_BUFFER> undefined_message;

}  // namespace

ARRAY::~ARRAY() { clear(); }

void ARRAY::refuse_removal_of_all() const {
    if (held_values == 0 || elements_ == nullptr) return;
    int n = size_;
    for (int i = 0; i < n; ++i)
        if (elements_[i] != nullptr) refuse_removal_of_held(elements_[i]);
}

bool ARRAY::resize(int new_size) {
    if (new_size < 1) return true;
    refuse_removal_of_all();
    OBJECT** slots = elements_.get();
    if (new_size != size_) {
        // Allocated before anything is cleared, so that a refused request
        // leaves the array as it was.
        slots = new (std::nothrow) OBJECT*[new_size];
        if (slots == nullptr) return true;
    }
    clear();
    if (slots != elements_.get()) {
        elements_.reset(slots);
        size_ = new_size;
    }
    for (int i = 0; i < size_; ++i) elements_[i] = nullptr;
    return false;
}

void ARRAY::clear() {
    if (elements_ == nullptr) return;
    RELEASE_BATCH batch;
    for (int i = 0; i < size_; ++i) {
        if (elements_[i] != nullptr) release_detached_element(elements_[i]);
        elements_[i] = nullptr;
    }
    defined_count_ = 0;
}

bool ARRAY::is_defined(int index) const {
    return elements_ != nullptr && index >= 0 && index < size_ && elements_[index] != nullptr;
}

void ARRAY::undefine(int index) {
    if (!is_defined(index)) return;
    OBJECT* element = elements_[index];
    refuse_removal_of_held(element);
    elements_[index] = nullptr;
    --defined_count_;
    release_object(element);
}

OBJECT* ARRAY::get(int index) const {
    if (elements_ == nullptr || index < 0 || index >= size_) return nullptr;
    return elements_[index];
}

void ARRAY::set(int index, OBJECT* source, ASSIGN mode) {
    if (elements_ == nullptr || index < 0 || index >= size_) return;
    if (elements_[index] != nullptr) refuse_removal_of_held(elements_[index]);
    // The new element is built before the old one goes: the source may be the
    // old element or lie inside it.
    OBJECT* element = new OBJECT(source, mode);
    copy_proof_.note_new_part();
    OBJECT* old = elements_[index];
    elements_[index] = element;
    if (old == nullptr) {
        ++defined_count_;
    } else {
        release_object(old);
    }
}

void ARRAY::replace_by_scalar(int index, OBJECT* source) {
    OBJECT* old = elements_[index];
    if (old != nullptr) refuse_removal_of_held(old);
    OBJECT* element = element_for_scalar(old, source);
    if (element != old) copy_proof_.note_new_part();
    elements_[index] = element;
    if (old == nullptr) {
        ++defined_count_;
    } else if (element != old) {
        release_object(old);
    }
}

bool ARRAY::equals(ARRAY* other) {
    if (size_ != other->size_) return false;
    NESTING_GUARD guard;
    for (int i = 0; i < size_; ++i) {
        OBJECT* a = elements_[i];
        OBJECT* b = other->elements_[i];
        if (a == nullptr && b == nullptr) continue;
        if (a == nullptr || b == nullptr) return false;
        if (!objects_equal(a, b, false)) return false;
    }
    return true;
}

const char* ARRAY::sort(OBJECT** keys, bool ascending) {
    if (size_ < 2) return nullptr;
    std::unique_ptr<int[]> permutation(new int[size_]);
    for (int i = 0; i < size_; ++i) permutation[i] = i;
    const char* message = sort_objects(keys, permutation.get(), size_, ascending);
    std::unique_ptr<OBJECT*[]> old_order(new OBJECT*[size_]);
    for (int i = 0; i < size_; ++i) old_order[i] = elements_[i];
    for (int i = 0; i < size_; ++i) elements_[i] = old_order[permutation[i]];
    return message;
}

const char* ARRAY::first_undefined_message() {
    for (int i = 0; i < size_ && elements_ != nullptr; ++i) {
        if (elements_[i] == nullptr) return undefined_message.format("teselenicdef", i);
    }
    return nullptr;
}

void ARRAY::copy_from(const ARRAY* source) {
    copy_proof_.note_new_part();
    clear();
    elements_.reset();
    size_ = 0;
    elements_.reset(copy_slots(source->elements_.get(), source->size_));
    size_ = source->size_;
    defined_count_ = source->defined_count_;
}
