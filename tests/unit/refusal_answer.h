// Tests read an operation's answer as a value and a refusal kept apart.
#pragma once

#include "base/refusal.h"

// The value of an answer, with its refusal (or null) kept in `refusal`.
template <class T>
T answer(REFUSABLE<T> outcome, const char*& refusal) {
    refusal = outcome.refusal;
    return outcome.value;
}

// Whether an operation without a value succeeded, with its refusal (or
// null) kept in `refusal`.
inline bool answer(const char* outcome, const char*& refusal) {
    refusal = outcome;
    return outcome == nullptr;
}
