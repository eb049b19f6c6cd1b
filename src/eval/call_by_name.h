// Calls of user-defined routines whose name the program computes: the
// built-in function `func` and the statement `proc`.
#pragma once

#include "object/call_arg.h"

struct TREE_NODE;

// Calls the user-defined function (results given) or procedure (null) that
// the call's first value names, with the other values as its arguments.
// The argument values are those that the call's dispatcher left on the
// argument cache, or evaluated now; either way no frame stays behind.
void call_routine_by_name(TREE_NODE* call, const CALL_ARG& context, RESULT_LIST* results);
