#include "eval/direct_operands.h"

#include <cstring>

#include "eval/arg_cache.h"
#include "eval/direct_methods.h"
#include "eval/element_access.h"
#include "eval/eval_dispatch.h"
#include "eval/member_access.h"
#include "eval/member_operator.h"
#include "eval/method_handlers.h"
#include "front/scope_data.h"
#include "front/scope_holders.h"
#include "front/type_heads.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "number/big_int_theory.h"
#include "number/big_real.h"
#include "object/object.h"
#include "object/object_operators.h"

TREE_NODE* member_type_of(TREE_NODE* declaration) {
    for (TREE_NODE* node = enclosing_scope_holder(declaration); node != nullptr; node = enclosing_scope_holder(node)) {
        SCOPE_DATA* scope = node->scope();
        if (scope == nullptr || !scope->type_body) continue;
        if (scope->body_type_name == nullptr) scope->body_type_name = type_name_of_body(node);
        return scope->body_type_name;
    }
    return nullptr;
}

namespace {

// direct_member_object where the place kept for the site does not answer:
// the owner is at the end of the receiver's alias chain.
[[gnu::noinline]] OBJECT* searched_member_object(TREE_NODE* node, OBJECT* owner) {
    TREE_NODE* declaration = node->definition;
    // A refusal declines the direct way: the general path raises it.
    return member_by_site(owner, member_type_of(declaration), node, declaration).value;
}

}  // namespace

OBJECT* direct_member_object(TREE_NODE* node, const CALL_ARG& context) {
    OBJECT* owner = context.object;
    if (owner == nullptr) return nullptr;
    // The usual receiver is the instance itself, no link, whose letter
    // needs no walk of the chain.
    if (owner->type != TYPE_LETTER::INSTANCE) owner = owner->follow_alias_chain();
    if (OBJECT* kept = kept_declared_member(owner, node)) return kept;
    return searched_member_object(node, owner);
}

namespace {

// direct_member_arg where the place kept for the receiver itself does not
// answer. Out of line and reached by a tail call: the usual read keeps no
// registers of its own to save.
[[gnu::noinline]] bool searched_member_arg(TREE_NODE* node, CALL_ARG& arg, const CALL_ARG& context) {
    OBJECT* object = direct_member_object(node, context);
    if (object == nullptr) return false;
    arg = CALL_ARG(object, member_mode(context.mode), false);
    return true;
}

}  // namespace

bool direct_member_arg(TREE_NODE* node, CALL_ARG& arg, const CALL_ARG& context) {
    OBJECT* object = kept_receiver_member(node, context);
    if (object == nullptr) return searched_member_arg(node, arg, context);
    arg = CALL_ARG(object, member_mode(context.mode), false);
    return true;
}

bool int_operator_applies(NODE_OP op, const BIG_INT& value, const BIG_INT& operand) {
    if (op == NODE_OP::DIVIDE || op == NODE_OP::MODULO) return !operand.is_zero();
    return op != NODE_OP::POWER || check_int_power(value, operand) == nullptr;
}

bool apply_int_operator(NODE_OP op, BIG_INT& value, const BIG_INT& operand) {
    if (!int_operator_applies(op, value, operand)) return false;
    switch (op) {
    case NODE_OP::PLUS: value.add_assign(operand); break;
    case NODE_OP::MINUS: value.subtract_assign(operand); break;
    case NODE_OP::TIMES: value.multiply_assign(operand); break;
    case NODE_OP::DIVIDE: value.divide_assign(operand); break;
    case NODE_OP::MODULO: value.modulo_assign(operand); break;
    default: value.power_assign(operand); break;
    }
    return true;
}

