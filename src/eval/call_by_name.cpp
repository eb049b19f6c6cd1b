#include "eval/call_by_name.h"

#include <memory>

#include "base/error.h"
#include "base/messages.h"
#include "base/str_data.h"
#include "eval/arg_cache.h"
#include "eval/call_args.h"
#include "eval/perform_call.h"
#include "eval/value_watches.h"
#include "exec/pending_exception.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "object/object.h"
#include "object/signature.h"

namespace {

// Releases the argument values of the call however it ends.
class VALUES_OWNER {
public:
    explicit VALUES_OWNER(RESULT_LIST* values) : values(values) {}
    ~VALUES_OWNER() { release_values(values); }
    VALUES_OWNER(const VALUES_OWNER&) = delete;
    VALUES_OWNER& operator=(const VALUES_OWNER&) = delete;
    RESULT_LIST* values;
};

// Whether the top frame holds the values that the dispatcher's attempt to
// call a user-defined routine of the built-in's name has just evaluated.
bool dispatcher_left_values(TREE_NODE* arguments) {
    if (arguments == nullptr || arguments->bracket_kind == BRACKET_KIND::RUNNING) return false;
    RESULT_LIST* top = argument_cache_top(arguments);
    return argument_cache_depth(arguments) > 0 && top != nullptr && top->count > 0;
}

// Evaluates the argument nodes; stops, returning false, as soon as an
// argument leaves an exception pending.
bool evaluate_values(TREE_NODE* arguments, const CALL_ARG& context, RESULT_LIST& values) {
    if (arguments == nullptr) return true;
    PENDING_THROW* noted = execution.pending_throw;
    EVALUATION_WATCH watch;
    for (TREE_NODE* argument : *argument_nodes_of(arguments)) {
        watch.before(argument, values);
        argument->evaluate(context, values);
        if (execution.pending_throw != noted) return false;
    }
    watch.check(arguments);
    return true;
}

[[noreturn]] void raise_call(TREE_NODE* call, bool function, const char* name, const char* text) {
    raise_error(call, function ? ROUTINE_KIND::FUNCTION : ROUTINE_KIND::PROCEDURE, name, text, ERROR_KIND::SYSTEM);
}

}  // namespace

void call_routine_by_name(TREE_NODE* call, const CALL_ARG& context, RESULT_LIST* results) {
    bool function = results != nullptr;
    const char* own_name = function ? "sys:func" : "sys:proc";
    TREE_NODE* arguments = call->left;
    // The values are held here, off the cache, while the routine runs: a
    // recursion that evaluates this call again must not find them there.
    bool taken = dispatcher_left_values(arguments);
    VALUES_OWNER owner(taken ? argument_cache_pop(arguments) : new RESULT_LIST);
    RESULT_LIST* frame = owner.values;
    if (!taken && !evaluate_values(arguments, context, *frame)) return;
    if (frame->count == 0) {
        STRING text(0, message_text("erwminarg"), 1);
        raise_call(call, function, own_name, text.text());
    }
    OBJECT* name = frame->head->item.object->follow_alias_chain();
    if (lower_letter(name->type) != TYPE_LETTER::STR) {
        raise_call(call, function, function ? "sys:func" : "sys:call", message_text("erwzeiket1arg"));
    }
    int count = frame->count - 1;
    CALL_ARG inline_items[4];
    std::unique_ptr<CALL_ARG[]> heap_items(count > 4 ? new CALL_ARG[count] : nullptr);
    CALL_ARG* items = count <= 4 ? inline_items : heap_items.get();
    int i = 0;
    for (RESULT_LIST::CELL* cell = frame->head->next; cell != nullptr; cell = cell->next) items[i++] = cell->item;
    CALL_ARGS prepared;
    prepared.items = items;
    prepared.count = count;
    build_signature_key(prepared.key.own(), name->data.str->text.text(), items, count);
    // The name counts as a value for the closing separator: g() by name is
    // the key g followed by two separators.
    if (count == 0) prepared.key.append_char(SIGNATURE_SEPARATOR);
    CALL_OUTCOME outcome = perform_call(call, context, nullptr, false, results, &prepared, context, false);
    if (!outcome.answered) raise_call(call, function, own_name, outcome.unanswered.text());
}

void TREE_NODE::builtin_func(const CALL_ARG& context, RESULT_LIST& values) {
    call_routine_by_name(this, context, &values);
}
