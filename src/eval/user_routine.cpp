#include "eval/user_routine.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "base/str_data.h"
#include "base/error.h"
#include "base/fast_paths.h"
#include "base/messages.h"
#include "base/run_state.h"
#include "eval/arg_cache.h"
#include "eval/call_args.h"
#include "eval/call_site_cache.h"
#include "eval/direct_operands.h"
#include "eval/parameter_binding.h"
#include "eval/perform_call.h"
#include "eval/result_takeover.h"
#include "eval/routine_record.h"
#include "eval/signature_key_memo.h"
#include "eval/activation_frames.h"
#include "exec/block.h"
#include "exec/execution_state.h"
#include "exec/word_function.h"
#include "front/display.h"
#include "front/name_lookup.h"
#include "front/needed_names.h"
#include "front/node_list.h"
#include "front/routine_definitions.h"
#include "front/scope_data.h"
#include "front/scope_holders.h"
#include "front/tree_node.h"
#include "front/type_heads.h"
#include "number/big_int.h"
#include "object/held_value.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/type_id.h"
#include "object/signature.h"
#include "storage/nesting_guard.h"

namespace {

bool names_user_type(const TYPE_ID* qualifier) {
    return qualifier != nullptr && qualifier->id.definition != nullptr && !qualifier->builtin;
}

// The user type whose body a search from an explicit receiver begins in;
// null where it begins elsewhere.
const TREE_NODE* receiver_search_type(const CALL_ARG& receiver, bool explicit_receiver) {
    if (!explicit_receiver || receiver.object == nullptr) return nullptr;
    OBJECT* target = receiver.object->type == TYPE_LETTER::INSTANCE
                         ? receiver.object
                         : receiver.object->follow_alias_chain_then_reference();
    return lower_letter(target->type) == TYPE_LETTER::INSTANCE ? target->data.instance->type : nullptr;
}

TREE_NODE* search_start(TREE_NODE* call, CALL_ARG receiver, const TYPE_ID* qualifier, bool explicit_receiver) {
    if (const TREE_NODE* type = receiver_search_type(receiver, explicit_receiver))
        return last_sequence_element(const_cast<TREE_NODE*>(type));
    if (names_user_type(qualifier)) return last_sequence_element(qualifier->id.definition);
    return call->parent;
}

// search_start for a search of the call's site, which remembers the body of
// the receiver's type that its last search began in: a call on an instance
// of that type begins there again without the body being looked up.
// `type` gets the receiver's type (null: none).
TREE_NODE* site_search_start(TREE_NODE* call, const CALL_ARG& receiver, const TYPE_ID* qualifier,
                             bool explicit_receiver, const TREE_NODE*& type) {
    type = receiver_search_type(receiver, explicit_receiver);
    if (type == nullptr) return search_start(call, receiver, qualifier, explicit_receiver);
    const CALL_SITE_CACHE* cache = remembered_site_memory(call);
    if (cache != nullptr && cache->start_type == type) return cache->start_body;
    return last_sequence_element(const_cast<TREE_NODE*>(type));
}

// The user type of the receiver whose body a search by an operator's name
// part starts in (see search_start); null for every other search.
const TREE_NODE* operator_receiver_type(const CALL_ARG& receiver, bool explicit_receiver) {
    if (!explicit_receiver || receiver.object == nullptr) return nullptr;
    OBJECT* target = receiver.object->follow_alias_chain_then_reference();
    if (lower_letter(target->type) != TYPE_LETTER::INSTANCE) return nullptr;
    return target->data.instance->type;
}

// Kept out of line: the frames of recursive calls stay small.
[[noreturn, gnu::noinline]] void refuse_loop_count(TREE_NODE* call, MESSAGE_KEY key, const BIG_INT& count) {
    STRING text(0, message_text(key), count.text());
    raise_error(call, ROUTINE_KIND::NONE, nullptr, text.text(), ERROR_KIND::SYSTEM);
}

// Inline: asked where a routine's variables have ended, by functions whose
// frames are gone while a body runs.
[[gnu::always_inline]] inline void settle_pending_counts(TREE_NODE* call) {
    PENDING_JUMP& jump = execution.jump;
    // Most bodies end without a pending jump: one test.
    if (!jump.pending()) return;
    if (jump.is(JUMP_KIND::RETURN)) jump.leave_level();
    if (jump.is(JUMP_KIND::CONTINUE)) refuse_loop_count(call, "posconwerohnumgsch", jump.count());
    if (jump.is(JUMP_KIND::BREAK)) refuse_loop_count(call, "posbrewerohnumgsch", jump.count());
}

// The parts of a routine's part sequence, left to right, into `parts`
// (room for four); returns how many there are. Every call of the routine
// splits it, so the usual left-leaning chain is read without a list.
[[gnu::noinline]] int split_parts(TREE_NODE* sequence, TREE_NODE** parts) {
    TREE_NODE* rights[4];
    int count = 0;
    TREE_NODE* node = sequence;
    while (node != nullptr && node->is_bracket_join() && count < 4 &&
           (node->right == nullptr || !node->right->is_bracket_join())) {
        if (node->right != nullptr) rights[count++] = node->right;
        node = node->left;
    }
    if (node != nullptr && (node->is_bracket_join() || count >= 4)) {
        NODE_LIST list;
        int n = collect_operands(sequence, ANY_BRACKET_JOIN, list);
        int i = 0;
        for (NODE_LIST_CELL* cell = list.head; cell != nullptr && i < 4; cell = cell->next) parts[i++] = cell->node;
        return n;
    }
    int n = 0;
    if (node != nullptr) parts[n++] = node;
    while (count > 0) parts[n++] = rights[--count];
    return n;
}

TREE_NODE* part_at(TREE_NODE* const* parts, int count, int index) {
    return index >= 0 && index < count && index < 4 ? parts[index] : nullptr;
}

ROUTINE_PARTS split_routine(TREE_NODE* definition) {
    ROUTINE_PARTS split;
    split.count = split_parts(definition->left, split.parts);
    TREE_NODE* keyword = definition->parent != nullptr ? definition->parent->left : nullptr;
    split.function = keyword != nullptr && keyword->is_plain_name() && std::strcmp(keyword->text, "func") == 0;
    split.made = true;
    return split;
}

// The number of the routine that the definition defines; -1 where the
// analysis gave it none.
int routine_number(const TREE_NODE* definition) {
    const SCOPE_DATA* scope = definition->left != nullptr ? definition->left->scope() : nullptr;
    return scope != nullptr ? scope->routine_number : -1;
}

// The parts of the definition, split once and kept in the routine's record
// (the tree no longer changes when routines run); split into `local` each
// time where the routine has no number.
ROUTINE_PARTS& routine_parts(TREE_NODE* definition, ROUTINE_PARTS& local) {
    int number = routine_number(definition);
    // Every call after a routine's first finds its parts split.
    ROUTINE_RECORD* record = existing_routine_record(number);
    if (record != nullptr && record->parts.made) return record->parts;
    if (number < 0) {
        local = split_routine(definition);
        return local;
    }
    ROUTINE_PARTS& parts = routine_record(number).parts;
    if (!parts.made) parts = split_routine(definition);
    return parts;
}

// Every activation of a recursive routine keeps a frame of run_routine on
// the stack: the rare refusal keeps its text out of that frame.
[[noreturn, gnu::noinline]] void refuse_part_count(TREE_NODE* sequence, bool function, bool explicit_receiver,
                                                   const TYPE_ID* qualifier) {
    bool type_routine = explicit_receiver || (qualifier != nullptr && qualifier->id.builtin_name != nullptr);
    STRING text(0, message_text(function ? MESSAGE_KEY("hatmehals3tei") : MESSAGE_KEY("hatmehals2tei")),
                routine_kind_word(type_routine, !function));
    raise_error(sequence, ROUTINE_KIND::NONE, nullptr, text.text(), ERROR_KIND::SYSTEM);
}

ROUTINE_PARTS* int_value_routine(TREE_NODE* definition, int count);

// The frame of the call's values on its argument node, when it is the top
// frame there; null otherwise.
RESULT_LIST* own_value_frame(TREE_NODE* call, const CALL_ARGS& args) {
    RESULT_LIST* top = argument_cache_top(call->left);
    if (args.count == 0 || top == nullptr || top->head == nullptr || top->head->item.object != args.items[0].object)
        return nullptr;
    return top;
}

// Pops the frame of the call's values off its argument node, when it is
// the top frame there.
void pop_value_frame(TREE_NODE* call, const CALL_ARGS& args) {
    if (own_value_frame(call, args) != nullptr) release_values(argument_cache_pop(call->left));
}

// Whether the frame owns none of its values: each is a variable or a
// member, which lives on without it.
bool owns_no_value(const RESULT_LIST& frame) {
    for (const CALL_ARG& value : frame) {
        if (value.owned) return false;
    }
    return true;
}

// After the binding: when the call's values lie in its own frame on the
// argument node and the parameters no longer need it (the frame owns no
// value, or the routine takes int values only and every value is copied
// into its parameter), the frame goes now, not when the call ends. A frame
// left there while the body runs would keep every deeper call of a
// recursion through this node off the paths that read the values in place
// (read_variable_values, run_direct_int_call), whose levels take far less
// of the machine stack and of the time.
// `parts`: the routine's parts where the caller has them (null: not at
// hand), which tell at once of a routine that takes other values.
[[gnu::noinline]] void release_copied_values(TREE_NODE* call, const CALL_ARGS& args, TREE_NODE* definition,
                                             const ROUTINE_PARTS* parts = nullptr) {
    RESULT_LIST* frame = own_value_frame(call, args);
    if (frame == nullptr) return;
    if (!owns_no_value(*frame)) {
        if (parts != nullptr && parts->int_value_inputs != -2 && parts->int_value_inputs != args.count) return;
        // The values first: they are at hand, the routine's record is not.
        for (int i = 0; i < args.count; i++) {
            if (args.items[i].object->follow_alias_chain()->type != TYPE_LETTER::INT) return;
        }
        if (int_value_routine(definition, args.count) == nullptr) return;
    }
    release_values(argument_cache_pop(call->left));
}

// The receiver that a body runs on: the value held while it runs, not a
// link that reached it (an element of a list that refers to it), which the
// body may remove.
CALL_ARG held_receiver(const CALL_ARG& receiver) {
    if (receiver.object == nullptr) return receiver;
    return CALL_ARG(receiver.object->follow_alias_chain_then_reference(), receiver.mode, receiver.owned);
}

}  // namespace

// What a routine runs once its arguments are bound: the body, and the
// output parameters (null when it has none).
struct ENTERED_ROUTINE {
    TREE_NODE* body;
    FIXED_NODE_LIST* outputs;
};

