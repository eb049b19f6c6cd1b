// The tree shapes that the definition analysis recognises: declarations,
// type and routine definitions, bodies in curly brackets and the words that
// start them. The parser builds these shapes; the passes only read them.
#pragma once

#include <cstring>

#include "front/tree_node.h"

// The blank operator joins the words of a statement: `int a, b` is a blank
// node with the type name on the left and the items on the right.
inline bool is_blank_node(const TREE_NODE* node) { return node != nullptr && node->has_op(NODE_OP::BLANK); }

// A node written in curly brackets (a code literal or a body).
inline bool is_curly(const TREE_NODE* node) { return node != nullptr && node->bracket_kind != BRACKET_KIND::PLAIN; }

inline bool is_plain_name_of(const TREE_NODE* node, const char* word) {
    return node != nullptr && node->is_plain_name() && std::strcmp(node->text, word) == 0;
}

inline bool is_routine_keyword(const TREE_NODE* node) {
    return is_plain_name_of(node, "proc") || is_plain_name_of(node, "func");
}

inline bool is_type_keyword(const TREE_NODE* node) {
    return is_plain_name_of(node, "bigtype") || is_plain_name_of(node, "smalltype");
}

// An operator standing where a name was expected: no text, no number
// (character and string literals carry their value as text).
inline bool is_operator_in_name_place(const TREE_NODE* node) {
    return node == nullptr || (node->text == nullptr && node->number() == nullptr);
}

// A statement `bigtype ...` or `smalltype ...`.
inline bool is_type_definition_statement(const TREE_NODE* node) {
    return is_blank_node(node) && is_type_keyword(node->left);
}

// A statement `proc ...` or `func ...`.
inline bool is_routine_definition_statement(const TREE_NODE* node) {
    return is_blank_node(node) && is_routine_keyword(node->left);
}

// The defining node of a user-defined type: `T(...)` right of `bigtype` or
// `smalltype`, its left child the head.
inline bool is_type_name_node(const TREE_NODE* node) {
    if (node == nullptr || node->text == nullptr || !node->has_op(NODE_OP::CALL)) return false;
    const TREE_NODE* parent = node->parent;
    return is_type_definition_statement(parent) && parent->right == node;
}

// The keyword with which a type or routine definition was written.
inline const char* definition_keyword(const TREE_NODE* definition) { return definition->parent->left->text; }
