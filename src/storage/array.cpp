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

ARRAY::~ARRAY() {
    clear();
    delete[] elements;
}

void ARRAY::refuse_removal_of_all() const {
    if (held_values == 0 || elements == nullptr) return;
    int n = size;
    for (int i = 0; i < n; ++i)
        if (elements[i] != nullptr) refuse_removal_of_held(elements[i]);
}

bool ARRAY::resize(int new_size) {
    if (new_size < 1) return true;
    refuse_removal_of_all();
    OBJECT** slots = elements;
    if (new_size != size) {
        // Allocated before anything is cleared, so that a refused request
        // leaves the array as it was.
        slots = new (std::nothrow) OBJECT*[new_size];
        if (slots == nullptr) return true;
    }
    clear();
    if (slots != elements) {
        delete[] elements;
        elements = slots;
        size = new_size;
    }
    for (int i = 0; i < size; ++i) elements[i] = nullptr;
    return false;
}

void ARRAY::clear() {
    if (elements == nullptr) return;
    RELEASE_BATCH batch;
    for (int i = 0; i < size; ++i) {
        if (elements[i] != nullptr) release_detached_element(elements[i]);
        elements[i] = nullptr;
    }
    defined_count = 0;
}

bool ARRAY::is_defined(int index) const {
    return elements != nullptr && index >= 0 && index < size && elements[index] != nullptr;
}

void ARRAY::undefine(int index) {
    if (!is_defined(index)) return;
    OBJECT* element = elements[index];
    refuse_removal_of_held(element);
    elements[index] = nullptr;
    --defined_count;
    release_object(element);
}

OBJECT* ARRAY::get(int index) const {
    if (elements == nullptr || index < 0 || index >= size) return nullptr;
    return elements[index];
}

void ARRAY::set(int index, OBJECT* source, ASSIGN mode) {
    if (elements == nullptr || index < 0 || index >= size) return;
    if (elements[index] != nullptr) refuse_removal_of_held(elements[index]);
    // The new element is built before the old one goes: the source may be the
    // old element or lie inside it.
    OBJECT* element = new OBJECT(source, mode);
    OBJECT* old = elements[index];
    elements[index] = element;
    if (old == nullptr) {
        ++defined_count;
    } else {
        release_object(old);
    }
}

void ARRAY::set_scalar(int index, OBJECT* source) {
    if (elements == nullptr || index < 0 || index >= size) return;
    OBJECT* old = elements[index];
    if (old != nullptr) refuse_removal_of_held(old);
    OBJECT* element = element_for_scalar(old, source);
    elements[index] = element;
    if (old == nullptr) {
        ++defined_count;
    } else if (element != old) {
        release_object(old);
    }
}

bool ARRAY::equals(ARRAY* other) {
    if (size != other->size) return false;
    NESTING_GUARD guard;
    for (int i = 0; i < size; ++i) {
        OBJECT* a = elements[i];
        OBJECT* b = other->elements[i];
        if (a == nullptr && b == nullptr) continue;
        if (a == nullptr || b == nullptr) return false;
        if (!objects_equal(a, b, false)) return false;
    }
    return true;
}

const char* ARRAY::sort(OBJECT** keys, bool ascending) {
    if (size < 2) return nullptr;
    std::unique_ptr<int[]> permutation(new int[size]);
    for (int i = 0; i < size; ++i) permutation[i] = i;
    const char* message = sort_objects(keys, permutation.get(), size, ascending);
    std::unique_ptr<OBJECT*[]> old_order(new OBJECT*[size]);
    for (int i = 0; i < size; ++i) old_order[i] = elements[i];
    for (int i = 0; i < size; ++i) elements[i] = old_order[permutation[i]];
    return message;
}

const char* ARRAY::first_undefined_message() {
    for (int i = 0; i < size && elements != nullptr; ++i) {
        if (elements[i] == nullptr) return undefined_message.format("teselenicdef", i);
    }
    return nullptr;
}