namespace {

[[noreturn, gnu::noinline]] void refuse_call_kind(TREE_NODE* call, bool procedure_call) {
    raise_error(call, ROUTINE_KIND::NONE, nullptr,
                message_text(procedure_call ? MESSAGE_KEY("nurprodueanwausgef") : MESSAGE_KEY("nurfundueausaufger")),
                ERROR_KIND::SYSTEM);
}

// Notes the first input parameter in the entry when a call may make it a
// reference with the routine's variables (ROUTINE_ENTRY); asked once the
// variables were made, which plans them.
void note_linked_parameter(ROUTINE_ENTRY& entry, TREE_NODE* definition) {
    if (entry.inputs->head == nullptr) return;
    TREE_NODE* first = entry.inputs->head->node;
    if (is_variable_argument(first->argument_kind)) return;
    if (first->frame_body != definition->left->scope()->frame_number) return;
    entry.linked_type = unbuilt_variable_type(first);
    TYPE_LETTER letter = planned_variable_letter(first);
    if (is_linked_container_letter(letter)) entry.linked_letter = letter;
    entry.linked_slot = first->frame_slot;
}

// Makes the routine's variables with the first parameter, of a container
// type, made the reference to its value (ROUTINE_ENTRY) when the binding
// would link it; false, with nothing made, otherwise. Out of line: the
// entry of every other routine keeps its shape.
[[gnu::noinline]] bool entered_with_container(TREE_NODE* definition, const ROUTINE_ENTRY& entry, const CALL_ARGS* args,
                                              BODY_ACTIVATION& variables) {
    OBJECT* target = first_parameter_container(args, entry.linked_letter);
    if (target == nullptr) return false;
    variables.enter_linked(definition->left, entry.linked_slot, target, LINK_LISTING::LISTED);
    return true;
}

// Makes the routine's variables; returns how many of its first parameters
// that bound already (ROUTINE_ENTRY). Inline: every call of a routine
// enters here.
[[gnu::always_inline]] inline int enter_variables(TREE_NODE* definition, const ROUTINE_ENTRY& entry,
                                                  const CALL_ARGS* args, BODY_ACTIVATION& variables) {
    if (entry.linked_type != nullptr) {
        LINK_LISTING listing;
        if (OBJECT* target = first_parameter_link(args, entry.linked_type, definition, listing)) {
            variables.enter_linked(definition->left, entry.linked_slot, target, listing);
            return 1;
        }
    } else if (entry.linked_letter != TYPE_LETTER::NONE && fast_paths_on &&
               entered_with_container(definition, entry, args, variables)) {
        return 1;
    }
    variables.enter(definition->left);
    return 0;
}

// The first entry of a routine, with the checks of its parts in their
// order; what it works out is kept for the calls after it.
[[gnu::noinline]] ENTERED_ROUTINE enter_routine_first(TREE_NODE* definition, ROUTINE_PARTS& split, TREE_NODE* call,
                                                      CALL_ARGS* args, RESULT_LIST* results, const TYPE_ID* qualifier,
                                                      bool explicit_receiver, const CALL_ARG& context, bool own_values,
                                                      BODY_ACTIVATION& variables) {
    TREE_NODE* sequence = definition->left;
    int n = split.count;
    bool function = split.function;
    int limit = function ? 3 : 2;
    if (n > limit) refuse_part_count(sequence, function, explicit_receiver, qualifier);
    TREE_NODE* input = part_at(split.parts, n, n - limit);
    TREE_NODE* output = function ? part_at(split.parts, n, n - limit + 1) : nullptr;
    TREE_NODE* body = part_at(split.parts, n, n - 1);
    if (results == nullptr && output != nullptr) {
        raise_error(call, ROUTINE_KIND::NONE, nullptr, message_text("nurprodueanwausgef"), ERROR_KIND::SYSTEM);
    }
    if (results != nullptr && output == nullptr) {
        raise_error(call, ROUTINE_KIND::NONE, nullptr, message_text("nurfundueausaufger"), ERROR_KIND::SYSTEM);
    }
    // The parameters are read before the variables are made: a parameter of
    // a user type starts unbuilt, since the binding replaces its value.
    bool has_input = input != nullptr && !input->is_empty_node();
    if (has_input) (void)routine_parameters(input, ARGUMENT_BRACKET::INPUT);
    variables.enter(sequence);
    ROUTINE_ENTRY& entry = split.entry;
    entry.variadic = has_input && has_variadic_parameter(*input->argument_nodes());
    if (has_input) {
        bind_parameters(call, args, context, input, definition);
        // Only the direct path gains from the early release.
        if (own_values && fast_paths_on) release_copied_values(call, *args, definition);
    }
    FIXED_NODE_LIST* outputs = nullptr;
    if (output != nullptr && !output->is_empty_node()) outputs = routine_parameters(output, ARGUMENT_BRACKET::OUTPUT);
    entry.has_output = output != nullptr;
    entry.inputs = has_input ? input->argument_nodes() : nullptr;
    if (entry.inputs != nullptr) note_linked_parameter(entry, definition);
    entry.outputs = outputs;
    entry.body = body;
    entry.made = true;
    return ENTERED_ROUTINE{body, outputs};
}

// enter_routine for a routine whose entry is not made yet, or whose parts
// are split anew at every call (one the analysis gave no number).
[[gnu::noinline]] ENTERED_ROUTINE enter_routine_unmade(TREE_NODE* definition, TREE_NODE* call, CALL_ARGS* args,
                                                       RESULT_LIST* results, const TYPE_ID* qualifier,
                                                       bool explicit_receiver, const CALL_ARG& context, bool own_values,
                                                       BODY_ACTIVATION& variables) {
    ROUTINE_PARTS local;
    ROUTINE_PARTS& split = routine_parts(definition, local);
    return enter_routine_first(definition, split, call, args, results, qualifier, explicit_receiver, context,
                               own_values, variables);
}

// The parts of the definition with the checks of their number and of the
// kind of call, the routine's variables and the binding of the arguments.
// Inline: its callers' frames are gone while the body runs, once per level
// of a recursion (see ROUTINE_RUN).
[[gnu::always_inline]] inline ENTERED_ROUTINE enter_routine(TREE_NODE* definition, TREE_NODE* call, CALL_ARGS* args,
                                                            RESULT_LIST* results, const TYPE_ID* qualifier,
                                                            bool explicit_receiver, const CALL_ARG& context,
                                                            bool own_values, BODY_ACTIVATION& variables) {
    const ROUTINE_RECORD* record = existing_routine_record(routine_number(definition));
    if (record == nullptr || !record->parts.made || !record->parts.entry.made)
        return enter_routine_unmade(definition, call, args, results, qualifier, explicit_receiver, context, own_values,
                                    variables);
    const ROUTINE_ENTRY& entry = record->parts.entry;
    if ((results == nullptr) == entry.has_output) refuse_call_kind(call, results == nullptr);
    int bound = enter_variables(definition, entry, args, variables);
    if (entry.inputs != nullptr && bound < args->count) {
        if (entry.variadic)
            bind_parameter_list(call, args, context, *entry.inputs, definition, bound);
        else
            bind_fixed_parameters(call, args, context, *entry.inputs, definition, bound);
    }
    // Values read in place leave no frame.
    if (own_values && fast_paths_on && argument_cache_depth(call->left) != 0)
        release_copied_values(call, *args, definition, &record->parts);
    return ENTERED_ROUTINE{entry.body, entry.outputs};
}

}  // namespace

// The context of a body that a search outward reached past the receiver's
// type: no receiver.
const CALL_ARG no_receiver;

// A call of a routine while its body runs, kept in the frame arena: the
// machine-stack frame that runs the body, once per level of a recursion,
// holds a pointer to it.
struct ROUTINE_RUN {
    ROUTINE_RUN(TREE_NODE* call_, TREE_NODE* definition_, RESULT_LIST* results_, CALL_ARG receiver_, bool outward_)
        : call(call_), definition(definition_), results(results_), receiver(receiver_), outward(outward_) {}

    // First: the caller's frames on the argument cache go after the
    // variables have ended, as when the caller's own mark pops them.
    ARG_CACHE_MARK mark;
    TREE_NODE* call;
    TREE_NODE* definition;
    RESULT_LIST* results;
    CALL_ARG receiver;
    bool outward;  // the body runs without the receiver
    ENTERED_ROUTINE entered{nullptr, nullptr};
    BODY_ACTIVATION variables;
    // Last: the hold of the receiver ends before the variables do.
    VALUE_HOLD hold;
};

namespace {

// The record of the call with the routine entered, released to the
// caller's guard. Inline: its callers, whose frames are gone while the
// routine runs, return it at once (see ROUTINE_RUN).
[[gnu::always_inline]] inline ROUTINE_RUN* begin_routine(TREE_NODE* definition, TREE_NODE* call, CALL_ARGS* args,
                                                         RESULT_LIST* results, CALL_ARG receiver,
                                                         const TYPE_ID* qualifier, bool explicit_receiver, bool outward,
                                                         const CALL_ARG& context, bool own_values) {
    FRAME_HELD<ROUTINE_RUN> run(std::in_place, call, definition, results, receiver, outward);
    run->entered = enter_routine(definition, call, args, results, qualifier, explicit_receiver, context, own_values,
                                 run->variables);
    return run.release();
}

[[gnu::noinline]] void collect_routine_results(const ROUTINE_RUN& run) {
    FIXED_NODE_LIST* outputs = run.entered.outputs;
    if (run.results != nullptr && outputs != nullptr && outputs->count > 0)
        collect_results(run.call, run.receiver, run.definition->left, *outputs, run.results);
}

}  // namespace

namespace {

// The routine's variables end, then the pending counts are settled. Takes
// over the record.
[[gnu::noinline]] void end_routine(ROUTINE_RUN* ended) {
    TREE_NODE* call = ended->call;
    { FRAME_HELD<ROUTINE_RUN> run(ended); }
    settle_pending_counts(call);
}

}  // namespace

namespace {

// Holds the value the routine runs on and makes it the body's receiver.
// Out of line: the frame that runs the body keeps none of this work.
[[gnu::noinline]] void hold_receiver(ROUTINE_RUN& run) {
    run.hold.hold(run.receiver.object);
    run.receiver = held_receiver(run.receiver);
}

}  // namespace

void hand_mark_to_routine(ROUTINE_RUN* begun, ARG_CACHE_MARK& mark) { begun->mark.take_over(mark); }

