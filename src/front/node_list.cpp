/*
 * Gathers the operands of operator chains, or all nodes of a tree, into lists that own their cells
 * or pointer blocks but not the nodes. Growing lists take operands from a chain walk as it meets
 * them, while a fixed list needs the count first, since its header and cells share one pool block.
 * The operator test passed to a walk decides where a chain ends and an operand begins. The search
 * for the last operand uses the same tests but descends from the right and builds no list.
 */
#include "front/node_list.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "base/small_pool.h"
#include "front/chain_walk.h"
#include "front/tree_node.h"

NODE_LIST::NODE_LIST(TREE_NODE* node, NODE_OP op) { collect_operands(node, op, *this); }

// Every cell pointer taken from the list is dead afterwards: block cells are freed and the inline
// ones are handed out again from the first.
void NODE_LIST::clear() {
    while (blocks_ != nullptr) {
        NODE_LIST_BLOCK* next = blocks_->next;
        delete[] blocks_->cells;
        delete blocks_;
        blocks_ = next;
    }
    head = tail = nullptr;
    count = 0;
    inline_used_ = 0;
}

// Cells keep their address until clear(), because a full block is left in place and a new one is
// put before it; the `next` links rely on this.
NODE_LIST_CELL* NODE_LIST::new_cell(TREE_NODE* node, NODE_LIST_CELL* next) {
    if (inline_used_ < INLINE_CELLS) {
        NODE_LIST_CELL* cell = &inline_cells_[inline_used_++];
        cell->node = node;
        cell->next = next;
        return cell;
    }
    if (blocks_ == nullptr || blocks_->used == blocks_->capacity) {
        // Block capacities run 8, 16, 32 and so on up to 4096. With 4 inline cells, the 61st cell
        // (4 + 8 + 16 + 32 = 60 before it) opens the block of 64.
        int capacity = blocks_ == nullptr ? 8 : blocks_->capacity < 4096 ? 2 * blocks_->capacity : 4096;
        blocks_ = new NODE_LIST_BLOCK{blocks_, 0, capacity, new NODE_LIST_CELL[capacity]};
    }
    NODE_LIST_CELL* cell = &blocks_->cells[blocks_->used++];
    cell->node = node;
    cell->next = next;
    return cell;
}

void NODE_LIST::push_back(TREE_NODE* node) {
    NODE_LIST_CELL* cell = new_cell(node, nullptr);
    if (count == 0) {
        head = cell;
    } else {
        tail->next = cell;
    }
    tail = cell;
    count++;
}

void NODE_LIST::push_front(TREE_NODE* node) {
    head = new_cell(node, head);
    // The first cell is also the last; without this a later push_back would link through a null
    // tail.
    if (count == 0) tail = head;
    count++;
}

// Taking and giving back a block both compute its size here, so the two agree as long as `count`
// is unchanged.
static std::size_t fixed_list_size(int count) {
    return sizeof(FIXED_NODE_LIST) + sizeof(NODE_LIST_CELL) * static_cast<std::size_t>(count);
}

FIXED_NODE_LIST* FIXED_NODE_LIST::with_cells(int count) {
    void* block = small_pool_take(fixed_list_size(count));
    FIXED_NODE_LIST* list = ::new (block) FIXED_NODE_LIST;
    NODE_LIST_CELL* cells = reinterpret_cast<NODE_LIST_CELL*>(list + 1);
    list->count = count;
    list->head = count > 0 ? cells : nullptr;
    for (int index = 0; index < count; index++) {
        ::new (&cells[index]) NODE_LIST_CELL{nullptr, index + 1 < count ? &cells[index + 1] : nullptr};
    }
    return list;
}

FIXED_NODE_LIST* FIXED_NODE_LIST::make(const NODE_LIST& from) {
    FIXED_NODE_LIST* list = with_cells(from.count);
    NODE_LIST_CELL* cell = list->head;
    for (TREE_NODE* node : from) {
        cell->node = node;
        cell = cell->next;
    }
    return list;
}

// Walks the chain twice, first to count and then to fill, so the chain must not change in between.
FIXED_NODE_LIST* FIXED_NODE_LIST::of_operands(TREE_NODE* node, NODE_OP op) {
    int count = 0;
    for_each_operand(node, op, [&count](TREE_NODE*) { count++; });
    FIXED_NODE_LIST* list = with_cells(count);
    NODE_LIST_CELL* cell = list->head;
    for_each_operand(node, op, [&cell](TREE_NODE* operand) {
        cell->node = operand;
        cell = cell->next;
    });
    return list;
}

