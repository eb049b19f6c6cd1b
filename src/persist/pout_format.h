// The bytes of the pout text that say what comes next.
#pragma once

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

// The type that each lead begins and the lead of each type are read from the
// persist rows (persist/persist_row.h).
