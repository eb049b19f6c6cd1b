#include "exec/direct_list_procedures.h"

#include <cstring>

#include "base/fast_paths.h"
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

enum class LIST_END { FRONT, BACK };

// The end at which the procedure of the call node adds its values: Ins0 at
// the back, ins0 at the front. False for every other call.
bool adding_end(const TREE_NODE* call, LIST_END& end) {
    if (call == nullptr || !call->has_op('(') || call->text == nullptr || call->module_qualified) return false;
    // Every member statement asks: the first letter turns most names away
    // without a comparison of the whole name.
    const char* name = call->text;
    if ((name[0] != 'I' && name[0] != 'i') || std::strcmp(name + 1, "ns0") != 0) return false;
    end = name[0] == 'I' ? LIST_END::BACK : LIST_END::FRONT;
    return true;
}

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

// Out of line, so that the member statements that call user procedures, and
// stay on the stack while they run, keep a small frame.
[[gnu::noinline]] bool list_procedure_in_place(TREE_NODE* statement, const CALL_ARG& context) {
    if (!fast_paths_on || !statement->has_op('.')) return false;
    TREE_NODE* call = statement->right;
    LIST_END end;
    if (!adding_end(call, end)) return false;
    TREE_NODE* arguments = call->left;
    // A frame on the nodes is the values of a call that is running.
    if (arguments == nullptr || argument_cache_depth(arguments) != 0 || argument_cache_depth(call) != 0) return false;
    VALUE_LIST* list = changeable_list(statement->left, context);
    if (list == nullptr) return false;
    FIXED_NODE_LIST* nodes = argument_nodes_of(arguments);
    if (nodes->count != 1) return false;
    BIG_INT storage;
    const BIG_INT* number = stored_number(nodes->head->node, storage, context);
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
