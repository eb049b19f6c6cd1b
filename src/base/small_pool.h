// Recycled storage for the small records that every evaluation makes and
// drops again: result-list cells, the lists themselves, objects and their
// integer payloads. The allocator's general path costs several times more
// than popping a free list, and a loop allocates and frees a dozen of these
// records per turn.
//
// Blocks are kept per size class (24, 32, 40 ... bytes up to
// SMALL_POOL_LIMIT) in slabs of SMALL_POOL_SLAB_SIZE bytes aligned to their
// size, each slab of one class and one thread. Every slab keeps the list of
// its own free blocks, and a thread takes blocks from one slab of a class
// until that slab has none left, then from the next: records made one after
// the other lie together even after the structures before them were freed
// in another order. (With one free list per class, a list built after others
// were freed is cut from blocks scattered over the whole heap, and every walk
// of it misses the cache and the address translations.) Fresh blocks are cut
// from a slab one by one, so the pages a program never reaches are never
// touched, and a block takes no allocator header.
//
// A block that does not go back to a slab of its own class of the thread
// that frees it (freed by another thread; a record that was cut together
// with others from one block of a larger class) joins the free list of that
// thread's current slab instead; the slab it lies in stays held. The slabs
// and lists of a thread that ends are left to the threads that need blocks
// later. Only when storage has run out does small_pool_trim give back the
// slabs whose blocks are all free. Under the address sanitizer the pool
// steps aside, so that uses after free are still caught.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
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

// Every slab is this large and starts at a multiple of its size: the slab of
// a block is found by clearing the low bits of its address.
constexpr std::size_t SMALL_POOL_SLAB_SIZE = 64 * 1024;

// The key of a slab: the token of the thread that owns it, whether it is
// full (every block out, so that it is on no list of slabs to take from),
// and its class. A block goes back to its slab on the inline path only when
// the key is the freeing thread's token plus the block's class: one compare
// checks the owner, the class and that the slab need not be listed again.
constexpr std::uintptr_t SMALL_POOL_KEY_FULL = 0x40;
constexpr std::uintptr_t SMALL_POOL_KEY_CLASS_MASK = SMALL_POOL_KEY_FULL - 1;
constexpr std::uintptr_t SMALL_POOL_TOKEN_STEP = 0x100;
static_assert(SMALL_POOL_CLASSES <= SMALL_POOL_KEY_CLASS_MASK + 1);

// Where a slab's storage came from, which decides how it goes back.
enum class SMALL_POOL_ORIGIN : unsigned char { HEAP, REGION };

// The head of a slab, in the slab's first bytes; its blocks follow.
struct SMALL_POOL_SLAB {
    // Written by the owner, read by any thread that frees one of its blocks.
    std::atomic<std::uintptr_t> key;
    // The list its freed blocks join: its own, or while it is the slab
    // that its thread takes blocks from, that thread's list of the class.
    SMALL_POOL_BLOCK** head;
    SMALL_POOL_BLOCK* free;
    // The next slab of the owner's class that has free blocks.
    SMALL_POOL_SLAB* next_available;
    // The first byte not cut into blocks yet.
    char* uncut;
    // The free blocks counted while the pool is trimmed.
    std::uint32_t counted;
    unsigned char size_class;
    SMALL_POOL_ORIGIN origin;
};

// The room of a slab's head: the blocks start on a cache line, so that a
// block of 64 bytes fills one.
constexpr std::size_t SMALL_POOL_SLAB_HEAD_ROOM = 64;
static_assert(sizeof(SMALL_POOL_SLAB) <= SMALL_POOL_SLAB_HEAD_ROOM);

inline SMALL_POOL_SLAB* small_pool_slab_of(const void* block) {
    return reinterpret_cast<SMALL_POOL_SLAB*>(reinterpret_cast<std::uintptr_t>(block) &
                                              ~std::uintptr_t{SMALL_POOL_SLAB_SIZE - 1});
}

// The free list of the thread's current slab of each class, which the
// blocks freed into that slab join; constant-initialised, so that reaching
// them costs no guard check.
extern thread_local constinit SMALL_POOL_BLOCK* small_pool_lists[SMALL_POOL_CLASSES];
// The thread's other slabs of each class that have free blocks.
extern thread_local constinit SMALL_POOL_SLAB* small_pool_available[SMALL_POOL_CLASSES];
// The thread's token, a multiple of SMALL_POOL_TOKEN_STEP; zero until the
// thread first takes or gives back a block on the slow path.
extern thread_local constinit std::uintptr_t small_pool_owner;
// The key of the thread's listed slabs of each class: the token plus the
// class, kept apart so that the inline check is one compare; all zero
// while the thread has no token.
extern thread_local constinit std::uintptr_t small_pool_keys[SMALL_POOL_CLASSES];

// The slow path of a take: a block cut from the current slab, else the
// blocks of another slab with free blocks, of a thread that ended, or of a
// fresh slab.
void* small_pool_fresh(std::size_t size_class);

// The slow path of a give: the first block freed into a full slab, which
// then is listed again, and blocks freed by a thread that has no token yet.
void small_pool_give_apart(void* block, std::size_t size_class) noexcept;

// Gives back to the system every slab whose blocks are all free, of the
// calling thread or of threads that ended, and returns the bytes given
// back. Blocks on the lists of other running threads are not counted: their
// slabs stay. It walks every free block, so it is meant for the moment after
// storage ran out and a large value was freed, not for every release.
std::size_t small_pool_trim();

// A block of the size from the thread's list of its class, without a call;
// null when the list is empty (or the pool steps aside), where the caller
// takes one the usual way. For a caller whose usual run makes no call at
// all, and so saves no registers.
inline void* small_pool_take_listed(std::size_t size) {
#ifndef ZELNO_POOL_OFF
    if (size <= SMALL_POOL_LIMIT) {
        std::size_t index = small_pool_class(size);
        if (SMALL_POOL_BLOCK* block = small_pool_lists[index]) {
            small_pool_lists[index] = block->next;
            return block;
        }
    }
#else
    static_cast<void>(size);
#endif
    return nullptr;
}

inline void* small_pool_take(std::size_t size) {
#ifndef ZELNO_POOL_OFF
    if (size <= SMALL_POOL_LIMIT) {
        if (void* block = small_pool_take_listed(size)) return block;
        return small_pool_fresh(small_pool_class(size));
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
        SMALL_POOL_SLAB* slab = small_pool_slab_of(block);
        std::uintptr_t key = slab->key.load(std::memory_order_relaxed);
        std::uintptr_t own_key = small_pool_keys[index];
        if (key == own_key) [[likely]] {
            SMALL_POOL_BLOCK** head = slab->head;
            free_block->next = *head;
            *head = free_block;
            return;
        }
        // A block of another thread's slab, or one cut from a larger block,
        // joins the thread's current list.
        if (key != own_key + SMALL_POOL_KEY_FULL && own_key != 0) {
            free_block->next = small_pool_lists[index];
            small_pool_lists[index] = free_block;
            return;
        }
        small_pool_give_apart(block, index);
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
    std::size_t lead = small_pool_class(lead_size);
    if (total <= SMALL_POOL_LIMIT && small_pool_lists[lead] == nullptr && small_pool_available[lead] == nullptr)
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
