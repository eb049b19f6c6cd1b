// CALL_OUTCOME: what became of a call handed to whatever answers calls of
// its name: a user-defined routine, the handler of a built-in type or the
// methods of `any`.
#pragma once

#include <utility>

#include "base/string.h"

/*
 * `answered` is true when something answered the call: it ran, or an
 * exception became pending while its arguments were evaluated. Otherwise
 * `unanswered` holds the message that nothing answers the call, for the
 * caller to raise under its own name or to try something else first. The
 * text is built only for an unanswered call, which is rare; an answered one
 * carries the empty text, which needs no allocation.
 */
struct [[nodiscard]] CALL_OUTCOME {
    bool answered = true;
    STRING unanswered;

    static CALL_OUTCOME performed() { return CALL_OUTCOME(); }
    static CALL_OUTCOME not_answered(STRING message) {
        CALL_OUTCOME outcome;
        outcome.answered = false;
        outcome.unanswered = std::move(message);
        return outcome;
    }
};

/*
 * The one result of an operator routine that its caller reads as a truth
 * (a user type's `<`): when the routine's one output is a bool variable of
 * its own, its truth is read where it stands (`read`, `value`) and no
 * result is made; otherwise the results go to the caller's list as for any
 * function, and `read` stays false.
 */
struct OPERATOR_TRUTH {
    bool read = false;
    bool value = false;
};