void run_begun_routine(ROUTINE_RUN* begun) {
    FRAME_HELD<ROUTINE_RUN> run(begun);
    // The value the routine runs on (`this`), of a user type or a built-in
    // one, may not be destroyed, replaced or taken out of its container by
    // the body, whatever path it takes. Calls without a receiver pay a test.
    if (run->receiver.object != nullptr) hold_receiver(*run);
    execute_statements(run->entered.body, run->outward ? no_receiver : run->receiver, false);
    collect_routine_results(*run);
    end_routine(run.release());
}

namespace {

// The output variable of the run whose truth its caller may read in place
// of the function's one result: a bool that nothing links to, which the
// result would take over unchanged. Null where the result must be made.
[[gnu::always_inline]] inline OBJECT* truth_output(const FIXED_NODE_LIST* outputs, const RESULT_LIST* results) {
    if (!fast_paths_on || results == nullptr || outputs == nullptr || outputs->count != 1) return nullptr;
    const TREE_NODE* name = outputs->head->node;
    if (is_variable_argument(name->argument_kind)) return nullptr;
    OBJECT* value = current_variable_object(name);
    if (value == nullptr || value->type != TYPE_LETTER::BOOL || value->has_referrers()) return nullptr;
    return value;
}

}  // namespace

bool run_begun_for_truth(ROUTINE_RUN* begun, bool& truth) {
    FRAME_HELD<ROUTINE_RUN> run(begun);
    hold_receiver(*run);
    execute_statements(run->entered.body, run->outward ? no_receiver : run->receiver, false);
    OBJECT* output = truth_output(run->entered.outputs, run->results);
    if (output != nullptr)
        truth = output->bool_value() != 0;
    else
        collect_routine_results(*run);
    end_routine(run.release());
    return output != nullptr;
}

namespace {

// The routine remembered for a keyed search; a key that waits to be built
// is known by the serial that the memory of built keys holds for it, and
// stays unbuilt when that finds the routine.
TREE_NODE* remembered_keyed_search_of(TREE_NODE* call, const CALL_SITE_SEARCH& search, CALL_ARGS& args) {
    if (!args.key.empty()) return remembered_keyed_search(search, args.key, args.key_serial);
    args.key_serial = remembered_signature_serial(call, args.key_name, args.items, args.count);
    if (args.key_serial == 0) return nullptr;
    return remembered_serial_search(search, args.key_serial);
}

// The routine that answers the call, remembered on the call or searched;
// null when none does. Inline: its caller's frame, which it shares, is
// gone while the routine runs.
[[gnu::always_inline]] inline TREE_NODE* find_routine(TREE_NODE* call, CALL_ARGS* args, bool procedure,
                                                      const CALL_ARG& receiver, const TYPE_ID* qualifier,
                                                      bool explicit_receiver, bool* passed_type) {
    // Only the first search of a call of its own values without a qualifier
    // is remembered: its answer depends on nothing but the search's inputs.
    bool prepared_key = !args->key.empty() || args->key_name != nullptr;
    bool rememberable = passed_type == nullptr && !prepared_key && qualifier == nullptr;
    // A search with its key made beforehand (or its name part given) and
    // nothing else to it is remembered by its inputs and the key.
    bool keyed = passed_type == nullptr && prepared_key && qualifier == nullptr;
    const TREE_NODE* operator_type =
        keyed && args->key.empty() ? operator_receiver_type(receiver, explicit_receiver) : nullptr;
    if (operator_type != nullptr) {
        if (TREE_NODE* remembered =
                remembered_operator_routine(operator_type, procedure, args->key_name, args->items, args->count))
            return remembered;
    }
    const TREE_NODE* start_type = nullptr;
    TREE_NODE* start = site_search_start(call, receiver, qualifier, explicit_receiver, start_type);
    CALL_SITE_SEARCH search{start, procedure, explicit_receiver};
    if (rememberable) {
        if (TREE_NODE* remembered = remembered_routine(call, search, args->items, args->count)) return remembered;
        if (fast_paths_on && remembers_no_routine(call, search, args->items, args->count)) return nullptr;
    } else if (keyed) {
        if (TREE_NODE* remembered = remembered_keyed_search_of(call, search, *args)) return remembered;
    }
    complete_signature_key(call, args);
    TREE_NODE* definition =
        lookup_definition(start, args->key, procedure ? DEFINITION_KIND::PROCEDURE : DEFINITION_KIND::FUNCTION,
                          qualifier, explicit_receiver, call, passed_type);
    if (definition != nullptr && rememberable) {
        remember_routine(call, search, args->items, args->count, definition);
        remember_search_type(call, start_type, start);
    } else if (rememberable && fast_paths_on) {
        // The definitions do not change while the program runs: the next
        // call with these inputs goes to the built-in functions at once.
        remember_routine(call, search, args->items, args->count, nullptr);
    }
    if (definition != nullptr && keyed) remember_keyed_search(search, args->key, args->key_serial, definition);
    if (definition != nullptr && operator_type != nullptr)
        remember_operator_routine(operator_type, procedure, args->key_name, args->items, args->count, definition);
    return definition;
}

}  // namespace

const ROUTINE_PARTS& routine_parts_of(TREE_NODE* definition, ROUTINE_PARTS& local) {
    return routine_parts(definition, local);
}

ROUTINE_RUN* begin_user_routine(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                                const TYPE_ID* qualifier, bool explicit_receiver, const CALL_ARG& context, bool outward,
                                bool own_values) {
    bool passed_type = false;
    TREE_NODE* definition = find_routine(call, args, results == nullptr, receiver, qualifier, explicit_receiver,
                                         outward ? &passed_type : nullptr);
    if (definition == nullptr) return nullptr;
    return begin_routine(definition, call, args, results, receiver, qualifier, explicit_receiver, passed_type, context,
                         own_values);
}

ROUTINE_RUN* begin_remembered_operator(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results,
                                       const CALL_ARG& receiver) {
    if (!fast_paths_on || args->key_name == nullptr || !args->key.empty()) return nullptr;
    const TREE_NODE* type = operator_receiver_type(receiver, true);
    if (type == nullptr) return nullptr;
    TREE_NODE* definition =
        remembered_operator_routine(type, results == nullptr, args->key_name, args->items, args->count);
    if (definition == nullptr) return nullptr;
    return begin_routine(definition, call, args, results, receiver, nullptr, true, false, CALL_ARG(), false);
}

ROUTINE_RUN* begin_found_operator(TREE_NODE* definition, TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results,
                                  const CALL_ARG& receiver) {
    return begin_routine(definition, call, args, results, receiver, nullptr, true, false, CALL_ARG(), false);
}

namespace {

// The value that a receiver stands for, as held_receiver resolves it; the
// usual receiver, an instance itself, without the walk of its chain.
[[gnu::always_inline]] inline OBJECT* receiver_target(const CALL_ARG& receiver) {
    OBJECT* object = receiver.object;
    if (object == nullptr || object->type == TYPE_LETTER::INSTANCE) return object;
    return object->follow_alias_chain_then_reference();
}

// Calls with more values take the general path.
constexpr int DIRECT_INT_VALUES_MAX = 4;

// The values of a direct call: per value the int object of a variable,
// read at binding as the general binding reads it, or a number computed in
// place.
// The numbers computed in place are made in their room one by one, as
// they are needed: most values are variables.
class DIRECT_INT_VALUES {
public:
    OBJECT* objects[DIRECT_INT_VALUES_MAX];
    const BIG_INT* numbers[DIRECT_INT_VALUES_MAX];

    DIRECT_INT_VALUES() = default;
    ~DIRECT_INT_VALUES() {
        for (int i = 0; i < computed_count_; i++) computed(i).~BIG_INT();
    }
    DIRECT_INT_VALUES(const DIRECT_INT_VALUES&) = delete;
    DIRECT_INT_VALUES& operator=(const DIRECT_INT_VALUES&) = delete;

    // A number of its own for the next value computed in place.
    BIG_INT& next_computed() {
        BIG_INT* number = ::new (static_cast<void*>(computed_room_ + computed_count_ * sizeof(BIG_INT))) BIG_INT();
        computed_count_++;
        return *number;
    }

private:
    BIG_INT& computed(int i) { return *std::launder(reinterpret_cast<BIG_INT*>(computed_room_ + i * sizeof(BIG_INT))); }

