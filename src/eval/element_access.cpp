#include "eval/element_access.h"

#include <cstdint>

#include "base/fast_paths.h"
#include "eval/arg_cache.h"
#include "eval/call_args.h"
#include "eval/direct_operands.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/object.h"
#include "object/object_operators.h"
#include "storage/array.h"
#include "storage/array2.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"

namespace {

// Whether the object's own value is a collection whose elements are read
// and stored here; a user type's `get` or `set` is its own routine.
bool holds_elements(const OBJECT* object) {
    switch (lower_letter(object->type)) {
    case TYPE_LETTER::ARRAY:
    case TYPE_LETTER::ARRAY2:
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::HASH: return true;
    default: return false;
    }
}

ELEMENT_FORM form_of_name(const char* text) {
    if (text[0] == 'g' && text[1] == 'e' && text[2] == 't' && text[3] == 0) return ELEMENT_FORM::GET;
    if (text[0] == '[' && text[1] == ']' && text[2] == 0) return ELEMENT_FORM::LINK;
    if (text[0] == 's' && text[1] == 'e' && text[2] == 't' && text[3] == 0) return ELEMENT_FORM::SET;
    return ELEMENT_FORM::NONE;
}

// The form of the call node. A call whose argument nodes are not made yet
// is decided on a later run.
ELEMENT_FORM form_of(TREE_NODE* call) {
    if (call->element_form != ELEMENT_FORM::UNDECIDED) return call->element_form;
    if (call->left == nullptr || call->left->argument_nodes == nullptr) return ELEMENT_FORM::NONE;
    bool method = call->is_call() && !call->module_qualified;
    call->element_form = method ? form_of_name(call->text) : ELEMENT_FORM::NONE;
    return call->element_form;
}

// The argument nodes of a call of an element form, when no running call left
// values on the call or its arguments (which a run would take instead of
// evaluating the nodes); null otherwise.
const FIXED_NODE_LIST* idle_arguments(TREE_NODE* call) {
    TREE_NODE* arguments = call->left;
    if (argument_cache_depth(call) != 0 || argument_cache_depth(arguments) != 0) return nullptr;
    return arguments->argument_nodes;
}

// Whether the handler would let the call change the receiver: a variable
// receiver that is no hash key (the mutability check passes without a word).
bool may_change(const CALL_ARG& receiver) {
    PASS mode = receiver.mode;
    return mode > PASS::CONSTANT_OBJECT && mode != PASS::VARIABLE_INPUT && receiver.object->hash_key == 0;
}

// The 32-bit value of an int, as the handlers take an index: a canonical
// value of at most one limb directly, any other by the general reading.
long long index_value(const BIG_INT& index) {
    if (index.kept_text() == nullptr && index.limb_count() <= 1 && !index.is_negative())
        return index.limb_count() == 0 ? 0 : index.limb_data()[0];
    return int_value_32(index);
}

[[gnu::noinline]] bool computed_index(TREE_NODE* argument, long long& value, const CALL_ARG& context) {
    BIG_INT storage;
    const BIG_INT* index = direct_int_ref(argument, storage, context);
    if (index == nullptr) return false;
    value = index_value(*index);
    return true;
}

// Whether the plain variable node, holding `object`, can never hold a
// collection read here: it is declared with a type (its letter is that
// type's for as long as the run lasts) that has no elements of its own, an
// instance or a str. A call on it is then decided once; the variables of
// a type's members are left out, as the receiver of their code varies.
bool never_holds_elements(TREE_NODE* variable, const OBJECT* object) {
    TYPE_LETTER letter = object->type;
    return is_typed_letter(letter) && !is_link_letter(letter) && !holds_elements(object) &&
           variable->definition->member_index < 0;
}

// The element at the address that the first `count` argument nodes give in
// the collection; null when the address is of another shape, is not read
// in place, lies outside or names no element.
OBJECT* addressed_element(OBJECT* target, const FIXED_NODE_LIST* nodes, const CALL_ARG& context) {
    TREE_NODE* first = nodes->count > 0 ? nodes->head->node : nullptr;
    switch (lower_letter(target->type)) {
    case TYPE_LETTER::ARRAY: {
        ARRAY* array = target->data.array;
        int index;
        if (nodes->count != 1 || !position_inside(first, array->size, index, context)) return nullptr;
        return array->get(index);
    }
    case TYPE_LETTER::ARRAY2: {
        ARRAY2* table = target->data.array2;
        int row;
        int column;
        if (nodes->count != 2 || !position_inside(first, table->rows, row, context) ||
            !position_inside(nodes->head->next->node, table->columns, column, context))
            return nullptr;
        return table->get(row, column);
    }
    case TYPE_LETTER::LIST: {
        VALUE_LIST* list = target->data.list;
        int index;
        if (nodes->count != 1 || !position_inside(first, list->count, index, context)) return nullptr;
        REFUSABLE<OBJECT*> element = list->at(index);
        return element.refused() ? nullptr : element.value;
    }
    case TYPE_LETTER::HASH: {
        OBJECT* key = nodes->count == 1 ? simple_key(first, context) : nullptr;
        if (key == nullptr) return nullptr;
        REFUSABLE<OBJECT*> value = target->data.hash->get(key, false);
        return value.refused() ? nullptr : value.value;
    }
    default: return nullptr;
    }
}

OBJECT* new_truth(int16_t truth) {
    OBJECT* object = new OBJECT(TYPE_LETTER::BOOL);
    object->set_bool_value(truth);
    return object;
}

// The object that stands for `true` or `false` when the node is one of
// them; null otherwise.
OBJECT* truth_literal(const TREE_NODE* node) {
    static OBJECT* const truths[2] = {new_truth(0), new_truth(1)};
    if (argument_cache_depth(node) != 0) return nullptr;
    if (node->eval_handler == &TREE_NODE::eval_true) return truths[1];
    if (node->eval_handler == &TREE_NODE::eval_false) return truths[0];
    return nullptr;
}

// The value node as the handler would store it, by value: an int computed
// in place (into a scratch object of its own), `true` or `false`, or a
// plain variable holding a scalar, not a link. Null otherwise.
OBJECT* stored_scalar(TREE_NODE* node, const CALL_ARG& context) {
    if (OBJECT* variable = direct_variable_object(node, context)) {
        switch (variable->type) {
        case TYPE_LETTER::INT:
        case TYPE_LETTER::BOOL:
        case TYPE_LETTER::CHAR:
        case TYPE_LETTER::REAL:
        case TYPE_LETTER::STR: return variable;
        default: return nullptr;
        }
    }
    if (OBJECT* truth = truth_literal(node)) return truth;
    static OBJECT* const scratch = new OBJECT(TYPE_LETTER::INT);
    return direct_int_value(node, *scratch->data.int_value, context) ? scratch : nullptr;
}

// A list element replaced as the handler replaces it: the element counts as
// a variable of a scope for the assignment. False, with the element as it
// was, where the assignment refuses; the handler then reports.
bool replaced_in_place(OBJECT* element, OBJECT* source) {
    std::uint8_t saved = element->scope_variable;
    element->scope_variable = 1;
    const char* refusal = element->assign(source, ASSIGN::VALUE);
    element->scope_variable = saved;
    return refusal == nullptr;
}

// `set` with the argument nodes on the collection, when every part is read
// in place and the slot lies inside.
bool stored_into_slot(OBJECT* target, const FIXED_NODE_LIST* nodes, const CALL_ARG& context) {
    TREE_NODE* first = nodes->count > 0 ? nodes->head->node : nullptr;
    switch (lower_letter(target->type)) {
    case TYPE_LETTER::ARRAY: {
        ARRAY* array = target->data.array;
        int index;
        if (nodes->count != 2 || !position_inside(first, array->size, index, context)) return false;
        OBJECT* source = stored_scalar(nodes->head->next->node, context);
        if (source == nullptr) return false;
        array->set_scalar(index, source);
        return true;
    }
    case TYPE_LETTER::ARRAY2: {
        ARRAY2* table = target->data.array2;
        int row;
        int column;
        const NODE_LIST_CELL* second = nodes->count == 3 ? nodes->head->next : nullptr;
        if (second == nullptr || !position_inside(first, table->rows, row, context) ||
            !position_inside(second->node, table->columns, column, context))
            return false;
        OBJECT* source = stored_scalar(second->next->node, context);
        if (source == nullptr) return false;
        table->set_scalar(row, column, source);
        return true;
    }
    case TYPE_LETTER::LIST: {
        VALUE_LIST* list = target->data.list;
        int index;
        if (nodes->count != 2 || !position_inside(first, list->count, index, context)) return false;
        REFUSABLE<OBJECT*> element = list->at(index);
        // An element that is a link may reach the source: the handler then
        // builds the new value apart first.
        if (element.refused() || is_link_letter(element.value->type)) return false;
        OBJECT* source = stored_scalar(nodes->head->next->node, context);
        return source != nullptr && replaced_in_place(element.value, source);
    }
    default: return false;
    }
}

}  // namespace

