// The search for a user-defined procedure or function that answers a call,
// and the run of the routine found: a fresh set of its variables, its body
// as a block in the receiver's context, and the settling of the pending
// return, continue and break counts.
#pragma once

#include "base/fast_paths.h"
#include "eval/routine_record.h"
#include "object/call_arg.h"

struct TREE_NODE;
struct TYPE_ID;
struct CALL_ARGS;
struct ROUTINE_PARTS;
class ARG_CACHE_MARK;

// The parts of a routine definition (a routine's name node): input bracket,
// output bracket and body as far as written, in order.
const ROUTINE_PARTS& routine_parts_of(TREE_NODE* definition, ROUTINE_PARTS& local);

// A call of a user routine whose variables are made and bound and whose
// body has not run yet; kept in the frame arena (eval/activation_frames.h).
struct ROUTINE_RUN;

// One search for the routine of the call's key, from the body of the
// receiver's type (explicit receiver), of the qualifier's user type, or the
// call's own place; `outward` makes it the second search, which may go on
// past the body of a type. `own_values`: the values lie in the call's own
// frame on top of its argument node's cache, which the run may pop once they
// are copied into the parameters. Enters the routine found and returns its
// record, for run_begun_routine to take over before anything else takes
// frame storage; null when none answers. The values are bound: `args` is
// no longer read.
[[nodiscard]] ROUTINE_RUN* begin_user_routine(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                                              const TYPE_ID* qualifier, bool explicit_receiver, const CALL_ARG& context,
                                              bool outward, bool own_values);

// begin_call for a call without a qualifier whose values are variables read
// in place (or none), when its site remembers the routine for the search's
// inputs and the values' types as they are now: the routine entered with its
// values bound, without a record of the values, the key and the search.
// Null, with nothing done, for every other call, which the general way
// runs; always with the fast paths off. Inline up to the site's memory: a
// site whose values are of another shape declines without a call.
[[nodiscard]] ROUTINE_RUN* begin_call_from_site(CALL_SITE_CACHE& site, TREE_NODE* call, const CALL_ARG& receiver,
                                                bool explicit_receiver, const CALL_ARG& context, RESULT_LIST* results);
[[nodiscard]] inline ROUTINE_RUN* begin_remembered_call(TREE_NODE* call, const CALL_ARG& receiver,
                                                        bool explicit_receiver, const CALL_ARG& context,
                                                        RESULT_LIST* results) {
    if (!fast_paths_on || call->left == nullptr) return nullptr;
    CALL_SITE_CACHE* site = remembered_site_memory(call);
    if (site == nullptr || site->values_elsewhere) return nullptr;
    return begin_call_from_site(*site, call, receiver, explicit_receiver, context, results);
}

// begin_user_routine for the operator of a user type that built-in code
// calls (the key's name part given, the receiver explicit, no qualifier),
// when the routine that answers it is remembered for the receiver's type and
// the values' types: what perform_call would begin, without its search.
// Null, with nothing done, otherwise.
[[nodiscard]] ROUTINE_RUN* begin_remembered_operator(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results,
                                                     const CALL_ARG& receiver);

// begin_remembered_operator for the routine that such a search found
// before, when its caller knows that the same search would find it again.
[[nodiscard]] ROUTINE_RUN* begin_found_operator(TREE_NODE* definition, TREE_NODE* call, CALL_ARGS* args,
                                                RESULT_LIST* results, const CALL_ARG& receiver);

// The parts of a function of one input parameter of a user type, which a
// call whose value is an instance of that type makes a reference to the
// instance with the function's variables (ROUTINE_ENTRY), and of one output
// bracket: what run_linked_operator runs. Null for every other routine,
// while the routine's first call has not made its entry, and with the fast
// paths off.
ROUTINE_PARTS* linked_function_parts(TREE_NODE* definition);

// How run_linked_operator went: declined with nothing done, or ran with its
// one result read as a truth, or with its results collected.
enum class OPERATOR_RUN : unsigned char { DECLINED, TRUTH_READ, RESULTS_MADE };

// A direct call's record of the routine it entered, with the routine's
// variables made and bound, whose body has not run yet; kept in the frame
// arena.
struct DIRECT_ROUTINE;