    int computed_count_ = 0;
    alignas(BIG_INT) unsigned char computed_room_[DIRECT_INT_VALUES_MAX * sizeof(BIG_INT)];
};

// The input parameters of a routine made of input, output and body (a
// function) or of input and body (a procedure), into `inputs`: 0, or -1 for
// a routine of another shape, -2 while its parameter lists have not been
// read by a general call.
int input_parameters_of(const ROUTINE_PARTS& split, FIXED_NODE_LIST*& inputs) {
    if (split.count != (split.function ? 3 : 2)) return -1;
    TREE_NODE* input = split.parts[0];
    if (input == nullptr || input->is_empty_node()) return -1;
    if (split.function) {
        TREE_NODE* output = split.parts[1];
        if (output == nullptr || output->is_empty_node()) return -1;
        if (output->argument_nodes() == nullptr) return -2;
    }
    inputs = input->argument_nodes();
    return inputs == nullptr ? -2 : 0;
}

// The number of inputs of a routine whose inputs are all int or `any`
// parameters passed by value, made of input, output and body (a function)
// or of input and body (a procedure), or of no inputs at all (output and
// body, or the body alone); -1 for any other routine; -2 while its
// parameter lists have not been read by a general call. An int value binds
// to either kind as a copy of its number. Only a function of int inputs
// runs on machine words, whose code takes each input for an int.
int count_int_value_inputs(ROUTINE_PARTS& split) {
    if (split.count == (split.function ? 2 : 1)) {
        split.word_runs = WORD_RUNS::NEVER;
        if (!split.function) return 0;
        TREE_NODE* output = split.parts[0];
        if (output == nullptr || output->is_empty_node()) return -1;
        return output->argument_nodes() == nullptr ? -2 : 0;
    }
    FIXED_NODE_LIST* inputs;
    if (int verdict = input_parameters_of(split, inputs); verdict < 0) return verdict;
    bool any_input = false;
    for (TREE_NODE* parameter : *inputs) {
        if (is_variable_argument(parameter->argument_kind)) return -1;
        const char* type = parameter->declared_type_name();
        if (std::strcmp(type, "any") == 0) {
            any_input = true;
        } else if (std::strcmp(type, "int") != 0) {
            return -1;
        }
    }
    if (any_input) split.word_runs = WORD_RUNS::NEVER;
    return inputs->count;
}

// The output parameters of a function that count_int_value_inputs counts:
// its part before the body.
FIXED_NODE_LIST* output_parameters(const ROUTINE_PARTS& split) {
    return split.parts[split.count - 2]->argument_nodes();
}

// The parts of the definition when it is such a routine of `count` inputs;
// null otherwise.
bool parts_made(TREE_NODE* definition) {
    ROUTINE_RECORD* record = existing_routine_record(routine_number(definition));
    return record != nullptr && record->parts.made;
}

ROUTINE_PARTS* int_value_routine(TREE_NODE* definition, int count) {
    ROUTINE_RECORD* record = existing_routine_record(routine_number(definition));
    if (record == nullptr || !record->parts.made) return nullptr;
    ROUTINE_PARTS& split = record->parts;
    if (split.int_value_inputs == -2) split.int_value_inputs = count_int_value_inputs(split);
    return split.int_value_inputs == count ? &split : nullptr;
}

// Reads the values of the argument nodes; false when one is not an int
// computed in place. Reading has no effect a program can see.
bool read_int_values(const FIXED_NODE_LIST& nodes, const CALL_ARG& context, DIRECT_INT_VALUES& values) {
    int i = 0;
    for (TREE_NODE* node : nodes) {
        values.objects[i] = nullptr;
        values.numbers[i] = nullptr;
        if (OBJECT* variable = direct_variable_object(node, context)) {
            OBJECT* end = variable->follow_alias_chain();
            if (end->type != TYPE_LETTER::INT) return false;
            values.objects[i] = end;
        } else {
            values.numbers[i] = direct_int_ref(node, values.next_computed(), context);
            if (values.numbers[i] == nullptr) return false;
        }
        i++;
    }
    return true;
}

// The value of an argument node that is neither a variable nor a literal,
// as read_int_word reads it: in words first, arithmetic and a member or
// method read in place (`t.int()`) alike, as the numbers would read them.
// Out of line: most values are variables and literals.
[[gnu::noinline]] bool computed_int_word(TREE_NODE* node, const CALL_ARG& context, long long& word) {
    if (small_int_value(node, word, context) == SMALL_READ::WORD) return true;
    BIG_INT storage;
    const BIG_INT* number = direct_int_ref(node, storage, context);
    return number != nullptr && number->word_value(word);
}

// The value of one argument node as read_int_values reads it, as a word;
// false where it is not an int computed in place or leaves the word. A
// variable's or a literal's number is read where it stands.
[[gnu::always_inline]] inline bool read_int_word(TREE_NODE* node, const CALL_ARG& context, long long& word) {
    if (OBJECT* variable = direct_variable_object(node, context)) {
        OBJECT* end = variable->follow_alias_chain();
        return end->type == TYPE_LETTER::INT && end->has_int_payload() && end->int_word_value(word);
    }
    if (const BIG_INT* literal = direct_int_literal(node)) return literal->word_value(word);
    return computed_int_word(node, context, word);
}

// The values of the argument nodes as words, into `words`; false where one
// is not an int computed in place or leaves the word. Inline: read on every
// direct call, whose entry's frame is gone before the body runs.
[[gnu::always_inline]] inline bool read_int_words(const FIXED_NODE_LIST& nodes, const CALL_ARG& context,
                                                  long long* words) {
    int i = 0;
    for (TREE_NODE* node : nodes) {
        if (!read_int_word(node, context, words[i++])) return false;
    }
    return true;
}

// The variable of an int parameter of the routine's variables just made;
// refused where there is none.
OBJECT* int_parameter_variable(TREE_NODE* call, TREE_NODE* parameter) {
    OBJECT* variable = current_variable_object(parameter);
    if (variable == nullptr)
        raise_error(call, ROUTINE_KIND::NONE, nullptr, message_text("insexinic"), ERROR_KIND::SYSTEM);
    return variable;
}

// Binds each word into its parameter, as bind_int_values binds the number
// it stands for.
void bind_int_words(TREE_NODE* call, const FIXED_NODE_LIST& parameters, const long long* words) {
    int i = 0;
    for (TREE_NODE* parameter : parameters) {
        OBJECT* variable = int_parameter_variable(call, parameter);
        if (variable->type == TYPE_LETTER::INT && variable->has_int_payload()) {
            // A parameter just made keeps its number in its word, which
            // takes the value where it fits.
            variable->set_int_value(words[i++]);
            continue;
        }
        if (variable->type == TYPE_LETTER::ANY && variable->links == nullptr && OBJECT::fits_int_word(words[i]) &&
            NESTING_GUARD::has_room(1)) {
            // An `any` parameter just made, without a value: the word
            // becomes the int it holds, as the copy of a number within a
            // word into it makes it.
            variable->note_proof_change();
            variable->type = held_letter(TYPE_LETTER::INT);
            variable->set_int_word(words[i++]);
            continue;
        }
        OBJECT number(TYPE_LETTER::INT);
        number.set_int_value(words[i++]);
        if (const char* refusal = variable->assign_value(&number))
            raise_error(call, ROUTINE_KIND::NONE, nullptr, refusal, ERROR_KIND::SYSTEM);
    }
}

// Binds each value into its parameter, as the general binding binds an int
// value to an int parameter: by copying the number.
void bind_int_values(TREE_NODE* call, const FIXED_NODE_LIST& parameters, const DIRECT_INT_VALUES& values) {
    int i = 0;
    for (TREE_NODE* parameter : parameters) {
        OBJECT* variable = int_parameter_variable(call, parameter);
        const char* refusal = nullptr;
        if (values.objects[i] != nullptr) {
            refusal = variable->assign_value(values.objects[i]);
        } else if (variable->type == TYPE_LETTER::INT && variable->has_int_payload()) {
            variable->copy_int_number(*values.numbers[i]);
        } else {
            OBJECT number(TYPE_LETTER::INT);
            number.copy_int_number(*values.numbers[i]);
            refusal = variable->assign_value(&number);
        }
        if (refusal != nullptr) raise_error(call, ROUTINE_KIND::NONE, nullptr, refusal, ERROR_KIND::SYSTEM);
        i++;
    }
}

// Reads the values as numbers, for values beyond a word, then makes the
// routine's variables and binds them; false, with nothing made, when a value
// is not an int computed in place. Out of line: its values are gone before
// the body runs, and most values fit words.
[[gnu::noinline]] bool enter_int_value_routine(TREE_NODE* call, TREE_NODE* definition, const ROUTINE_PARTS& split,
                                               const FIXED_NODE_LIST& nodes, const CALL_ARG& context,
                                               BODY_ACTIVATION& variables, std::size_t room_bytes, void*& room) {
    DIRECT_INT_VALUES values;
    if (!read_int_values(nodes, context, values)) return false;
    room = variables.enter_with_room(definition->left, room_bytes);
    bind_int_values(call, *split.parts[0]->argument_nodes(), values);
    return true;
}

// The first call of an int-value site: the search, remembered in the site's
// memory for the calls after it. Out of line: it runs once per site.
// The routine found is the one the site remembers, with its parts noted
// in the site's memory: its caller reads both there.
[[gnu::noinline]] bool searched_int_value_routine(TREE_NODE* call, const CALL_ARG& receiver, bool explicit_receiver,
                                                  bool procedure, int count, CALL_SITE_CACHE* cache,
                                                  const TREE_NODE* type) {
    // Only the remembered routine ever runs here: when it does not take as
    // many int values as the site remembers (`any`, say, or a call of empty
    // brackets, whose one node gives no value), no call of the site runs
    // this way until it remembers another routine. Parts not made yet tell
    // nothing.
    if (int_value_routine(cache->routine, cache->count) == nullptr) {
        if (parts_made(cache->routine)) cache->direct = CALL_SITE_VALUES::NONE;
        return false;
    }
    CALL_SITE_SEARCH search{search_start(call, receiver, nullptr, explicit_receiver), procedure, explicit_receiver};
    TREE_NODE* definition = remembered_int_routine(cache, search, count);
    if (definition == nullptr) return false;
    ROUTINE_PARTS* split = int_value_routine(definition, count);
    if (split == nullptr || split->function == procedure) {
        // The remembered routine is of the other kind: the site is not
        // searched again on every call.
        if (split != nullptr) cache->direct = CALL_SITE_VALUES::NONE;
        return false;
    }
    cache->int_routine = split;
    cache->int_receiver_type = type;
    return true;
}

// The routine that the call site's memory `cache` holds for `count` int
// values, when it takes int values only and is a function or a procedure as
// the call asks;
// with its parts, and the value the receiver stands for (null without one),
// which the body runs on. False for every other call. Inline: it is asked on
// every call of an int routine, and a remembered answer is a few comparisons.
[[gnu::always_inline]] inline bool site_int_value_routine(TREE_NODE* call, CALL_SITE_CACHE* cache,
                                                          const CALL_ARG& receiver, bool explicit_receiver,
                                                          bool procedure, int count, TREE_NODE*& definition,
                                                          ROUTINE_PARTS*& split, OBJECT*& target) {
    // A receiver of a built-in type sends the call to its type's methods
    // first.
    target = receiver_target(receiver);
    if (target != nullptr && lower_letter(target->type) != TYPE_LETTER::INSTANCE) return false;
    // The type whose body the search begins in, as search_start picks it.
    const TREE_NODE* type = explicit_receiver && target != nullptr ? target->data.instance->type : nullptr;
    if (cache->int_routine == nullptr) {
        // The site remembers a routine for values of other types.
        if (cache->direct != CALL_SITE_VALUES::INTS ||
            !searched_int_value_routine(call, receiver, explicit_receiver, procedure, count, cache, type))
            return false;
    } else if (cache->count != count || cache->procedure != procedure ||
               cache->explicit_receiver != explicit_receiver || cache->int_receiver_type != type) {
        return false;
    }
    definition = cache->routine;
    split = cache->int_routine;
    return true;
}

// The same for the call's site, found here.
[[gnu::always_inline]] inline bool remembered_int_value_routine(TREE_NODE* call, const CALL_ARG& receiver,
                                                                bool explicit_receiver, bool procedure, int count,
                                                                TREE_NODE*& definition, ROUTINE_PARTS*& split,
                                                                OBJECT*& target) {
    if (!fast_paths_on) return false;
    CALL_SITE_CACHE* cache = remembered_site_memory(call);
    return cache != nullptr && site_int_value_routine(call, cache, receiver, explicit_receiver, procedure, count,
                                                      definition, split, target);
}

// The results and the pending counts of a routine whose body has run, as
// run_routine has them. Out of line: the frame that runs the body keeps
// none of this work.
[[gnu::noinline]] void finish_int_value_results(TREE_NODE* call, TREE_NODE* definition, const ROUTINE_PARTS& split,
                                                const CALL_ARG& receiver, RESULT_LIST* results) {
    if (results != nullptr) {
        FIXED_NODE_LIST* outputs = output_parameters(split);
        if (outputs->count > 0) collect_results(call, receiver, definition->left, *outputs, results);
    }
    settle_pending_counts(call);
}

// The body of the routine whose parameters are bound, then its results
// and the pending counts.
[[gnu::always_inline]] inline void finish_int_value_call(TREE_NODE* call, TREE_NODE* definition,
                                                         const ROUTINE_PARTS& split, const CALL_ARG& receiver,
                                                         RESULT_LIST* results) {
    CALL_ARG held = held_receiver(receiver);
    {
        VALUE_HOLD hold(held.object);
        execute_statements(split.parts[split.count - 1], held, false);
    }
    finish_int_value_results(call, definition, split, held, results);
}

// Runs the function on machine words (exec/word_function.h) with the
// values, appending its result as the output's number moves into it; false,
// with nothing done, where it must run the general way.
bool ran_word_call(ROUTINE_PARTS& split, const long long* words, int count, const CALL_ARG& receiver,
                   RESULT_LIST* results, WORD_RESULT* word = nullptr) {
    long long value;
    if (!run_word_function(split, words, count, receiver, value)) return false;
    if (word != nullptr) {
        word->value = value;
        word->taken = true;
        return true;
    }
    append_word_result(*results, value);
    return true;
}

// The same with the values of a call evaluated the general way.
[[gnu::noinline]] bool ran_word_call_of_values(ROUTINE_PARTS& split, const CALL_ARGS& args, const CALL_ARG& receiver,
                                               RESULT_LIST* results) {
    long long words[CALL_SITE_CACHE::MAX_TYPES];
    for (int i = 0; i < args.count; i++) {
        const OBJECT* value = args.items[i].object->follow_alias_chain();
        if (!value->has_int_payload() || !value->int_word_value(words[i])) return false;
    }
    return ran_word_call(split, words, args.count, receiver, results);
}

}  // namespace

