#include "eval/builtin_method_call.h"

#include <memory>
#include <new>
#include <type_traits>

#include "base/error.h"
#include "base/fast_paths.h"
#include "base/small_pool.h"
#include "eval/arg_cache.h"
#include "eval/builtin_dispatch.h"
#include "eval/list_maker.h"
#include "eval/call_args.h"
#include "eval/method_handlers.h"
#include "eval/routine_record.h"
#include "eval/shared_literals.h"
#include "eval/perform_call.h"
#include "eval/value_watches.h"
#include "exec/pending_exception.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/object.h"
#include "object/type_id.h"

namespace {

/*
 * The values of a call on a built-in type's variable and their item array,
 * in one pooled record instead of a list and a cache cell and an item
 * holder. They stay off the argument cache: only the search for a routine
 * of the program takes a call's values over from there, and a built-in
 * method is answered without one. A recursion through the call's arguments
 * makes a record of its own, and the holder's frame keeps one pointer.
 */
class BUILTIN_CALL_VALUES {
public:
    SMALL_POOL_ALLOCATED

    RESULT_LIST frame;
    CALL_ARGS args;

    BUILTIN_CALL_VALUES() = default;
    ~BUILTIN_CALL_VALUES() {
        if (args.items != inline_items()) delete[] args.items;
        release_value_items(frame);
    }
    BUILTIN_CALL_VALUES(const BUILTIN_CALL_VALUES&) = delete;
    BUILTIN_CALL_VALUES& operator=(const BUILTIN_CALL_VALUES&) = delete;

