#include "storage/key_index.h"

#include <bit>
#include <cassert>
#include <cstdlib>
#include <new>

#include "base/huge_region.h"

namespace {

constexpr std::uint32_t fewest_slots = 8;

// At most 70% of the slots in use, so that probe runs stay short.
bool too_full(std::uint32_t used, std::uint32_t slots) {
    return static_cast<std::uint64_t>(used) * 10 > static_cast<std::uint64_t>(slots) * 7;
}

}  // namespace

void KEY_INDEX::release() {
    free_slot_table(slots_, slots_ != nullptr ? mask_ + 1 : 0);
    slots_ = nullptr;
    mask_ = 0;
    used_ = 0;
    shift_ = 64;
}

void KEY_INDEX::place(SLOT entry) {
    std::uint32_t slot = home(tag_of(node_of(entry)));
    while (slots_[slot] != 0) slot = (slot + 1) & mask_;
    slots_[slot] = entry;
}

void KEY_INDEX::resize(std::uint32_t slots) {
    SLOT* old = slots_;
    std::uint32_t old_count = slots_ != nullptr ? mask_ + 1 : 0;
    slots_ = new_slot_table<SLOT>(slots);
    mask_ = slots - 1;
    shift_ = 64 - std::countr_zero(slots);
    for (std::uint32_t i = 0; i < old_count; ++i) {
        if (old[i] != 0) place(old[i]);
    }
    free_slot_table(old, old_count);
}

KEY_INDEX::SLOT KEY_INDEX::slot_of(VALUE_LIST_NODE* node, std::uint32_t tag) {
    auto address = reinterpret_cast<SLOT>(node);
    // Linux hands out user addresses below 2^47 unless asked for higher ones.
    if ((address & filter_mask) != 0) std::abort();
    return address | filter_bits(tag);
}

void KEY_INDEX::add(VALUE_LIST_NODE* node, std::uint32_t tag) {
    std::uint32_t slots = slots_ != nullptr ? mask_ + 1 : 0;
    if (slots == 0 || too_full(used_ + 1, slots)) resize(slots == 0 ? fewest_slots : slots * 2);
    node->index_tag = tag;
    place(slot_of(node, tag));
    ++used_;
}

void KEY_INDEX::remove(VALUE_LIST_NODE* node) {
    if (used_ == 0) return;
    SLOT entry = slot_of(node, tag_of(node));
    std::uint32_t slot = home(tag_of(node));
    while (slots_[slot] != entry) {
        if (slots_[slot] == 0) {
            assert(!"an entry missing from the key index");
            return;
        }
        slot = (slot + 1) & mask_;
    }
    // Moves each later entry of the probe run back into the gap unless its
    // probe starts after the gap (cyclically), where it must stay.
    std::uint32_t gap = slot;
    for (std::uint32_t next = (gap + 1) & mask_; slots_[next] != 0; next = (next + 1) & mask_) {
        std::uint32_t start = home(tag_of(node_of(slots_[next])));
        if (((next - start) & mask_) < ((next - gap) & mask_)) continue;
        slots_[gap] = slots_[next];
        gap = next;
    }
    slots_[gap] = 0;
    --used_;
    std::uint32_t slots = mask_ + 1;
    if (slots > fewest_slots && used_ * 8 < slots) resize(slots / 2);
}
