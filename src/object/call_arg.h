// CALL_ARG: one value handed on between expressions, statements and the
// handlers of built-in types, with its passing mode and who owns it; and the
// constructors that wrap a fresh value into one.
#ifndef ZELNO_OBJECT_CALL_ARG_H
#define ZELNO_OBJECT_CALL_ARG_H

#include "base/linked_list.h"

class OBJECT;
class BIG_INT;
class BIG_REAL;

/*
 * Passing modes: 0 literal, 1 constant expression, 2 constant input object,
 * 3 constant function result, 4 variable of a constant object, 5 constant
 * object, 6 plain variable, 7 variable input object, 8 variable output
 * object, 9 a link handed out as a function result, 10 variable of a
 * modifiable object, 11 the modifiable `this`. Modes up to 5 are constant.
 *
 * An owned object belongs to the CALL_ARG: whoever drops it for good deletes
 * the object. CALL_ARGs are copied by value.
 */
struct CALL_ARG {
    OBJECT* object = nullptr;
    int mode = 6;
    bool owned = false;

    CALL_ARG() = default;
    CALL_ARG(OBJECT* object_, int mode_, bool owned_) : object(object_), mode(mode_), owned(owned_) {}

    // Value constructors: a new owned object of the type holding the value.
    static CALL_ARG of_bool(unsigned char truth, int mode);
    static CALL_ARG of_char(char value);
    static CALL_ARG of_int(long value);
    static CALL_ARG of_int(const BIG_INT& value, int mode);
    static CALL_ARG of_real(const BIG_REAL& value);
    static CALL_ARG of_str(const char* text);
    static CALL_ARG of_oper(char first, char second);
    static CALL_ARG of_pair(OBJECT* first, int first_mode, OBJECT* second, int second_mode);

    bool is_constant() const { return mode <= 5; }
};

// The values that an expression yields or a function returns, in order.
// Clearing frees the cells only; the owner deletes the owned objects first.
class RESULT_LIST : public LINKED_LIST<CALL_ARG> {
public:
    using LINKED_LIST<CALL_ARG>::append;
    // Appends a new owned `any` bound to the source by the assignment mode;
    // the item's passing mode says whether it is a link or a value and how
    // the receiver came (input flag: mode 7, output flag: mode 8). Null, or
    // the refusal of the assignment with the list unchanged.
    [[nodiscard]] const char* append(OBJECT* source, int assignment_mode, bool input, bool output);
};

// Whether a value is handed on as a copy (bool, char, error, int, oper,
// real, str and instances of `smalltype` types) rather than as a reference.
bool is_simple_type(OBJECT* object, bool held);

#endif
