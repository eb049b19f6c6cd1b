// CALL_OUTCOME: what became of a call handed to whatever answers calls of
// its name: a user-defined routine, the handler of a built-in type or the
// methods of `any`.
#pragma once

#include <utility>

#include "base/string.h"

/*
 * The message that nothing answers a call: a fixed text before and after
 * the call as its signature key shows it. Most unanswered calls are
 * answered next by a built-in of their name, and a key grows with the
 * number of values (a loop over a long range has one per value), so the
 * key is shown only when the message is read. Until then the text holds
 * the key itself, behind a head that tells where it lies. The message is
 * no larger than its text: it sits in frames that every level of a
 * recursion through a built-in call keeps on the machine stack.
 */
class UNANSWERED_MESSAGE {
public:
    // How a signature key is shown as a call (its name and types).
    using SHOW_KEY = const char* (*)(const char* key);

    UNANSWERED_MESSAGE() = default;
    UNANSWERED_MESSAGE(const STRING& before, const STRING& key, const STRING& after, SHOW_KEY show);

    const char* text() const {
        if (text_.char_at(0) == WAITING_MARK) show_key();
        return text_.text();
    }
    bool empty() const { return text_.empty(); }
    operator STRING() const { return STRING(text()); }

private:
    // The first byte of a text whose key is not shown yet; no message
    // begins with it.
    static constexpr char WAITING_MARK = '\x01';
    static constexpr int POSITION_DIGITS = 10;

    void show_key() const;

    mutable STRING text_;
};

/*
 * `answered` is true when something answered the call: it ran, or an
 * exception became pending while its arguments were evaluated. Otherwise
 * `unanswered` holds the message that nothing answers the call, for the
 * caller to raise under its own name or to try something else first. An
 * answered call carries the empty message, which needs no allocation.
 */
struct [[nodiscard]] CALL_OUTCOME {
    bool answered = true;
    UNANSWERED_MESSAGE unanswered;

    static CALL_OUTCOME performed() { return CALL_OUTCOME(); }
    static CALL_OUTCOME not_answered(UNANSWERED_MESSAGE message) {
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