    // The item array over the frame's values; when it cannot be had, the
    // values are freed and the call refused.
    void take_items(TREE_NODE* call) {
        int count = frame.count;
        args.items = count <= inline_item_count ? inline_items() : new (std::nothrow) CALL_ARG[count];
        if (args.items == nullptr) refuse_values_storage(call, nullptr, &frame, 0, BIG_INT(static_cast<long>(count)));
        args.count = count;
        int i = 0;
        for (const CALL_ARG& value : frame) args.items[i++] = value;
    }

private:
    // As many as a record of the pool holds: a call with a few more values
    // (a list filled from a split line) takes no array of its own.
    static constexpr int inline_item_count = 8;
    // Left unmade, as each item is written before it is read: a call pays
    // for the items it has, not for the room.
    static_assert(std::is_trivially_copyable_v<CALL_ARG> && std::is_trivially_destructible_v<CALL_ARG>,
                  "items in place are written by plain copies");
    alignas(CALL_ARG) unsigned char inline_room_[inline_item_count * sizeof(CALL_ARG)];
    CALL_ARG* inline_items() { return reinterpret_cast<CALL_ARG*>(inline_room_); }
};

// The site that keeps the str literals among the values of the call, where
// the receiver's type answers the call's name only by procedures that read
// their values; null otherwise. Out of line: asked only of a procedure's
// call that has such a literal.
[[gnu::noinline]] BUILTIN_CALL_SITE* site_sharing_texts(TREE_NODE* call, const OBJECT* target) {
    VALUES_READER reader = method_handlers_of(lower_letter(target->type)).reads_values_only;
    if (reader == nullptr || call->text == nullptr || !reader(call->text)) return nullptr;
    if (BUILTIN_CALL_SITE* site = existing_builtin_call_site(call)) return site;
    return builtin_call_site(call);
}

// Evaluates the values of a call on a built-in type's variable into `held`;
// false when an exception became pending. For a procedure's call, whose
// receiver's value `procedure_target` is given, the str literals among the
// values are the objects that the call's site keeps when the procedures
// that answer it only read their values.
[[gnu::noinline]] bool evaluate_builtin_values(TREE_NODE* call, OBJECT* receiver, const CALL_ARG& context,
                                               std::unique_ptr<BUILTIN_CALL_VALUES>& held,
                                               const OBJECT* procedure_target = nullptr) {
    held.reset(new BUILTIN_CALL_VALUES);
    TREE_NODE* arguments = call->left;
    if (arguments != nullptr) {
        PENDING_THROW* noted = execution.pending_throw;
        EVALUATION_WATCH watch(receiver);
        BUILTIN_CALL_SITE* site = nullptr;
        int index = 0;
        for (TREE_NODE* node : *argument_nodes_of(arguments)) {
            watch.before(node, held->frame);
            if (procedure_target != nullptr && is_shared_text_node(node, index)) {
                site = site_sharing_texts(call, procedure_target);
                // Asked once for the call.
                procedure_target = nullptr;
            }
            if (site != nullptr && is_shared_text_node(node, index)) {
                held->frame.append(shared_text_value(*site, node, index));
            } else {
                node->evaluate(context, held->frame);
            }
            index++;
            if (execution.pending_throw != noted) return false;
        }
        watch.check(call);
    }
    held->take_items(call);
    return true;
}

// Raises the message that nothing answers the call, at the node.
[[noreturn, gnu::noinline, gnu::cold]] void refuse_unanswered(TREE_NODE* node, const CALL_OUTCOME& outcome) {
    raise_error(node, ROUTINE_KIND::NONE, nullptr, outcome.unanswered.text(), ERROR_KIND::SYSTEM);
}

// The call the general way, through perform_call, with its values on the
// argument cache until it returns. Out of line.
[[gnu::noinline]] void perform_as_any_call(TREE_NODE* call, CALL_ARG receiver, RESULT_LIST* results, CALL_ARG context,
                                           TREE_NODE* refusal_node) {
    ARG_CACHE_MARK mark(call);
    CALL_OUTCOME outcome = perform_call(call, receiver, nullptr, true, results, nullptr, context, false);
    if (!outcome.answered) refuse_unanswered(refusal_node, outcome);
}

// Whether the type's method, else one of `any`, answers a call on a
// built-in type's value. Inline in every use, so that the call reaches the
// type's handler without a frame of its own.
[[gnu::always_inline]] inline bool builtin_or_any_answers(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results,
                                                          CALL_ARG receiver, bool explicit_receiver, CALL_ARG context) {
    if (dispatch_builtin_method(call, args, results, receiver, context)) return true;
    complete_signature_key(call, args);
    return any_methods_answer(call, args, results, receiver, explicit_receiver, context);
}

// The same for a call written receiver.name(...), refused when neither
// answers.
[[gnu::always_inline]] inline void answer_builtin_method(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results,
                                                         CALL_ARG receiver, CALL_ARG context, TREE_NODE* refusal_node) {
    if (builtin_or_any_answers(call, args, results, receiver, true, context)) return;
    refuse_unanswered(refusal_node, unanswered_call(*args, receiver, nullptr, true, results == nullptr));
}

// The outcome of such a call as perform_call tells it. Out of line, as
// answer_with_values.
[[gnu::noinline]] CALL_OUTCOME builtin_call_outcome(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results,
                                                    CALL_ARG receiver, bool explicit_receiver, CALL_ARG context) {
    if (builtin_or_any_answers(call, args, results, receiver, explicit_receiver, context))
        return CALL_OUTCOME::performed();
    return unanswered_call(*args, receiver, nullptr, explicit_receiver, results == nullptr);
}

// The answer to a call without values, which needs no record of them.
// Out of line, as the answer to a call with values: a recursion through the
// values of a call keeps only the small frame of run_builtin_method.
[[gnu::noinline]] void answer_without_values(TREE_NODE* call, RESULT_LIST* results, CALL_ARG receiver, CALL_ARG context,
                                             TREE_NODE* refusal_node) {
    CALL_ARGS none;
    answer_builtin_method(call, &none, results, receiver, context, refusal_node);
}

[[gnu::noinline]] void answer_with_values(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                                          CALL_ARG context, TREE_NODE* refusal_node) {
    answer_builtin_method(call, args, results, receiver, context, refusal_node);
}

// The letter of the built-in type that a call's type name names, looked up
// by its text and remembered at the call's site. Out of line.
[[gnu::noinline]] TYPE_LETTER find_type_letter(TREE_NODE* call, const char* type_name) {
    TYPE_LETTER letter = type_letter_of_name(type_name);
    if (BUILTIN_CALL_SITE* site = builtin_call_site(call)) {
        site->type_name = type_name;
        site->type_letter = letter;
    }
    return letter;
}

// The same, answered from the site once it holds the name's letter.
TYPE_LETTER type_letter_at_site(TREE_NODE* call, const char* type_name) {
    const BUILTIN_CALL_SITE* site = existing_builtin_call_site(call);
    if (site != nullptr && site->type_name == type_name) return site->type_letter;
    return find_type_letter(call, type_name);
}

// Whether the calls T:name(...) of the type go to its own handlers alone:
// `any` asks the methods of every value, a user type its routines, and the
// system's calls take their values from the argument cache.
bool type_call_goes_to_handlers(TYPE_LETTER letter) {
    if (letter == TYPE_LETTER::INSTANCE || letter == TYPE_LETTER::ANY || letter == TYPE_LETTER::SYS) return false;
    const METHOD_HANDLERS& handlers = method_handlers_of(letter);
    return handlers.functions != nullptr && handlers.procedures != nullptr;
}

// Whether the call is T:(...), the type's maker, which has no name.
bool is_maker_call(const TREE_NODE* call) { return call->text != nullptr && call->text[0] == 0; }

// The text of T:("text"), the type's maker called with one str literal
// that evaluation has bound as such; null for every other call.
const char* text_written_for_maker(TREE_NODE* call) {
    if (!is_maker_call(call) || call->left == nullptr) return nullptr;
    const TREE_NODE* only = first_argument_node(call->left);
    if (argument_node_count(call->left) != 1 || only->eval_handler != EVAL_HANDLER::eval_str_literal ||
        only->bracket_kind != BRACKET_KIND::PLAIN || argument_cache_depth(only) != 0)
        return nullptr;
    return only->text;
}

// Whether the type's maker of T:("text") made the call's value, written
// so; false, with nothing done, for every other call.
bool made_by_text_maker(TREE_NODE* call, TYPE_LETTER letter, RESULT_LIST* results) {
    TEXT_MAKER maker = method_handlers_of(letter).made_from_text;
    if (maker == nullptr || results == nullptr) return false;
    const char* text = text_written_for_maker(call);
    if (text == nullptr) return false;
    maker(call, text, results);
    return true;
}

// The answer to T:name(...) on the type's handlers; a call that they do not
// know is refused as the general way refuses it.
void answer_type_call(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                      const TYPE_ID& qualifier, TYPE_LETTER letter, CALL_ARG context, TREE_NODE* refusal_node) {
    if (dispatch_builtin_of_letter(call, args, results, receiver, context, letter)) return;
    complete_signature_key(call, args);
    refuse_unanswered(refusal_node, unanswered_call(*args, receiver, &qualifier, false, results == nullptr));
}

[[gnu::noinline]] void answer_type_call_without_values(TREE_NODE* call, RESULT_LIST* results, CALL_ARG receiver,
                                                       const TYPE_ID& qualifier, TYPE_LETTER letter, CALL_ARG context,
                                                       TREE_NODE* refusal_node) {
    CALL_ARGS none;
    answer_type_call(call, &none, results, receiver, qualifier, letter, context, refusal_node);
}

// builtin_call_outcome for a call without values: out of line, so that
// the frame of a recursion through the values of a call keeps no record.
[[gnu::noinline]] CALL_OUTCOME builtin_outcome_without_values(TREE_NODE* call, RESULT_LIST* results, CALL_ARG receiver,
                                                              bool explicit_receiver, CALL_ARG context) {
    CALL_ARGS none;
    return builtin_call_outcome(call, &none, results, receiver, explicit_receiver, context);
}

static_assert(sizeof(BUILTIN_CALL_VALUES) <= SMALL_POOL_LIMIT, "the record stays in the pool");

}  // namespace