SMALL_READ small_int_value_past_leaf(TREE_NODE* node, long long& value, const CALL_ARG& context) {
    // A member read by names (`o.key`), the usual operand of a type's own
    // routines, before arithmetic, which it is not.
    if (node->eval_handler == EVAL_HANDLER::eval_member_named) {
        const OBJECT* leaf = member_int_in_place(node, context);
        if (leaf == nullptr) return direct_method_word(node, value, context) ? SMALL_READ::WORD : SMALL_READ::OTHER;
        return leaf->int_word_value(value) ? SMALL_READ::WORD : SMALL_READ::OTHER;
    }
    NODE_OP op = int_operator_of(node);
    if (op == NODE_OP::NONE) {
        if (!node->has_op(NODE_OP::MEMBER)) return SMALL_READ::NOT_IN_PLACE;
        // A call on a variable (`t.int()`) reads no element: member_element_int
        // declines its handler, unasked.
        const OBJECT* leaf =
            node->eval_handler == EVAL_HANDLER::eval_member_general ? nullptr : member_element_int(node, context);
        // The integers read a call no other way (int_leaf): a char of a
        // str, say, is then read at once by the chars.
        if (leaf == nullptr)
            return direct_method_word(node, value, context) ? SMALL_READ::WORD : SMALL_READ::NOT_IN_PLACE;
        return leaf->int_word_value(value) ? SMALL_READ::WORD : SMALL_READ::OTHER;
    }
    if (argument_cache_depth(node) != 0) return SMALL_READ::OTHER;
    return small_arithmetic(node, op, value, context);
}

namespace {

// What both ways of direct_int_ref read first: a leaf in place (an int
// literal or variable, a size, or an element read through `get` or `[]`),
// returned; otherwise
// null, with the node's arithmetic operator in `op` (NONE when the node
// can not be read in place).
const BIG_INT* int_leaf(TREE_NODE* node, BIG_INT& storage, const CALL_ARG& context, NODE_OP& op) {
    op = NODE_OP::NONE;
    if (node == nullptr) return nullptr;
    if (const BIG_INT* leaf = direct_int_operand(node, context, storage)) return leaf;
    NODE_OP found = int_operator_of(node);
    if (found == NODE_OP::NONE) {
        if (node->op != NODE_OP::MEMBER) return nullptr;
        if (const OBJECT* element = member_element_int(node, context)) return &element->int_number(storage);
        return direct_method_int(node, storage, context);
    }
    if (argument_cache_depth(node) == 0) op = found;
    return nullptr;
}

// direct_int_ref on the integers, for what small_int_value declines.
const BIG_INT* big_int_ref(TREE_NODE* node, BIG_INT& storage, const CALL_ARG& context) {
    NODE_OP op;
    if (const BIG_INT* leaf = int_leaf(node, storage, context, op)) return leaf;
    if (op == NODE_OP::NONE) return nullptr;
    const BIG_INT* left = big_int_ref(node->left, storage, context);
    if (left == nullptr) return nullptr;
    // Only reads in place run here, so the right side cannot change the
    // left one: a sum of two values held elsewhere is made at once, without
    // a copy of the first.
    BIG_INT right_storage;
    const BIG_INT* right = big_int_ref(node->right, right_storage, context);
    if (right == nullptr) return nullptr;
    if (left != &storage && (op == NODE_OP::PLUS || op == NODE_OP::MINUS) &&
        storage.set_sum(*left, *right, op == NODE_OP::MINUS))
        return &storage;
    if (left != &storage) storage.copy_from(*left);
    if (!apply_int_operator(op, storage, *right)) return nullptr;
    return &storage;
}

}  // namespace

const BIG_INT* direct_int_ref(TREE_NODE* node, BIG_INT& storage, const CALL_ARG& context) {
    NODE_OP op;
    if (const BIG_INT* leaf = int_leaf(node, storage, context, op)) return leaf;
    if (op == NODE_OP::NONE) return nullptr;
    // Arithmetic that fits a machine word is computed there.
    long long value;
    SMALL_READ read = small_arithmetic(node, op, value, context);
    if (read == SMALL_READ::WORD) {
        storage.set_machine_value(value);
        return &storage;
    }
    // A leaf that is read in place by neither way: the integers would meet
    // it as well.
    if (read == SMALL_READ::NOT_IN_PLACE) return nullptr;
    return big_int_ref(node, storage, context);
}

bool direct_int_word(TREE_NODE* node, long long& value, const CALL_ARG& context) {
    long long leaf;
    if (node == nullptr || direct_int_operand_word(node, context, leaf) != LEAF_READ::NONE) return false;
    NODE_OP op = int_operator_of(node);
    if (op == NODE_OP::NONE || argument_cache_depth(node) != 0) return false;
    long long a;
    long long b;
    return small_int_value(node->left, a, context) == SMALL_READ::WORD &&
           small_int_value(node->right, b, context) == SMALL_READ::WORD && small_operation(op, a, b, value);
}

