// The stream members that `str` and `file` share: the output members (out,
// outl, sout, soutl, fout, foutl, fsout, fsoutl, pout), the input members
// (in, pin, sin, inl, split, anysplit, in_reset) and the members that set
// and read back the settings of the receiver's stream class. One
// implementation over STREAM_DATA serves both types; where they differ
// (receiver checks, how reading restarts, how a separator is written) the
// stream kind decides.
#pragma once

#include <vector>

#include "object/call_arg.h"
#include "types/member_call.h"

class STREAM_DATA;
class STR_DATA;

enum class STREAM_KIND { STRING_STREAM, FILE_STREAM };

// The rows of the stream members in the tables of str and file, for the
// receiver's stream kind. Functions: in, pin, sin, inl, split, anysplit,
// get_out_fmt, get_out_spc and get_in_spc. Procedures: the nine output
// members, set_out_spc, set_out_fmt, in_reset and set_in_spc. The input
// members as statements are each type's own rows, which hand them to its
// function handler.
std::vector<MEMBER_METHOD> stream_function_rows(STREAM_KIND kind);
std::vector<MEMBER_METHOD> stream_procedure_rows(STREAM_KIND kind);

// Whether a procedure call of the name reaches, on a str or a file, only
// output members that write their values' texts (out, outl, sout, soutl,
// fout, foutl, fsout, fsoutl): they read the values and keep none
// (eval/method_handlers.h).
bool output_members_read_values(const char* name);

// The call of a str value itself as a procedure: its text emptied, then
// written like `out`.
void rewrite_called_str(const MEMBER_CALL& call, CALL_ARG receiver);

// Writes the arguments from `first` on into the stream as `out` does:
// formatted output texts (an instance through its type's own `out`), the
// class's output separator between them.
void write_stream_values(const MEMBER_CALL& call, STREAM_DATA& stream, STREAM_KIND kind, int first);

// split (texts) or anysplit (typed values) of a str without arguments, as
// the function gives them: the text read from its start and cut at the
// whitespace.
void split_str_at_whitespace(STR_DATA& data, RESULT_LIST* results, bool typed);
