// EDGE_GROUP_INDEX: a graph's index from the ends of an edge to its group
// of parallel edges.
#pragma once

#include <cstdint>
#include <vector>

#include "base/small_pool.h"

struct GRAPH_NODE;
struct GRAPH_EDGE;

// The parallel edges of one pair of ends, slot i holding parallel index i.
// Most groups hold one edge: it is kept in place, and only a group that
// has held two keeps a vector.
class EDGE_GROUP {
public:
    int size() const { return many_ != nullptr ? static_cast<int>(many_->size()) : (only_ != nullptr ? 1 : 0); }
    bool empty() const { return size() == 0; }
    GRAPH_EDGE* operator[](int position) const { return many_ != nullptr ? (*many_)[position] : only_; }
    // Puts the edge at the position, 0 <= position <= size(); the later
    // ones move up.
    void insert(int position, GRAPH_EDGE* edge);
    // Takes out the edge at the position; the later ones move down.
    void erase(int position);
    // Sets the slot, growing the group with empty slots up to it: for a
    // rebuild that fills every slot in some order.
    void put(int position, GRAPH_EDGE* edge);
    // Frees the vector; the group is then empty.
    void release();

private:
    using EDGES = std::vector<GRAPH_EDGE*, SMALL_POOL_ALLOCATOR<GRAPH_EDGE*>>;
    GRAPH_EDGE* only_ = nullptr;  // the one edge while there is no vector
    EDGES* many_ = nullptr;

    void to_vector();
};

/*
 * An open-addressing table with linear probing, keyed by the addresses of
 * the two end nodes, each slot holding its group in place: finding a group
 * and making one allocate nothing but the table, which doubles past 70 %
 * load and halves below an eighth. A slot is taken out by moving the later
 * slots of its probe run back, so no marks of removed slots are left. The
 * table holds no order that anything reads.
 *
 * Making or taking out a group moves slots: a group found before no longer
 * lies where it did.
 */
class EDGE_GROUP_INDEX {
public:
    EDGE_GROUP_INDEX() = default;
    ~EDGE_GROUP_INDEX() { clear(); }
    EDGE_GROUP_INDEX(const EDGE_GROUP_INDEX&) = delete;
    EDGE_GROUP_INDEX& operator=(const EDGE_GROUP_INDEX&) = delete;

    // The group of the ends, or null when they have none.
    EDGE_GROUP* find(const GRAPH_NODE* source, const GRAPH_NODE* target) const;
    // The group of the ends, made empty when they have none.
    EDGE_GROUP& at(const GRAPH_NODE* source, const GRAPH_NODE* target);
    // Takes out the group of the ends, if there is one.
    void erase(const GRAPH_NODE* source, const GRAPH_NODE* target);
    // Takes out every group and frees the table.
    void clear();

private:
    struct SLOT {
        const GRAPH_NODE* source = nullptr;  // null: a free slot
        const GRAPH_NODE* target = nullptr;
        EDGE_GROUP group;
    };
    SLOT* slots_ = nullptr;
    std::size_t capacity_ = 0;  // a power of two, or 0 without a table
    std::size_t used_ = 0;
    int shift_ = 64;  // 64 - log2(capacity_)

    std::size_t home(const GRAPH_NODE* source, const GRAPH_NODE* target) const;
    // The slot of the ends, or the free slot where their probe ends.
    std::size_t probe(const GRAPH_NODE* source, const GRAPH_NODE* target) const;
    void resize(std::size_t capacity);
};
