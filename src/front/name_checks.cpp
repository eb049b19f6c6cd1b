/*
 * Links type names and the remaining plain names to their definitions, or ends the analysis with
 * an error at the first name that has none. Each pass hands every node to its check, which passes
 * over nodes that do not concern it. Type names must be linked first: the variable check skips
 * linked nodes, but would look up an unlinked user type in a declaration as a variable.
 */
#include "front/name_checks.h"

#include "base/error.h"
#include "base/messages.h"
#include "front/analysis_error.h"
#include "front/definition_forms.h"
#include "front/name_lookup.h"
#include "front/node_list.h"
#include "front/scope_data.h"
#include "front/tree_node.h"

namespace {

bool is_argument_declaration(const TREE_NODE* node) {
    return node != nullptr && node->has_op(NODE_OP::VARIABLE_ARGUMENT) && node->routine_head;
}

// Whether the node stands where a declaration or a ":" names a type.
bool in_type_position(const TREE_NODE* node) {
    const TREE_NODE* parent = node->parent;
    if (parent == nullptr || parent->left != node) return false;
    return is_blank_node(parent) || is_argument_declaration(parent) || parent->has_op(NODE_OP::COLON);
}

}  // namespace

void pass_check_types(ALL_NODES& nodes) {
    for (TREE_NODE* node : nodes) check_type_names(node);
}

void check_type_names(TREE_NODE* node) {
    if (!in_type_position(node) || node->definition != nullptr || is_builtin_type_name(node)) return;
    TREE_NODE* parent = node->parent;
    // A conditional inclusion item app:"file" was resolved by the inclusion.
    if (parent->has_op(NODE_OP::COLON) && parent->right != nullptr &&
        parent->right->inclusion_kind != INCLUSION_KIND::UNTOUCHED)
        return;
    // A node without text is no name, so the message shows the parent's operator instead, with one
    // character when the second is 0.
    if (node->text == nullptr) {
        char first = node_op_first(parent->op);
        char second = node_op_second(parent->op);
        STRING text = second == 0 ? STRING(0, message_text("erwnamlinope"), first)
                                  : STRING(0, message_text("erwnamlinope2"), first, second);
        raise_error(node, ROUTINE_KIND::NONE, nullptr, text.text(), ERROR_KIND::SYNTAX);
    }
    // The search starts at the parent, and the link stored here makes a repeated check return at
    // once.
    node->definition =
        lookup_definition(parent, STRING(node->text), DEFINITION_KIND::TYPE, nullptr, false, parent, nullptr);
    if (node->definition == nullptr)
        raise_definition_error(node, ERROR_KIND::ANALYSIS, "unbdattypxxx", shown_name(node->text).text());
}

void pass_check_variables(ALL_NODES& nodes) {
    for (TREE_NODE* node : nodes) check_variable_names(node);
}

void check_variable_names(TREE_NODE* node) {
    if (node->definition != nullptr || !node->is_plain_name() || is_builtin_constant_name(node)) return;
    TREE_NODE* parent = node->parent;
    if (is_builtin_type_name(node) && parent != nullptr && parent->left == node &&
        (is_blank_node(parent) || is_argument_declaration(parent))) {
        return;
    }
    // In a list such as a, b the commas are climbed first, so each name is judged by where the
    // whole list stands.
    TREE_NODE* top = node;
    while (top->parent != nullptr && top->parent->has_op(NODE_OP::COMMA)) top = top->parent;
    TREE_NODE* holder = top->parent;
    if (holder != nullptr && holder->has_op(NODE_OP::MEMBER) && holder->right == top) return;
    if (holder != nullptr && holder->has_op(NODE_OP::COLON)) return;
    if (node->type_name_mark) return;
    // A name with nothing above it is not searched for and so ends in the error below.
    if (holder != nullptr) {
        node->definition =
            lookup_definition(holder, STRING(node->text), DEFINITION_KIND::VARIABLE, nullptr, false, holder, nullptr);
    }
    if (node->definition == nullptr)
        raise_definition_error(node, ERROR_KIND::ANALYSIS, "unbvar", shown_name(node->text).text());
}
