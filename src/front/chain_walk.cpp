/*
 * Finds the way back up for the tree walks, trying the last noted entry before the parent link.
 */
#include "front/chain_walk.h"

TREE_NODE* chain_walk_above(TREE_NODE* node, std::vector<TREE_NODE*>& entered) {
    if (!entered.empty()) {
        TREE_NODE* from = entered.back();
        if ((from->left == node || from->right == node) && node->parent != from) {
            entered.pop_back();
            return from;
        }
    }
    return node->parent;
}
