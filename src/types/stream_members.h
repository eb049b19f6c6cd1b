// The stream members that `str` and `file` share: the output members (out,
// outl, sout, soutl, fout, foutl, fsout, fsoutl, pout), the input members
// (in, pin, sin, inl, split, anysplit, in_reset) and the members that set
// and read back the settings of the receiver's stream class. One
// implementation over STREAM_DATA serves both types; where they differ
// (receiver checks, how reading restarts, how a separator is written) the
// stream kind decides.
#pragma once

#include "object/call_arg.h"
#include "types/member_call.h"

class STREAM_DATA;

enum class STREAM_KIND { STRING_STREAM, FILE_STREAM };

// Each answers whether the call's key is one of its members; a member that
// matched has been performed (or raised its error).

// Procedures: the nine output members, and for a str the call of the value
// itself (its text emptied, then written like `out`); set_out_spc and
// set_out_fmt.
[[nodiscard]] bool stream_output_procedures(const MEMBER_CALL& call, CALL_ARG receiver, STREAM_KIND kind);
// Functions: in, pin, sin, inl (with a null result list when a procedure
// call hands them on), split and anysplit.
[[nodiscard]] bool stream_input_functions(const MEMBER_CALL& call, CALL_ARG receiver, STREAM_KIND kind,
                                          RESULT_LIST* results);
// Whether the key is one of the input members that the procedure handlers
// hand on to their function handlers.
bool is_stream_read_key(const CALL_ARGS* args);
// Procedures: in_reset and set_in_spc.
[[nodiscard]] bool stream_input_procedures(const MEMBER_CALL& call, CALL_ARG receiver, STREAM_KIND kind);
// Functions: get_out_fmt, get_out_spc and get_in_spc.
[[nodiscard]] bool stream_settings_functions(const MEMBER_CALL& call, STREAM_KIND kind, RESULT_LIST* results);

// Writes the arguments from `first` on into the stream as `out` does:
// formatted output texts (an instance through its type's own `out`), the
// class's output separator between them.
void write_stream_values(const MEMBER_CALL& call, STREAM_DATA& stream, STREAM_KIND kind, int first);
