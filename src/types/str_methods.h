// The methods of `str`, split by concern: access (the handlers' entries,
// in str_methods.cpp), editing by position and rewriting the whole text
// (str_editing.cpp), searching (str_search.cpp) and conversions with the
// character tests (str_conversions.cpp). The stream members come from
// stream_members. Each unit gives its members as rows of the tables.
#pragma once

#include <cstddef>
#include <vector>

#include "base/string.h"
#include "object/call_arg.h"
#include "types/member_call.h"

class STR_DATA;

// The rows of the other units' members in the tables of str. Functions:
// find_str, find_str_all, find, find_all, def and their twins counting from
// the end (str_search.cpp); int, real, isint, isreal and the character tests
// (str_conversions.cpp). Procedures: the editing members (str_editing.cpp).
std::vector<MEMBER_METHOD> str_search_rows();
std::vector<MEMBER_METHOD> str_conversion_rows();
// The tests of a whole text that isupper, islower, isalpha, isdigit, isint
// and isreal answer (str_conversions.cpp), for their handlers and for the
// methods that run in place.
bool text_all_upper(const STRING& text);
bool text_all_lower(const STRING& text);
bool text_all_alpha(const STRING& text);
bool text_all_digits(const STRING& text);
bool text_is_integer(const STRING& text);
bool text_is_real(const STRING& text);
// The int that a text that is_integer reads as, a new literal result.
CALL_ARG int_of_text(const STRING& text);
// The value of a plain decimal text (is_plain_int_text) of up to 18
// digits, which a machine word holds, as int_of_text gives it; false for
// every other text: a longer one, or one whose own spelling the int keeps
// ("+5", "007"). Inline: `s.int()` read in place reads it on every run.
inline bool plain_word_of_text(const STRING& text, long long& value) {
    // One pass reads and checks the digits: the text of a number read from
    // input is converted far more often than it fails.
    const char* digit = text.text();
    const char* end = digit + text.length();
    bool negative = digit < end && *digit == '-';
    if (negative) ++digit;
    std::ptrdiff_t count = end - digit;
    if (count == 0 || count > 18) return false;
    // A leading zero is a spelling the int keeps, "0" itself aside.
    if (*digit == '0') {
        if (count != 1 || negative) return false;
        value = 0;
        return true;
    }
    long long magnitude = 0;
    for (; digit < end; ++digit) {
        auto figure = static_cast<unsigned>(static_cast<unsigned char>(*digit)) - unsigned{'0'};
        if (figure > 9) return false;
        magnitude = magnitude * 10 + static_cast<long long>(figure);
    }
    value = negative ? -magnitude : magnitude;
    return true;
}
std::vector<MEMBER_METHOD> str_editing_rows();

// The position that index n names in a text of `length` characters:
// n itself, or counted from the end (length - 1 - n). 64 bits, so that no
// index wraps.
inline long long str_position(long long n, int length, bool from_end) { return from_end ? length - 1 - n : n; }

// Raises "Infeasible argument '%d'" for a position outside the text;
// positions beyond the int range show the nearest bound.
[[noreturn]] void infeasible_position(const MEMBER_CALL& call, long long position);

// The 32-bit value of an int argument; an int without a value counts as 0.
int str_index_value(OBJECT* int_object);

// The position that the int argument i names as one end of a stretch
// (an int without a value counts as 0); it must lie in the text.
int stretch_end(const MEMBER_CALL& call, int i, int length, bool from_end);

// tolower (upper false) and toupper on the receiver's payload, which may
// change.
void change_text_case(STR_DATA& data, bool upper);

// Notes a call that the function handler did not answer itself but that
// was made in its place, as the handler notes each of its calls; the key
// must live as long as the program.
void note_str_function(const char* key);
