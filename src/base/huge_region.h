// Storage mapped from the system in whole huge pages: regions aligned to
// their size that the system may back with one page each. A large table that
// is read at random places then costs one address translation per huge page
// instead of one per small page, and its pages are faulted in 512 at a time.
#pragma once

#include <cstddef>

// The size of a huge page, and the alignment of every region mapped here.
constexpr std::size_t HUGE_REGION_ALIGNMENT = std::size_t{2} * 1024 * 1024;

// A fresh zeroed mapping of `bytes` (a multiple of HUGE_REGION_ALIGNMENT)
// aligned to HUGE_REGION_ALIGNMENT and offered to the system for huge
// pages; null when the system refuses it. Freed with munmap of the same size,
// as a whole or in parts.
void* map_huge_region(std::size_t bytes);

// Tables of slots whose bytes all zero are an empty slot (hash indexes):
// one of a mebibyte or more is mapped from the system on its own and
// unmapped when it goes, in whole huge pages where its size allows. A
// growing table leaves the ones before it behind at every doubling, which
// the allocator would keep in its heap for good, and a fresh mapping comes
// zeroed, so its slots need no construction; every look-up reads such a
// table at a random place, where a huge page saves address translations.
constexpr std::size_t MAPPED_TABLE_BYTES = std::size_t{1} << 20;

// A fresh zeroed mapping of `bytes` (at least MAPPED_TABLE_BYTES); throws
// std::bad_alloc when the system refuses it.
void* map_table(std::size_t bytes);
// Frees a mapping of map_table of the same size.
void unmap_table(void* table, std::size_t bytes);

template <class SLOT>
SLOT* new_slot_table(std::size_t slots) {
    std::size_t bytes = slots * sizeof(SLOT);
    if (bytes < MAPPED_TABLE_BYTES) return new SLOT[slots]();
    return static_cast<SLOT*>(map_table(bytes));
}

template <class SLOT>
void free_slot_table(SLOT* table, std::size_t slots) {
    if (table == nullptr) return;
    std::size_t bytes = slots * sizeof(SLOT);
    if (bytes < MAPPED_TABLE_BYTES) {
        delete[] table;
    } else {
        unmap_table(table, bytes);
    }
}
