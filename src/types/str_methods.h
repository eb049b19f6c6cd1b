// The methods of `str`, split by concern: access (the handlers' entries,
// in str_methods.cpp), editing by position and rewriting the whole text
// (str_editing.cpp), searching (str_search.cpp) and conversions with the
// character tests (str_conversions.cpp). The stream members come from
// stream_members. Each group answers whether the key is one of its members;
// a member that matched has been performed or raised its error.
#pragma once

#include "object/call_arg.h"
#include "types/member_call.h"

class STR_DATA;

// find_str, find_str_all, find, def and their twins counting from the end.
[[nodiscard]] bool str_search_functions(const MEMBER_CALL& call, CALL_ARG receiver, CALL_ARG context,
                                        RESULT_LIST* results);
// int, real, isint, isreal and the character tests.
[[nodiscard]] bool str_conversion_functions(const MEMBER_CALL& call, CALL_ARG receiver, RESULT_LIST* results);

// The editing procedures in the handler's order of keys, split where the
// stream members stand between them: repl and its twins, set, setp
// (before the input members); chop and its twins, tolower, toupper
// (after set_in_spc's neighbours), the position members and flip (last).
[[nodiscard]] bool str_replace_procedures(const MEMBER_CALL& call, CALL_ARG receiver);
[[nodiscard]] bool str_set_procedures(const MEMBER_CALL& call, CALL_ARG receiver);
[[nodiscard]] bool str_trim_procedures(const MEMBER_CALL& call, CALL_ARG receiver);
[[nodiscard]] bool str_case_procedures(const MEMBER_CALL& call, CALL_ARG receiver);
[[nodiscard]] bool str_position_procedures(const MEMBER_CALL& call, CALL_ARG receiver);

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

// Notes a call that the function handler did not answer itself but that
// was made in its place, as the handler notes each of its calls; the key
// must live as long as the program.
void note_str_function(const char* key);
