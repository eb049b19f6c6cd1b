/*
 * Reshapes declaration items written like calls into member calls on the new variable, in place in
 * the tree. A statement must pass the declaration test; its right operand is then split at the
 * commas and each item searched for its call.
 */
#include "front/declaration_rewrite.h"

#include <cstring>

#include "front/node_list.h"
#include "front/node_texts.h"
#include "front/tree_node.h"

static bool is_declaration_statement(const TREE_NODE* node) {
    if (!node->has_op(NODE_OP::BLANK)) return false;
    const TREE_NODE* word = node->left;
    // A missing or compound left operand is none of the keywords, so the statement counts as a
    // declaration.
    if (word == nullptr || !word->is_plain_name()) return true;
    for (const char* keyword : {"need", "proc", "func", "bigtype", "smalltype"}) {
        if (std::strcmp(word->text, keyword) == 0) return false;
    }
    return true;
}

// The call that an item initialises: the item itself, or the lowest call on
// its left spine (`x(1) + 2`); null for a plain item.
static TREE_NODE* rewrite_target(TREE_NODE* item) {
    if (item->is_call()) return item;
    if (item->left == nullptr) return nullptr;
    TREE_NODE* lowest = item->left;
    while (lowest->left != nullptr) lowest = lowest->left;
    // In `x(1) + 2` the descent ends at 1 and the climb meets x(1) first.
    for (TREE_NODE* node = lowest->parent; node != nullptr && node != item; node = node->parent) {
        if (node->is_call()) return node;
    }
    return nullptr;
}

static void rewrite_call(TREE_NODE* call) {
    // The name is taken before the call's text is emptied below; `x(1, 2)` ends with x on the left
    // and the nameless call on the right.
    TREE_NODE* name = new TREE_NODE(call->text, nullptr, call->file_index, call->line, call->end_line());
    call->push_down(name, NODE_OP::MEMBER, true, call->file_index, call->line, call->end_line());
    delete name;
    std::swap(call->left, call->right);
    TREE_NODE* called = call->right;
    called->text = shared_node_text("");
}

void rewrite_declaration_statement(TREE_NODE* node) {
    if (!is_declaration_statement(node) || node->right == nullptr) return;
    NODE_LIST items(node->right, NODE_OP::COMMA);
    for (TREE_NODE* item : items) {
        TREE_NODE* target = rewrite_target(item);
        if (target != nullptr) rewrite_call(target);
    }
}

void rewrite_declaration_statements(TREE_NODE*, ALL_NODES& nodes) {
    for (TREE_NODE* node : nodes) {
        rewrite_declaration_statement(node);
    }
}
