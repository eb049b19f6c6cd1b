// Recycled storage for the small records that every evaluation makes and
// drops again: result-list cells, the lists themselves, objects and their
// integer payloads. The allocator's general path costs several times more
// than popping a free list, and a loop allocates and frees a dozen of these
// records per turn.
//
// Blocks are kept per size class (multiples of 16 bytes up to
// SMALL_POOL_LIMIT) on free lists of the thread that frees them; each block
// is its own allocation, so a block may be freed by another thread than the
// one that made it, and the lists are handed back to the allocator when the
// thread ends. Under the address sanitizer the pool steps aside, so that
// uses after free are still caught.
#pragma once

#include <cstddef>
#include <new>

constexpr std::size_t SMALL_POOL_LIMIT = 256;

void* small_pool_take(std::size_t size);
void small_pool_give(void* block, std::size_t size) noexcept;

// Put into a class to draw its instances from the pool.
#define SMALL_POOL_ALLOCATED                                                                  \
    static void* operator new(std::size_t size) { return small_pool_take(size); }            \
    static void operator delete(void* block, std::size_t size) noexcept {                    \
        small_pool_give(block, size);                                                         \
    }