// The entry of run_linked_operator: the record of the function entered,
// with its parameter made the reference to the operand; null, with nothing
// done, where the operand is not such an instance (operand_link_of).
[[nodiscard]] DIRECT_ROUTINE* enter_linked_operator(TREE_NODE* definition, ROUTINE_PARTS& split, TREE_NODE* call,
                                                    const CALL_ARG& receiver, const CALL_ARG& operand,
                                                    RESULT_LIST* results);

// The run of run_linked_operator: takes over the entered record and runs
// the body, its one result read as a truth or its results collected.
[[nodiscard]] OPERATOR_RUN run_entered_for_truth(DIRECT_ROUTINE* entered, bool& truth);

// Runs the function `definition`, whose parts linked_function_parts gave,
// as begin_found_operator and run_begun_for_truth run it at the node
// `call` on the receiver (a constant input) with the one operand (a
// constant input, read as its alias chain ends): its parameter made the
// reference to the operand at once, without the argument records and the
// search. Declined, with nothing done, where the operand is not such an
// instance. Inline: a sort asks it of every pair, and its caller steps
// straight to the entry and the run.
[[nodiscard]] inline OPERATOR_RUN run_linked_operator(TREE_NODE* definition, ROUTINE_PARTS& split, TREE_NODE* call,
                                                      const CALL_ARG& receiver, const CALL_ARG& operand,
                                                      RESULT_LIST& results, bool& truth) {
    DIRECT_ROUTINE* entered = enter_linked_operator(definition, split, call, receiver, operand, &results);
    if (entered == nullptr) return OPERATOR_RUN::DECLINED;
    return run_entered_for_truth(entered, truth);
}

// Runs the body of the begun routine and collects its results; its
// variables end, then the pending counts are settled. Takes over the
// record. The frame of this function is what a level of a recursion of
// the program keeps of the call machinery, besides its caller's.
void run_begun_routine(ROUTINE_RUN* begun);

// run_begun_routine for a function whose one result its caller reads as a
// truth: true, with `truth` set and no result made, when the function's one
// output is a bool variable that nothing links to (what its result would
// hold); otherwise its results are collected as run_begun_routine collects
// them, and false.
[[nodiscard]] bool run_begun_for_truth(ROUTINE_RUN* begun, bool& truth);

// Hands the caller's mark of the argument cache to the begun routine,
// whose record pops the frames above it once the routine's variables have
// ended: the caller then keeps no frame on the machine stack while the
// body runs.
void hand_mark_to_routine(ROUTINE_RUN* begun, ARG_CACHE_MARK& mark);

// The one result of a function call that its caller reads as a machine
// word: `taken` when the call left it here instead of among the results;
// `held` when the result is an `any` that holds the int (an `any` output).
// A caller that hands one over drops every result of a call that leaves an
// exception pending: the call then collects none.
struct WORD_RESULT {
    long long value = 0;
    bool taken = false;
    bool held = false;
};

// Appends the result object that a call makes of its one int result when
// that result is the machine word `word`, held by an `any` with `held`:
// what a caller that declined the word reads instead.
void append_word_result(RESULT_LIST& results, long long word, bool held = false);

// Runs the call as perform_call would run it without a qualifier, when its
// site remembers the routine for int values, the routine takes int values
// only, and every value is an int computed in place (a literal, an int
// variable or their arithmetic, read in `context`): the values are bound
// straight into the parameters, without value lists or the search.
// `results` is null for a procedure call. Appends the results and returns
// true; false, with nothing done, for every other call. With `word`, a
// function whose one output ends as an int within a word that nothing
// links to and that keeps no text leaves that word in `word` instead of a
// result: what the result would hold.
//
// A call whose values are not all ints runs the same way by the routine's
// parameter plan (eval/routine_record.h, PARAMETER_PLAN) when the site
// remembers the routine for the values' types: each value a variable read
// in place, bound as the general binding binds it, an int computed in
// place for an int parameter, or arithmetic without program code evaluated
// the general way and copied into an int or a str parameter.
[[nodiscard]] bool run_direct_int_call(TREE_NODE* call, const CALL_ARG& receiver, bool explicit_receiver,
                                       const CALL_ARG& context, RESULT_LIST* results, WORD_RESULT* word = nullptr);

// How a direct call went before its body: the record of the routine it
// entered, or none, when it declined (nothing done) or ran on machine words
// at once (`ran`), which needs no record. Two words, handed back in
// registers, so that the callers keep nothing on the stack for it and hand
// the record on as their last act.
struct DIRECT_ENTRY {
    DIRECT_ROUTINE* routine;
    bool ran;
};

