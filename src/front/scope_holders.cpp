#include "front/scope_holders.h"

#include "front/node_list.h"
#include "front/tree_node.h"

namespace {

// Links carry the epoch they were made in; 0 is never current, so nodes
// that were never linked never count as linked.
int32_t current_epoch = 0;
bool linked = false;

bool has_link(const TREE_NODE* node) { return linked && node->scope_holder_epoch == current_epoch; }

}  // namespace

void unlink_scope_holders() {
    current_epoch++;
    linked = false;
}

void link_scope_holders(NODE_LIST& nodes) {
    unlink_scope_holders();
    linked = true;
    // Each walk stops at the first holder or linked node and links the
    // nodes it passed, so every node is passed once.
    for (TREE_NODE* node : nodes) {
        if (has_link(node)) continue;
        TREE_NODE* up = node->parent;
        while (up != nullptr && up->scope == nullptr && !has_link(up)) up = up->parent;
        TREE_NODE* holder = up == nullptr || up->scope != nullptr ? up : up->scope_holder;
        for (TREE_NODE* passed = node; passed != up; passed = passed->parent) {
            passed->scope_holder = holder;
            passed->scope_holder_epoch = current_epoch;
        }
    }
}

TREE_NODE* enclosing_scope_holder(TREE_NODE* node) {
    if (has_link(node)) return node->scope_holder;
    TREE_NODE* up = node->parent;
    while (up != nullptr && up->scope == nullptr) {
        if (has_link(up)) return up->scope_holder;
        up = up->parent;
    }
    return up;
}
