// Function results that are handed over instead of copied.
//
// A function's result reaches its caller as an owned temporary that dies
// with the call or statement that uses it. Where that use is a copy (a
// read-only parameter, a new element of a list), the copy and the death of
// the original are one movement, provided nothing could tell the two apart:
// nothing links to or into the value, and no part of it carries state that
// a copy would not reproduce (marks of running work, a reading position, the
// text an int was read from, an open file, a code value's context).
//
// This belongs to the general path, not to the switchable fast paths:
// without it a tree built level by level is copied again at every level
// above each part, and a result nested deeper than a copy may nest could
// not be stored at all.
#pragma once

#include "object/object.h"

struct CALL_ARG;
struct CALL_ARGS;

// Whether argument i, resolved to `source` with the binding mode `mode`, is
// such a result: when true the caller may use ASSIGN::MOVE instead of mode.
[[nodiscard]] bool result_moves_as_copy(const CALL_ARGS* args, int i, const OBJECT* source, ASSIGN mode);

// Whether `item`, the source of a value assignment, is such a result in
// itself (not reached through a link), whatever else the statement holds.
[[nodiscard]] bool result_moves_as_copy(const CALL_ARG& item);