void run_builtin_method(TREE_NODE* call, CALL_ARG receiver, RESULT_LIST* results, CALL_ARG context,
                        TREE_NODE* refusal_node) {
    OBJECT* target = receiver.object->follow_alias_chain_then_reference();
    if (!fast_paths_on || lower_letter(target->type) == TYPE_LETTER::INSTANCE) {
        perform_as_any_call(call, receiver, results, context, refusal_node);
        return;
    }
    if (argument_nodes_give_no_values(*argument_nodes_of(call->left))) {
        answer_without_values(call, results, receiver, context, refusal_node);
        return;
    }
    std::unique_ptr<BUILTIN_CALL_VALUES> held;
    if (!evaluate_builtin_values(call, receiver.object, context, held, results == nullptr ? target : nullptr)) return;
    answer_with_values(call, &held->args, results, receiver, context, refusal_node);
}

bool run_builtin_type_call(TREE_NODE* call, CALL_ARG receiver, const TYPE_ID& qualifier, RESULT_LIST* results,
                           CALL_ARG context, TREE_NODE* refusal_node) {
    if (!fast_paths_on || !qualifier.builtin || qualifier.id.builtin_name == nullptr) return false;
    TYPE_LETTER letter = type_letter_at_site(call, qualifier.id.builtin_name);
    if (!type_call_goes_to_handlers(letter)) return false;
    if (made_by_text_maker(call, letter, results)) return true;
    if (argument_nodes_give_no_values(*argument_nodes_of(call->left))) {
        answer_type_call_without_values(call, results, receiver, qualifier, letter, context, refusal_node);
        return true;
    }
    std::unique_ptr<BUILTIN_CALL_VALUES> held;
    if (!evaluate_builtin_values(call, nullptr, context, held)) return true;
    if (letter == TYPE_LETTER::LIST && is_maker_call(call) && list_made_from_values(held->args, results)) return true;
    answer_type_call(call, &held->args, results, receiver, qualifier, letter, context, refusal_node);
    return true;
}

