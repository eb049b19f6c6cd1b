#include "front/scope_holders.h"

#include "front/node_list.h"
#include "front/tree_node.h"

namespace {

// Links count only between a linking and the next unlinking. A linked node
// holds its holder, or itself when it has none (a node is never its own
// proper ancestor); an unlinked one holds null.
bool linked = false;

// A number node holds its value where others hold their link: it has none.
bool has_link(const TREE_NODE* node) { return linked && !node->number_node && node->scope_holder != nullptr; }

TREE_NODE* holder_of_link(TREE_NODE* node) { return node->scope_holder != node ? node->scope_holder : nullptr; }

}  // namespace

void unlink_scope_holders() { linked = false; }

void link_scope_holders(ALL_NODES& nodes) {
    // Links left from an earlier linking may predate edits of the tree.
    for (TREE_NODE* node : nodes) {
        if (!node->number_node) node->scope_holder = nullptr;
    }
    linked = true;
    // Each walk stops at the first holder or linked node and links the
    // nodes it passed, so every node is passed once.
    for (TREE_NODE* node : nodes) {
        if (node->number_node || has_link(node)) continue;
        TREE_NODE* up = node->parent;
        while (up != nullptr && up->scope() == nullptr && !has_link(up)) up = up->parent;
        TREE_NODE* holder = up == nullptr || up->scope() != nullptr ? up : holder_of_link(up);
        for (TREE_NODE* passed = node; passed != up; passed = passed->parent) {
            if (!passed->number_node) passed->scope_holder = holder != nullptr ? holder : passed;
        }
    }
}

TREE_NODE* enclosing_scope_holder(TREE_NODE* node) {
    if (has_link(node)) return holder_of_link(node);
    TREE_NODE* up = node->parent;
    while (up != nullptr && up->scope() == nullptr) {
        if (has_link(up)) return holder_of_link(up);
        up = up->parent;
    }
    return up;
}
