// The exception statements throw, catch and exit. A thrown value travels as
// the one pending exception (a copy, so that the thrower's variable may die
// on the way out); catch takes it back into a variable whose type fits and
// runs its code; exit reports what is still pending and ends the process
// with the program's own status.
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "base/fast_paths.h"
#include "base/terminal.h"
#include "eval/builtin_error.h"
#include "eval/arg_cache.h"
#include "eval/direct_operands.h"
#include "eval/eval_args.h"
#include "eval/owned_values.h"
#include "exec/block.h"
#include "exec/pending_exception.h"
#include "exec/program_run.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/code_value.h"
#include "object/held_value.h"
#include "object/object.h"

namespace {

// A reference stands for its target; everything else for itself.
OBJECT* through_reference(OBJECT* object) {
    return is_reference_letter(object->type) ? object->follow_one_link() : object;
}

// The int's decimal text as a 32-bit status, saturating beyond the range.
int status_of(OBJECT* value) {
    long long status = std::strtoll(value->int_payload()->text(), nullptr, 10);
    if (status > INT_MAX) return INT_MAX;
    if (status < INT_MIN) return INT_MIN;
    return static_cast<int>(status);
}

// The value in flight for a thrown value: an error that a function made
// for the statement alone, which dies with it (`throw(error:(...))`, as a
// rule), hands its payload over; any other value is copied.
OBJECT* thrown_value(const CALL_ARG& item, OBJECT* value) {
    if (!fast_paths_on || !item.owned || item.object != value || value->type != TYPE_LETTER::ERROR ||
        value->data.error == nullptr || value->has_referrers())
        return new OBJECT(value);
    OBJECT* thrown = new OBJECT(TYPE_LETTER::RELEASED_ANY);
    value->note_proof_change();
    thrown->type = TYPE_LETTER::ERROR;
    thrown->data = value->data;
    value->type = TYPE_LETTER::RELEASED_ANY;
    value->data.word = nullptr;
    return thrown;
}

// Catches the pending error value into an error variable, the usual catch:
// the pending record ends at once, so the variable takes the value's
// payload, which reads as the copy would, and gives its old one to the
// record to end. False, with nothing done, for every other catch.
bool took_pending_error(OBJECT* variable) {
    OBJECT* thrown = execution.pending_throw->thrown;
    if (!fast_paths_on || variable->type != TYPE_LETTER::ERROR || thrown->type != TYPE_LETTER::ERROR ||
        variable == thrown || variable->data.error == nullptr || thrown->data.error == nullptr ||
        held_value_refusal(variable) != nullptr)
        return false;
    variable->note_proof_change();
    thrown->note_proof_change();
    OBJECT::DATA old = variable->data;
    variable->data = thrown->data;
    thrown->data = old;
    return true;
}

// The block of `catch(v, {...})`, null for any other form: a block written
// in place would only give its own tree as its code value, so it runs
// without one.
TREE_NODE* block_written_in_place(TREE_NODE* arguments) {
    if (is_lone_argument(arguments)) return nullptr;
    FIXED_NODE_LIST* nodes = argument_nodes_of(arguments);
    if (nodes->count != 2) return nullptr;
    TREE_NODE* block = nodes->head->next->node;
    return block->bracket_kind == BRACKET_KIND::CURLY ? block : nullptr;
}

// Takes the pending exception into the variable when their types fit and
// ends it; false, with the exception still pending, when they do not.
bool took_pending_exception(TREE_NODE* node, const CALL_ARG& item) {
    OBJECT* variable = through_reference(item.object->follow_alias_chain());
    OBJECT* thrown = through_reference(execution.pending_throw->thrown);
    if (!is_any_letter(variable->type) && lower_letter(variable->type) != lower_letter(thrown->type)) return false;
    if (!took_pending_error(variable)) check_builtin_statement(node, variable->assign_value(thrown));
    clear_pending_throw();
    return true;
}

// catch on its evaluated arguments, with every check.
void catch_with_values(TREE_NODE* node, EVAL_ARGS& values, const CALL_ARG& context) {
    check_builtin_statement(node, values.check_count(2));
    check_builtin_statement(node, values.check_is_variable(0, false));
    if (const char* failure = values.check_type(1, TYPE_LETTER::CODE, false)) {
        // A catch without code is a fault of the program itself: it is
        // reported in place of the exception that it could not handle.
        STRING text(failure);
        clear_pending_throw();
        raise_builtin_statement(node, text.text());
    }
    OBJECT* code_value = values.value(1);
    if (!took_pending_exception(node, values.items[0])) return;
    TREE_NODE* code = code_value->data.code->code;
    if (code != nullptr) execute_statements(code, context, true);
}

// The value in flight itself, from the statement.
void pend_value(TREE_NODE* node, OBJECT* thrown) {
    PENDING_THROW* record = new PENDING_THROW;
    record->thrown = thrown;
    record->kind = ERROR_KIND::USER;
    record->place_at(node);
    set_pending_throw(record);
}

// The one value of throw in flight, from the statement.
void pend_thrown(TREE_NODE* node, const CALL_ARG& item) {
    OBJECT* value = through_reference(item.object->follow_alias_chain());
    pend_value(node, thrown_value(item, value));
}

// The error that the statement's own values hold, when it is the value in
// flight already: owned by them, made for the statement alone and known to
// nothing else, as a new object would be. Null for every other value.
OBJECT* error_owned_alone(const CALL_ARG& item) {
    OBJECT* value = item.object;
    if (!fast_paths_on || !item.owned || value->type != TYPE_LETTER::ERROR || value->data.error == nullptr ||
        !value->in_fresh_state())
        return nullptr;
    return value;
}

// throw on its evaluated arguments, with every check.
void throw_checked(TREE_NODE* node, EVAL_ARGS& values) {
    check_builtin_statement(node, values.check_count(1));
    pend_thrown(node, values.items[0]);
}

// throw the general way, its arguments evaluated or taken from their frame.
// Out of line, as the next: the usual throw keeps no record of its values.
[[gnu::noinline]] void throw_evaluated(TREE_NODE* node, const CALL_ARG& context) {
    EVAL_ARGS values(node->left, context, true);
    throw_checked(node, values);
}

// throw on the values of its one argument node, which are not one.
[[gnu::noinline]] void throw_listed(TREE_NODE* node, RESULT_LIST* list) {
    EVAL_ARGS values(node->left, list, false);
    throw_checked(node, values);
}

}  // namespace