void append_word_result(RESULT_LIST& results, long long word, bool held) {
    OBJECT* result = new OBJECT(TYPE_LETTER::INT);
    result->set_int_value(word);
    if (held) result->type = held_letter(TYPE_LETTER::INT);
    results.append(CALL_ARG(result, PASS::CONSTANT_RESULT, true));
}

ROUTINE_PARTS* remembered_int_function(TREE_NODE* call, const CALL_ARG& receiver, int count) {
    TREE_NODE* definition = nullptr;
    ROUTINE_PARTS* routine = nullptr;
    OBJECT* target = nullptr;
    return remembered_int_value_routine(call, receiver, false, false, count, definition, routine, target) ? routine
                                                                                                          : nullptr;
}

// The call, and the routine that it entered with its variables. Kept in
// the frame arena, so that the machine-stack frame that runs the body, once
// per level of a recursion, holds a pointer to it and saves no registers.
struct DIRECT_ROUTINE {
    // `held`: the value the receiver stands for, as held_receiver resolves
    // it, which the routine's search resolved already.
    DIRECT_ROUTINE(TREE_NODE* call_, const CALL_ARG* receiver_, OBJECT* held, RESULT_LIST* results_, WORD_RESULT* word_,
                   TREE_NODE* definition_, ROUTINE_PARTS* split_)
        : call(call_),
          results(results_),
          word(word_),
          definition(definition_),
          split(split_),
          body_receiver(held, receiver_->mode, receiver_->owned),
          pending_before(execution.pending_throw) {}

    TREE_NODE* call;
    RESULT_LIST* results;
    WORD_RESULT* word;  // where the caller reads the one result as a word, if it does
    TREE_NODE* definition;
    ROUTINE_PARTS* split;
    CALL_ARG body_receiver;
    // The exception pending when the body began, null as a rule.
    const PENDING_THROW* pending_before;
    // The record lies in storage of its own, not behind its variables.
    bool apart = false;
    BODY_ACTIVATION variables;
    // Last: the hold of the receiver ends before the variables do, after
    // the results are collected, as a routine's run (ROUTINE_RUN) has it.
    VALUE_HOLD hold;
};

namespace {

// The word of the function's one output, when it is an int variable within
// a word that nothing links to and that keeps no text, into `value`: what
// its result would hold, which collect_results would make of the number.
bool output_word(const DIRECT_ROUTINE& routine, WORD_RESULT& word) {
    const FIXED_NODE_LIST* outputs = output_parameters(*routine.split);
    if (outputs->count != 1) return false;
    const TREE_NODE* name = outputs->head->node;
    if (is_variable_argument(name->argument_kind)) return false;
    const OBJECT* output = current_variable_object(name);
    if (output == nullptr || output->has_referrers()) return false;
    // An `any` output that holds an int gives its word too, noted as held.
    bool held = output->type == held_letter(TYPE_LETTER::INT);
    if (output->type != TYPE_LETTER::INT && !held) return false;
    if (!output->has_int_payload() || output->int_has_kept_text() || !output->int_word_value(word.value)) return false;
    word.held = held;
    return true;
}

// The results of the entered routine whose body has run, and the pending
// counts. Inline: its one caller ends the record too (finish_direct_routine).
[[gnu::always_inline]] inline void finish_direct_results(const DIRECT_ROUTINE& routine) {
    WORD_RESULT* word = routine.word;
    // A procedure has no results to collect.
    if (routine.results == nullptr) {
        settle_pending_counts(routine.call);
        return;
    }
    // The caller that reads the result as a word drops every result when
    // the body left an exception pending (an ended statement): none is
    // collected.
    if (word != nullptr && execution.pending_throw != routine.pending_before) {
        settle_pending_counts(routine.call);
        return;
    }
    if (word != nullptr && output_word(routine, *word)) {
        word->taken = true;
        settle_pending_counts(routine.call);
        return;
    }
    finish_int_value_results(routine.call, routine.definition, *routine.split, routine.body_receiver, routine.results);
}

// Makes the routine's variables, with room behind them for the call's
// record, and binds the values, as words where they fit; false, with
// nothing made, when a value is not an int computed in place.
bool enter_direct_variables(TREE_NODE* call, TREE_NODE* definition, ROUTINE_PARTS& split, const FIXED_NODE_LIST& nodes,
                            const CALL_ARG& context, const long long* words, bool words_read,
                            BODY_ACTIVATION& variables, void*& room) {
    if (!words_read)
        return enter_int_value_routine(call, definition, split, nodes, context, variables, sizeof(DIRECT_ROUTINE),
                                       room);
    room = variables.enter_with_room(definition->left, sizeof(DIRECT_ROUTINE));
    if (split.int_value_inputs > 0) bind_int_words(call, *split.parts[0]->argument_nodes(), words);
    return true;
}

// The record of the call, made in `room` behind the routine's variables,
// whose activation it takes over from `variables`: one piece of storage for
// both. A body without variables has no activation: the record then takes
// storage of its own.
DIRECT_ROUTINE* made_direct_routine(void* room, BODY_ACTIVATION& variables, TREE_NODE* call, const CALL_ARG& receiver,
                                    OBJECT* held, RESULT_LIST* results, WORD_RESULT* word, TREE_NODE* definition,
                                    ROUTINE_PARTS* split) {
    bool apart = room == nullptr;
    if (apart) room = take_frame_storage(sizeof(DIRECT_ROUTINE));
    auto* routine = ::new (room) DIRECT_ROUTINE(call, &receiver, held, results, word, definition, split);
    routine->apart = apart;
    routine->variables.take_over(variables);
    return routine;
}

// Ends the record of an entered routine. Its variables end with it, and
// with them the storage that the record lies in, unless the record has
// storage of its own.
[[gnu::always_inline]] inline void end_direct_routine(DIRECT_ROUTINE* routine) {
    bool apart = routine->apart;
    routine->~DIRECT_ROUTINE();
    if (apart) give_back_frame_storage(routine);
}

// The same out of line: the frame that runs a body, once per level of a
// recursion, then keeps the record's pointer and nothing else.
[[gnu::noinline]] void end_direct_routine_out_of_line(DIRECT_ROUTINE* routine) { end_direct_routine(routine); }

// Where a record ends: in the frame that ends it, or out of line.
enum class ROUTINE_END : bool { IN_LINE, OUT_OF_LINE };

// Ends the record of an entered routine on every way out.
template <ROUTINE_END END>
class DIRECT_ROUTINE_HELD {
public:
    explicit DIRECT_ROUTINE_HELD(DIRECT_ROUTINE* routine) : routine_(routine) {}
    ~DIRECT_ROUTINE_HELD() {
        if (routine_ == nullptr) return;
        if constexpr (END == ROUTINE_END::IN_LINE)
            end_direct_routine(routine_);
        else
            end_direct_routine_out_of_line(routine_);
    }
    DIRECT_ROUTINE_HELD(const DIRECT_ROUTINE_HELD&) = delete;
    DIRECT_ROUTINE_HELD& operator=(const DIRECT_ROUTINE_HELD&) = delete;

