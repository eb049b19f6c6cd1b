/*
 * Keeps groups of parallel edges in a linear-probing hash table keyed by their two end serials.
 * Lookup, insertion and removal share one probe, which ends at the matching slot or the first free
 * one. A group's word is copied plainly when slots move, so its vector must be released
 * explicitly, exactly once.
 */
#include "storage/edge_group_index.h"

#include <bit>
#include <memory>
#include <new>

#include "base/huge_region.h"

void EDGE_GROUP::to_vector() {
    if (many()) return;
    // The unique_ptr frees the vector if push_back throws, and word_ still holds the single edge.
    auto edges = std::make_unique<EDGES>();
    if (word_ != 0) edges->push_back(only());
    word_ = reinterpret_cast<std::uintptr_t>(edges.release()) | VECTOR_BIT;
}

void EDGE_GROUP::insert(int position, GRAPH_EDGE* edge) {
    if (word_ == 0) {
        word_ = reinterpret_cast<std::uintptr_t>(edge);
        return;
    }
    to_vector();
    vector()->insert(vector()->begin() + position, edge);
}

void EDGE_GROUP::erase(int position) {
    if (!many()) {
        word_ = 0;
        return;
    }
    // The vector stays even when one or no edge remains; size() then reads its length.
    vector()->erase(vector()->begin() + position);
}

void EDGE_GROUP::put(int position, GRAPH_EDGE* edge) {
    if (word_ == 0 && position == 0) {
        word_ = reinterpret_cast<std::uintptr_t>(edge);
        return;
    }
    to_vector();
    EDGES* edges = vector();
    // Skipped positions become null and count in size(): put(2) on an empty group gives size 3.
    if (static_cast<int>(edges->size()) <= position) edges->resize(static_cast<std::size_t>(position) + 1);
    (*edges)[position] = edge;
}

void EDGE_GROUP::release() {
    if (many()) delete vector();
    word_ = 0;
}

std::size_t EDGE_GROUP_INDEX::home(std::uint64_t ends) const {
    // Serials are small and run one after another: every bit of both is
    // mixed into the high bits that pick the slot.
    std::uint64_t key = ends * 0x9E3779B97F4A7C15ULL;
    key ^= key >> 29;
    return static_cast<std::size_t>((key * 0xC2B2AE3D27D4EB4FULL) >> shift_);
}

std::size_t EDGE_GROUP_INDEX::probe(std::uint64_t ends) const {
    std::size_t mask = capacity_ - 1;
    std::size_t i = home(ends);
    while (slots_[i].ends != 0 && slots_[i].ends != ends) i = (i + 1) & mask;
    return i;
}

EDGE_GROUP* EDGE_GROUP_INDEX::find(std::uint32_t source, std::uint32_t target) const {
    // Without a table the mask would wrap and slots_ is null, so probing needs this guard.
    if (used_ == 0) return nullptr;
    SLOT& slot = slots_[probe(ends_key(source, target))];
    return slot.ends != 0 ? &slot.group : nullptr;
}

EDGE_GROUP& EDGE_GROUP_INDEX::at(std::uint32_t source, std::uint32_t target) {
    // Checked before the probe, so even asking for an existing group can move slots. With 16 slots
    // and 11 used, 120 > 112 doubles the table.
    if ((used_ + 1) * 10 > capacity_ * 7) resize(capacity_ == 0 ? 16 : capacity_ * 2);
    std::uint64_t ends = ends_key(source, target);
    SLOT& slot = slots_[probe(ends)];
    if (slot.ends == 0) {
        slot.ends = ends;
        ++used_;
    }
    return slot.group;
}

void EDGE_GROUP_INDEX::erase(std::uint32_t source, std::uint32_t target) {
    if (used_ == 0) return;
    std::size_t mask = capacity_ - 1;
    std::size_t hole = probe(ends_key(source, target));
    if (slots_[hole].ends == 0) return;
    slots_[hole].group.release();
    // Every later slot of the run whose probe starts at or before the hole
    // (cyclically) moves into it.
    for (std::size_t next = (hole + 1) & mask; slots_[next].ends != 0; next = (next + 1) & mask) {
        std::size_t start = home(slots_[next].ends);
        // With 16 slots, hole 15 and next 1, a start of 14 gives 3 >= 2 and moves; a start of 0
        // gives 1 >= 2 and stays.
        bool reaches_hole = ((next - start) & mask) >= ((next - hole) & mask);
        if (!reaches_hole) continue;
        slots_[hole] = slots_[next];
        hole = next;
    }
    // Not released: after a move, this slot's vector belongs to the slot it was copied to.
    slots_[hole] = SLOT{};
    --used_;
    if (capacity_ > 16 && used_ * 8 < capacity_) resize(capacity_ / 2);
}

void EDGE_GROUP_INDEX::clear() {
    for (std::size_t i = 0; i < capacity_; ++i) slots_[i].group.release();
    free_slot_table(slots_, capacity_);
    slots_ = nullptr;
    capacity_ = 0;
    used_ = 0;
    shift_ = 64;
}

void EDGE_GROUP_INDEX::resize(std::size_t capacity) {
    SLOT* old_slots = slots_;
    std::size_t old_capacity = capacity_;
    slots_ = new_slot_table<SLOT>(capacity);
    capacity_ = capacity;
    // probe() below needs the new shift: 16 slots give 60, leaving the top four bits as index.
    shift_ = 64 - std::countr_zero(capacity);
    for (std::size_t i = 0; i < old_capacity; ++i) {
        if (old_slots[i].ends != 0) slots_[probe(old_slots[i].ends)] = old_slots[i];
    }
    free_slot_table(old_slots, old_capacity);
}
