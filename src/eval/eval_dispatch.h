// The evaluation slot of a node: its first evaluation goes through
// eval_dispatch, which chooses the handler from the node's form alone (a
// literal, a variable name, a call, an operator) and binds it to the node
// for every later evaluation.
#pragma once

#include "front/tree_node.h"

// The handler that the first evaluation of a node not yet evaluated binds;
// NONE for a node that binds none (code, a ','-list, a bracketed node).
TREE_NODE::EVAL_HANDLER first_bound_handler(const TREE_NODE* node);

// The node's handler: the bound one, or the one its first evaluation will
// bind.
inline TREE_NODE::EVAL_HANDLER settled_eval_handler(const TREE_NODE* node) {
    TREE_NODE::EVAL_HANDLER handler = node->eval_handler;
    return handler != TREE_NODE::first_eval_handler ? handler : first_bound_handler(node);
}
