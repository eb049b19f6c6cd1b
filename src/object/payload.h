// The payloads of the object model by type letter: making the empty payload,
// freeing, emptying and testing it, copying one value into another, and the
// walks over the objects that a value contains. What each operation means
// for one type is that type's row (object/payload_row.h); these are the
// entries that the object model calls, with what all types share.
#pragma once

#include <vector>

#include "object/object.h"

// The lower-case letters whose data word is a payload: all but the
// instance, the `any` states and the three links.
inline bool is_payload_letter(TYPE_LETTER letter) { return letter_kind(letter) == LETTER_KIND::PAYLOAD; }

// Whether a copy reproduces the scalar's payload exactly: no kept state that
// a copy drops (the text an int was read from, a str's reading position or
// walk). False for every letter that is no scalar, and for no payload.
bool scalar_copies_as_itself(const OBJECT* object);

// The empty payload of a lower-case payload letter (null for the others).
OBJECT::DATA new_payload(TYPE_LETTER letter);
// Frees the payload of a lower-case payload letter. Nested values are freed
// through the release queue, so deep values do not recurse natively.
void free_payload(TYPE_LETTER letter, OBJECT::DATA data);
// Empties the payload in place (reset of the payload letters).
void clear_payload(OBJECT* object, TYPE_LETTER letter);
// Whether the payload of a lower-case payload letter holds the empty value.
bool payload_is_empty(const OBJECT* object, TYPE_LETTER letter);
enum class COPY_RESULT {
    PLAIN,        // no copy marks can be left inside the value
    MARKED,       // elements were copied: the passes after the copy run if a mark was set
    SOURCE_GONE,  // the source lay inside the target and died with its old value
};
// Copies the value of the source's payload into the target's payload of the
// same letter.
COPY_RESULT copy_payload(OBJECT* target, OBJECT* source, TYPE_LETTER letter);
// The same for user-type instances.
COPY_RESULT copy_instance(OBJECT* target, OBJECT* source);

// Which objects a walk visits inside a value.
enum class WALK {
    CONTAINMENT,  // object_contains, object_reaches: hash values, set keys
    RETARGET,     // hash keys and values, set values, list values
    CLEAR_MARKS,  // as RETARGET, and the keys of sets, lists and args
    HELD,         // as CLEAR_MARKS, changing nothing (the held-value guard)
};
// Whether a value of the lower-case letter can hold other objects.
inline bool letter_may_hold_parts(TYPE_LETTER letter) {
    switch (letter) {
    case TYPE_LETTER::ARRAY:
    case TYPE_LETTER::ARRAY2:
    case TYPE_LETTER::GRAPH:
    case TYPE_LETTER::HASH:
    case TYPE_LETTER::SET:
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::ARGS:
    case TYPE_LETTER::PAIR:
    case TYPE_LETTER::INSTANCE: return true;
    default: return false;
    }
}
// Appends the objects directly inside the value (not following links).
void push_parts(OBJECT* object, WALK walk, std::vector<OBJECT*>& out);
// The members of an instance, slot by slot, in order.
void push_members(INSTANCE_HEADER* header, std::vector<OBJECT*>& out);

// The list of parts still to visit, for one walk over a value. Walks run at
// every link made and every value replaced while something is held, so one
// list is kept from one walk to the next instead of a fresh allocation each
// time; a walk begun while another runs gets a list of its own, and a list
// grown by a large value is let go when its walk ends.
class PARTS_TO_VISIT {
public:
    PARTS_TO_VISIT();
    ~PARTS_TO_VISIT();
    PARTS_TO_VISIT(const PARTS_TO_VISIT&) = delete;
    PARTS_TO_VISIT& operator=(const PARTS_TO_VISIT&) = delete;

    std::vector<OBJECT*>& list() { return *list_; }

private:
    std::vector<OBJECT*> own_;
    std::vector<OBJECT*>* list_;
    bool kept_;
};
