// What the base services need to know of the language exception in flight:
// raise_error throws that exception's error again instead of a new one.
#pragma once

struct ERROR;

// True when a language exception is pending; `error` then receives the error
// to throw again: for a thrown error value (letter e, or E in an any) the
// four fields of its ERROR record; for any other thrown value the pending
// exception's own file, line, message and kind (the value's payload is never
// read as an ERROR).
bool pending_exception_error(ERROR& error);
