// How the definition passes report: an error at a node, without a routine
// name (the message is the text alone), of class SYNTAX (a form written
// wrongly) or ANALYSIS (an error of meaning).
#pragma once

#include "base/messages.h"

#include "base/error.h"

struct TREE_NODE;

[[noreturn]] void raise_definition_error(const TREE_NODE* at, ERROR_KIND error_class, MESSAGE_KEY key);
// The message text of the key formatted with one or two texts.
[[noreturn]] void raise_definition_error(const TREE_NODE* at, ERROR_KIND error_class, MESSAGE_KEY key,
                                         const char* first);
[[noreturn]] void raise_definition_error(const TREE_NODE* at, ERROR_KIND error_class, MESSAGE_KEY key,
                                         const char* first, const char* second);
[[noreturn]] void raise_definition_error(const TREE_NODE* at, ERROR_KIND error_class, MESSAGE_KEY key,
                                         const char* first, const char* second, const char* third);
