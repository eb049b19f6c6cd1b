// Token readers: split the input of any stream into tokens at the input
// separators of its class, into lines, or read an integer up to a
// delimiter. They use only the virtual operations of STREAM_DATA.
#pragma once

#include "base/stream.h"
#include "base/string.h"

// Reads one token and appends it to `token`: leading separators are
// skipped, the separator that ends the token is consumed. Without
// separators the whole remaining input is one token. Returns true when at
// least one character was appended; error is null or the message of
// opening the stream.
[[nodiscard]] bool read_token(STREAM_DATA& stream, STRING& token, const char*& error);

// Reads one line (LF, or CR on a stream that is not binary, ends it and is
// not kept) and appends it to `line`. Returns true when anything was read,
// the line end included.
[[nodiscard]] bool read_line(STREAM_DATA& stream, STRING& line, const char*& error);

// Reads a decimal integer up to `delimiter` (or a nonzero
// `second_delimiter`); every character read, the delimiter too, is
// appended to `echo`. The end of input, and a number outside the int
// range, give the "Incomplete type" message for `context` and 0.
[[nodiscard]] int read_int_until(STREAM_DATA& stream, STRING& echo, char delimiter, const char* context,
                                 char second_delimiter, const char*& error);
