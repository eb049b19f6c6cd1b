#include "exec/direct_list_procedures.h"

#include <cstring>

#include "eval/direct_operands.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "eval/arg_cache.h"
#include "number/big_int.h"
#include "object/object.h"
#include "object/object_operators.h"
#include "storage/nesting_guard.h"
#include "storage/value_list.h"

namespace {

// The list of a receiver node that the general path would dispatch to the
// list procedures and let change: a variable declared `list` (no link, no
// `any`), a plain one or a member of the context's object, handed on as a
// variable, whose list no iteration walks. Null for every other receiver.
VALUE_LIST* changeable_list(TREE_NODE* node, const CALL_ARG& context) {
    CALL_ARG receiver;
    if (!direct_variable_arg(node, receiver, context)) return nullptr;
    OBJECT* object = receiver.object;
    if (object->type != TYPE_LETTER::LIST || object->data.list == nullptr ||
        (receiver.mode != PASS::VARIABLE && receiver.mode != PASS::VARIABLE_MEMBER))
        return nullptr;
    VALUE_LIST* list = object->data.list;
    return list->iteration_count == 0 ? list : nullptr;
}

// The number that the general path would store for the value node: an int
// variable (declared int, or an `any` holding an int, with a value; not a
// link, which may be stored as a link) or an int computed in place. Null for
// every other node.
const BIG_INT* stored_number(TREE_NODE* node, BIG_INT& storage, const CALL_ARG& context) {
    if (OBJECT* object = direct_variable_object(node, context)) {
        return holds_plain_int(object) ? object->data.int_value : nullptr;
    }
    return direct_int_ref(node, storage, context);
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

// Out of line, so that the member statements that call user procedures, and
// stay on the stack while they run, keep a small frame.
[[gnu::noinline]] bool list_value_added(TREE_NODE* statement, LIST_END end, const CALL_ARG& context) {
    TREE_NODE* call = statement->right;
    TREE_NODE* arguments = call->left;
    // A frame on the nodes is the values of a call that is running.
    if (argument_cache_depth(arguments) != 0 || argument_cache_depth(call) != 0) return false;
    VALUE_LIST* list = changeable_list(statement->left, context);
    if (list == nullptr) return false;
    BIG_INT storage;
    const BIG_INT* number = stored_number(arguments->argument_nodes()->head->node, storage, context);
    // The general path adds under two nesting guards: where they would
    // stop, it reports.
    if (number == nullptr || !NESTING_GUARD::has_room(2)) return false;
    if (end == LIST_END::BACK) {
        list->append_int(*number);
    } else {
        list->prepend_int(*number);
    }
    return true;
}
