// Marks an element as a variable while one assignment into it runs, so that
// alias and call-alias modes may store a link in it; the mark goes on every
// exit, an error included.
#pragma once

#include "object/object.h"

class SCOPE_FLAG_GUARD {
public:
    explicit SCOPE_FLAG_GUARD(OBJECT* element) : element(element), saved(element->scope_variable) {
        element->note_proof_change();
        element->scope_variable = 1;
    }
    ~SCOPE_FLAG_GUARD() { element->scope_variable = saved; }
    SCOPE_FLAG_GUARD(const SCOPE_FLAG_GUARD&) = delete;
    SCOPE_FLAG_GUARD& operator=(const SCOPE_FLAG_GUARD&) = delete;

private:
    OBJECT* element;
    decltype(OBJECT::scope_variable) saved;
};
