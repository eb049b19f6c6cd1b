#include "eval/perform_call.h"
#include "object/signature.h"

#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "base/error.h"
#include "base/fast_paths.h"
#include "base/messages.h"
#include "base/small_pool.h"
#include "base/str_data.h"
#include "eval/arg_cache.h"
#include "eval/builtin_dispatch.h"
#include "eval/builtin_method_call.h"
#include "eval/call_args.h"
#include "eval/direct_operands.h"
#include "eval/member_operator.h"
#include "eval/method_handlers.h"
#include "eval/value_watches.h"
#include "eval/signature_key_memo.h"
#include "eval/user_routine.h"
#include "exec/pending_exception.h"
#include "front/display.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/object.h"
#include "object/type_id.h"

namespace {

// The item array of a CALL_ARGS that perform_call built, freed on every way
// out. Up to four items live in the holder itself.
class OWN_CALL_ARGS {
public:
    SMALL_POOL_ALLOCATED

    CALL_ARGS args;

    explicit OWN_CALL_ARGS(int count) {
        args.count = count;
        // Null when the items cannot be had (see own_call_args). The items
        // in place are left unmade: each is written before it is read.
        args.items = count <= 4 ? reinterpret_cast<CALL_ARG*>(inline_room_) : new (std::nothrow) CALL_ARG[count];
    }
    ~OWN_CALL_ARGS() {
        if (args.items != reinterpret_cast<CALL_ARG*>(inline_room_)) delete[] args.items;
    }
    OWN_CALL_ARGS(const OWN_CALL_ARGS&) = delete;
    OWN_CALL_ARGS& operator=(const OWN_CALL_ARGS&) = delete;

private:
    static_assert(std::is_trivially_copyable_v<CALL_ARG> && std::is_trivially_destructible_v<CALL_ARG>,
                  "items in place are written by plain copies");
    alignas(CALL_ARG) unsigned char inline_room_[4 * sizeof(CALL_ARG)];
};

// The item array for the values of the frame past the first `skip`; when it
// cannot be had, the values are freed and the call refused.
[[gnu::noinline]] OWN_CALL_ARGS* own_call_args(TREE_NODE* call, RESULT_LIST* frame, int skip) {
    std::unique_ptr<OWN_CALL_ARGS> built(new OWN_CALL_ARGS(frame->count - skip));
    if (built->args.items != nullptr) return built.release();
    built.reset();
    refuse_values_storage(call, nullptr, frame, 0, BIG_INT(static_cast<long>(frame->count - skip)));
}

void append_type_name(STRING& key, OBJECT* object) {
    OBJECT* target = object->final_target();
    TYPE_LETTER letter = lower_letter(target->type);
    if (letter != TYPE_LETTER::INSTANCE) {
        const char* name = type_name_of_letter(letter);
        key.append(name != nullptr ? name : "any");
        return;
    }
    STRING name(type_id_of(target, true).name(0));
    name.replace("::", MODULE_SEPARATOR_TEXT, true);
    key.append_string(name);
}

bool is_any_qualifier(const TYPE_ID* qualifier) {
    return qualifier != nullptr && qualifier->id.builtin_name != nullptr && qualifier->builtin &&
           lower_letter(type_letter_of_name(qualifier->id.builtin_name)) == TYPE_LETTER::ANY;
}

bool has_qualifier(const TYPE_ID* qualifier) { return qualifier != nullptr && qualifier->id.builtin_name != nullptr; }

// Calls by name: the first value must be there and be a str.
void check_name_value(TREE_NODE* call, RESULT_LIST* frame, bool function) {
    if (frame->count == 0) {
        STRING text(0, message_text("erwminarg"), 1);
        raise_error(call, function ? ROUTINE_KIND::FUNCTION : ROUTINE_KIND::PROCEDURE,
                    function ? "sys:func" : "sys:proc", text.text(), ERROR_KIND::SYSTEM);
    }
    OBJECT* name = frame->head->item.object->follow_alias_chain();
    if (name->type != TYPE_LETTER::STR && name->type != held_letter(TYPE_LETTER::STR)) {
        raise_error(call, function ? ROUTINE_KIND::FUNCTION : ROUTINE_KIND::PROCEDURE, "sys:call",
                    message_text("erwzeiket1arg"), ERROR_KIND::SYSTEM);
    }
}

const char* shown_call_of_key(const char* key) { return display_name("", key, true); }

}  // namespace

