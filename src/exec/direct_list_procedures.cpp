#include "exec/direct_list_procedures.h"

#include <cstring>

#include <vector>

#include "base/error.h"
#include "base/fast_paths.h"
#include "eval/arg_cache.h"
#include "eval/builtin_method_call.h"
#include "eval/call_args.h"
#include "eval/direct_operands.h"
#include "eval/list_maker.h"
#include "eval/member_operator.h"
#include "eval/value_watches.h"
#include "eval/owned_values.h"
#include "eval/perform_call.h"
#include "eval/result_takeover.h"
#include "exec/pending_exception.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/object.h"
#include "object/object_operators.h"
#include "object/payload.h"
#include "storage/nesting_guard.h"
#include "storage/value_list.h"

namespace {

// Whether the list procedures would let the object change as a list that
// is only a list: no link, no `any`, no hash key, no walk of its list.
[[gnu::always_inline]] inline bool list_changeable_now(const OBJECT* object) {
    return object->type == TYPE_LETTER::LIST && object->data.list != nullptr && object->hash_key == 0 &&
           object->data.list->iteration_count == 0;
}

// The list object of a receiver node that the general path would dispatch
// to the list procedures and let change, with the mode it hands it on in: a
// variable declared `list` (no link, no `any`), a plain one, a member of the
// context's object or a member of a variable's instance (`n.kids`), handed
// on as a variable, whose list no iteration walks. Null for every other
// receiver.
[[gnu::always_inline]] inline OBJECT* changeable_list(TREE_NODE* node, const CALL_ARG& context, PASS& mode) {
    CALL_ARG receiver;
    if (!variable_or_member_in_place(node, context, receiver)) return nullptr;
    OBJECT* object = receiver.object;
    if (!list_changeable_now(object) || (receiver.mode != PASS::VARIABLE && receiver.mode != PASS::VARIABLE_MEMBER))
        return nullptr;
    mode = receiver.mode;
    return object;
}

// Adds the int (a number, a plain int object or a machine word) at the end;
// true.
template <typename INT>
bool int_added(VALUE_LIST* list, LIST_END end, const INT& value) {
    if (end == LIST_END::BACK) {
        list->append_int(value);
    } else {
        list->prepend_int(value);
    }
    return true;
}

// The int that the general path would store for the value node, added at
// the end of the list: an int variable (declared int, or an `any` holding
// an int, with a value), an alias of one (a walk's variable: the general
// path stores a copy of what the alias chain ends at; not a reference,
// which may be stored as a link) or an int computed in place. A number
// kept in a word is added as the word. False, with nothing added, for
// every other node, and where the general path would stop at its two
// nesting guards and report.
bool stored_int_added(VALUE_LIST* list, LIST_END end, TREE_NODE* node, const CALL_ARG& context) {
    if (OBJECT* object = direct_variable_object(node, context)) {
        object = object->follow_alias_chain();
        if (!holds_plain_int(object) || !NESTING_GUARD::has_room(2)) return false;
        return int_added(list, end, object);
    }
    // Arithmetic, as direct_int_ref computes it in a machine word first.
    NODE_OP op = int_operator_of(node);
    long long word;
    if (op != NODE_OP::NONE && argument_cache_depth(node) == 0 &&
        small_arithmetic(node, op, word, context) == SMALL_READ::WORD && OBJECT::fits_int_word(word)) {
        if (!NESTING_GUARD::has_room(2)) return false;
        return int_added(list, end, word);
    }
    BIG_INT storage;
    const BIG_INT* number = direct_int_ref(node, storage, context);
    if (number == nullptr || !NESTING_GUARD::has_room(2)) return false;
    return int_added(list, end, *number);
}

}  // namespace

bool adds_at_list_end(TREE_NODE* statement, LIST_END& end) {
    TREE_NODE* call = statement->right;
    if (!statement->has_op(NODE_OP::MEMBER) || call == nullptr || !call->has_op(NODE_OP::CALL) ||
        call->text == nullptr || call->module_qualified || call->left == nullptr)
        return false;
    if (std::strcmp(call->text, "Ins0") == 0) {
        end = LIST_END::BACK;
    } else if (std::strcmp(call->text, "ins0") == 0) {
        end = LIST_END::FRONT;
    } else {
        return false;
    }
    return argument_nodes_of(call->left)->count == 1;
}

