// Int functions run on machine words. A function whose inputs are int
// values and whose one output is an int, and whose body does nothing but
// choose with `if` on comparisons of ints and assign int arithmetic and
// calls of such functions to its output, has no effect but its result:
// nothing outside the call can see its variables. The arithmetic may read
// int members of the receiver by their plain names, which it only reads.
// Such a call runs here on a frame of machine words, without objects for
// its variables, value lists or result objects for the calls inside it.
//
// Whatever the runner meets that it does not run (another statement or
// operand, a value outside the machine word, a zero divisor, a variable
// without a value, a recursion near the end of the stack) makes it give up
// the whole call, which then runs the general way from its start, with
// every effect and message the general way has: nothing was changed
// meanwhile. A routine that made a run give up is not tried again, except
// where the part met had not run yet (its handler still unbound), which a
// general run mends; a few such runs are allowed.
#pragma once

struct CALL_ARG;
struct ROUTINE_PARTS;
struct WORD_CODE;

// Runs the function whose parts are `routine` with `count`
// values within SMALL_INT_LIMIT, its body in `context`; true with its
// result in `result`, false when the call must run the general way, with
// nothing done. The callers found the routine as a call site remembers it
// for `count` int values (eval/user_routine.h): the context's object, if
// any, is an instance after its links, which sends no call inside to the
// methods of a built-in type.
bool run_word_function(ROUTINE_PARTS& routine, const long long* values, int count, const CALL_ARG& context,
                       long long& result);

// Frees a routine's word code (held by its ROUTINE_PARTS, eval/routine_record.h).
void free_word_code(WORD_CODE* code);