void FIXED_NODE_LIST::operator delete(FIXED_NODE_LIST* list, std::destroying_delete_t) {
    // The count lies inside the block being returned, so the size is worked out before the list is
    // destroyed.
    std::size_t size = fixed_list_size(list->count);
    list->~FIXED_NODE_LIST();
    small_pool_give(list, size);
}

namespace {

// A stack of nodes that holds the first few in place and only then
// allocates: the chains listed on every run of a statement are short.
class NODE_STACK {
public:
    void push_back(TREE_NODE* node) {
        if (size_ < INLINE) {
            inline_[size_] = node;
        } else {
            more_.push_back(node);
        }
        size_++;
    }
    TREE_NODE* pop_back() {
        size_--;
        // After the decrement `size_` is the index of the popped node: 15 is still in place, 16 is
        // the first in `more_`.
        if (size_ < INLINE) return inline_[size_];
        TREE_NODE* node = more_.back();
        more_.pop_back();
        return node;
    }
    bool empty() const { return size_ == 0; }

private:
    static constexpr std::size_t INLINE = 16;
    TREE_NODE* inline_[INLINE];
    std::size_t size_ = 0;
    std::vector<TREE_NODE*> more_;
};

}  // namespace

// Chains are left-leaning and can be as long as a file has statements: the
// walk keeps no stack of their operands.
template <class IS_CHAIN>
static int collect_chain(TREE_NODE* node, NODE_LIST& list, IS_CHAIN is_chain) {
    int appended = 0;
    walk_chain(node, is_chain, [&list, &appended](TREE_NODE* operand) {
        list.push_back(operand);
        appended++;
    });
    return appended;
}

// The operand that collect_chain would append last, without the list: the
// chain walked from the right; null when the chain has no operand.
template <class IS_CHAIN>
static TREE_NODE* last_in_chain(TREE_NODE* node, IS_CHAIN is_chain) {
    if (!is_chain(node)) return node;
    NODE_STACK pending;
    pending.push_back(node);
    while (!pending.empty()) {
        TREE_NODE* x = pending.pop_back();
        if (x == nullptr) continue;
        if (!is_chain(x)) return x;
        pending.push_back(x->left);
        // Pushed last, the right child is popped first. The left one is reached only if the right
        // side yields no operand.
        pending.push_back(x->right);
    }
    return nullptr;
}

TREE_NODE* last_operand(TREE_NODE* node, NODE_OP op) {
    if (op == ANY_BRACKET_JOIN) return last_in_chain(node, [](TREE_NODE* x) { return x->is_bracket_join(); });
    return last_in_chain(node, [op](TREE_NODE* x) { return x->has_op(op); });
}

int collect_operands(TREE_NODE* node, NODE_OP op, NODE_LIST& list) {
    if (op == ANY_BRACKET_JOIN) {
        return collect_chain(node, list, [](TREE_NODE* x) { return x->is_bracket_join(); });
    }
    return collect_chain(node, list, [op](TREE_NODE* x) { return x->has_op(op); });
}

int collect_value_operands(TREE_NODE* node, NODE_OP op, NODE_LIST& list) {
    return collect_chain(node, list, [node, op](TREE_NODE* x) {
        // The root is split even when it is in curly brackets itself. For the comma operator, `{a,
        // b}, c` gives two operands, but `(a, b), c` gives three, as round brackets leave
        // `bracket_kind` alone.
        return x->has_op(op) && (x == node || x->bracket_kind == BRACKET_KIND::PLAIN);
    });
}

void ALL_NODES::push_back(TREE_NODE* node) {
    // A block is added when the count reaches a multiple of 1024: index 1023 fills block 0, index
    // 1024 opens block 1. Appending may move the table of block pointers that iterators hold, so
    // don't append during a range-for.
    if (count % BLOCK_NODES == 0 && count / BLOCK_NODES == static_cast<int>(blocks_.size()))
        blocks_.push_back(new TREE_NODE*[BLOCK_NODES]);
    blocks_[static_cast<std::size_t>(count / BLOCK_NODES)][count % BLOCK_NODES] = node;
    count++;
}

void ALL_NODES::clear() {
    for (TREE_NODE** block : blocks_) delete[] block;
    blocks_.clear();
    count = 0;
}

void collect_all_nodes(TREE_NODE* tree, ALL_NODES& list) {
    walk_post_order(
        tree, [](const TREE_NODE*) { return true; }, [&list](TREE_NODE* node) { list.push_back(node); });
}
