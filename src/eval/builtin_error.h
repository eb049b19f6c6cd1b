// Errors of the built-in functions and statements. They are errors of the
// routine "sys:<name>": of a function (kind word "Function") or of a
// procedure (kind word "Procedure"), raised as system errors at the node's
// file and line.
#pragma once

#include "base/error.h"

struct TREE_NODE;

// The routine named "sys:<name>", for handlers that report under another
// name than their node's text.
[[noreturn]] void raise_builtin_error(TREE_NODE* node, ROUTINE_KIND routine_kind, const char* name, const char* text);

// The routine named after the call node's text.
[[noreturn]] void raise_builtin_function(TREE_NODE* node, const char* text);
[[noreturn]] void raise_builtin_statement(TREE_NODE* node, const char* text);

// Raise `failure` when a check returned one; checks return null on success.
inline void check_builtin_function(TREE_NODE* node, const char* failure) {
    if (failure != nullptr) raise_builtin_function(node, failure);
}
inline void check_builtin_statement(TREE_NODE* node, const char* failure) {
    if (failure != nullptr) raise_builtin_statement(node, failure);
}