bool direct_word_number(TREE_NODE* node, WORD_NUMBER& number, const CALL_ARG& context) {
    if (node == nullptr || argument_cache_depth(node) != 0) return false;
    switch (node->eval_handler) {
    case EVAL_HANDLER::eval_real_literal: return word_number_of(*node->number_value, number);
    case EVAL_HANDLER::eval_int_literal:
        number.scale = 0;
        number.real = false;
        return node->number_value->digits().word_value(number.digits);
    case EVAL_HANDLER::eval_variable: {
        OBJECT* object = direct_variable_object(node, context);
        return object != nullptr && word_number_of(object->follow_alias_chain_then_reference(), number);
    }
    default: break;
    }
    NODE_OP op = int_operator_of(node);
    if (op == NODE_OP::NONE) {
        // An int operand that only small_int_value reads (a size, an
        // element). Each node is asked once: an operand that is neither
        // (a call) ends the walk at once.
        number.scale = 0;
        number.real = false;
        return small_int_value(node, number.digits, context) == SMALL_READ::WORD;
    }
    WORD_NUMBER a;
    WORD_NUMBER b;
    if (!direct_word_number(node->left, a, context) || !direct_word_number(node->right, b, context)) return false;
    if (a.real || b.real) return word_real_result(number_op_of(op), a, b, number);
    // Int arithmetic of int leaves, as direct_int_word computes it.
    number.scale = 0;
    number.real = false;
    return small_operation(op, a.digits, b.digits, number.digits);
}

namespace {

// An operand of word arithmetic: a word operand, or an element read by
// names, which runs no code of the program either.
bool is_word_part(TREE_NODE* node) { return is_word_operand(node) || is_named_element_read(node); }

}  // namespace

bool is_word_operand(const TREE_NODE* node) {
    if (node == nullptr) return false;
    TREE_NODE::EVAL_HANDLER handler = settled_eval_handler(node);
    if (handler == EVAL_HANDLER::eval_int_literal) return true;
    if (handler == EVAL_HANDLER::eval_variable)
        return node->definition != nullptr && node->definition->member_index() < 0;
    NODE_OP op = int_operator_of(node, handler);
    return op != NODE_OP::NONE && op != NODE_OP::POWER && is_word_part(node->left) && is_word_part(node->right);
}

namespace {

// An element read by names: a side of a comparison or an operand of
// arithmetic.
inline bool word_element_value(const TREE_NODE* node, long long& value) {
    return named_element_word(const_cast<TREE_NODE*>(node), value);
}

}  // namespace

bool word_operand_value(const TREE_NODE* node, long long& value) {
    return argument_cache_depth(node) == 0 && word_side_value(node, value);
}

bool is_word_comparand(const TREE_NODE* node) {
    return is_word_operand(node) || is_named_element_read(const_cast<TREE_NODE*>(node));
}

bool linked_word_leaf_value(OBJECT* object, long long& value) {
    object = object->follow_alias_chain_then_reference();
    return holds_plain_int(object) && object->int_word_value(value);
}

namespace {

// An operand of arithmetic as word_side_value reads it, and an element read
// among them, too, without a call of its own.
[[gnu::always_inline]] inline bool word_operand_part(const TREE_NODE* node, long long& value) {
    if (node->number_node) return node->number_value->digits().word_value(value);
    if (node->text != nullptr) return word_variable_value(node, value);
    if (node->op == NODE_OP::MEMBER) return word_element_value(node, value);
    return word_inner_comparand_value(node, value);
}

}  // namespace

bool word_inner_comparand_value(const TREE_NODE* node, long long& value) {
    if (node->op == NODE_OP::MEMBER) return word_element_value(node, value);
    long long a;
    long long b;
    return word_operand_part(node->left, a) && word_operand_part(node->right, b) &&
           small_operation(node->op, a, b, value);
}

namespace {

bool is_named_variable(const TREE_NODE* node) {
    return node != nullptr && node->text != nullptr && node->definition != nullptr &&
           settled_eval_handler(node) == EVAL_HANDLER::eval_variable;
}

bool may_hold_int(const TREE_NODE* declaration) {
    const char* type = declaration->declared_type_name();
    return std::strcmp(type, "int") == 0 || std::strcmp(type, "any") == 0;
}

}  // namespace

