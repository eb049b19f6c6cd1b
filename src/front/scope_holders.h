// The bodies around a node: the walk outward from a name to the nodes that
// hold definitions (scope records). Once the analysis has finished editing
// the tree, every node is linked to its nearest enclosing holder, so that a
// walk costs one step per enclosing body instead of one per ancestor.
#pragma once

class ALL_NODES;
struct TREE_NODE;

// Links every node of the list (all nodes of a tree) to the nearest proper
// ancestor with a scope record. Valid until `unlink_scope_holders`; nodes
// made later are not linked and are walked step by step.
void link_scope_holders(ALL_NODES& nodes);

// Drops every link made so far: called before the tree is edited again.
void unlink_scope_holders();

// The nearest proper ancestor of `node` that has a scope record, or null.
TREE_NODE* enclosing_scope_holder(TREE_NODE* node);
