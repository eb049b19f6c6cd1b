#include "eval/direct_operands.h"

#include "eval/direct_methods.h"
#include "front/block_variables.h"
#include "front/scope_data.h"
#include "front/scope_holders.h"
#include "front/type_heads.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "object/object.h"
#include "object/object_operators.h"

TREE_NODE* member_type_of(TREE_NODE* declaration) {
    for (TREE_NODE* node = enclosing_scope_holder(declaration); node != nullptr; node = enclosing_scope_holder(node)) {
        SCOPE_DATA* scope = node->scope;
        if (scope == nullptr || !scope->type_body) continue;
        if (scope->body_type_name == nullptr) scope->body_type_name = type_name_of_body(node);
        return scope->body_type_name;
    }
    return nullptr;
}

OBJECT* direct_member_object(TREE_NODE* node, const CALL_ARG& context) {
    if (context.object == nullptr) return nullptr;
    OBJECT* owner = context.object->follow_alias_chain();
    const char* message = nullptr;
    TREE_NODE* declaration = node->definition;
    return access_attribute(owner, member_type_of(declaration), node->text, node, &message, declaration);
}

bool direct_member_arg(TREE_NODE* node, CALL_ARG& arg, const CALL_ARG& context) {
    OBJECT* object = direct_member_object(node, context);
    if (object == nullptr) return false;
    arg = CALL_ARG(object, context.mode > PASS::CONSTANT_OBJECT ? PASS::VARIABLE_MEMBER : PASS::CONSTANT_MEMBER, false);
    return true;
}

const BIG_INT* direct_int_literal(TREE_NODE* node) {
    if (node == nullptr || node->eval_handler != &TREE_NODE::eval_int_literal || node->argument_cache.count != 0)
        return nullptr;
    return &node->number->digits();
}

const BIG_INT* direct_int_operand(TREE_NODE* node, const CALL_ARG& context) {
    if (node == nullptr) return nullptr;
    if (const BIG_INT* literal = direct_int_literal(node)) return literal;
    OBJECT* object = direct_variable_object(node, context);
    if (object == nullptr) return nullptr;
    object = object->follow_alias_chain_then_reference();
    return holds_plain_int(object) ? object->data.int_value : nullptr;
}

namespace {

// The arithmetic operator of a node whose handler is bound to one; 0 for
// any other node. The operator character tells most nodes apart at once.
char int_operator_of(const TREE_NODE* node) {
    TREE_NODE::EVAL_HANDLER handler = node->eval_handler;
    switch (node->op[0]) {
    case '+': return handler == &TREE_NODE::eval_plus ? '+' : 0;
    case '-': return handler == &TREE_NODE::eval_minus ? '-' : 0;
    case '*': return handler == &TREE_NODE::eval_times ? '*' : 0;
    case '/': return handler == &TREE_NODE::eval_divide ? '/' : 0;
    case '%': return handler == &TREE_NODE::eval_modulo ? '%' : 0;
    case '^': return handler == &TREE_NODE::eval_power ? '^' : 0;
    default: return 0;
    }
}

}  // namespace

bool apply_int_operator(char op, BIG_INT& value, const BIG_INT& operand) {
    if ((op == '/' || op == '%') && operand.is_zero()) return false;
    switch (op) {
    case '+': value.add_assign(operand); break;
    case '-': value.subtract_assign(operand); break;
    case '*': value.multiply_assign(operand); break;
    case '/': value.divide_assign(operand); break;
    case '%': value.modulo_assign(operand); break;
    default: value.power_assign(operand); break;
    }
    return true;
}

const BIG_INT* direct_int_ref(TREE_NODE* node, BIG_INT& storage, const CALL_ARG& context) {
    if (node == nullptr) return nullptr;
    if (const BIG_INT* leaf = direct_int_operand(node, context)) return leaf;
    char op = int_operator_of(node);
    if (op == 0) return node->op[0] == '.' ? direct_method_int(node, storage, context) : nullptr;
    if (node->argument_cache.count != 0) return nullptr;
    const BIG_INT* left = direct_int_ref(node->left, storage, context);
    if (left == nullptr) return nullptr;
    if (left != &storage) storage.copy_from(*left);
    BIG_INT right_storage;
    const BIG_INT* right = direct_int_ref(node->right, right_storage, context);
    if (right == nullptr || !apply_int_operator(op, storage, *right)) return nullptr;
    return &storage;
}

bool direct_int_value(TREE_NODE* node, BIG_INT& value, const CALL_ARG& context) {
    const BIG_INT* found = direct_int_ref(node, value, context);
    if (found == nullptr) return false;
    if (found != &value) value.copy_from(*found);
    return true;
}

bool direct_char_operand(TREE_NODE* node, char& c, const CALL_ARG& context) {
    if (node == nullptr || node->argument_cache.count != 0) return false;
    if (node->eval_handler == &TREE_NODE::eval_char_literal) {
        c = node->text[0];
        return true;
    }
    if (node->op[0] == '.') return direct_method_char(node, c, context);
    OBJECT* object = direct_variable_object(node, context);
    if (object == nullptr) return false;
    object = object->follow_alias_chain_then_reference();
    if (object->type != TYPE_LETTER::CHAR || object->data.word == nullptr) return false;
    c = object->char_value();
    return true;
}