    DIRECT_ROUTINE& operator*() const { return *routine_; }
    // Hands the record on to what ends it now; this guard then ends nothing.
    DIRECT_ROUTINE* release() {
        DIRECT_ROUTINE* routine = routine_;
        routine_ = nullptr;
        return routine;
    }

private:
    DIRECT_ROUTINE* routine_;
};

// The parts of the definition when its entry binds the one input parameter
// as a reference to an instance (ROUTINE_ENTRY) and its parts are as the
// direct run reads them: inputs, outputs for a function, and the body, the
// routine a function or a procedure as the call asks. Null otherwise.
ROUTINE_PARTS* linked_value_routine(TREE_NODE* definition, bool procedure) {
    ROUTINE_RECORD* record = existing_routine_record(routine_number(definition));
    if (record == nullptr || !record->parts.made || !record->parts.entry.made) return nullptr;
    ROUTINE_PARTS* split = &record->parts;
    const ROUTINE_ENTRY& entry = split->entry;
    if (entry.linked_type == nullptr || entry.variadic || entry.inputs == nullptr || entry.inputs->count != 1 ||
        entry.has_output == procedure || split->count != (procedure ? 2 : 3) ||
        (!procedure && entry.outputs == nullptr))
        return nullptr;
    return split;
}

// The plan of the routine's input parameters (ROUTINE_PARTS::plan): their
// number, or -1 where a parameter is a variable parameter or an `args`
// one, or they are more than a site remembers; -2 while its parameter lists
// have not been read by a general call.
int plan_parameters(ROUTINE_PARTS& split, TREE_NODE* definition) {
    FIXED_NODE_LIST* inputs;
    if (int verdict = input_parameters_of(split, inputs); verdict < 0) return verdict;
    if (split.entry.variadic || inputs->count > CALL_SITE_CACHE::MAX_TYPES) return -1;
    int i = 0;
    for (TREE_NODE* parameter : *inputs) {
        if (is_variable_argument(parameter->argument_kind)) return -1;
        const char* type = parameter->declared_type_name();
        if (std::strcmp(type, "int") == 0)
            split.plan[i] = PARAMETER_PLAN::INT_COPY;
        else if (std::strcmp(type, "str") == 0)
            split.plan[i] = PARAMETER_PLAN::STR_COPY;
        else
            split.plan[i] = PARAMETER_PLAN::VARIABLES_ONLY;
        if (split.plan[i] == PARAMETER_PLAN::VARIABLES_ONLY && split.plan_linked < 0 &&
            parameter->frame_body == definition->left->scope()->frame_number) {
            if (const TREE_NODE* type = unbuilt_variable_type(parameter)) {
                split.plan_linked = i;
                split.plan_linked_type = type;
                split.plan_linked_slot = parameter->frame_slot;
            }
        }
        i++;
    }
    return i;
}

// The parts of the definition, with its parameter plan, when the plan is
// made and counts `count` inputs; null otherwise. `settled`: whether the
// answer holds for good (the routine's first call made its entry).
ROUTINE_PARTS* planned_routine(TREE_NODE* definition, int count, bool& settled) {
    settled = false;
    ROUTINE_RECORD* record = existing_routine_record(routine_number(definition));
    if (record == nullptr || !record->parts.made || !record->parts.entry.made) return nullptr;
    ROUTINE_PARTS& split = record->parts;
    if (split.planned_inputs == -2) split.planned_inputs = plan_parameters(split, definition);
    settled = split.planned_inputs != -2;
    return split.planned_inputs == count ? &split : nullptr;
}

// How a planned call reads one value: a variable read in place, an int
// computed in place in a word, or a value evaluated the general way.
enum class VALUE_READ : unsigned char { VARIABLE, COMPUTED_WORD, EVALUATED };

// Whether an operand is read without program code: a literal, or a
// variable whose value is of a built-in type other than code (an
// instance's operator is program code).
bool is_plain_operand(TREE_NODE* node, const CALL_ARG& context) {
    if (node == nullptr) return false;
    switch (node->eval_handler) {
    case EVAL_HANDLER::eval_int_literal:
    case EVAL_HANDLER::eval_real_literal:
    case EVAL_HANDLER::eval_char_literal:
    case EVAL_HANDLER::eval_str_literal: return true;
    case EVAL_HANDLER::eval_variable: {
        OBJECT* variable = direct_variable_object(node, context);
        if (variable == nullptr) return false;
        TYPE_LETTER letter = lower_letter(variable->final_target()->type);
        return letter != TYPE_LETTER::INSTANCE && letter != TYPE_LETTER::CODE;
    }
    default: return false;
    }
}

// Whether evaluating the node runs no program code: arithmetic of plain
// operands. Such a value, evaluated before the call declines, is evaluated
// again by the general way with nothing seen of the first time.
bool evaluates_without_code(TREE_NODE* node, const CALL_ARG& context) {
    return int_operator_of(node) != NODE_OP::NONE && is_plain_operand(node->left, context) &&
           is_plain_operand(node->right, context);
}

// The values of a planned call as they were read; the values evaluated
// the general way are owned here and released on every way out, once the
// parameters have copied them.
class PLANNED_VALUES {
public:
    // Each item is written before it is read: the items are left unmade.
    CALL_ARG* const items = reinterpret_cast<CALL_ARG*>(item_room_);
    int count = 0;
    // The instance that the plan's linked parameter becomes the reference
    // to, found with its value (null: none), and how the reference is made.
    OBJECT* link_target = nullptr;
    LINK_LISTING listing = LINK_LISTING::LISTED;
    long long words[DIRECT_INT_VALUES_MAX];
    VALUE_READ reads[DIRECT_INT_VALUES_MAX];
    // Made at the first value evaluated the general way.
    RESULT_LIST* evaluated = nullptr;

