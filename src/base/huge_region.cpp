/*
 * Maps zeroed memory for large tables and gives it back. Sizes that are whole multiples of 2 MiB
 * go through map_huge_region, others through a plain mmap; either way one munmap of the same size
 * frees the table.
 */
#include "base/huge_region.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

void* map_huge_region(std::size_t bytes) {
    // Mapped one alignment larger, so that an aligned start lies inside.
    void* mapped =
        mmap(nullptr, bytes + HUGE_REGION_ALIGNMENT, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    auto address = reinterpret_cast<std::uintptr_t>(mapped);
    // Rounds up: 0x301000 becomes 0x400000, which leaves a head of 0xff000 bytes and a tail of
    // 0x101000.
    std::uintptr_t aligned = (address + HUGE_REGION_ALIGNMENT - 1) & ~(std::uintptr_t{HUGE_REGION_ALIGNMENT} - 1);
    char* region = reinterpret_cast<char*>(aligned);
    // The unaligned head and tail of the mapping go back at once.
    if (aligned > address) munmap(mapped, aligned - address);
    std::size_t tail = address + bytes + HUGE_REGION_ALIGNMENT - (aligned + bytes);
    if (tail > 0) munmap(region + bytes, tail);
#ifdef MADV_HUGEPAGE
    // Only advice: the result is ignored, since the region works with small pages too.
    madvise(region, bytes, MADV_HUGEPAGE);
#endif
    return region;
}

void* map_table(std::size_t bytes) {
    void* table = bytes % HUGE_REGION_ALIGNMENT == 0
                      ? map_huge_region(bytes)
                      : mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // The two branches report failure differently, one by null and the other by MAP_FAILED.
    if (table == nullptr || table == MAP_FAILED) throw std::bad_alloc();
    return table;
}

void unmap_table(void* table, std::size_t bytes) { munmap(table, bytes); }
