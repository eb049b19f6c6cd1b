#include "storage/element_slot.h"

#include <new>

#include "number/big_int.h"
#include "object/object.h"
#include "storage/release_queue.h"

namespace {

void delete_object(void* item) { delete static_cast<OBJECT*>(item); }

// Whether the object's value is a scalar held by no link and linking to
// nothing: freeing it frees at most its own number, and no other object
// knows where it lives.
bool is_unlinked_scalar(const OBJECT* object) {
    if (object->links != nullptr) return false;
    switch (lower_letter(object->type)) {
    case TYPE_LETTER::BOOL:
    case TYPE_LETTER::CHAR:
    case TYPE_LETTER::INT:
    case TYPE_LETTER::REAL: return true;
    default: return false;
    }
}

// A new element holding a copy of the value of a bool, char or int source
// with a value, as `new OBJECT(source, ASSIGN::VALUE)` makes it: an `any`
// of the source's type, unmarked, no link. Null for every other source.
// Most elements of a large array are made here, by its first stores.
OBJECT* new_scalar_element(const OBJECT* source) {
    if (source->data.word == nullptr) return nullptr;
    TYPE_LETTER letter = lower_letter(source->type);
    switch (letter) {
    case TYPE_LETTER::BOOL:
    case TYPE_LETTER::CHAR: {
        // A released `any` has no payload to free before the value goes in.
        OBJECT* element = new OBJECT(TYPE_LETTER::RELEASED_ANY);
        element->type = upper_letter(letter);
        element->data.scalar = source->data.scalar;
        return element;
    }
    case TYPE_LETTER::INT: {
        OBJECT* element = new OBJECT(TYPE_LETTER::INT);
        element->type = upper_letter(letter);
        element->copy_int_number(source);
        return element;
    }
    default: return nullptr;
    }
}

}  // namespace

OBJECT* new_element_of_word(ELEMENT_WORD slot) {
    INLINE_KIND kind = inline_kind(slot);
    if (kind == INLINE_KIND::INT) {
        OBJECT* element = new OBJECT(TYPE_LETTER::INT);
        element->type = upper_letter(TYPE_LETTER::INT);
        element->set_int_value(inline_int(slot));
        return element;
    }
    // A released `any` has no payload to free before the value goes in.
    OBJECT* element = new OBJECT(TYPE_LETTER::RELEASED_ANY);
    element->type = upper_letter(kind == INLINE_KIND::BOOL ? TYPE_LETTER::BOOL : TYPE_LETTER::CHAR);
    element->data.scalar = inline_scalar(slot);
    return element;
}

void release_detached_word(ELEMENT_WORD slot) {
    if (slot == 0 || is_inline_element(slot)) return;
    OBJECT* element = element_object(slot);
    if (is_unlinked_scalar(element)) {
        delete element;
    } else {
        release_later(element, delete_object);
    }
}

OBJECT* element_for_scalar(OBJECT* old, OBJECT* source) {
    if (old == nullptr) {
        if (OBJECT* element = new_scalar_element(source)) return element;
    }
    if (old == nullptr || !is_unlinked_scalar(old)) return new OBJECT(source, ASSIGN::VALUE);
    if (scalar_stored_in_place(old, source)) return old;
    old->~OBJECT();
    return ::new (static_cast<void*>(old)) OBJECT(source, ASSIGN::VALUE);
}

ELEMENT_WORD* copy_slots(const ELEMENT_WORD* source, int count) {
    if (source == nullptr || count <= 0) return nullptr;
    ELEMENT_WORD* copy = new ELEMENT_WORD[count]();
    try {
        for (int index = 0; index < count; ++index) {
            ELEMENT_WORD slot = source[index];
            copy[index] = slot == 0 || is_inline_element(slot)
                              ? slot
                              : object_word(new OBJECT(element_object(slot), ASSIGN::REFERENCE_OR_VALUE));
        }
    } catch (...) {
        for (int index = 0; index < count; ++index) {
            if (!is_inline_element(copy[index])) delete element_object(copy[index]);
        }
        delete[] copy;
        throw;
    }
    return copy;
}
