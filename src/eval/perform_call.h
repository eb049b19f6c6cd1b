// perform_call: the one operation that performs a call of a named routine,
// name(...), receiver.name(...) or T:name(...), as a function (values wanted)
// or as a procedure (a statement). It evaluates the arguments into a new
// frame on the argument cache of the call's argument node (those of a call
// on a built-in type's receiver into a record of the call's own,
// eval/builtin_method_call.h, which the caller never sees), builds the
// signature key where something reads it and hands the call to whatever
// answers it: a user-defined routine, the handler of a built-in type, or the
// methods of `any`.
#pragma once

#include "base/string.h"
#include "object/call_arg.h"
#include "object/call_outcome.h"

struct TREE_NODE;
struct TYPE_ID;
struct CALL_ARGS;
struct ROUTINE_RUN;

/*
 * call         its text names the routine; its left child holds the
 *              arguments and carries the argument cache
 * receiver     the object the call is made on (may hold none)
 * qualifier    the type T of T:name(...), null or an id of null for none
 * explicit_receiver  the call was written receiver.name(...)
 * results      where a function call appends its values; null makes the
 *              call a procedure call
 * prepared     null, or a ready argument record: then nothing is evaluated
 *              and the record is used unchanged and never freed
 * context      the caller's context, in which the arguments are evaluated
 * by_name      the first argument value is a str naming the routine
 *
 * Answers whether the call was performed (also when it stopped because an
 * exception became pending while the arguments were evaluated), or else
 * with the message that nothing answers it. Every other failure is raised. Without prepared arguments the frame of the
 * argument values stays on the cache for the caller, who holds an ARG_CACHE_MARK, to pop; a call that produced no value
 * pops it itself.
 */
CALL_OUTCOME perform_call(TREE_NODE* call, CALL_ARG receiver, const TYPE_ID* qualifier, bool explicit_receiver,
                          RESULT_LIST* results, CALL_ARGS* prepared, CALL_ARG context, bool by_name);

// perform_call up to the body of the user routine that answers the call:
// returns that routine begun (eval/user_routine.h), for the caller to hand
// to run_begun_routine at once; otherwise null, with the outcome left in
// `outcome` (which holds "performed" on entry). A caller that keeps a frame
// on the machine stack while the body runs, once per level of a recursion
// of the program, keeps none of this work; the values' item array is gone
// by then.
[[nodiscard]] ROUTINE_RUN* begin_call(CALL_OUTCOME& outcome, TREE_NODE* call, CALL_ARG receiver,
                                      const TYPE_ID* qualifier, bool explicit_receiver, RESULT_LIST* results,
                                      CALL_ARGS* prepared, CALL_ARG context, bool by_name);

// The message that nothing answers the call, made as perform_call makes it.
CALL_OUTCOME unanswered_call(const CALL_ARGS& args, CALL_ARG receiver, const TYPE_ID* qualifier, bool explicit_receiver,
                             bool procedure);

// The signature key of a call's values: the name part, 0xA7, each value's
// held type name (modules joined by 0x1B) and ";", and a closing 0xA7 when
// there is a value. The name part is used as given.
void build_signature_key(STRING& key, const char* name_part, const CALL_ARG* items, int count);

// Builds the key of a record that perform_call filled from the call's own
// values and left without one, or whose key waits with its name part
// (CALL_ARGS::key_name); a record with a key stays as it is.
void complete_signature_key(TREE_NODE* call, CALL_ARGS* args);
