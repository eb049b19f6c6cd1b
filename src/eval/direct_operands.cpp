#include "eval/direct_operands.h"

#include "front/block_variables.h"
#include "front/tree_node.h"
#include "number/big_real.h"
#include "object/object.h"
#include "object/object_operators.h"

PASS variable_pass_mode(const TREE_NODE* declaration, const OBJECT* object) {
    switch (declaration->argument_kind) {
    case -2: return PASS::CONSTANT_INPUT;
    case 2: return PASS::VARIABLE_INPUT;
    case 1: return PASS::VARIABLE_OUTPUT;
    default: return object->mode;
    }
}

OBJECT* direct_variable_object(TREE_NODE* node) {
    if (node == nullptr || node->eval_handler != &TREE_NODE::eval_variable || node->argument_cache.count != 0)
        return nullptr;
    TREE_NODE* declaration = node->definition;
    if (declaration == nullptr || declaration->member_index >= 0 || declaration->object_stack == nullptr)
        return nullptr;
    return &declaration->object_stack->object;
}

bool direct_variable_arg(TREE_NODE* node, CALL_ARG& arg) {
    OBJECT* object = direct_variable_object(node);
    if (object == nullptr) return false;
    arg = CALL_ARG(object, variable_pass_mode(node->definition, object), false);
    return true;
}

const BIG_INT* direct_int_literal(TREE_NODE* node) {
    if (node == nullptr || node->eval_handler != &TREE_NODE::eval_int_literal || node->argument_cache.count != 0)
        return nullptr;
    return &node->number->digits();
}

const BIG_INT* direct_int_operand(TREE_NODE* node) {
    if (node == nullptr) return nullptr;
    if (const BIG_INT* literal = direct_int_literal(node)) return literal;
    OBJECT* object = direct_variable_object(node);
    if (object == nullptr) return nullptr;
    object = object->follow_alias_chain_then_reference();
    return holds_plain_int(object) ? object->data.int_value : nullptr;
}
