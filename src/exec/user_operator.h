// What the object model uses of statement execution to run the operators
// that user-defined types define for themselves (`<`, `+=`, `*=` ...).
#pragma once

#include "base/refusal.h"
#include "base/string.h"
#include "object/call_outcome.h"

struct TREE_NODE;
struct CALL_ARG;
class OBJECT;
class RESULT_LIST;
struct READY_LESS;

// Calls the operator routine named by the operator text on the receiver's
// type with the operand as its one argument, at the node: the receiver as a
// variable input object for a compound operator ("+=" ...) and as a constant
// input object otherwise, the operand as a constant input object. With a
// result list the operator is called as a function and its values are
// appended; with null as a procedure. Answered when a user-defined operator
// ran, otherwise unanswered with the text with which the call found nothing
// to run. Errors raised inside the operator propagate. With `truth`, a
// function's one bool result may be read into it instead of the list (see
// OPERATOR_TRUTH).
CALL_OUTCOME call_user_operator(TREE_NODE* node, const char* operator_text, const CALL_ARG& receiver,
                                const CALL_ARG& operand, RESULT_LIST* results, OPERATOR_TRUTH* truth = nullptr);

// call_user_operator of `<` read as a truth, for a pair of defined instances
// of one type letter (alias chains followed) that a sort compares, through
// the call the sort keeps ready: made at a pair of one type from what the
// search finds for it, and run for every later pair of that type at the
// running statement as call_user_operator runs it where the routine's
// parameter becomes a reference to the operand. False, with nothing run,
// for every other pair, with the fast paths off, and where that reference
// is declined; the caller then calls call_user_operator.
bool run_ready_less(READY_LESS& ready, OBJECT* left, OBJECT* right, RESULT_LIST& results, OPERATOR_TRUTH& truth);

// The user type's operator `<` called as a function on the receiver with the
// operand: its one bool (an undefined bool counts as true); or the refusal:
// no operator, several results, or a result that is no bool, each naming
// the type of `named`. The text is valid until the next refusal here.
REFUSABLE<bool> user_less_outcome(TREE_NODE* node, const CALL_ARG& receiver, const CALL_ARG& operand, OBJECT* named);
