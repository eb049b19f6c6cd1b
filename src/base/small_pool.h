// Recycled storage for the small records that every evaluation makes and
// drops again: result-list cells, the lists themselves, objects and their
// integer payloads. The allocator's general path costs several times more
// than popping a free list, and a loop allocates and frees a dozen of these
// records per turn.
//
// Blocks are kept per size class (24, 32, 40 ... bytes up to
// SMALL_POOL_LIMIT) on free lists of the thread that frees them. Fresh
// blocks are cut from slabs of the thread that needs them: building a list
// of a million values costs a few hundred allocations instead of millions,
// and a block takes no allocator header. Blocks do not go back to the
// allocator one by one: a block freed by another thread joins that thread's
// lists, and the lists of a thread that ends are left to the threads that
// need blocks later. Only when storage has run out does small_pool_trim give
// back the slabs whose blocks are all free. Under the address sanitizer the
// pool steps aside, so that uses after free are still caught.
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
constexpr std::size_t SMALL_POOL_CLASSES = (SMALL_POOL_LIMIT - 24) / 8 + 1;

// The class of a size up to SMALL_POOL_LIMIT, and the size of its blocks.
constexpr std::size_t small_pool_class(std::size_t size) { return size <= 24 ? 0 : (size - 24 + 7) / 8; }
constexpr std::size_t small_pool_class_size(std::size_t size_class) { return 24 + 8 * size_class; }
struct SMALL_POOL_BLOCK {
    SMALL_POOL_BLOCK* next;
};

// The free lists of the thread; constant-initialised, so that reaching them
// costs no guard check.
extern thread_local constinit SMALL_POOL_BLOCK* small_pool_lists[SMALL_POOL_CLASSES];

// The slow path: a block of a list left by a thread that ended, or a fresh
// block cut from a slab.
void* small_pool_fresh(std::size_t size_class);

// Gives back to the system every slab whose blocks all lie on the free
// lists of the calling thread or of threads that ended, and returns the
// bytes given back. It walks every free block, so it is meant for the moment
// after storage ran out and a large value was freed, not for every release.
std::size_t small_pool_trim();

inline void* small_pool_take(std::size_t size) {
#ifndef ZELNO_POOL_OFF
    if (size <= SMALL_POOL_LIMIT) {
        std::size_t index = small_pool_class(size);
        if (SMALL_POOL_BLOCK* block = small_pool_lists[index]) {
            small_pool_lists[index] = block->next;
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
    if (size <= SMALL_POOL_LIMIT) {
        std::size_t index = small_pool_class(size);
        SMALL_POOL_BLOCK* free_block = static_cast<SMALL_POOL_BLOCK*>(block);
        free_block->next = small_pool_lists[index];
        small_pool_lists[index] = free_block;
        return;
    }
#else
    static_cast<void>(size);
#endif
    ::operator delete(block);
}

// The bytes a record of the size takes in the pool.
constexpr std::size_t small_pool_room(std::size_t size) { return small_pool_class_size(small_pool_class(size)); }

// A block for records side by side whose rooms (small_pool_room) sum to
// `total`, among them one of `lead_size`, the record that the others belong
// to; null where the records are better taken one by one: when they do not
// fit one block, or when the lead record's class has a free block. Records
// cut together go back apart, each to its own class, and a block is cut for
// them only when they could not be had from there: a program that makes
// and drops such records over and over then reuses what it dropped instead
// of cutting new blocks every time. Dropped side by side and taken again in
// the opposite order, they mostly come out side by side again.
inline void* small_pool_block_for(std::size_t lead_size, std::size_t total) {
#ifndef ZELNO_POOL_OFF
    if (total <= SMALL_POOL_LIMIT && small_pool_lists[small_pool_class(lead_size)] == nullptr)
        return small_pool_take(total);
#else
    static_cast<void>(lead_size);
    static_cast<void>(total);
#endif
    return nullptr;
}

// Records side by side in one block, for records that are always read
// together (a list node and its number; a hash entry, its key's text record
// and the text): the later ones then mostly lie in the cache lines of the
// first. Their rooms (small_pool_room) must sum to at most SMALL_POOL_LIMIT;
// the first is the lead record (small_pool_block_for). Each record is given
// back on its own, by its own size, as if taken alone; the block they came
// from is never given back whole, so a slab that held such records is never
// trimmed. The places go to `places`, in order. Where the lead record's
// class has a free block, each record is taken from its own class: a
// program that fills and empties a list over and over reuses what it
// dropped instead of cutting new blocks every round.
template <std::size_t N>
[[gnu::always_inline]] inline void small_pool_take_together(const std::size_t (&sizes)[N], void* (&places)[N]) {
#ifndef ZELNO_POOL_OFF
    std::size_t total = 0;
    for (std::size_t size : sizes) total += small_pool_room(size);
    if (char* block = static_cast<char*>(small_pool_block_for(sizes[0], total))) {
        for (std::size_t i = 0; i < N; ++i) {
            places[i] = block;
            block += small_pool_room(sizes[i]);
        }
        return;
    }
#endif
    std::size_t taken = 0;
    try {
        for (; taken < N; ++taken) places[taken] = small_pool_take(sizes[taken]);
    } catch (...) {
        while (taken > 0) {
            --taken;
            small_pool_give(places[taken], sizes[taken]);
        }
        throw;
    }
}

// Put into a class to draw its instances from the pool.
#define SMALL_POOL_ALLOCATED                                                      \
    static void* operator new(std::size_t size) { return small_pool_take(size); } \
    static void operator delete(void* block, std::size_t size) noexcept { small_pool_give(block, size); }

// A standard allocator over the pool, for the containers whose nodes and
// small arrays are made and dropped one by one (an index keyed by pairs).
// Arrays beyond SMALL_POOL_LIMIT go to the general allocator, as above.
template <typename T>
struct SMALL_POOL_ALLOCATOR {
    using value_type = T;

    SMALL_POOL_ALLOCATOR() = default;
    template <typename U>
    SMALL_POOL_ALLOCATOR(const SMALL_POOL_ALLOCATOR<U>&)
    noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(small_pool_take(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { small_pool_give(block, count * sizeof(T)); }

    template <typename U>
    bool operator==(const SMALL_POOL_ALLOCATOR<U>&) const noexcept {
        return true;
    }
};