namespace {

// What the general path does with the values of the call's argument nodes
// once they are evaluated: the call of the list procedure on the receiver
// found before them. Out of line: its lists would otherwise widen the frame
// of call_value_added, which stays on the stack while a recursion runs.
[[gnu::noinline]] void perform_with_values(TREE_NODE* call, OBJECT* receiver, PASS mode, RESULT_LIST& values,
                                           const CALL_ARG& context) {
    std::vector<CALL_ARG> items;
    for (const CALL_ARG& value : values) items.push_back(value);
    CALL_ARGS args;
    args.items = items.data();
    args.count = values.count;
    ARG_CACHE_MARK mark(call);
    CALL_OUTCOME outcome =
        perform_call(call, CALL_ARG(receiver, mode, false), nullptr, true, nullptr, &args, context, false);
    if (!outcome.answered)
        raise_error(call, ROUTINE_KIND::NONE, nullptr, outcome.unanswered.text(), ERROR_KIND::SYSTEM);
}

// The values of a list procedure's value node, evaluated as the general
// path evaluates them, under a watch of the statement's receiver: the
// program code of the evaluation may destroy or change it.
struct WATCHED_VALUES {
    OWNED_VALUES values;
    PENDING_THROW* before = execution.pending_throw;
    EVALUATION_WATCH watch;

