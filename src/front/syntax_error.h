// Syntax errors of the scanner, the parser and the checks after parsing.
//
// They are thrown at once, with the file name handed to the parser (not a
// file index: an included file is parsed before it has one) and the line of
// the offending character or node.
#pragma once

#include "base/messages.h"

#include "base/run_scoped.h"
#include "base/string.h"

// The parser unit's message buffer: texts formatted for syntax errors and
// for check_token_succession live here until the next such text.
extern RUN_SCOPED<STRING> parser_message_buffer;

[[noreturn]] void throw_syntax_error(const char* file_name, int line, const char* message);
// The same with the message text of `key`.
[[noreturn]] void throw_syntax_error_key(const char* file_name, int line, MESSAGE_KEY key);
