// The call of a built-in type's method on a value of that type,
// receiver.name(...), which nothing the program defines answers first.
#pragma once

#include "object/call_arg.h"

struct TREE_NODE;

// perform_call (eval/perform_call.h) of receiver.name(...) without a
// qualifier, not by name, on a receiver whose value (after its alias chain
// and one reference hop) is of a built-in type: the type's methods, then
// those of `any`, are asked at once, without the record and the search that
// a call which may reach a routine of the program needs, and the values stay
// off the call's argument cache. With the fast paths off, and on an
// instance of a user type, perform_call itself runs. A call that nothing
// answers is refused at `refusal_node`.
void run_builtin_method(TREE_NODE* call, CALL_ARG receiver, RESULT_LIST* results, CALL_ARG context,
                        TREE_NODE* refusal_node);