    WATCHED_VALUES(OBJECT* receiver, TREE_NODE* value) : watch(receiver) {
        values.list = new RESULT_LIST;
        watch.before(value, *values.list);
    }
    RESULT_LIST& list() { return *values.list; }
    // Leaves for an exception that the evaluation left pending, then proves
    // the receiver alive.
    void settle(TREE_NODE* receiver_node) {
        if (execution.pending_throw != before) leave_for_pending_exception();
        watch.check(receiver_node);
    }
};

// A call's value added to the list (`n.kids.Ins0(build(d - 1))`), found,
// as the general path finds it, before the call runs. Where the call left
// the statement's receiver as it was and its value is a result that the
// list would take over (eval/result_takeover.h), the value moves into a new
// element; every other run is handed to the list procedure with the values
// as they are. Out of line: a recursion passes through the statement on
// every level.
[[gnu::noinline]] void call_value_added(TREE_NODE* statement, LIST_END end, OBJECT* receiver, PASS mode,
                                        TREE_NODE* value, const CALL_ARG& context) {
    WATCHED_VALUES watched(receiver, value);
    value->evaluate(context, watched.list());
    watched.settle(statement->right);
    // The general path adds to the receiver found before the call, in the
    // mode found then, whatever the receiver's node reaches now: the watch
    // proved it alive, and only its own state may have changed since.
    if (watched.list().count == 1 && list_changeable_now(receiver) && NESTING_GUARD::has_room(2)) {
        const CALL_ARG& item = watched.list().head->item;
        if (item.mode == PASS::CONSTANT_RESULT && !is_link_letter(item.object->type) && result_moves_as_copy(item)) {
            VALUE_LIST* list = receiver->data.list;
            if (end == LIST_END::BACK) {
                list->append(item.object, ASSIGN::MOVE);
            } else {
                list->prepend(item.object, ASSIGN::MOVE);
            }
            return;
        }
    }
    perform_with_values(statement->right, receiver, mode, watched.list(), context);
}

// `l.Ins0(list:(...))` of literals and plain variables: the list made as
// the value node makes it, where no program code runs, moved into a new
// element as call_value_added moves a result that copies as itself. False,
// with nothing done, for every other node and run. Out of line, as
// call_value_added.
[[gnu::noinline]] bool made_list_added(LIST_END end, OBJECT* receiver, TREE_NODE* value, const CALL_ARG& context) {
    TREE_NODE* maker = list_maker_in_place(value, context);
    return maker != nullptr && list_changeable_now(receiver) && NESTING_GUARD::has_room(2) &&
           list_from_nodes_added(maker, context, receiver->data.list, end == LIST_END::FRONT);
}

// Whether the value node is `f(...).args()`: the elements of a routine's
// result handed on as values, by the general way of a member node.
bool is_args_of_call(const TREE_NODE* value) {
    const TREE_NODE* call = value->right;
    return value->eval_handler == EVAL_HANDLER::eval_member_general && value->op == NODE_OP::MEMBER &&
           value->left != nullptr && value->left->eval_handler == EVAL_HANDLER::eval_call && call != nullptr &&
           call->has_op(NODE_OP::CALL) && !call->module_qualified && call->text != nullptr &&
           std::strcmp(call->text, "args") == 0 && written_without_values(call);
}

// An element that nothing links to, marks or watches.
[[gnu::always_inline]] inline bool element_unmarked(const OBJECT& element) {
    return (element.links == nullptr || element.links->is_unused()) && element.mode == PASS::VARIABLE &&
           element.in_output == 0 && element.in_assignment == 0 && element.scope_variable == 0 &&
           element.hash_key == 0 && element.watched == 0;
}

// An element that `.args()` and then the list procedure would each copy
// into a new `any` equal to it in every respect: a plain scalar in an
// `any`, unmarked.
bool element_moves_as_copy(const OBJECT* element) {
    return is_upper_letter(element->type) && element_unmarked(*element) && scalar_copies_as_itself(element);
}

// The commonest such element, a number in an `any`'s word, told by its own
// bytes without the scalar's row: a word keeps no text.
[[gnu::always_inline]] inline bool is_unmarked_held_word_int(const OBJECT& element) {
    return fast_paths_on && element.type == held_letter(TYPE_LETTER::INT) && element.int_in_word() &&
           element_unmarked(element);
}

// The list of a routine's result that dies with the statement and whose
// every element moves as a copy: its nodes may become the new elements
// themselves. Null for every other value.
VALUE_LIST* list_of_dying_result(const RESULT_LIST& values) {
    if (values.count != 1) return nullptr;
    const CALL_ARG& item = values.head->item;
    const OBJECT* object = item.object;
    if (!item.owned || item.mode != PASS::CONSTANT_RESULT || object->type != TYPE_LETTER::LIST ||
        object->data.list == nullptr || object->is_linked())
        return nullptr;
    VALUE_LIST* list = object->data.list;
    if (list->keyed || list->iteration_count != 0) return nullptr;
    for (const VALUE_LIST_NODE& node : *list) {
        if (!is_unmarked_held_word_int(node.value) && !element_moves_as_copy(&node.value)) return nullptr;
    }
    return list;
}

// `l.Ins0(f(...).args())`: the routine runs as the general way runs it;
// where its result is a list that dies with the statement and whose
// elements copy as themselves, its nodes move to the receiver in the order
// the copies would take, instead of a copy of each element handed out and
// another one added. Every other run goes on with the values as they are.
// Out of line, as call_value_added.
[[gnu::noinline]] void args_of_call_added(TREE_NODE* statement, LIST_END end, OBJECT* receiver, PASS mode,
                                          TREE_NODE* value, const CALL_ARG& context) {
    WATCHED_VALUES watched(receiver, value);
    {
        MEMBER_RUN run;
        value->left->evaluate(context, run.lefts);
        VALUE_LIST* taken = execution.pending_throw == watched.before ? list_of_dying_result(run.lefts) : nullptr;
        // The receiver is read only once the watch proved it alive.
        if (taken != nullptr) watched.watch.check(statement->right);
        if (taken != nullptr && list_changeable_now(receiver) && NESTING_GUARD::has_room(2)) {
            VALUE_LIST* list = receiver->data.list;
            if (end == LIST_END::BACK) {
                list->append_nodes_of(taken);
            } else {
                list->prepend_nodes_of(taken);
            }
            return;
        }
        eval_member_items(value, run, context, watched.list());
    }
    watched.settle(statement->right);
    perform_with_values(statement->right, receiver, mode, watched.list(), context);
}

}  // namespace

namespace {

// The value node of a statement of the form.
TREE_NODE* value_node_of(const TREE_NODE* statement) { return argument_nodes_of(statement->right->left)->head->node; }

// The same once the argument nodes are built, as a run of the statement
// leaves them; null before.
TREE_NODE* built_value_node_of(const TREE_NODE* statement) {
    FIXED_NODE_LIST* nodes = statement->right->left->argument_nodes();
    return nodes != nullptr ? nodes->head->node : nullptr;
}

}  // namespace

void watch_list_value_nodes(TREE_NODE* statement) {
    TREE_NODE* value = value_node_of(statement);
    if (!value->is_plain_name()) return;
    watch_argument_cache(statement->right);
    watch_argument_cache(statement->right->left);
    watch_argument_cache(statement->left);
    watch_argument_cache(value);
}

