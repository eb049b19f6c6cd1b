#include "storage/edge_group_index.h"

#include <bit>
#include <memory>
#include <new>

#include "base/huge_region.h"

void EDGE_GROUP::to_vector() {
    if (many_ != nullptr) return;
    auto edges = std::make_unique<EDGES>();
    if (only_ != nullptr) edges->push_back(only_);
    many_ = edges.release();
    only_ = nullptr;
}

void EDGE_GROUP::insert(int position, GRAPH_EDGE* edge) {
    if (many_ == nullptr && only_ == nullptr) {
        only_ = edge;
        return;
    }
    to_vector();
    many_->insert(many_->begin() + position, edge);
}

void EDGE_GROUP::erase(int position) {
    if (many_ == nullptr) {
        only_ = nullptr;
        return;
    }
    many_->erase(many_->begin() + position);
}

void EDGE_GROUP::put(int position, GRAPH_EDGE* edge) {
    if (many_ == nullptr && only_ == nullptr && position == 0) {
        only_ = edge;
        return;
    }
    to_vector();
    if (static_cast<int>(many_->size()) <= position) many_->resize(static_cast<std::size_t>(position) + 1);
    (*many_)[position] = edge;
}

void EDGE_GROUP::release() {
    delete many_;
    many_ = nullptr;
    only_ = nullptr;
}

std::size_t EDGE_GROUP_INDEX::home(const GRAPH_NODE* source, const GRAPH_NODE* target) const {
    // Nodes lie at regular distances in the pool: the low bits of both
    // addresses are mixed into the high bits that pick the slot.
    std::uint64_t key =
        (reinterpret_cast<std::uintptr_t>(source) * 0x9E3779B97F4A7C15ULL) ^ reinterpret_cast<std::uintptr_t>(target);
    key ^= key >> 29;
    return static_cast<std::size_t>((key * 0xC2B2AE3D27D4EB4FULL) >> shift_);
}

std::size_t EDGE_GROUP_INDEX::probe(const GRAPH_NODE* source, const GRAPH_NODE* target) const {
    std::size_t mask = capacity_ - 1;
    std::size_t i = home(source, target);
    while (slots_[i].source != nullptr && (slots_[i].source != source || slots_[i].target != target)) {
        i = (i + 1) & mask;
    }
    return i;
}

EDGE_GROUP* EDGE_GROUP_INDEX::find(const GRAPH_NODE* source, const GRAPH_NODE* target) const {
    if (used_ == 0) return nullptr;
    SLOT& slot = slots_[probe(source, target)];
    return slot.source != nullptr ? &slot.group : nullptr;
}

EDGE_GROUP& EDGE_GROUP_INDEX::at(const GRAPH_NODE* source, const GRAPH_NODE* target) {
    if ((used_ + 1) * 10 > capacity_ * 7) resize(capacity_ == 0 ? 16 : capacity_ * 2);
    SLOT& slot = slots_[probe(source, target)];
    if (slot.source == nullptr) {
        slot.source = source;
        slot.target = target;
        ++used_;
    }
    return slot.group;
}

void EDGE_GROUP_INDEX::erase(const GRAPH_NODE* source, const GRAPH_NODE* target) {
    if (used_ == 0) return;
    std::size_t mask = capacity_ - 1;
    std::size_t hole = probe(source, target);
    if (slots_[hole].source == nullptr) return;
    slots_[hole].group.release();
    // Every later slot of the run whose probe starts at or before the hole
    // (cyclically) moves into it.
    for (std::size_t next = (hole + 1) & mask; slots_[next].source != nullptr; next = (next + 1) & mask) {
        std::size_t start = home(slots_[next].source, slots_[next].target);
        bool reaches_hole = ((next - start) & mask) >= ((next - hole) & mask);
        if (!reaches_hole) continue;
        slots_[hole] = slots_[next];
        hole = next;
    }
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
    shift_ = 64 - std::countr_zero(capacity);
    for (std::size_t i = 0; i < old_capacity; ++i) {
        if (old_slots[i].source != nullptr) slots_[probe(old_slots[i].source, old_slots[i].target)] = old_slots[i];
    }
    free_slot_table(old_slots, old_capacity);
}