void TREE_NODE::stmt_throw(const CALL_ARG& context) {
    if (!fast_paths_on || left == nullptr || argument_cache_depth(left) != 0 || argument_node_count(left) != 1) {
        throw_evaluated(this, context);
        return;
    }
    // One argument node, no frame on it: its values, the one thrown as a
    // rule, live in this frame until the value is in flight.
    LOCAL_VALUES value;
    PENDING_THROW* before = execution.pending_throw;
    first_argument_node(left)->evaluate(context, value.list);
    if (execution.pending_throw != before) leave_for_pending_exception();
    if (value.list.count != 1) {
        throw_listed(this, &value.list);
        return;
    }
    CALL_ARG& item = value.list.head->item;
    if (OBJECT* error = error_owned_alone(item)) {
        // The values give it up rather than its payload.
        item.owned = false;
        pend_value(this, error);
        return;
    }
    pend_thrown(this, item);
}

void TREE_NODE::stmt_catch(const CALL_ARG& context) {
    if (execution.pending_throw == nullptr) return;
    TREE_NODE* block = left != nullptr && argument_cache_depth(left) == 0 ? block_written_in_place(left) : nullptr;
    if (block == nullptr) {
        EVAL_ARGS values(left, context, true);
        catch_with_values(this, values, context);
        return;
    }
    // A variable of the running code is read where it stands: it yields no
    // value that would have to live until the block has run.
    CALL_ARG variable_in_place;
    if (direct_variable_arg(first_argument_node(left), variable_in_place, context) &&
        !is_constant_mode(variable_in_place.mode)) {
        if (took_pending_exception(this, variable_in_place)) execute_statements(block, context, true);
        return;
    }
    // The variable's values live until the block has run, as the general
    // way keeps its arguments.
    LOCAL_VALUES variable;
    PENDING_THROW* before = execution.pending_throw;
    first_argument_node(left)->evaluate(context, variable.list);
    if (execution.pending_throw != before) leave_for_pending_exception();
    if (variable.list.count != 1 || is_constant_mode(variable.list.head->item.mode)) {
        // The checks with their messages, on the values that the general
        // way would have.
        block->evaluate(context, variable.list);
        EVAL_ARGS values(left, &variable.list, false);
        catch_with_values(this, values, context);
        return;
    }
    if (took_pending_exception(this, variable.list.head->item)) execute_statements(block, context, true);
}

void TREE_NODE::stmt_exit(const CALL_ARG& context) {
    EVAL_ARGS values(left, context, true);
    check_builtin_statement(this, values.check_count(1));
    check_builtin_statement(this, values.check_type(0, TYPE_LETTER::INT, true));
    // The status is exit's own, whether or not an exception was pending.
    (void)report_uncaught_exception();
    int status = status_of(values.value(0));
    if (static_cast<unsigned int>(status) > 255u) {
        STRING text(0, "Value '%d' is outside of feasible range 0..255", status);
        raise_builtin_statement(this, text.text());
    }
    // Everything written so far reaches its destination before the process
    // goes; the platform's exit would flush standard output, but an output
    // file must be closed as well, and output that was lost fails the run.
    if (terminal.finish_output()) status = 1;
    terminal.close_files();
    std::exit(status);
}