bool made_from_written_values(TREE_NODE* call, const char* type_name, RESULT_LIST* results, const CALL_ARG& context) {
    // Both ways are a maker's, whose first value node is a literal or a
    // variable: every other call is told without the look at its site.
    if (!fast_paths_on || results == nullptr || !is_maker_call(call) || call->left == nullptr ||
        !is_value_node_made_at_once(first_argument_node(call->left)))
        return false;
    TYPE_LETTER letter = type_letter_at_site(call, type_name);
    if (!type_call_goes_to_handlers(letter)) return false;
    if (letter == TYPE_LETTER::LIST && is_maker_call(call)) return list_made_from_nodes(call, results, context);
    return made_by_text_maker(call, letter, results);
}

bool is_list_maker_call(TREE_NODE* call, const char* type_name) {
    return fast_paths_on && is_maker_call(call) && type_letter_at_site(call, type_name) == TYPE_LETTER::LIST &&
           type_call_goes_to_handlers(TYPE_LETTER::LIST);
}

void perform_builtin_method(CALL_OUTCOME& outcome, TREE_NODE* call, CALL_ARG receiver, bool explicit_receiver,
                            RESULT_LIST* results, CALL_ARG context) {
    if (fast_paths_on && argument_nodes_give_no_values(*argument_nodes_of(call->left))) {
        outcome = builtin_outcome_without_values(call, results, receiver, explicit_receiver, context);
        return;
    }
    std::unique_ptr<BUILTIN_CALL_VALUES> held;
    if (!evaluate_builtin_values(call, receiver.object, context, held)) return;
    outcome = builtin_call_outcome(call, &held->args, results, receiver, explicit_receiver, context);
}

// The type's finder asked and the answer remembered at the call's site.
[[gnu::noinline]] const IN_PLACE_METHOD* find_in_place_method(TREE_NODE* call, TYPE_LETTER letter, IN_PLACE_FORM form) {
    IN_PLACE_FINDER finder = method_handlers_of(letter).in_place;
    const IN_PLACE_METHOD* found = finder != nullptr && call->text != nullptr ? finder(call->text, form) : nullptr;
    if (BUILTIN_CALL_SITE* site = builtin_call_site(call)) {
        site->in_place = found;
        site->in_place_receiver = letter;
        site->in_place_form = form;
    }
    return found;
}

bool run_in_place_method(TREE_NODE* call, CALL_ARG receiver, TYPE_LETTER letter, RESULT_LIST* results) {
    IN_PLACE_FORM form = results == nullptr ? IN_PLACE_FORM::PROCEDURE : IN_PLACE_FORM::VALUE;
    const IN_PLACE_METHOD* method = in_place_method(call, letter, form);
    bool truth = false;
    if (method == nullptr || !method->run(*method, receiver, truth, results)) return false;
    // The handlers hand a truth on as a literal.
    if (method->form == IN_PLACE_FORM::TRUTH) results->append(CALL_ARG::of_bool(truth ? 1 : 0, PASS::LITERAL));
    return true;
}
