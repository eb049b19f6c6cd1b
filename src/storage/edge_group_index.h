// EDGE_GROUP_INDEX: a graph's index from the ends of an edge to its group
// of parallel edges.
#pragma once

#include <cstdint>
#include <vector>

#include "base/small_pool.h"

struct GRAPH_EDGE;

// The parallel edges of one pair of ends, slot i holding parallel index i.
// Most groups hold one edge: it is kept in place, and only a group that
// has held two keeps a vector. One word holds either, so that a slot of
// the index takes two words per pair of ends.
class EDGE_GROUP {
public:
    int size() const { return many() ? static_cast<int>(vector()->size()) : (word_ != 0 ? 1 : 0); }
    bool empty() const { return size() == 0; }
    GRAPH_EDGE* operator[](int position) const { return many() ? (*vector())[position] : only(); }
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
    // Null for an empty group without a vector; else the address of the one
    // edge, or that of the vector with the low bit set (both are aligned).
    std::uintptr_t word_ = 0;

    bool many() const { return (word_ & VECTOR_BIT) != 0; }
    EDGES* vector() const { return reinterpret_cast<EDGES*>(word_ & ~VECTOR_BIT); }
    GRAPH_EDGE* only() const { return reinterpret_cast<GRAPH_EDGE*>(word_); }
    void to_vector();

    static constexpr std::uintptr_t VECTOR_BIT = 1;
};

/*
 * An open-addressing table with linear probing, keyed by the serials of the
 * two end nodes (GRAPH_NODE::serial, never 0, unique within the graph), each
 * slot holding its group in place: finding a group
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
    EDGE_GROUP* find(std::uint32_t source, std::uint32_t target) const;
    // The group of the ends, made empty when they have none.
    EDGE_GROUP& at(std::uint32_t source, std::uint32_t target);
    // Takes out the group of the ends, if there is one.
    void erase(std::uint32_t source, std::uint32_t target);
    // Takes out every group and frees the table.
    void clear();

private:
    struct SLOT {
        std::uint64_t ends = 0;  // the source's serial, then the target's; 0: a free slot
        EDGE_GROUP group;
    };
    SLOT* slots_ = nullptr;
    std::size_t capacity_ = 0;  // a power of two, or 0 without a table
    std::size_t used_ = 0;
    int shift_ = 64;  // 64 - log2(capacity_)

    static std::uint64_t ends_key(std::uint32_t source, std::uint32_t target) {
        return std::uint64_t{source} << 32 | target;
    }
    std::size_t home(std::uint64_t ends) const;
    // The slot of the ends, or the free slot where their probe ends.
    std::size_t probe(std::uint64_t ends) const;
    void resize(std::size_t capacity);
};
