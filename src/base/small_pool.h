// Recycled storage for the small records that every evaluation makes and
// drops again: result-list cells, the lists themselves, objects and their
// integer payloads. The allocator's general path costs several times more
// than popping a free list, and a loop allocates and frees a dozen of these
// records per turn.
//
// Blocks are kept per size class (24, 40, 56 ... bytes up to
// SMALL_POOL_LIMIT: sizes that fill the allocator's 16-byte chunks after its
// 8-byte header, so a pooled block takes no more memory than a plain one) on free lists of the thread that frees them,
// at most SMALL_POOL_KEEP per class; each block is its own allocation, so a block may be freed by another thread than
// the one that made it, and the lists are handed back to the allocator when the thread ends. Under the address
// sanitizer the pool steps aside, so that uses after free are still caught.
#pragma once

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZELNO_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELNO_POOL_OFF 1
#endif
#endif

constexpr std::size_t SMALL_POOL_LIMIT = 264;
constexpr std::size_t SMALL_POOL_CLASSES = (SMALL_POOL_LIMIT - 24) / 16 + 1;

// The class of a size up to SMALL_POOL_LIMIT, and the size of its blocks.
constexpr std::size_t small_pool_class(std::size_t size) { return size <= 24 ? 0 : (size - 24 + 15) / 16; }
constexpr std::size_t small_pool_class_size(std::size_t size_class) { return 24 + 16 * size_class; }
// Beyond this many free blocks of a class, blocks go back to the allocator:
// a program that once held a million values keeps no million spare blocks.
constexpr std::size_t SMALL_POOL_KEEP = 4096;

struct SMALL_POOL_BLOCK {
    SMALL_POOL_BLOCK* next;
};

// The free lists of the thread and their lengths; constant-initialised, so
// that reaching them costs no guard check.
extern thread_local constinit SMALL_POOL_BLOCK* small_pool_lists[SMALL_POOL_CLASSES];
extern thread_local constinit std::size_t small_pool_counts[SMALL_POOL_CLASSES];

// The slow paths: a fresh block (and the release registered for the
// thread's end), and a block handed back to the allocator.
void* small_pool_fresh(std::size_t size_class);
void small_pool_return(void* block) noexcept;

inline void* small_pool_take(std::size_t size) {
#ifndef ZELNO_POOL_OFF
    if (size <= SMALL_POOL_LIMIT) {
        std::size_t index = small_pool_class(size);
        if (SMALL_POOL_BLOCK* block = small_pool_lists[index]) {
            small_pool_lists[index] = block->next;
            small_pool_counts[index]--;
            return block;
        }
        return small_pool_fresh(index);
    }
#endif
    return ::operator new(size);
}

inline void small_pool_give(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
#ifndef ZELNO_POOL_OFF
    std::size_t index = small_pool_class(size);
    if (size <= SMALL_POOL_LIMIT && small_pool_counts[index] < SMALL_POOL_KEEP) {
        SMALL_POOL_BLOCK* free_block = static_cast<SMALL_POOL_BLOCK*>(block);
        free_block->next = small_pool_lists[index];
        small_pool_lists[index] = free_block;
        small_pool_counts[index]++;
        return;
    }
#else
    static_cast<void>(size);
#endif
    small_pool_return(block);
}

// Put into a class to draw its instances from the pool.
#define SMALL_POOL_ALLOCATED                                                      \
    static void* operator new(std::size_t size) { return small_pool_take(size); } \
    static void operator delete(void* block, std::size_t size) noexcept { small_pool_give(block, size); }
