// POSITION_INDEX: the nodes of a plain list by position, so that reading an
// element far from the list's cursor costs one step instead of a walk.
#pragma once

#include <vector>

struct VALUE_LIST_NODE;

/*
 * Representation
 *
 * `nodes_[start_ + i]` is the node at position i of the list, for the
 * positions 0 .. known() - 1: the index holds a prefix of the list, never
 * anything past the first position whose node it does not know. A change of
 * the list's structure cuts the prefix at the first position that changed
 * (an insertion or a removal in the middle, a new order); appending to a
 * list whose index is complete extends it, and removing the head only moves
 * `start_`, so a list used as a queue keeps its index. The list extends the
 * prefix when it walks to a position past it: each node is walked to once
 * per cut, so a run of reads after a change costs one walk of the list in
 * all, and never more than the walk from the head that each read would
 * otherwise make.
 */
class POSITION_INDEX {
public:
    int known() const { return static_cast<int>(nodes_.size()) - start_; }
    VALUE_LIST_NODE* node(int position) const { return nodes_[start_ + position]; }

    // The node at position known(): the prefix grows by one.
    void extend(VALUE_LIST_NODE* node) { nodes_.push_back(node); }
    // Forgets the positions from `position` on.
    void cut(int position);
    // The head was removed: every position moves down by one.
    void drop_first();
    // A node came before the head: every position moves up by one, and the
    // new head is position 0. False, and the index emptied, when there is no
    // room before the prefix.
    bool add_first(VALUE_LIST_NODE* node);

private:
    std::vector<VALUE_LIST_NODE*> nodes_;
    int start_ = 0;  // where position 0 stands in nodes_
};
