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
