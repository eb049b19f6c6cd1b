#include "storage/key_index.h"

#include <sys/mman.h>

#include <bit>
#include <cassert>
#include <new>

namespace {

constexpr std::uint32_t fewest_slots = 8;

// A table of a mebibyte or more is mapped from the system on its own and
// unmapped when it goes: the allocator would keep the tables that a growing
// index leaves behind (half of the final one and more) in its heap for good.
// Fresh mapped pages are zero, which is an empty slot.
constexpr std::size_t mapped_table_bytes = std::size_t{1} << 20;

template <class SLOT>
SLOT* new_table(std::uint32_t slots) {
    std::size_t bytes = std::size_t{slots} * sizeof(SLOT);
    if (bytes < mapped_table_bytes) return new SLOT[slots]();
    void* table = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (table == MAP_FAILED) throw std::bad_alloc();
    return static_cast<SLOT*>(table);
}

template <class SLOT>
void free_table(SLOT* table, std::uint32_t slots) {
    if (table == nullptr) return;
    std::size_t bytes = std::size_t{slots} * sizeof(SLOT);
    if (bytes < mapped_table_bytes) {
        delete[] table;
    } else {
        munmap(table, bytes);
    }
}

// At most 70% of the slots in use, so that probe runs stay short.
bool too_full(std::uint32_t used, std::uint32_t slots) {
    return static_cast<std::uint64_t>(used) * 10 > static_cast<std::uint64_t>(slots) * 7;
}

}  // namespace

void KEY_INDEX::release() {
    free_table(slots_, slots_ != nullptr ? mask_ + 1 : 0);
    slots_ = nullptr;
    mask_ = 0;
    used_ = 0;
    shift_ = 64;
}

void KEY_INDEX::place(VALUE_LIST_NODE* node, std::uint32_t tag) {
    std::uint32_t slot = home(tag);
    while (slots_[slot].node != nullptr) slot = (slot + 1) & mask_;
    slots_[slot] = SLOT{node, tag};
}

void KEY_INDEX::resize(std::uint32_t slots) {
    SLOT* old = slots_;
    std::uint32_t old_count = slots_ != nullptr ? mask_ + 1 : 0;
    slots_ = new_table<SLOT>(slots);
    mask_ = slots - 1;
    shift_ = 64 - std::countr_zero(slots);
    for (std::uint32_t i = 0; i < old_count; ++i) {
        if (old[i].node != nullptr) place(old[i].node, old[i].tag);
    }
    free_table(old, old_count);
}

void KEY_INDEX::add(VALUE_LIST_NODE* node, std::uint32_t tag) {
    std::uint32_t slots = slots_ != nullptr ? mask_ + 1 : 0;
    if (slots == 0 || too_full(used_ + 1, slots)) resize(slots == 0 ? fewest_slots : slots * 2);
    place(node, tag);
    ++used_;
}

void KEY_INDEX::remove(VALUE_LIST_NODE* node, std::uint32_t tag) {
    if (used_ == 0) return;
    std::uint32_t slot = home(tag);
    while (slots_[slot].node != node) {
        if (slots_[slot].node == nullptr) {
            assert(!"an entry missing from the key index");
            return;
        }
        slot = (slot + 1) & mask_;
    }
    // Moves each later entry of the probe run back into the gap unless its
    // probe starts after the gap (cyclically), where it must stay.
    std::uint32_t gap = slot;
    for (std::uint32_t next = (gap + 1) & mask_; slots_[next].node != nullptr; next = (next + 1) & mask_) {
        std::uint32_t start = home(slots_[next].tag);
        if (((next - start) & mask_) < ((next - gap) & mask_)) continue;
        slots_[gap] = slots_[next];
        gap = next;
    }
    slots_[gap].node = nullptr;
    --used_;
    std::uint32_t slots = mask_ + 1;
    if (slots > fewest_slots && used_ * 8 < slots) resize(slots / 2);
}