// The entry of run_direct_int_call: the record of the routine entered, for
// run_entered_routine. `cache`: the site's memory where the caller found it
// already (with the fast paths on), which is then not asked again. Out of
// line: the frame that stays on the stack while the body runs, once per
// level of a recursion, keeps none of this work.
[[nodiscard]] DIRECT_ENTRY enter_direct_int_call(TREE_NODE* call, const CALL_ARG& receiver, bool explicit_receiver,
                                                 const CALL_ARG& context, RESULT_LIST* results, WORD_RESULT* word,
                                                 CALL_SITE_CACHE* cache);

// Takes over the record of the entered routine and runs it, its results
// collected and its variables ended; true.
bool run_entered_routine(DIRECT_ROUTINE* entered);

// run_direct_int_call for a call on an explicit receiver whose site's memory
// `site` its caller found (remembered_site_memory) with the fast paths on,
// which remembers a routine for a kind of values that a direct call takes:
// the site, the switch and the call's argument node are not asked again.
// Inline: the caller's frame steps straight to the entry and the run.
[[nodiscard]] inline bool run_direct_call_at_site(CALL_SITE_CACHE& site, TREE_NODE* call, const CALL_ARG& receiver,
                                                  const CALL_ARG& context, RESULT_LIST* results, WORD_RESULT* word) {
    DIRECT_ENTRY entry = enter_direct_int_call(call, receiver, true, context, results, word, &site);
    if (entry.routine == nullptr) return entry.ran;
    return run_entered_routine(entry.routine);
}

// The function call as run_direct_int_call runs it in `context` without
// a receiver, when it runs on machine words at once: `value` gets its one
// result, and no result is made. False, with nothing done, for every other
// call, which run_direct_int_call may still run.
[[nodiscard]] bool ran_direct_int_word_call(TREE_NODE* call, const CALL_ARG& context, long long& value);

// Whether the call's site remembers a routine for as many values of a kind
// that a direct call takes as the call has: a cheap test that every call
// run_direct_int_call runs passes (and many that it declines). Inline:
// asked before most calls of routines of the program.
inline bool may_run_directly(const TREE_NODE* call) {
    if (!fast_paths_on || call->left == nullptr) return false;
    const CALL_SITE_CACHE* cache = remembered_site_memory(call);
    if (cache == nullptr || !cache->takes_direct_values()) return false;
    const FIXED_NODE_LIST* nodes = call->left->argument_nodes();
    return nodes != nullptr && nodes->count == cache->count;
}

// A call as a function call runs the general way.
using GENERAL_CALL = void (*)(TREE_NODE* call, const CALL_ARG& context, RESULT_LIST& values);

// The function call as eval_call runs it, in the call's own context:
// directly as run_direct_int_call runs it, otherwise through `general`.
void run_call_directly_or(TREE_NODE* call, const CALL_ARG& context, RESULT_LIST& values, GENERAL_CALL general);

// The same for a call whose values are evaluated already, by the general
// evaluation of its arguments: when every value is an int, the routine the
// site remembers for int values runs with them bound as the general binding
// binds them, without the search. True when it ran; false, with nothing
// done, otherwise.
[[nodiscard]] bool run_int_call_of_values(TREE_NODE* call, const CALL_ARGS& args, const CALL_ARG& receiver,
                                          bool explicit_receiver, RESULT_LIST* results);

// Whether run_int_call_of_values may run the call: its site remembers a
// routine that takes int values, or has not found out yet. Inline: a site
// whose routine takes other values declines here, without the call.
inline bool may_run_int_values(const TREE_NODE* call) {
    const CALL_SITE_CACHE* cache = remembered_site_memory(call);
    return cache != nullptr && cache->direct == CALL_SITE_VALUES::INTS;
}

// The parts of the function that the call's site remembers for `count` int
// values, when it takes int values only, as a call without an explicit
// receiver finds it in the context `receiver`; null for every other call.
ROUTINE_PARTS* remembered_int_function(TREE_NODE* call, const CALL_ARG& receiver, int count);

// Whether a user-defined procedure (or function) named like the call is
// visible from it, whatever its signature. Where one is, a call that now
// runs a built-in statement or function must not be bound to it for good:
// later arguments may match the user-defined routine.
bool user_routine_visible(TREE_NODE* call, bool procedure);
