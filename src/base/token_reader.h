// Token readers: split the input of any stream into tokens at the input
// separators of its class, into lines, or read an integer up to a
// delimiter. They use only the virtual operations of STREAM_DATA.
#pragma once

#include "base/refusal.h"
#include "base/stream.h"
#include "base/string.h"

// Reads one token and appends it to `token`: leading separators are
// skipped, the separator that ends the token is consumed. Without
// separators the whole remaining input is one token. True when at least one
// character was appended; refused with the message of opening the stream.
REFUSABLE<bool> read_token(STREAM_DATA& stream, STRING& token);

// Reads one line (LF, or CR on a stream that is not binary, ends it and is
// not kept) and appends it to `line`. True when anything was read, the line
// end included; refused with the message of opening the stream.
REFUSABLE<bool> read_line(STREAM_DATA& stream, STRING& line);

// Reads a decimal integer up to `delimiter` (or a nonzero
// `second_delimiter`); every character read, the delimiter too, is
// appended to `echo`. The end of input, and a number outside the int
// range, are refused with the "Incomplete type" message for `context`.
REFUSABLE<int> read_int_until(STREAM_DATA& stream, STRING& echo, char delimiter, const char* context,
                              char second_delimiter);
