// The bytes of the pout text that say what comes next.
#pragma once

#include "object/object.h"

/*
 * A value's text begins with its lead byte, and the byte that ends a count
 * or a number is the lead byte again ("a3a" begins an array of three) or a
 * mark. The bytes are the stored format: a text written by one run is read
 * back by later ones, so they are a table of their own here and never follow
 * the letters that name the types in memory (the code type's letter is the
 * lead of the NUL character, for one).
 */
enum class POUT_LEAD : char {
    NUMBERED = '$',   // a value that references in the text point to: its number, then the value
    REFERENCE = '@',  // a reference: its target's number; -1 for none
    UNDEFINED = 'v',  // no value: an `any` or an empty slot
    NUL_CHAR = 'x',   // the char NUL, which has no byte of its own in the text
    BOOL = 'b',
    CHAR = 'c',
    INT = 'i',
    REAL = 'r',
    OPER = 'o',
    STR = 's',
    ERROR = 'e',
    ARRAY = 'a',
    ARRAY2 = 'z',
    LIST = 'l',
    ARGS = 'y',
    HASH = 'h',
    SET = 'm',
    GRAPH = 'g',
    TYPE_TABLE = 'K',  // the user types of an instance, then the instance
    INSTANCE = 'k',
};

// Bytes inside the text of a value.
enum class POUT_MARK : char {
    FIELD_END = '&',        // ends each number of a graph's link records
    FIELD_SEPARATOR = ':',  // after each field of a type table's entry; between an error's fields
    WITHOUT_MEMBERS = 'c',  // an instance or a slot of it without member values
    MEMBERS_FOLLOW = 'k',   // the member values of a slot follow
};

constexpr char pout_byte(POUT_LEAD lead) { return static_cast<char>(lead); }
constexpr char pout_byte(POUT_MARK mark) { return static_cast<char>(mark); }
// The byte read from the text as the lead it would be; any byte may be one.
constexpr POUT_LEAD pout_lead(char byte) { return static_cast<POUT_LEAD>(byte); }

// The type of the value that a lead begins; NONE for the leads of numbers,
// references, type tables and instances, whose type the text gives later.
constexpr TYPE_LETTER pout_lead_type(POUT_LEAD lead) {
    switch (lead) {
    case POUT_LEAD::UNDEFINED: return TYPE_LETTER::ANY;
    case POUT_LEAD::NUL_CHAR:
    case POUT_LEAD::CHAR: return TYPE_LETTER::CHAR;
    case POUT_LEAD::BOOL: return TYPE_LETTER::BOOL;
    case POUT_LEAD::INT: return TYPE_LETTER::INT;
    case POUT_LEAD::REAL: return TYPE_LETTER::REAL;
    case POUT_LEAD::OPER: return TYPE_LETTER::OPER;
    case POUT_LEAD::STR: return TYPE_LETTER::STR;
    case POUT_LEAD::ERROR: return TYPE_LETTER::ERROR;
    case POUT_LEAD::ARRAY: return TYPE_LETTER::ARRAY;
    case POUT_LEAD::ARRAY2: return TYPE_LETTER::ARRAY2;
    case POUT_LEAD::LIST: return TYPE_LETTER::LIST;
    case POUT_LEAD::ARGS: return TYPE_LETTER::ARGS;
    case POUT_LEAD::HASH: return TYPE_LETTER::HASH;
    case POUT_LEAD::SET: return TYPE_LETTER::SET;
    case POUT_LEAD::GRAPH: return TYPE_LETTER::GRAPH;
    default: return TYPE_LETTER::NONE;
    }
}

// The lead of a value of the type, for the types whose values the text
// begins with their own lead (the lower-case letter).
constexpr POUT_LEAD pout_lead_of(TYPE_LETTER letter) {
    switch (letter) {
    case TYPE_LETTER::BOOL: return POUT_LEAD::BOOL;
    case TYPE_LETTER::CHAR: return POUT_LEAD::CHAR;
    case TYPE_LETTER::INT: return POUT_LEAD::INT;
    case TYPE_LETTER::REAL: return POUT_LEAD::REAL;
    case TYPE_LETTER::OPER: return POUT_LEAD::OPER;
    case TYPE_LETTER::STR: return POUT_LEAD::STR;
    case TYPE_LETTER::ERROR: return POUT_LEAD::ERROR;
    case TYPE_LETTER::ARRAY: return POUT_LEAD::ARRAY;
    case TYPE_LETTER::ARRAY2: return POUT_LEAD::ARRAY2;
    case TYPE_LETTER::LIST: return POUT_LEAD::LIST;
    case TYPE_LETTER::ARGS: return POUT_LEAD::ARGS;
    case TYPE_LETTER::HASH: return POUT_LEAD::HASH;
    case TYPE_LETTER::SET: return POUT_LEAD::SET;
    case TYPE_LETTER::GRAPH: return POUT_LEAD::GRAPH;
    case TYPE_LETTER::INSTANCE: return POUT_LEAD::INSTANCE;
    default: return POUT_LEAD::UNDEFINED;
    }
}
