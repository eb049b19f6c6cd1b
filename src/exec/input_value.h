// The one place where an input text becomes the value of a variable: the
// input statements and built-ins and the input methods of files and strings
// all store what they read through read_input_value.
#pragma once

class OBJECT;
struct TREE_NODE;

// Stores `text` into `target` (its alias and call-alias links already
// followed by the caller): an instance of a user-defined type through its
// own procedure `in` with one str, every other value by its input
// conversion. Returns null, or the message, valid until the next call.
[[nodiscard]] const char* read_input_value(TREE_NODE* node, OBJECT* target, const char* text);
