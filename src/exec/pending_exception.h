// What the base services need to know of the language exception in flight:
// raise_error throws that exception's error again instead of a new one.
#pragma once

struct ERROR;

// True when a language exception is pending; `error` then receives the error
// to throw again (for a thrown error value its file, line, message and kind).
bool pending_exception_error(ERROR& error);
