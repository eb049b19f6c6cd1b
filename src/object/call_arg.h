// CALL_ARG: one value handed on between expressions, statements and the
// handlers of built-in types, with its passing mode and who owns it; and the
// constructors that wrap a fresh value into one.
#pragma once

#include <cstdint>

#include "base/linked_list.h"

class OBJECT;
class BIG_INT;
class BIG_REAL;

// How a value is handed on. The order matters: the modes up to
// CONSTANT_OBJECT are constant.
enum class PASS : std::uint8_t {
    LITERAL = 0,
    CONSTANT_EXPRESSION = 1,
    CONSTANT_INPUT = 2,   // constant input object
    CONSTANT_RESULT = 3,  // constant function result
    CONSTANT_MEMBER = 4,  // variable of a constant object
    CONSTANT_OBJECT = 5,
    VARIABLE = 6,          // plain variable
    VARIABLE_INPUT = 7,    // variable input object
    VARIABLE_OUTPUT = 8,   // variable output object
    LINK_RESULT = 9,       // a link handed out as a function result
    VARIABLE_MEMBER = 10,  // variable of a modifiable object
    VARIABLE_THIS = 11,    // the modifiable `this`
};

inline bool is_constant_mode(PASS mode) { return mode <= PASS::CONSTANT_OBJECT; }

// The mode in which a member variable is handed on, from its holder's.
inline PASS member_mode(PASS holder_mode) {
    return is_constant_mode(holder_mode) ? PASS::CONSTANT_MEMBER : PASS::VARIABLE_MEMBER;
}

// The mode in which an element is handed on (a walk's or a search's
// variable), from its collection's: a variable one only of a variable
// collection.
inline PASS element_mode(PASS receiver_mode) {
    return is_constant_mode(receiver_mode) ? PASS::CONSTANT_MEMBER : PASS::VARIABLE;
}

// How an assignment binds its target to the source (defined with OBJECT).
enum class ASSIGN : int;

/*
 * An owned object belongs to the CALL_ARG: whoever drops it for good deletes
 * the object. CALL_ARGs are copied by value.
 */
struct CALL_ARG {
    OBJECT* object = nullptr;
    PASS mode = PASS::VARIABLE;
    bool owned = false;

    CALL_ARG() = default;
    CALL_ARG(OBJECT* object_, PASS mode_, bool owned_) : object(object_), mode(mode_), owned(owned_) {}

    // Value constructors: a new owned object of the type holding the value.
    static CALL_ARG of_bool(unsigned char truth, PASS mode);
    static CALL_ARG of_char(char value);
    static CALL_ARG of_int(long value);
    static CALL_ARG of_int(const BIG_INT& value, PASS mode);
    static CALL_ARG of_real(const BIG_REAL& value);
    static CALL_ARG of_str(const char* text);
    static CALL_ARG of_oper(char first, char second);
    static CALL_ARG of_pair(OBJECT* first, ASSIGN first_mode, OBJECT* second, ASSIGN second_mode);
    // The pair that of_pair makes of two int values: each component an `any`
    // holding a copy of its number.
    static CALL_ARG of_int_pair(const BIG_INT& first, const BIG_INT& second);

    bool is_constant() const { return is_constant_mode(mode); }
};

// The values that an expression yields or a function returns, in order.
// Clearing frees the cells only; the owner deletes the owned objects first.
class RESULT_LIST : public LINKED_LIST<CALL_ARG> {
public:
    using LINKED_LIST<CALL_ARG>::append;
    // Appends a new owned `any` bound to the source by the assignment mode;
    // the item's passing mode says whether it is a link or a value and how
    // the receiver came (input flag: VARIABLE_INPUT, output flag:
    // VARIABLE_OUTPUT). Null, or
    // the refusal of the assignment with the list unchanged.
    [[nodiscard]] const char* append(OBJECT* source, ASSIGN assignment_mode, bool input, bool output);
    // Appends, as the constant result that append would copy it into, the
    // value of an owned temporary about to die, which nothing links to or
    // reads later. An object that stands as a new `any` would (no link, no
    // mark) becomes that `any` itself and leaves its owner; any other
    // hands its payload to a new `any`.
    void append_taken_over(CALL_ARG& owner);
};

// Whether a value is handed on as a copy (bool, char, error, int, oper,
// real, str and instances of `smalltype` types) rather than as a reference.
bool is_simple_type(OBJECT* object, bool held);
