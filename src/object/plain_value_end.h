// How the usual object that dies ends its value: shared by the destructor
// and by the end of an activation's variables, which skips the call of the
// destructor for them.
#pragma once

#include "number/big_int.h"
#include "object/object.h"

// Ends the value of an object without a side record in the usual cases,
// as the destructor does after it told the listeners of deaths: an int,
// also one an `any` holds, frees its number; a truth or a char is its
// word, with nothing to free and nobody to tell. False, with nothing done,
// for every other object, which the destructor ends the whole way.
inline bool end_plain_value(OBJECT& object) {
    if (object.links != nullptr) return false;
    if (object.type == TYPE_LETTER::INT || object.type == held_letter(TYPE_LETTER::INT)) {
        object.free_int_payload();
        return true;
    }
    TYPE_LETTER letter = lower_letter(object.type);
    return letter == TYPE_LETTER::BOOL || letter == TYPE_LETTER::CHAR;
}
