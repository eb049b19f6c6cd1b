// The payload operations of each type, one row per payload letter: what
// making, freeing, emptying, copying, walking, writing and comparing mean
// for that type's payload. The generic parts of each operation (a missing
// payload, the copy marks, the cycle guard of output, the pairing of links
// in a comparison) are the callers'; a row only knows its own payload.
//
// A type with a payload is one row: the table is made from the list of type
// letters (object/type_letters.inc), and a payload letter without a row
// fails to link. The rows are defined in object/scalar_payloads.cpp and
// object/collection_payloads.cpp.
//
// The rows are plain tables of functions read through one pointer: making,
// freeing and copying a payload happen on every call, and an indirect call
// through a constant table costs no more there than the switches it replaces.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "object/object.h"

enum class COPY_RESULT;
enum class WALK;

struct PAYLOAD_ROW {
    // The empty payload of the type.
    OBJECT::DATA (*make)();
    // Frees a payload (never null); null for a value kept in the data word.
    void (*free)(OBJECT::DATA data);
    // Empties the payload in place.
    void (*clear)(OBJECT* object);
    // Whether the payload holds the empty value.
    bool (*is_empty)(const OBJECT* object);
    // Copies the source's payload into the target's of the same type, both
    // present.
    COPY_RESULT (*copy)(OBJECT* target, OBJECT* source);
    // Whether a copy reproduces the payload exactly; null: never.
    bool (*copies_as_itself)(const OBJECT* object);
    // Appends the objects inside the value in their order; null: none.
    void (*push_parts)(OBJECT* object, WALK walk, std::vector<OBJECT*>& out);
    // Appends the output text to `out`, the text that append_object_text
    // writes (object/object_text.h), through which the parts are written;
    // null: the type has no output text.
    void (*append_text)(OBJECT* object, std::string& out);
    // Whether two defined values of the type are equal.
    bool (*equal)(OBJECT* x, OBJECT* y);
};

// A row's `make` for a payload held through a pointer: a new T, empty, in
// the data word's field for the type.
template <auto FIELD, class T>
OBJECT::DATA new_payload() {
    OBJECT::DATA data;
    data.*FIELD = new T();
    return data;
}

// The rows by name (ARRAY_PAYLOAD ...), for the payload letters only.
#define TYPE_LETTER_ROW(name, letter, type_name, kind) TYPE_LETTER_ROW_##kind(name)
#define TYPE_LETTER_ROW_PAYLOAD(name) extern const PAYLOAD_ROW name##_PAYLOAD;
#define TYPE_LETTER_ROW_INSTANCE(name)
#define TYPE_LETTER_ROW_STATE(name)
#define TYPE_LETTER_ROW_LINK(name)
#include "object/type_letters.inc"

// The row of a letter by its byte; null for a letter without a payload.
extern const std::array<const PAYLOAD_ROW*, 128> payload_rows;

// The row of a lower-case payload letter.
inline const PAYLOAD_ROW& payload_row(TYPE_LETTER letter) {
    return *payload_rows[static_cast<unsigned char>(type_letter_char(letter))];
}
// The row of any letter, null for one without a payload.
inline const PAYLOAD_ROW* payload_row_or_null(TYPE_LETTER letter) {
    auto byte = static_cast<unsigned char>(type_letter_char(letter));
    return byte < 128 ? payload_rows[byte] : nullptr;
}