    PLANNED_VALUES() = default;
    ~PLANNED_VALUES() {
        if (evaluated != nullptr) release_values(evaluated);
    }
    PLANNED_VALUES(const PLANNED_VALUES&) = delete;
    PLANNED_VALUES& operator=(const PLANNED_VALUES&) = delete;

private:
    static_assert(std::is_trivially_copyable_v<CALL_ARG> && std::is_trivially_destructible_v<CALL_ARG>,
                  "items in place are written by plain copies");
    alignas(CALL_ARG) unsigned char item_room_[DIRECT_INT_VALUES_MAX * sizeof(CALL_ARG)];
};

// How reading the values went: all read, declined with nothing seen by the
// program, or an exception became pending while a value was evaluated.
enum class PLANNED_READ : unsigned char { READ, DECLINED, THROWN };

// Whether an evaluated value is of a kind that its parameter copies.
bool copied_by_plan(PARAMETER_PLAN plan, const CALL_ARG& item) {
    OBJECT* end = item.object->follow_alias_chain();
    if (plan == PARAMETER_PLAN::INT_COPY) return end->type == TYPE_LETTER::INT;
    return lower_letter(end->type) == TYPE_LETTER::STR && end->data.str != nullptr;
}

// Whether a value's type is the one the site remembers for its place, read
// as the key reads it: through every link to the held type.
[[gnu::always_inline]] inline bool fits_site_type(const CALL_SITE_TYPE& remembered, OBJECT* object) {
    OBJECT* target = object->final_target();
    TYPE_LETTER letter = lower_letter(target->type);
    if (letter != remembered.letter) return false;
    return letter != TYPE_LETTER::INSTANCE ||
           (target->data.instance != nullptr ? target->data.instance->type : nullptr) == remembered.user_type;
}

// Reads the call's values in order, as the general evaluation would find
// them, each checked against the type the site remembers for its place.
// A node of a shape the plan never reads sets the site to go the general
// way for good.
PLANNED_READ read_planned_values(CALL_SITE_CACHE* cache, const ROUTINE_PARTS& split, TREE_NODE* definition,
                                 const FIXED_NODE_LIST& nodes, const CALL_ARG& context, PLANNED_VALUES& values) {
    int i = 0;
    for (TREE_NODE* node : nodes) {
        CALL_ARG& item = values.items[i];
        const CALL_SITE_TYPE& type = cache->types[i];
        PARAMETER_PLAN plan = split.plan[i];
        if (direct_variable_arg(node, item, context)) {
            // The value that the plan links to is checked by the link,
            // which takes an instance of the type the site remembers only.
            if (i == split.plan_linked && type.user_type == split.plan_linked_type && type.user_type != nullptr) {
                values.link_target = parameter_link_of(item, split.plan_linked_type, definition, values.listing);
                if (values.link_target == nullptr && !fits_site_type(type, item.object)) return PLANNED_READ::DECLINED;
            } else if (!fits_site_type(type, item.object)) {
                return PLANNED_READ::DECLINED;
            }
            values.reads[i++] = VALUE_READ::VARIABLE;
            continue;
        }
        item = CALL_ARG();
        // A variable node that is not read in place now (a running call
        // left values on it) may be again.
        bool never = node->eval_handler != EVAL_HANDLER::eval_variable;
        if (plan == PARAMETER_PLAN::VARIABLES_ONLY) {
            if (never) cache->direct = CALL_SITE_VALUES::NONE;
            return PLANNED_READ::DECLINED;
        }
        if (plan == PARAMETER_PLAN::INT_COPY && type.letter == TYPE_LETTER::INT) {
            SMALL_READ read = small_int_value(node, values.words[i], context);
            if (read == SMALL_READ::WORD) {
                values.reads[i++] = VALUE_READ::COMPUTED_WORD;
                continue;
            }
            // A number beyond a word is evaluated the general way.
            if (read == SMALL_READ::OTHER) never = false;
        }
        if (!evaluates_without_code(node, context)) {
            if (never && int_operator_of(node) == NODE_OP::NONE) cache->direct = CALL_SITE_VALUES::NONE;
            return PLANNED_READ::DECLINED;
        }
        if (values.evaluated == nullptr) values.evaluated = new RESULT_LIST;
        int before = values.evaluated->count;
        const PENDING_THROW* noted = execution.pending_throw;
        node->evaluate(context, *values.evaluated);
        if (execution.pending_throw != noted) return PLANNED_READ::THROWN;
        if (values.evaluated->count != before + 1) return PLANNED_READ::DECLINED;
        item = values.evaluated->tail->item;
        if (!fits_site_type(type, item.object) || !copied_by_plan(plan, item)) return PLANNED_READ::DECLINED;
        values.reads[i++] = VALUE_READ::EVALUATED;
    }
    return PLANNED_READ::READ;
}

// Copies a value evaluated the general way into its parameter, an int's
// number or a str's text, as the general binding copies it; a function's
// result that dies with the call hands its text over.
void bind_evaluated_value(TREE_NODE* call, TREE_NODE* parameter, const CALL_ARG& item) {
    OBJECT* variable = int_parameter_variable(call, parameter);
    OBJECT* end = item.object->follow_alias_chain();
    if (lower_letter(end->type) == TYPE_LETTER::STR && variable->type == TYPE_LETTER::STR &&
        variable->data.str != nullptr && !variable->has_referrers()) {
        variable->note_proof_change();
        if (end == item.object && result_moves_as_copy(item)) {
            end->note_proof_change();
            variable->data.str->text = std::move(end->data.str->text);
        } else {
            variable->data.str->text.assign(end->data.str->text);
        }
        variable->data.str->restart_reading();
        return;
    }
    if (const char* refusal = variable->assign_value(end))
        raise_error(call, ROUTINE_KIND::NONE, nullptr, refusal, ERROR_KIND::SYSTEM);
}

// A variable's int copied into an int parameter, or its str's text into a
// str parameter just made, which nothing links to, holds or reads yet: what
// the general binding does with such a value. False, with nothing done,
// for a value of another type.
bool copied_variable_value(TREE_NODE* call, TREE_NODE* parameter, PARAMETER_PLAN plan, const CALL_ARG& item) {
    OBJECT* end = item.object->follow_alias_chain();
    OBJECT* variable = int_parameter_variable(call, parameter);
    if (plan == PARAMETER_PLAN::INT_COPY) {
        if (end->type != TYPE_LETTER::INT || variable->type != TYPE_LETTER::INT) return false;
        if (const char* refusal = variable->assign_value(end))
            raise_error(call, ROUTINE_KIND::NONE, nullptr, refusal, ERROR_KIND::SYSTEM);
        return true;
    }
    if (lower_letter(end->type) != TYPE_LETTER::STR || end == variable || end->data.str == nullptr ||
        variable->type != TYPE_LETTER::STR || variable->data.str == nullptr || variable->has_referrers())
        return false;
    variable->note_proof_change();
    variable->data.str->text.assign(end->data.str->text);
    variable->data.str->restart_reading();
    return true;
}

// A variable's value bound as the general binding binds it, with the
// values' records made for it. Out of line: the usual values are copied.
[[gnu::noinline]] void bind_variable_generally(TREE_NODE* call, PLANNED_VALUES& values, int i, TREE_NODE* parameter,
                                               const CALL_ARG& context, TREE_NODE* definition) {
    CALL_ARGS args;
    args.items = values.items;
    args.count = values.count;
    bind_parameter_value(call, &args, i, parameter, context, definition);
}

// Binds one value into its parameter by the way it was read.
void bind_planned_value(TREE_NODE* call, int i, TREE_NODE* parameter, const CALL_ARG& context, TREE_NODE* definition,
                        PARAMETER_PLAN plan, PLANNED_VALUES& values) {
    switch (values.reads[i]) {
    case VALUE_READ::VARIABLE:
        // An int for an int parameter and a str for a str parameter, the
        // usual values, are copied as the general binding copies them.
        if (plan != PARAMETER_PLAN::VARIABLES_ONLY && copied_variable_value(call, parameter, plan, values.items[i]))
            return;
        bind_variable_generally(call, values, i, parameter, context, definition);
        return;
    case VALUE_READ::EVALUATED: bind_evaluated_value(call, parameter, values.items[i]); return;
    case VALUE_READ::COMPUTED_WORD: break;
    }
    OBJECT* variable = int_parameter_variable(call, parameter);
    if (variable->type == TYPE_LETTER::INT && variable->has_int_payload()) {
        variable->set_int_value(values.words[i]);
        return;
    }
    OBJECT number(TYPE_LETTER::INT);
    number.set_int_value(values.words[i]);
    if (const char* refusal = variable->assign_value(&number))
        raise_error(call, ROUTINE_KIND::NONE, nullptr, refusal, ERROR_KIND::SYSTEM);
}

// Where the search of the site begins for the call on `holder` (null:
// none), as search_start has it; the body of the receiver's type that the
// site remembers is not looked up again.
TREE_NODE* planned_search_start(TREE_NODE* call, const CALL_SITE_CACHE* cache, const CALL_ARG& receiver, OBJECT* holder,
                                bool explicit_receiver) {
    if (explicit_receiver && holder != nullptr && holder->data.instance->type != nullptr &&
        holder->data.instance->type == cache->start_type)
        return cache->start_body;
    return search_start(call, receiver, nullptr, explicit_receiver);
}

// The routine that the site remembers for the call and its parts, with
// its parameter plan: found the first time through the search's inputs,
// then kept in the site's memory (planned_routine) with the receiver's type,
// which with the call's kind and the running statement (where a value's
// key part names a user type) decides the search alone. False for every
// other call; a site whose routine has no plan for its values, or is of
// the other kind, stops asking.
[[gnu::always_inline]] inline bool site_planned_routine(TREE_NODE* call, CALL_SITE_CACHE* cache,
                                                        const CALL_ARG& receiver, OBJECT* holder,
                                                        bool explicit_receiver, bool procedure, int count,
                                                        TREE_NODE*& definition, ROUTINE_PARTS*& split) {
    const TREE_NODE* type = explicit_receiver && holder != nullptr ? holder->data.instance->type : nullptr;
    if (cache->names_user_type && cache->statement != run.current_statement) return false;
    if (cache->planned_routine != nullptr) {
        if (cache->procedure != procedure || cache->explicit_receiver != explicit_receiver ||
            cache->planned_receiver_type != type)
            return false;
        definition = cache->routine;
        split = cache->planned_routine;
        return true;
    }
    CALL_SITE_SEARCH search{planned_search_start(call, cache, receiver, holder, explicit_receiver), procedure,
                            explicit_receiver};
    definition = routine_remembered_apart_from_values(cache, search, count);
    if (definition == nullptr) return false;
    bool settled = false;
    split = planned_routine(definition, count, settled);
    if (split == nullptr || split->function == procedure) {
        if (settled) cache->direct = CALL_SITE_VALUES::NONE;
        return false;
    }
    cache->planned_routine = split;
    cache->planned_receiver_type = type;
    return true;
}

// enter_direct_int_call for a site whose values are not all ints: the call
// of the routine the site remembers, bound by the routine's parameter plan
// (PARAMETER_PLAN), whose values are each a variable read in place (bound
// as the general binding binds it), an int computed in place, or a value of
// arithmetic without program code evaluated the general way (copied into
// an int or a str parameter); an evaluation that fails raises as the
// general way would raise at that node. Declined, with nothing the program
// sees, where a value's type is not the one the site remembers or its
// parameter does not take it so; the general way then runs the call. A
// site whose routine or values never fit stops asking.
[[gnu::noinline]] DIRECT_ENTRY enter_planned_call(TREE_NODE* call, CALL_SITE_CACHE* cache, const CALL_ARG& receiver,
                                                  bool explicit_receiver, const FIXED_NODE_LIST& nodes,
                                                  const CALL_ARG& context, RESULT_LIST* results, WORD_RESULT* word) {
    constexpr DIRECT_ENTRY declined{nullptr, false};
    int count = nodes.count;
    if (count != cache->count) return declined;
    // A receiver of a built-in type sends the call to its type's methods
    // first.
    OBJECT* holder = receiver_target(receiver);
    if (holder != nullptr && lower_letter(holder->type) != TYPE_LETTER::INSTANCE) return declined;
    bool procedure = results == nullptr;
    TREE_NODE* definition = nullptr;
    ROUTINE_PARTS* split = nullptr;
    if (!site_planned_routine(call, cache, receiver, holder, explicit_receiver, procedure, count, definition, split))
        return declined;
    PLANNED_VALUES values;
    values.count = count;
    PLANNED_READ read = read_planned_values(cache, *split, definition, nodes, context, values);
    if (read == PLANNED_READ::THROWN) return DIRECT_ENTRY{nullptr, true};
    if (read == PLANNED_READ::DECLINED) return declined;
    // The parameter that the plan makes a reference to an instance with
    // the routine's variables is bound so, when its value is such an
    // instance; each other one after.
    BODY_ACTIVATION variables;
    void* room = nullptr;
    int linked = split->plan_linked;
    LINK_LISTING listing = values.listing;
    OBJECT* target = values.link_target;
    std::int32_t slot = split->plan_linked_slot;
    if (target == nullptr && split->entry.linked_letter != TYPE_LETTER::NONE &&
        values.reads[0] == VALUE_READ::VARIABLE) {
        // A first parameter of a built-in container type, which the
        // routine's entry makes the reference to a variable's value of
        // that type (ROUTINE_ENTRY).
        target = container_link_of(values.items[0], split->entry.linked_letter);
        linked = 0;
        slot = split->entry.linked_slot;
    }
    if (target != nullptr) {
        room = variables.enter_linked_with_room(definition->left, sizeof(DIRECT_ROUTINE), slot, target, listing);
    } else {
        linked = -1;
        room = variables.enter_with_room(definition->left, sizeof(DIRECT_ROUTINE));
    }
    // A call of its one value linked has none left to bind.
    if (count > (linked >= 0 ? 1 : 0)) {
        int i = 0;
        for (TREE_NODE* parameter : *split->entry.inputs) {
            if (i != linked) bind_planned_value(call, i, parameter, context, definition, split->plan[i], values);
            i++;
        }
    }
    return DIRECT_ENTRY{made_direct_routine(room, variables, call, receiver, holder, results, word, definition, split),
                        false};
}

}  // namespace

// The record of a direct call to the routine its site remembers, with the
// routine's variables made and bound, released to the caller's guard. One
// step from the site to the bound variables, out of line: the frame that
// stays on the stack while the body runs, once per level of a recursion,
// keeps none of this work.
// `cache`: the site's memory where the caller found it already.
[[gnu::noinline]] DIRECT_ENTRY enter_direct_int_call(TREE_NODE* call, const CALL_ARG& receiver, bool explicit_receiver,
                                                     const CALL_ARG& context, RESULT_LIST* results, WORD_RESULT* word,
                                                     CALL_SITE_CACHE* cache) {
    // A site that remembers nothing, or values of other types, declines
    // here, in site_int_value_routine or in enter_planned_call.
    // A caller that found the site's memory asked the fast paths and the
    // argument node already (run_direct_call_at_site).
    if (cache == nullptr) {
        if (!fast_paths_on || call->left == nullptr) return DIRECT_ENTRY{nullptr, false};
        cache = remembered_site_memory(call);
        if (cache == nullptr) return DIRECT_ENTRY{nullptr, false};
    }
    const FIXED_NODE_LIST* nodes = call->left->argument_nodes();
    if (nodes == nullptr || nodes->count > DIRECT_INT_VALUES_MAX) return DIRECT_ENTRY{nullptr, false};
    // Int values, the usual kind, in one test; a site whose routine was
    // found to take other values declines in two.
    if (cache->direct != CALL_SITE_VALUES::INTS) {
        if (cache->direct == CALL_SITE_VALUES::PLANNED)
            return enter_planned_call(call, cache, receiver, explicit_receiver, *nodes, context, results, word);
        return DIRECT_ENTRY{nullptr, false};
    }
    TREE_NODE* definition = nullptr;
    ROUTINE_PARTS* split = nullptr;
    OBJECT* holder = nullptr;
    // The one empty node of `name()` gives no value: asked only where the
    // site remembers none.
    int count = nodes->count;
    if (count == 1 && cache->count == 0 && argument_nodes_give_no_values(*nodes)) count = 0;
    if (!site_int_value_routine(call, cache, receiver, explicit_receiver, results == nullptr, count, definition, split,
                                holder))
        return DIRECT_ENTRY{nullptr, false};
    long long words[DIRECT_INT_VALUES_MAX];
    bool words_read = count == 0 || read_int_words(*nodes, context, words);
    if (words_read && results != nullptr && split->word_runs != WORD_RUNS::NEVER &&
        ran_word_call(*split, words, count, receiver, results, word))
        return DIRECT_ENTRY{nullptr, true};
    BODY_ACTIVATION variables;
    void* room = nullptr;
    if (!enter_direct_variables(call, definition, *split, *nodes, context, words, words_read, variables, room))
        return DIRECT_ENTRY{nullptr, false};
    return DIRECT_ENTRY{made_direct_routine(room, variables, call, receiver, holder, results, word, definition, split),
                        false};
}

