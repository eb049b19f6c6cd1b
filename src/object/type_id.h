// Type identity and type names: the id that assignments compare and that
// messages name, and the mapping from a type name to a type letter.
#pragma once

#include <string>

class OBJECT;
struct TREE_NODE;
enum class TYPE_LETTER : char;  // the type letter of an object (object/object.h)

// The byte that joins the modules of a qualified type name ("geo::Shape" is
// kept as "geo" 0x1B "Shape"); the text form is for joining with literals.
constexpr char MODULE_SEPARATOR = '\x1B';
#define MODULE_SEPARATOR_TEXT "\x1B"

// A built-in type by its name, or a user type by its definition node.
struct TYPE_ID {
    union {
        const char* builtin_name;
        TREE_NODE* definition;
    } id;
    bool builtin;

    // The display name; the selector (0 or 1) picks one of two buffers, so
    // that two names can be used in one message.
    const char* name(int selector) const;
    bool operator==(const TYPE_ID& other) const;
};

// The letter of a type name ("int" -> i); k for any name that is no
// built-in type's.
TYPE_LETTER type_letter_of_name(const char* name);
// The built-in type name of a lower-case letter, null when it has none.
const char* type_name_of_letter(TYPE_LETTER letter);
// Links are followed to their final target; with `held` an upper-case letter
// gives the type that the `any` holds, without it `any`.
TYPE_ID type_id_of(const OBJECT* object, bool held);

// Type identity as the assignments and links compare it (held types).
bool same_type(const OBJECT* a, const OBJECT* b);
// TYPE_ID::name of the held type id.
const char* type_name_of(const OBJECT* object, int selector);