bool position_inside(TREE_NODE* argument, int length, int& position, const CALL_ARG& context) {
    long long value;
    if (const BIG_INT* index = direct_int_operand(argument, context)) {
        value = index_value(*index);
    } else if (!computed_index(argument, value, context)) {
        return false;
    }
    if (value < 0 || value >= length) return false;
    position = static_cast<int>(value);
    return true;
}

OBJECT* simple_key(TREE_NODE* argument, const CALL_ARG& context) {
    OBJECT* key = direct_variable_object(argument, context);
    if (key == nullptr || key->data.word == nullptr) return nullptr;
    switch (key->type) {
    case TYPE_LETTER::STR:
    case TYPE_LETTER::CHAR: return key;
    case TYPE_LETTER::INT: return holds_plain_int(key) ? key : nullptr;
    default: return nullptr;
    }
}

OBJECT* element_in_place(TREE_NODE* call, const CALL_ARG& receiver, const CALL_ARG& context, PASS& mode) {
    if (!fast_paths_on) return nullptr;
    ELEMENT_FORM form = form_of(call);
    if (form != ELEMENT_FORM::GET && form != ELEMENT_FORM::LINK) return nullptr;
    if (receiver.object != nullptr && !holds_elements(receiver.object)) return nullptr;
    const FIXED_NODE_LIST* nodes = idle_arguments(call);
    OBJECT* target = receiver.object;
    if (nodes == nullptr || target == nullptr || target->data.word == nullptr) return nullptr;
    if (form == ELEMENT_FORM::LINK && !may_change(receiver)) return nullptr;
    OBJECT* element = addressed_element(target, nodes, context);
    mode = form == ELEMENT_FORM::GET ? PASS::CONSTANT_RESULT : PASS::LINK_RESULT;
    return element;
}

