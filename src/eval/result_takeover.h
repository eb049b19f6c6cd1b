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

#include <cstdint>
#include <vector>

#include "object/object.h"

struct CALL_ARG;
struct CALL_ARGS;

// Whether argument i, resolved to `source` with the binding mode `mode`, is
// such a result: when true the caller may use ASSIGN::MOVE instead of mode.
[[nodiscard]] bool result_moves_as_copy(const CALL_ARGS* args, int i, const OBJECT* source, ASSIGN mode);

// Whether `item`, the source of a value assignment, is such a result in
// itself (not reached through a link), whatever else the statement holds.
[[nodiscard]] bool result_moves_as_copy(const CALL_ARG& item);

// Whether `item`, an owned temporary that is no result (a computed number or
// text), is a plain scalar that a copy would reproduce exactly.
[[nodiscard]] bool scalar_moves_as_copy(const CALL_ARG& item);

// The values among `items` whose object another value holds too: such a
// value is copied, never taken over, as the other one still reads it. One
// look for the whole call, none where no value is owned (only those are
// taken over); linear in the count however many values a call is given (a
// walk may hand a list thousands).
class REPEATED_ARGUMENTS {
public:
    REPEATED_ARGUMENTS(const CALL_ARG* items, int count);
    bool repeated(int i) const {
        if (i < LIMIT) return (mask_ & bit(i)) != 0;
        return !many_.empty() && many_[static_cast<std::size_t>(i)] != 0;
    }

private:
    static constexpr int LIMIT = 64;
    static std::uint64_t bit(int i) { return std::uint64_t{1} << i; }
    void mark(int i);
    void look_among_many(const CALL_ARG* items, int count, int owned);
    std::uint64_t mask_ = 0;
    std::vector<char> many_;  // the marks from LIMIT on, when a call has more
};
