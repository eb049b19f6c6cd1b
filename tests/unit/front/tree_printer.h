// Test helper: a syntax tree in prefix form, so that tests state the shape
// of a tree in one line. Operators print as op(left,right) with "_" for an
// absent operand, names as written, calls as name(args), strings and
// characters quoted, numbers as their digits, and the empty node as "#".
// Curly groups are wrapped in {..}; module separators print as "::".
#pragma once

#include <string>

#include "base/linked_list.h"

struct TREE_NODE;

std::string print_tree(const TREE_NODE* node);

// The lines of a text, split at '\n' (a '\r' before it is kept).
void split_lines(const std::string& text, STRING_LIST& lines);

// Parses a text as the program file "t.zel" and prints its tree; a syntax
// error prints as "error <line>: <message>".
std::string parse_and_print(const std::string& text, bool hash_bang = true);

// The token text of a text (program file), with the operator mark shown as
// "°" and the number mark as "§"; a syntax error prints as
// "error <line>: <message>".
std::string tokens_of(const std::string& text, bool hash_bang = true);
// The completed text (stage two) of a text.
std::string completed_of(const std::string& text);
