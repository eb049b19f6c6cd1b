// The declaration line at run time: definitions took effect during the
// analysis and the block allocated the declared variables, so what is left
// is to run the initialisers of a variable declaration and the top-level
// statements of the files that a `need` line includes.
#include <cstring>
#include <vector>

#include "base/error.h"
#include "base/messages.h"
#include "exec/block.h"
#include "exec/pending_exception.h"
#include "front/node_list.h"
#include "front/tree_node.h"

namespace {

bool is_word(const TREE_NODE* node, const char* word) {
    return node != nullptr && node->is_plain_name() && std::strcmp(node->text, word) == 0;
}

// "=", "@", "~", "$" or "?".
bool is_value_assignment(const TREE_NODE* node) {
    switch (node->op) {
    case NODE_OP::ASSIGN:
    case NODE_OP::REFERENCE_ASSIGN:
    case NODE_OP::MOVE:
    case NODE_OP::ALIAS_ASSIGN:
    case NODE_OP::REF_OR_VALUE_ASSIGN: return true;
    default: return false;
    }
}

// An item that the declaration rewrite left to be run: an assignment, or a
// call of the type's unnamed member on the new variable.
bool is_initialiser(const TREE_NODE* item) {
    if (item->text == nullptr && item->number() == nullptr && is_value_assignment(item)) return true;
    return item->text == nullptr && item->has_op(NODE_OP::MEMBER) && item->right != nullptr && item->right->is_call();
}

// The trees of the files that the items read, in order. Listed apart from
// the run so that the lists do not stay on the machine stack while each file
// runs: a chain of files that need each other nests one run per file.
[[gnu::noinline]] std::vector<TREE_NODE*> included_trees(TREE_NODE* items) {
    NODE_LIST collected;
    NODE_LIST listed(items, NODE_OP::COMMA);
    for (TREE_NODE* item : listed) {
        if (item->inclusion_kind == INCLUSION_KIND::UNTOUCHED && item->is_call())
            collect_operands(item->left, NODE_OP::COMMA, collected);
        else
            collected.push_back(item);
    }
    std::vector<TREE_NODE*> trees;
    for (TREE_NODE* item : collected) {
        if (item->has_op(NODE_OP::COLON) && item->text == nullptr) item = item->right;
        if (item != nullptr && item->inclusion_kind == INCLUSION_KIND::INCLUDED) trees.push_back(item);
    }
    return trees;
}

void run_included_files(const TREE_NODE* statement, TREE_NODE* items, const CALL_ARG& context) {
    if (execution.pending_throw != nullptr) return;
    std::vector<TREE_NODE*> trees = included_trees(items);
    if (hand_included_files(statement, trees)) return;
    for (TREE_NODE* tree : trees) execute_statements(tree, context, true);
}

// Whether every item is a plain name: such a declaration does nothing when
// it runs, since the block made its variables.
bool declares_names_only(TREE_NODE* items) {
    NODE_LIST listed(items, NODE_OP::COMMA);
    for (TREE_NODE* item : listed) {
        if (is_initialiser(item) || item->text == nullptr || !item->is_plain_name()) return false;
    }
    return true;
}

void run_initialisers(TREE_NODE* items, const CALL_ARG& context) {
    NODE_LIST listed(items, NODE_OP::COMMA);
    for (TREE_NODE* item : listed) {
        if (execution.pending_throw != nullptr) return;
        if (is_initialiser(item)) {
            execute_statement(item, context);
        } else if (item->text == nullptr || !item->is_plain_name()) {
            raise_error(item, ROUTINE_KIND::NONE, nullptr, message_text("anwrecdoppunnicausfue"), ERROR_KIND::SYSTEM);
        }
    }
}

}  // namespace

void TREE_NODE::stmt_declaration(const CALL_ARG& context) {
    if (is_word(left, "need")) {
        run_included_files(this, right, context);
        return;
    }
    if (is_word(left, "bigtype") || is_word(left, "smalltype") || is_word(left, "func") || is_word(left, "proc"))
        return;
    // The routine's local declarations run at every call: one of names only
    // is told once, and later runs skip the words and the item list.
    if (declares_names_only(right)) {
        stmt_handler = STMT_HANDLER::stmt_names_declared;
        return;
    }
    run_initialisers(right, context);
}

void TREE_NODE::stmt_names_declared(const CALL_ARG&) {}
