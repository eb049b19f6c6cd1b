// The reading of the terminal into variables, shared by the built-in
// functions in, sin and pin and by the statements of the same names.
#pragma once

#include "object/call_arg.h"

struct TREE_NODE;

// Reads one token (in, sin) or one value (pin) into each variable argument
// of the call node; the node's text chooses the form. With a result list
// the bool "every variable received a value" is appended; a statement
// passes none. Errors name the function sys:<name>.
void read_into_variables(TREE_NODE* call, const CALL_ARG& context, RESULT_LIST* results);