bool is_member_side(const TREE_NODE* node) {
    if (node == nullptr) return false;
    TREE_NODE::EVAL_HANDLER handler = settled_eval_handler(node);
    if (handler == EVAL_HANDLER::eval_int_literal) return node->number_node;
    // A variable declared of another type would make every run decline.
    if (handler == EVAL_HANDLER::eval_variable) return is_named_variable(node) && may_hold_int(node->definition);
    // A member node not evaluated yet binds the handler of its shape then.
    if (handler == EVAL_HANDLER::eval_member && node->bracket_kind == BRACKET_KIND::PLAIN)
        handler = member_handler_of(const_cast<TREE_NODE*>(node));
    if (handler == EVAL_HANDLER::eval_member_named) {
        const TREE_NODE* name = node->right;
        return is_named_variable(node->left) && name != nullptr && name->text != nullptr && !name->is_call();
    }
    NODE_OP op = int_operator_of(node, handler);
    return op != NODE_OP::NONE && op != NODE_OP::POWER && is_member_side(node->left) && is_member_side(node->right);
}

namespace {

bool declared_as(const TREE_NODE* declaration, const char* type, const char* other) {
    const char* name = declaration->declared_type_name();
    return std::strcmp(name, type) == 0 || std::strcmp(name, other) == 0;
}

// `s.get(i)` as is_char_side takes it.
bool is_str_char_read(const TREE_NODE* node) {
    if (node->bracket_kind != BRACKET_KIND::PLAIN || !has_char_form(node)) return false;
    const TREE_NODE* holder = node->left;
    TREE_NODE* call = node->right;
    if (!is_named_variable(holder) || holder->definition->member_index() >= 0 ||
        !declared_as(holder->definition, "str", "any"))
        return false;
    if (std::strcmp(call->text, "get") != 0 || call->left == nullptr || argument_node_count(call->left) != 1)
        return false;
    return is_word_operand(first_argument_node(call->left));
}

}  // namespace

bool is_char_side(const TREE_NODE* node) {
    if (node == nullptr) return false;
    if (node->op == NODE_OP::CHAR_LITERAL) return true;
    if (node->op == NODE_OP::MEMBER) return is_str_char_read(node);
    return is_named_variable(node) && declared_as(node->definition, "char", "any");
}

bool MEMBER_SIDES::str_char(const TREE_NODE* node, char& c) const {
    OBJECT* str = declared_variable_object(node->left->definition);
    long long position;
    return str != nullptr && lower_letter(str->type) == TYPE_LETTER::STR && str->data.word != nullptr &&
           word_side_value(first_argument_node(node->right->left), position) && str_char_in_place(str, position, c);
}

bool MEMBER_SIDES::inner_word(const TREE_NODE* node, long long& value) const {
    NODE_OP op = int_operator_of(node);
    long long a;
    long long b;
    return op != NODE_OP::NONE && word(node->left, a) && word(node->right, b) && small_operation(op, a, b, value);
}

bool direct_int_value(TREE_NODE* node, BIG_INT& value, const CALL_ARG& context) {
    const BIG_INT* found = direct_int_ref(node, value, context);
    if (found == nullptr) return false;
    if (found != &value) value.copy_from(*found);
    return true;
}

bool direct_char_operand(TREE_NODE* node, char& c, const CALL_ARG& context) {
    if (!fast_paths_on || node == nullptr || argument_cache_depth(node) != 0) return false;
    if (node->eval_handler == EVAL_HANDLER::eval_char_literal) {
        c = node->text[0];
        return true;
    }
    if (node->op == NODE_OP::MEMBER) return direct_method_char(node, c, context);
    OBJECT* object = direct_variable_object(node, context);
    if (object == nullptr) return false;
    object = object->follow_alias_chain_then_reference();
    if (object->type != TYPE_LETTER::CHAR || object->data.word == nullptr) return false;
    c = object->char_value();
    return true;
}

bool direct_truth(TREE_NODE* node, bool& truth, const CALL_ARG& context) {
    if (!fast_paths_on || node == nullptr) return false;
    if (node->eval_handler != EVAL_HANDLER::eval_not) {
        // A call of a method is bound to the general way; an element read
        // to a form of its own.
        if (node->eval_handler == EVAL_HANDLER::eval_member_general &&
            method_in_place(node, context, IN_PLACE_FORM::TRUTH, truth) == IN_PLACE_RUN::DONE)
            return true;
        return member_element_truth(node, context, truth);
    }
    if (argument_cache_depth(node) != 0 || !direct_truth(node->right, truth, context)) return false;
    truth = !truth;
    return true;
}
