// The persist operations of each type, one row per type letter: the lead
// that its values begin with in the pout text, how the writer writes one,
// which objects inside one the writer numbers and walks, and how pin reads
// one back. The generic forms around a value (numbers, references, an
// undefined value, the type check of the target) are the writer's and the
// reader's; a row only knows its own type's text.
//
// Every payload letter and the instance letter has a row, made from the list
// of type letters (object/type_letters.inc): a letter without one fails to
// link. A type that has no text form (dir, file, sys, code, any2) has a row
// without operations, and pout refuses its values.
//
// The leads are the stored format and stay a table of their own
// (persist/pout_format.h); a row names its lead, and the reader finds the
// type of a lead through the rows. The rows are constant tables, made before
// any start-up code asks them.
#pragma once

#include <array>
#include <vector>

#include "object/object.h"
#include "persist/pout_format.h"

class POUT_WRITER;
class PIN_STATE;

struct PERSIST_ROW {
    // The lead of the type's values; UNDEFINED for a type without a text.
    POUT_LEAD lead;
    // Writes the value, its payload present (persist/pout_parts.h); false
    // after a refusal. Null: the type has no text form.
    bool (*write)(POUT_WRITER& writer, OBJECT* object);
    // Appends the objects directly inside the value in text order
    // (persist/value_walk.h); null: none.
    void (*contents)(OBJECT* object, std::vector<OBJECT*>& out);
    // Reads a value of the type, its lead taken, into the target
    // (persist/pin_state.h); null or the refusal. Null for a type that the
    // reader reads otherwise (an instance, which needs its type table and the
    // caller's target) or not at all.
    const char* (*read)(PIN_STATE& state, TYPE_LETTER letter, OBJECT* target);
};

// The rows by name (INT_PERSIST ...), for the payload and instance letters.
#define TYPE_LETTER_ROW(name, letter, type_name, kind) TYPE_LETTER_ROW_##kind(name)
#define TYPE_LETTER_ROW_PAYLOAD(name) extern const PERSIST_ROW name##_PERSIST;
#define TYPE_LETTER_ROW_INSTANCE(name) extern const PERSIST_ROW name##_PERSIST;
#define TYPE_LETTER_ROW_STATE(name)
#define TYPE_LETTER_ROW_LINK(name)
#include "object/type_letters.inc"

// Each row at its letter's byte, every other byte null; and the type of
// each lead byte, NONE for the bytes that begin no typed value. Read
// through the functions below, inline: every value written or read asks.
extern const std::array<const PERSIST_ROW*, 128> persist_rows_by_letter;
extern const std::array<TYPE_LETTER, 256> pout_types_by_lead;

// The row of a lower-case letter; null for a letter without one (an `any`
// state, a link).
inline const PERSIST_ROW* persist_row(TYPE_LETTER letter) {
    auto byte = static_cast<unsigned char>(type_letter_char(letter));
    return byte < persist_rows_by_letter.size() ? persist_rows_by_letter[byte] : nullptr;
}

// The lead of a value of the type, UNDEFINED for a type without one.
inline POUT_LEAD pout_lead_of(TYPE_LETTER letter) {
    const PERSIST_ROW* row = persist_row(letter);
    return row != nullptr ? row->lead : POUT_LEAD::UNDEFINED;
}
// The type of the value that a lead begins: the row whose lead it is, char
// for the NUL character's lead, `any` for the undefined value's. NONE for
// the leads of numbers, references, type tables and instances, whose type
// the text gives later, and for every byte that begins no value.
inline TYPE_LETTER pout_lead_type(POUT_LEAD lead) {
    return pout_types_by_lead[static_cast<unsigned char>(pout_byte(lead))];
}