namespace {

// Takes over the record of the entered routine whose body has run: its
// results, then its end. One step out of line after the body: the frame
// that runs the body, once per level of a recursion, keeps none of this.
[[gnu::noinline]] void finish_direct_routine(DIRECT_ROUTINE* finished) {
    DIRECT_ROUTINE_HELD<ROUTINE_END::IN_LINE> routine(finished);
    finish_direct_results(*routine);
}

}  // namespace

// Takes over the record of the entered routine and runs it; true. Out of
// line, and called last: the frame that stays on the stack while the body
// runs, once per level of a recursion, holds one pointer. The record holds
// the receiver: that frame keeps no guard of it.
[[gnu::noinline]] bool run_entered_routine(DIRECT_ROUTINE* entered) {
    DIRECT_ROUTINE_HELD<ROUTINE_END::OUT_OF_LINE> held(entered);
    DIRECT_ROUTINE& routine = *held;
    routine.hold.hold(routine.body_receiver.object);
    execute_statements(routine.split->parts[routine.split->count - 1], routine.body_receiver, false);
    finish_direct_routine(held.release());
    return true;
}

// The record of a call of the function `split` (linked_function_parts) on
// the receiver, with its one input made a reference to the operand at once,
// as the binding would make it (operand_link_of); null, with nothing done,
// where the binding must run. Out of line: the frame that runs the body
// keeps none of this work.
[[gnu::noinline]] DIRECT_ROUTINE* enter_linked_operator(TREE_NODE* definition, ROUTINE_PARTS& split, TREE_NODE* call,
                                                        const CALL_ARG& receiver, const CALL_ARG& operand,
                                                        RESULT_LIST* results) {
    OBJECT* target = operand_link_of(operand.object, split.entry.linked_type, definition);
    if (target == nullptr) return nullptr;
    OBJECT* held = receiver.object->follow_alias_chain_then_reference();
    BODY_ACTIVATION variables;
    void* room = variables.enter_linked_with_room(definition->left, sizeof(DIRECT_ROUTINE), split.entry.linked_slot,
                                                  target, LINK_LISTING::UNLISTED);
    return made_direct_routine(room, variables, call, receiver, held, results, nullptr, definition, &split);
}

// Takes over the record of the entered function and runs its body; then
// reads its one output as a truth where truth_output allows, and collects
// its results otherwise.
[[gnu::noinline]] OPERATOR_RUN run_entered_for_truth(DIRECT_ROUTINE* entered, bool& truth) {
    DIRECT_ROUTINE_HELD<ROUTINE_END::IN_LINE> held(entered);
    DIRECT_ROUTINE& routine = *held;
    routine.hold.hold(routine.body_receiver.object);
    execute_statements(routine.split->parts[routine.split->count - 1], routine.body_receiver, false);
    if (const OBJECT* output = truth_output(routine.split->entry.outputs, routine.results)) {
        truth = output->bool_value() != 0;
        settle_pending_counts(routine.call);
        return OPERATOR_RUN::TRUTH_READ;
    }
    finish_int_value_results(routine.call, routine.definition, *routine.split, routine.body_receiver, routine.results);
    return OPERATOR_RUN::RESULTS_MADE;
}

ROUTINE_PARTS* linked_function_parts(TREE_NODE* definition) {
    return fast_paths_on ? linked_value_routine(definition, false) : nullptr;
}

bool run_direct_int_call(TREE_NODE* call, const CALL_ARG& receiver, bool explicit_receiver, const CALL_ARG& context,
                         RESULT_LIST* results, WORD_RESULT* word) {
    // Declined before the entry's frame is made: the general path asks too.
    if (!fast_paths_on) return false;
    DIRECT_ENTRY entry = enter_direct_int_call(call, receiver, explicit_receiver, context, results, word, nullptr);
    if (entry.routine == nullptr) return entry.ran;
    return run_entered_routine(entry.routine);
}

bool ran_direct_int_word_call(TREE_NODE* call, const CALL_ARG& context, long long& value) {
    const FIXED_NODE_LIST* nodes = call->left != nullptr ? call->left->argument_nodes() : nullptr;
    if (nodes == nullptr || nodes->count > DIRECT_INT_VALUES_MAX) return false;
    TREE_NODE* definition = nullptr;
    ROUTINE_PARTS* split = nullptr;
    OBJECT* holder = nullptr;
    if (!remembered_int_value_routine(call, context, false, false, nodes->count, definition, split, holder) ||
        split->word_runs == WORD_RUNS::NEVER)
        return false;
    long long words[DIRECT_INT_VALUES_MAX];
    return read_int_words(*nodes, context, words) && run_word_function(*split, words, nodes->count, context, value);
}

void run_call_directly_or(TREE_NODE* call, const CALL_ARG& context, RESULT_LIST& values, GENERAL_CALL general) {
    if (!fast_paths_on) {
        general(call, context, values);
        return;
    }
    DIRECT_ENTRY entry = enter_direct_int_call(call, context, false, context, &values, nullptr, nullptr);
    if (entry.routine != nullptr) {
        (void)run_entered_routine(entry.routine);
    } else if (!entry.ran) {
        general(call, context, values);
    }
}

bool run_int_call_of_values(TREE_NODE* call, const CALL_ARGS& args, const CALL_ARG& receiver, bool explicit_receiver,
                            RESULT_LIST* results) {
    // Declines before the walk over the values when the fast paths are off.
    if (!fast_paths_on || args.count > CALL_SITE_CACHE::MAX_TYPES || !args.key.empty()) return false;
    // A site that found its routine to take other values declines before
    // the walk over the values.
    const CALL_SITE_CACHE* cache = remembered_site_memory(call);
    if (cache == nullptr || cache->direct != CALL_SITE_VALUES::INTS) return false;
    for (int i = 0; i < args.count; i++) {
        if (args.items[i].object->follow_alias_chain()->type != TYPE_LETTER::INT) return false;
    }
    TREE_NODE* definition = nullptr;
    ROUTINE_PARTS* split = nullptr;
    OBJECT* holder = nullptr;
    if (!remembered_int_value_routine(call, receiver, explicit_receiver, results == nullptr, args.count, definition,
                                      split, holder)) {
        return false;
    }
    if (results != nullptr && split->word_runs != WORD_RUNS::NEVER &&
        ran_word_call_of_values(*split, args, receiver, results)) {
        return true;
    }
    BODY_ACTIVATION variables;
    variables.enter(definition->left);
    int i = 0;
    for (TREE_NODE* parameter : *split->parts[0]->argument_nodes()) {
        OBJECT* variable = current_variable_object(parameter);
        if (variable == nullptr) {
            raise_error(call, ROUTINE_KIND::NONE, nullptr, message_text("insexinic"), ERROR_KIND::SYSTEM);
        }
        // As the general binding of an int value to an int parameter.
        const char* refusal = variable->assign_value(args.items[i++].object->follow_alias_chain());
        if (refusal != nullptr) raise_error(call, ROUTINE_KIND::NONE, nullptr, refusal, ERROR_KIND::SYSTEM);
    }
    // The values are copied into the parameters: their frame goes now (see
    // release_copied_values).
    pop_value_frame(call, args);
    finish_int_value_call(call, definition, *split, receiver, results);
    return true;
}

ROUTINE_RUN* begin_call_from_site(CALL_SITE_CACHE& site, TREE_NODE* call, const CALL_ARG& receiver,
                                  bool explicit_receiver, const CALL_ARG& context, RESULT_LIST* results) {
    CALL_SITE_CACHE* cache = &site;
    if (cache->explicit_receiver != explicit_receiver || cache->procedure != (results == nullptr)) return nullptr;
    // A frame that waits on the node would be taken for the values.
    const FIXED_NODE_LIST* nodes = call->left->argument_nodes();
    if (nodes == nullptr || argument_cache_depth(call->left) != 0) return nullptr;
    // A receiver of a built-in type sends the call to its type's methods
    // first; the search of an instance's method begins in the body of its
    // type, which the site remembers with the type.
    OBJECT* target = receiver_target(receiver);
    if (target != nullptr && lower_letter(target->type) != TYPE_LETTER::INSTANCE) return nullptr;
    TREE_NODE* start = call->parent;
    if (explicit_receiver) {
        if (target == nullptr || cache->start_type == nullptr || target->data.instance->type != cache->start_type)
            return nullptr;
        start = cache->start_body;
    }
    constexpr int MAX_VALUES = 4;
    CALL_ARG items[MAX_VALUES];
    int count = 0;
    if (!argument_nodes_give_no_values(*nodes)) {
        if (nodes->count > MAX_VALUES) {
            cache->values_elsewhere = true;
            return nullptr;
        }
        for (TREE_NODE* node : *nodes) {
            if (!direct_variable_arg(node, items[count], context)) {
                cache->values_elsewhere = true;
                return nullptr;
            }
            count++;
        }
    }
    CALL_SITE_SEARCH search{start, results == nullptr, explicit_receiver};
    TREE_NODE* definition = routine_remembered_in(cache, search, items, count);
    if (definition == nullptr) return nullptr;
    CALL_ARGS args;
    args.items = items;
    args.count = count;
    return begin_routine(definition, call, &args, results, receiver, nullptr, explicit_receiver, false, context, false);
}

namespace {

bool table_has_name(HASH_TABLE<STRING, TREE_NODE*>& table, const STRING& prefix) {
    for (const auto& entry : table) {
        if (entry.key.starts_with(prefix.text())) return true;
    }
    return false;
}

bool scope_has_name(SCOPE_DATA* scope, const STRING& prefix, bool procedure) {
    if (scope == nullptr) return false;
    if (table_has_name(procedure ? scope->procedures : scope->functions, prefix)) return true;
    return scope->needed_file >= 0 && needed_routine_named(scope, procedure, prefix.substring(0, prefix.length() - 2));
}

}  // namespace

bool user_routine_visible(TREE_NODE* call, bool procedure) {
    STRING prefix(escape_key_text(call->text != nullptr ? call->text : ""));
    prefix.append_char(SIGNATURE_SEPARATOR);
    for (TREE_NODE* node = call->parent; node != nullptr; node = enclosing_scope_holder(node)) {
        SCOPE_DATA* scope = node->scope();
        if (scope == nullptr) continue;
        if (!scope->type_body) {
            if (scope_has_name(scope, prefix, procedure)) return true;
            continue;
        }
        TREE_NODE* type = type_name_of_body(node);
        if (type == nullptr || type->type_list() == nullptr) {
            if (scope_has_name(scope, prefix, procedure)) return true;
            continue;
        }
        for (TREE_NODE* listed_type : *type->type_list()) {
            TREE_NODE* body = last_sequence_element(listed_type);
            if (body != nullptr && scope_has_name(body->scope(), prefix, procedure)) return true;
        }
    }
    return false;
}