// Out of line: every level of a recursion of the program keeps a frame of
// perform_call on the stack.
[[gnu::noinline, gnu::cold]] CALL_OUTCOME unanswered_call(const CALL_ARGS& args, CALL_ARG receiver,
                                                          const TYPE_ID* qualifier, bool explicit_receiver,
                                                          bool procedure) {
    bool type_routine = explicit_receiver || has_qualifier(qualifier);
    STRING before(routine_kind_word(type_routine, procedure));
    before.append(" '");
    STRING after("'");
    if (has_qualifier(qualifier)) {
        after.append_string(STRING(0, " (%s '%s')", message_text("dattyp"), qualifier->name(0)));
    } else if (explicit_receiver && receiver.object != nullptr) {
        after.append_string(STRING(0, " (%s '%s')", message_text("dattyp"),
                                   type_id_of(receiver.object->follow_alias_chain(), true).name(0)));
    }
    after.append_char(' ');
    after.append(message_text("nicdef"));
    return CALL_OUTCOME::not_answered(UNANSWERED_MESSAGE(before, args.key, after, shown_call_of_key));
}

void build_signature_key(STRING& key, const char* name_part, const CALL_ARG* items, int count) {
    key = name_part;
    key.append_char(SIGNATURE_SEPARATOR);
    // A call of many values repeats a few types: each name is measured once
    // per run of its letter.
    TYPE_LETTER named = TYPE_LETTER::NONE;
    const char* name = nullptr;
    int length = 0;
    for (int i = 0; i < count; i++) {
        TYPE_LETTER letter = lower_letter(items[i].object->final_target()->type);
        if (letter == TYPE_LETTER::INSTANCE) {
            append_type_name(key, items[i].object);
        } else {
            if (letter != named) {
                named = letter;
                name = type_name_of_letter(letter);
                if (name == nullptr) name = "any";
                length = static_cast<int>(std::strlen(name));
            }
            key.append_bytes(name, length);
        }
        key.append_char(';');
    }
    if (count > 0) key.append_char(SIGNATURE_SEPARATOR);
}

namespace {

// Out of line: a key is built once per call site and types, and remembered.
[[gnu::noinline]] void build_remembered_key(TREE_NODE* call, CALL_ARGS* args, const char* name) {
    build_signature_key(args->key.own(), args->key_name != nullptr ? name : escape_key_text(name), args->items,
                        args->count);
    args->key_serial = remember_signature_key(call, name, args->items, args->count, args->key);
}

}  // namespace

void complete_signature_key(TREE_NODE* call, CALL_ARGS* args) {
    if (!args->key.empty()) return;
    const char* name = args->key_name != nullptr ? args->key_name : call->text != nullptr ? call->text : "";
    if (!remembered_signature_key(call, name, args->items, args->count, args->key, args->key_serial))
        build_remembered_key(call, args, name);
}

