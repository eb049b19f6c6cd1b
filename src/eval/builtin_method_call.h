// The call of a built-in type's method on a value of that type,
// receiver.name(...), which nothing the program defines answers first.
#pragma once

#include "object/call_arg.h"

struct IN_PLACE_METHOD;
struct TREE_NODE;
enum class IN_PLACE_FORM : char;
enum class TYPE_LETTER : char;  // the type letter of an object (object/object.h)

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

// The method that runs in place (eval/method_handlers.h) which the call
// names on a receiver whose held type is `letter`, in the form given; null
// for a call with values and where the type has no such method. The call's
// site remembers the answer for the receiver's type and the form.
const IN_PLACE_METHOD* in_place_method(TREE_NODE* call, TYPE_LETTER letter, IN_PLACE_FORM form);

// receiver.name() run in place, on a receiver (after its alias chain) of
// the held type `letter`: a procedure when `results` is null, else a truth
// appended as the handler appends it. False, with nothing done, where no
// method runs in place or it declines; the caller then goes on to
// run_builtin_method.
bool run_in_place_method(TREE_NODE* call, CALL_ARG receiver, TYPE_LETTER letter, RESULT_LIST* results);