namespace {

/*
 * A statement of the form on a list variable of the running code whose
 * value is an int variable of the running code, or a walk's alias of an
 * int, while no watched node holds a frame: the number added, with only
 * the tests that such names leave to ask; false, and nothing done,
 * otherwise. What list_value_added asks of such a statement, in its order:
 * the frames of the call, its arguments and both names (none while no
 * watched node holds one: the four are watched from the binding on, see
 * watch_list_value_nodes); a receiver that is a list the procedures let
 * change, handed on as a variable; a value that is no call; and an int
 * with a value at the end of the value's alias chain. A list or an int
 * object needs no building, and no code runs between the tests and the
 * adding.
 */
[[gnu::always_inline]] inline bool int_variable_added(TREE_NODE* statement, LIST_END end) {
    if (!fast_paths_on || watched_frames_held != 0) return false;
    OBJECT* receiver = running_code_variable(statement->left);
    if (receiver == nullptr || !list_changeable_now(receiver)) return false;
    PASS mode = variable_pass_mode(statement->left->definition, receiver);
    if (mode != PASS::VARIABLE && mode != PASS::VARIABLE_MEMBER) return false;
    TREE_NODE* value_node = built_value_node_of(statement);
    if (value_node == nullptr) return false;
    OBJECT* value = running_code_variable(value_node);
    if (value == nullptr) return false;
    value = value->follow_alias_chain();
    if (!holds_plain_int(value) || !NESTING_GUARD::has_room(2)) return false;
    return int_added(receiver->data.list, end, value);
}

}  // namespace

// Out of line, so that the member statements that call user procedures, and
// stay on the stack while they run, keep a small frame.
[[gnu::noinline]] bool list_value_added(TREE_NODE* statement, LIST_END end, const CALL_ARG& context) {
    TREE_NODE* call = statement->right;
    TREE_NODE* arguments = call->left;
    if (argument_cache_depth(call) != 0) return false;
    PASS mode;
    OBJECT* receiver = changeable_list(statement->left, context, mode);
    if (receiver == nullptr) return false;
    TREE_NODE* value = arguments->argument_nodes()->head->node;
    // A call is evaluated as the general path evaluates it, whatever the
    // frames on its node: the general path of a level above, which runs
    // while the call below it does, leaves its own there.
    if (value->eval_handler == EVAL_HANDLER::eval_call) {
        call_value_added(statement, end, receiver, mode, value, context);
        return true;
    }
    // A frame on the nodes is the values of a call that is running.
    if (argument_cache_depth(arguments) != 0) return false;
    if (is_args_of_call(value)) {
        args_of_call_added(statement, end, receiver, mode, value, context);
        return true;
    }
    // A type's call `T:(...)`, such as `list:(...)`, gives a value made for
    // the statement alone, which moves as a call's result does. (A member
    // call such as `s.split()` mostly gives several values, which the
    // general way adds at less cost.)
    if (value->eval_handler == EVAL_HANDLER::eval_member_general && value->has_op(NODE_OP::COLON)) {
        if (!made_list_added(end, receiver, value, context))
            call_value_added(statement, end, receiver, mode, value, context);
        return true;
    }
    return stored_int_added(receiver->data.list, end, value, context);
}

namespace {

// Every other run of the statement: the values as list_value_added takes
// them, else the general way. Out of line: the usual run, an int variable
// added, then keeps nothing of the machine's registers to restore.
template <LIST_END end>
[[gnu::noinline]] void list_value_added_or_general(TREE_NODE* statement, const CALL_ARG& context) {
    if (!list_value_added(statement, end, context)) statement->stmt_member_general(context);
}

}  // namespace

// The handlers of the statements of the form, here beside the way they
// take first, which each runs without a call of its own.
void TREE_NODE::stmt_list_append(const CALL_ARG& context) {
    if (int_variable_added(this, LIST_END::BACK)) return;
    list_value_added_or_general<LIST_END::BACK>(this, context);
}

void TREE_NODE::stmt_list_prepend(const CALL_ARG& context) {
    if (int_variable_added(this, LIST_END::FRONT)) return;
    list_value_added_or_general<LIST_END::FRONT>(this, context);
}
