// The writing of one value's output text into a stream, shared by the
// output statements (the terminal) and the output members of str and
// file: an instance whose type has a function `out` that yields one str is
// written as that str, every other value as its output text; either
// formatted by the columns of the stream's class.
#pragma once

class OBJECT;
class STREAM_DATA;
struct TREE_NODE;

// Returns null, or the refusal of the value's output text or the error of
// the write, for the caller to raise under its own name. `pending` tells
// that the type's own `out` left an exception pending; nothing was
// written and the caller stops.
[[nodiscard]] const char* write_value_text(TREE_NODE* node, OBJECT* object, STREAM_DATA& stream, bool& pending);