namespace {

// Whether the call's argument nodes give no value (eval/arg_cache.h). With
// the fast paths off every call makes its frame.
bool gives_no_values(const FIXED_NODE_LIST& nodes) { return fast_paths_on && argument_nodes_give_no_values(nodes); }

// The values of a call whose every argument is a variable read in place
// (direct_variable_arg), given to `built` without a frame: the values are
// the variables themselves, which nothing here owns, and a built-in that
// answers the call after all reads them again as freshly. Only where no
// frame of the call waits on the node, which a taker of the top frame would
// find instead. False, with `built` untouched, for every other call.
bool read_variable_values(TREE_NODE* arguments, const FIXED_NODE_LIST& nodes, const CALL_ARG& context,
                          std::unique_ptr<OWN_CALL_ARGS>& built) {
    constexpr int MAX_VALUES = 4;
    if (!fast_paths_on || nodes.count > MAX_VALUES || argument_cache_depth(arguments) != 0) return false;
    CALL_ARG items[MAX_VALUES];
    int count = 0;
    for (TREE_NODE* node : nodes) {
        if (!direct_variable_arg(node, items[count], context)) return false;
        count++;
    }
    built.reset(new OWN_CALL_ARGS(count));
    for (int i = 0; i < count; i++) built->args.items[i] = items[i];
    return true;
}

// Evaluates the call's values into a new frame on its argument cache and
// gives them to `built`; with `by_name` the first value names the routine.
// False when an exception became pending. Out of line: perform_call stays on the stack
// while the routine it calls runs, once per level of a recursion, and keeps
// none of this work.
[[gnu::noinline]] bool evaluate_call_values(TREE_NODE* call, OBJECT* receiver, bool function, const CALL_ARG& context,
                                            bool by_name, std::unique_ptr<OWN_CALL_ARGS>& built) {
    TREE_NODE* arguments = call->left;
    FIXED_NODE_LIST* nodes = argument_nodes_of(arguments);
    // No values, no frame: the frame of none would be popped at once.
    if (!by_name && gives_no_values(*nodes)) {
        built.reset(new OWN_CALL_ARGS(0));
        return true;
    }
    if (!by_name && read_variable_values(arguments, *nodes, context, built)) return true;
    RESULT_LIST* frame = new RESULT_LIST;
    argument_cache_push(arguments, frame);
    PENDING_THROW* noted = execution.pending_throw;
    EVALUATION_WATCH watch(receiver);
    for (TREE_NODE* node : *nodes) {
        watch.before(node, *frame);
        node->evaluate(context, *frame);
        if (execution.pending_throw != noted) return false;
    }
    watch.check(call);
    if (by_name) check_name_value(call, frame, function);
    int skip = by_name ? 1 : 0;
    built.reset(own_call_args(call, frame, skip));
    CALL_ARGS* args = &built->args;
    RESULT_LIST::CELL* cell = frame->head;
    if (by_name) {
        OBJECT* name = cell->item.object->follow_alias_chain();
        args->key = name->data.str->text;
        cell = cell->next;
    }
    for (int i = 0; cell != nullptr; cell = cell->next) args->items[i++] = cell->item;
    if (by_name) {
        // The name is taken unchanged, and it counts as a value for the
        // closing separator.
        STRING name_part(args->key);
        build_signature_key(args->key.own(), name_part.text(), args->items, args->count);
        if (args->count == 0) args->key.append_char(SIGNATURE_SEPARATOR);
    }
    // Otherwise the key waits: a call that finds its routine remembered
    // on the node never needs it.
    if (frame->count == 0) release_values(argument_cache_pop(arguments));
    return true;
}

// has_builtin_receiver without a call: perform_call asks it first, and a
// call would cost its frame room, which every level of a recursion of the
// program keeps. The usual receiver of a user routine, an instance that is
// no link, is told by its own letter.
[[gnu::always_inline]] inline bool may_be_builtin_receiver(const CALL_ARG& receiver) {
    OBJECT* object = receiver.object;
    if (object == nullptr || lower_letter(object->type) == TYPE_LETTER::INSTANCE) return false;
    return lower_letter(object->follow_alias_chain_then_reference()->type) != TYPE_LETTER::INSTANCE;
}

// Whether the values may be those of a routine that takes int values only:
// a first value that is no int, as with most values of other types, says at
// once that they are not.
bool may_be_int_values(const CALL_ARGS& args) {
    return args.count > 0 && args.items[0].object->follow_alias_chain()->type == TYPE_LETTER::INT;
}

}  // namespace

