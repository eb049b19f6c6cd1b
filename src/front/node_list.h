// Flat lists of syntax-tree nodes.
//
// The whole interpreter reads operator chains (`a, b, c`, `s1; s2; s3`) as
// lists of their operands instead of walking the left-leaning trees that the
// parser builds, and traversals that must not recurse over the depth of a
// tree list every node first. A NODE_LIST is a singly linked list of cells;
// it owns its cells, never the nodes they point to. A range-for hands out
// the nodes; `cells()` the cells, for loops that need the cell itself.
#pragma once

#include <new>
#include <vector>

#include "base/chain_iterator.h"
#include "front/node_op.h"

struct TREE_NODE;

struct NODE_LIST_CELL {
    TREE_NODE* node = nullptr;       // not owned
    NODE_LIST_CELL* next = nullptr;  // null at the end
};

// What a range-for over a NODE_LIST hands out: the node of each cell.
struct CELL_NODE {
    static TREE_NODE* of(const NODE_LIST_CELL* cell) { return cell->node; }
};

// Cells come from blocks that grow with the list, so that listing a tree of
// a million nodes costs a few dozen allocations, not a million.
struct NODE_LIST_BLOCK {
    NODE_LIST_BLOCK* next;
    int used;
    int capacity;
    NODE_LIST_CELL* cells;
};

// As the operator of an operand walk: any bracket-join operator ")(", "){",
// "}(", "}{".
constexpr NODE_OP ANY_BRACKET_JOIN = NODE_OP::ANY_BRACKET_JOIN;

class NODE_LIST {
public:
    NODE_LIST_CELL* head = nullptr;
    NODE_LIST_CELL* tail = nullptr;  // meaningless while count is 0
    int count = 0;

    NODE_LIST() = default;
    // An empty list filled with the operands of the chain of `op` at `node`
    // (ANY_BRACKET_JOIN stands for any bracket-join operator).
    NODE_LIST(TREE_NODE* node, NODE_OP op);
    ~NODE_LIST() { clear(); }
    NODE_LIST(const NODE_LIST&) = delete;
    NODE_LIST& operator=(const NODE_LIST&) = delete;

    using ITERATOR = CHAIN_ITERATOR<const NODE_LIST_CELL, CELL_NODE>;
    ITERATOR begin() const { return ITERATOR(head); }
    ITERATOR end() const { return ITERATOR(); }
    CHAIN_RANGE<NODE_LIST_CELL, CELL_ITSELF> cells() { return CHAIN_RANGE<NODE_LIST_CELL, CELL_ITSELF>(head); }
    CHAIN_RANGE<const NODE_LIST_CELL, CELL_ITSELF> cells() const {
        return CHAIN_RANGE<const NODE_LIST_CELL, CELL_ITSELF>(head);
    }

    void clear();
    void push_back(TREE_NODE* node);
    void push_front(TREE_NODE* node);

private:
    // The first cells live in the list itself: most lists that the
    // statements and operators make on every run are this short.
    static constexpr int INLINE_CELLS = 4;
    NODE_LIST_CELL inline_cells_[INLINE_CELLS];
    int inline_used_ = 0;
    NODE_LIST_BLOCK* blocks_ = nullptr;  // newest first
    NODE_LIST_CELL* new_cell(TREE_NODE* node, NODE_LIST_CELL* next);
};

// A list made once and kept on a node (the argument expressions of a call,
// the parameter names of a routine): the cells lie behind the list in one
// block, so a kept list of n nodes costs 16 + 16 n bytes, not the inline
// cells and growth blocks of a NODE_LIST. The block comes from the
// small-record pool, without an allocator header: a statement keeps a few
// lists of one node each. Walked like a NODE_LIST, from
// `head` along `next`.
struct FIXED_NODE_LIST {
    NODE_LIST_CELL* head;  // null when empty
    int count;

    // Range-for hands out the nodes, `cells()` the cells, as on a NODE_LIST.
    NODE_LIST::ITERATOR begin() const { return NODE_LIST::ITERATOR(head); }
    NODE_LIST::ITERATOR end() const { return NODE_LIST::ITERATOR(); }
    CHAIN_RANGE<NODE_LIST_CELL, CELL_ITSELF> cells() { return CHAIN_RANGE<NODE_LIST_CELL, CELL_ITSELF>(head); }
    // The last cell (the cells are consecutive); only for a list with nodes.
    NODE_LIST_CELL* last() const { return head + (count - 1); }
    // A new list holding the nodes of `from` in order.
    static FIXED_NODE_LIST* make(const NODE_LIST& from);
    // A new list holding the operands of the chain of `op` at `node`, as a
    // NODE_LIST of them would hold them, made without one: a long file's
    // statements would be listed twice.
    static FIXED_NODE_LIST* of_operands(TREE_NODE* node, NODE_OP op);
    static void operator delete(FIXED_NODE_LIST* list, std::destroying_delete_t);

private:
    FIXED_NODE_LIST() = default;
    // A new list of `count` cells in order, their nodes still to be set.
    static FIXED_NODE_LIST* with_cells(int count);
};

// Appends the operands of the chain of the operator `op`
// rooted at `node`, left to right; returns how many were appended.
// ANY_BRACKET_JOIN as `op` matches every bracket-join operator.
// Absent operands add nothing. Walks the chain without recursion.
int collect_operands(TREE_NODE* node, NODE_OP op, NODE_LIST& list);
// The operand that collect_operands would append last, without building
// the list; null when the chain has none.
TREE_NODE* last_operand(TREE_NODE* node, NODE_OP op);
// The same for the operands of a value: a chain written in curly brackets
// below the root is one operand (a code value), not more of its operands.
int collect_value_operands(TREE_NODE* node, NODE_OP op, NODE_LIST& list);

/*
 * Every node of a tree, as the analysis passes walk them: a pointer a node
 * in blocks that never move. A program of a million statements has some
 * six million nodes, listed anew between passes while the whole tree is in
 * memory; a NODE_LIST cell would take 16 bytes a node, a pointer takes 8,
 * and a growing array would copy itself and keep spare room.
 */
class ALL_NODES {
public:
    static constexpr int BLOCK_NODES = 1024;
    int count = 0;

    ALL_NODES() = default;
    ~ALL_NODES() { clear(); }
    ALL_NODES(const ALL_NODES&) = delete;
    ALL_NODES& operator=(const ALL_NODES&) = delete;

    void push_back(TREE_NODE* node);
    void clear();

    // Hands out the nodes in order.
    class ITERATOR {
    public:
        ITERATOR(TREE_NODE* const* const* blocks, int index) : blocks_(blocks), index_(index) {}
        TREE_NODE* operator*() const { return blocks_[index_ / BLOCK_NODES][index_ % BLOCK_NODES]; }
        ITERATOR& operator++() {
            index_++;
            return *this;
        }
        bool operator!=(const ITERATOR& other) const { return index_ != other.index_; }

    private:
        TREE_NODE* const* const* blocks_;
        int index_;
    };
    ITERATOR begin() const { return ITERATOR(blocks_.data(), 0); }
    ITERATOR end() const { return ITERATOR(blocks_.data(), count); }

private:
    std::vector<TREE_NODE**> blocks_;
};

// Appends every node of the tree in post-order (left subtree, right subtree,
// node), climbing by the parent links: it neither recurses nor stacks the
// nodes above.
void collect_all_nodes(TREE_NODE* tree, ALL_NODES& list);