OBJECT* member_element_in_place(TREE_NODE* member, const CALL_ARG& context, PASS& mode) {
    if (!fast_paths_on || member == nullptr || member->eval_handler != &TREE_NODE::eval_member ||
        !member->has_op('.') || argument_cache_depth(member) != 0)
        return nullptr;
    TREE_NODE* call = member->right;
    if (call == nullptr || !call->is_call()) return nullptr;
    ELEMENT_FORM form = form_of(call);
    if (form != ELEMENT_FORM::GET && form != ELEMENT_FORM::LINK) return nullptr;
    CALL_ARG receiver;
    if (direct_variable_arg(member->left, receiver, context)) {
        if (never_holds_elements(member->left, receiver.object)) {
            call->element_form = ELEMENT_FORM::NONE;
            return nullptr;
        }
    } else {
        PASS holder_mode;
        OBJECT* holder = member_element_in_place(member->left, context, holder_mode);
        if (holder == nullptr) return nullptr;
        receiver = CALL_ARG(holder, holder_mode, false);
    }
    // A receiver that is a link is dispatched through it: only values of
    // their own are read here.
    if (is_link_letter(receiver.object->type)) return nullptr;
    OBJECT* element = element_in_place(call, receiver, context, mode);
    return element != nullptr && !is_link_letter(element->type) ? element : nullptr;
}

const BIG_INT* member_element_int(TREE_NODE* member, const CALL_ARG& context) {
    PASS mode;
    OBJECT* element = member_element_in_place(member, context, mode);
    return element != nullptr && holds_plain_int(element) ? element->data.int_value : nullptr;
}

bool member_element_truth(TREE_NODE* member, const CALL_ARG& context, bool& truth) {
    PASS mode;
    OBJECT* element = member_element_in_place(member, context, mode);
    if (element == nullptr || lower_letter(element->type) != TYPE_LETTER::BOOL || element->data.word == nullptr)
        return false;
    int16_t value = element->bool_value();
    if (value != 0 && value != 1) return false;
    truth = value != 0;
    return true;
}

bool element_read_into(TREE_NODE* call, const CALL_ARG& receiver, const CALL_ARG& context, RESULT_LIST& values) {
    PASS mode;
    OBJECT* element = element_in_place(call, receiver, context, mode);
    if (element == nullptr) return false;
    // What the handler appends; a refusal is left to it to report.
    ASSIGN how = mode == PASS::LINK_RESULT ? ASSIGN::ALIAS : ASSIGN::REFERENCE_OR_VALUE;
    return values.append(element, how, false, false) == nullptr;
}

bool element_stored_in_place(TREE_NODE* statement, const CALL_ARG& context) {
    if (!fast_paths_on || !statement->has_op('.') || argument_cache_depth(statement) != 0) return false;
    TREE_NODE* call = statement->right;
    if (call == nullptr || !call->is_call() || form_of(call) != ELEMENT_FORM::SET) return false;
    const FIXED_NODE_LIST* nodes = idle_arguments(call);
    CALL_ARG receiver;
    if (nodes == nullptr || !direct_variable_arg(statement->left, receiver, context)) return false;
    OBJECT* target = receiver.object;
    if (target->data.word == nullptr || is_link_letter(target->type) || !may_change(receiver)) return false;
    return stored_into_slot(target, nodes, context);
}
