// Walks over the operands of an operator chain (`s1; s2; s3`, `a, b, c`)
// and over all nodes of a tree, without listing them.
//
// The chains that the parser builds lean left and can be as long as a file
// has statements; a walk climbs back by the parent links instead of keeping
// a stack of pending operands or nodes, so it costs no memory for their
// number. A child that does not name its parent (the root of an included
// file) is entered by noting where the walk came from.
#pragma once

#include <vector>

#include "front/node_op.h"
#include "front/tree_node.h"

// The node a walk returns to from `node`: the one noted last on `entered`
// when the walk stepped into `node` from it, else the node's parent.
TREE_NODE* chain_walk_above(TREE_NODE* node, std::vector<TREE_NODE*>& entered);

// Calls `visit` on each operand of the chain of nodes for which `is_chain`
// holds, rooted at `node`, left to right; absent operands are skipped and a
// node that is no chain is its own one operand. The visits must leave the
// chain's nodes as they are.
template <class IS_CHAIN, class VISIT>
void walk_chain(TREE_NODE* node, IS_CHAIN is_chain, VISIT visit) {
    if (!is_chain(node)) {
        visit(node);
        return;
    }
    enum class NEXT { LEFT, RIGHT, UP };
    std::vector<TREE_NODE*> entered;
    TREE_NODE* x = node;
    NEXT next = NEXT::LEFT;
    for (;;) {
        if (next != NEXT::UP) {
            TREE_NODE* child = next == NEXT::LEFT ? x->left : x->right;
            next = next == NEXT::LEFT ? NEXT::RIGHT : NEXT::UP;
            if (child == nullptr) continue;
            if (!is_chain(child)) {
                visit(child);
                continue;
            }
            if (child->parent != x) entered.push_back(x);
            x = child;
            next = NEXT::LEFT;
            continue;
        }
        if (x == node) return;
        TREE_NODE* above = chain_walk_above(x, entered);
        next = above->left == x ? NEXT::RIGHT : NEXT::UP;
        x = above;
    }
}

// The walk over the chain of the operator `op`.
template <class VISIT>
void for_each_operand(TREE_NODE* node, NODE_OP op, VISIT visit) {
    walk_chain(
        node, [op](const TREE_NODE* x) { return x->has_op(op); }, visit);
}

// Calls `visit` on every node of the tree at `tree` in post-order (left
// subtree, right subtree, node), entering only the children for which
// `enters` holds; `tree` itself is always visited. The visits must leave
// the tree's links as they are.
template <class ENTERS, class VISIT>
void walk_post_order(TREE_NODE* tree, ENTERS enters, VISIT visit) {
    std::vector<TREE_NODE*> entered;
    // The first node in post-order of the subtree at `node`.
    auto first_below = [&entered, &enters](TREE_NODE* node) {
        for (;;) {
            TREE_NODE* child = node->left != nullptr && enters(node->left) ? node->left : nullptr;
            if (child == nullptr && node->right != nullptr && enters(node->right)) child = node->right;
            if (child == nullptr) return node;
            if (child->parent != node) entered.push_back(node);
            node = child;
        }
    };
    TREE_NODE* node = first_below(tree);
    for (;;) {
        visit(node);
        if (node == tree) return;
        TREE_NODE* above = chain_walk_above(node, entered);
        if (above->left == node && above->right != nullptr && enters(above->right)) {
            if (above->right->parent != above) entered.push_back(above);
            node = first_below(above->right);
        } else {
            node = above;
        }
    }
}