[[gnu::noinline]] ROUTINE_RUN* begin_call(CALL_OUTCOME& outcome, TREE_NODE* call, CALL_ARG receiver,
                                          const TYPE_ID* qualifier, bool explicit_receiver, RESULT_LIST* results,
                                          CALL_ARGS* prepared, CALL_ARG context, bool by_name) {
    // The item array of the values; gone before a routine's body runs, once
    // the values are bound.
    std::unique_ptr<OWN_CALL_ARGS> built;
    CALL_ARGS* args = prepared;
    if (args == nullptr) {
        if (!by_name && qualifier == nullptr) {
            if (ROUTINE_RUN* begun = begin_remembered_call(call, receiver, explicit_receiver, context, results))
                return begun;
        }
        if (!evaluate_call_values(call, receiver.object, results != nullptr, context, by_name, built)) return nullptr;
        args = &built->args;
        if (!by_name && qualifier == nullptr && fast_paths_on && may_be_int_values(*args) && may_run_int_values(call) &&
            !has_builtin_receiver(receiver) &&
            run_int_call_of_values(call, *args, receiver, explicit_receiver, results))
            return nullptr;
    }

    // By name, the first value of the frame is the name, not a parameter's.
    bool own_values = prepared == nullptr && !by_name;
    bool procedure = results == nullptr;
    bool any_qualified = is_any_qualifier(qualifier);
    bool searched = false;
    if (!any_qualified) {
        OBJECT* target = receiver.object != nullptr ? receiver.object->follow_alias_chain_then_reference() : nullptr;
        bool builtin_receiver = target != nullptr && lower_letter(target->type) != TYPE_LETTER::INSTANCE;
        bool builtin_qualifier = receiver.object == nullptr && has_qualifier(qualifier) && qualifier->builtin;
        if (builtin_receiver && qualifier == nullptr) {
            if (dispatch_builtin_method_out_of_line(call, args, results, receiver, context)) return nullptr;
        } else if (builtin_receiver || builtin_qualifier) {
            complete_signature_key(call, args);
            if (dispatch_to_builtin_type(call, args, results, receiver, qualifier, context)) return nullptr;
        } else {
            searched = true;
            if (ROUTINE_RUN* begun = begin_user_routine(call, args, results, receiver, qualifier, explicit_receiver,
                                                        context, false, own_values))
                return begun;
            bool instance_receiver = target != nullptr && lower_letter(target->type) == TYPE_LETTER::INSTANCE;
            if (!procedure && (instance_receiver || has_qualifier(qualifier))) {
                TYPE_ID none{};
                if (fallback_method_handlers.user_type_functions(call, args, results, receiver,
                                                                 qualifier ? *qualifier : none)) {
                    return nullptr;
                }
            }
        }
    }
    complete_signature_key(call, args);
    bool try_any = any_qualified || (!has_qualifier(qualifier) && (explicit_receiver || receiver.object != nullptr));
    if (try_any && any_methods_answer(call, args, results, receiver, explicit_receiver, context)) return nullptr;
    if (searched) {
        if (ROUTINE_RUN* begun = begin_user_routine(call, args, results, receiver, qualifier, explicit_receiver,
                                                    context, true, own_values))
            return begun;
    }
    outcome = unanswered_call(*args, receiver, qualifier, explicit_receiver, procedure);
    return nullptr;
}

CALL_OUTCOME perform_call(TREE_NODE* call, CALL_ARG receiver, const TYPE_ID* qualifier, bool explicit_receiver,
                          RESULT_LIST* results, CALL_ARGS* prepared, CALL_ARG context, bool by_name) {
    // Only the search for a routine of the program takes values over from
    // the argument cache; a built-in type's receiver needs none. Asked
    // before begin_call, whose frame a recursion through the values of
    // such a call would keep. The one outcome, given back on every way,
    // lives in the caller's slot: a second would widen the frame that every
    // level of a recursion of the program keeps.
    CALL_OUTCOME outcome;
    if (may_be_builtin_receiver(receiver) && prepared == nullptr && !by_name && qualifier == nullptr) {
        perform_builtin_method(outcome, call, receiver, explicit_receiver, results, context);
        return outcome;
    }
    ROUTINE_RUN* begun =
        begin_call(outcome, call, receiver, qualifier, explicit_receiver, results, prepared, context, by_name);
    if (begun != nullptr) run_begun_routine(begun);
    return outcome;
}
