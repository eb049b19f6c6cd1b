#include "base/small_pool.h"

#include "base/huge_region.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

thread_local constinit SMALL_POOL_BLOCK* small_pool_lists[SMALL_POOL_CLASSES] = {};
thread_local constinit SMALL_POOL_SLAB* small_pool_available[SMALL_POOL_CLASSES] = {};
thread_local constinit std::uintptr_t small_pool_owner = 0;
thread_local constinit std::uintptr_t small_pool_keys[SMALL_POOL_CLASSES] = {};

namespace {

// The slab of each class that the thread takes blocks from; its free blocks
// are on the thread's list of the class.
thread_local constinit SMALL_POOL_SLAB* current_slabs[SMALL_POOL_CLASSES] = {};

// The key of a slab whose thread ended: no thread's token, and full, so
// that a thread without a token frees into it on the slow path too.
constexpr std::uintptr_t orphan_key(std::size_t size_class) { return SMALL_POOL_KEY_FULL + size_class; }

std::uintptr_t token_of(std::uintptr_t key) { return key & ~(SMALL_POOL_TOKEN_STEP - 1); }

// Every slab handed out, so that it stays reachable and can be given back
// when all its blocks are free; and what the threads that ended left: their
// free lists and their slabs with free blocks, per class, for the threads
// that need blocks later.
struct ORPHANS {
    std::mutex lock;
    SMALL_POOL_BLOCK* lists[SMALL_POOL_CLASSES] = {};
    SMALL_POOL_SLAB* slabs_with_room[SMALL_POOL_CLASSES] = {};
    std::vector<SMALL_POOL_SLAB*> slabs;
    std::uintptr_t last_token = 0;
    // Slabs cut from regions so far; past SLABS_BEFORE_REGIONS heap slabs.
    std::size_t heap_slabs = 0;
    // The part of the current region not given out as slabs yet.
    char* region_next = nullptr;
    char* region_end = nullptr;
};

ORPHANS& orphans() {
    // Never destroyed: threads may end while the process ends.
    static ORPHANS* const shared = new ORPHANS;
    return *shared;
}

char* slab_end(SMALL_POOL_SLAB* slab) { return reinterpret_cast<char*>(slab) + SMALL_POOL_SLAB_SIZE; }

std::size_t blocks_per_slab(std::size_t size_class) {
    return (SMALL_POOL_SLAB_SIZE - SMALL_POOL_SLAB_HEAD_ROOM) / small_pool_class_size(size_class);
}

std::size_t uncut_blocks(SMALL_POOL_SLAB* slab) {
    return static_cast<std::size_t>(slab_end(slab) - slab->uncut) / small_pool_class_size(slab->size_class);
}

bool has_room(SMALL_POOL_SLAB* slab) { return slab->free != nullptr || uncut_blocks(slab) > 0; }

SMALL_POOL_BLOCK* last_block(SMALL_POOL_BLOCK* list) {
    while (list->next != nullptr) list = list->next;
    return list;
}

// Leaves the thread's lists and slabs to the orphans when the thread ends.
struct POOL_RELEASE {
    ~POOL_RELEASE() {
        ORPHANS& shared = orphans();
        std::lock_guard<std::mutex> hold(shared.lock);
        for (std::size_t index = 0; index < SMALL_POOL_CLASSES; index++) {
            SMALL_POOL_BLOCK* list = small_pool_lists[index];
            if (list == nullptr) continue;
            // (The walk to the end is needed only when there is a list to
            // join: a program's main thread may end with millions of blocks.)
            if (shared.lists[index] != nullptr) last_block(list)->next = shared.lists[index];
            shared.lists[index] = list;
            small_pool_lists[index] = nullptr;
        }
        for (SMALL_POOL_SLAB* slab : shared.slabs) {
            if (token_of(slab->key.load(std::memory_order_relaxed)) != small_pool_owner) continue;
            slab->key.store(orphan_key(slab->size_class), std::memory_order_relaxed);
            slab->head = &slab->free;
            if (has_room(slab)) {
                slab->next_available = shared.slabs_with_room[slab->size_class];
                shared.slabs_with_room[slab->size_class] = slab;
            }
        }
        for (std::size_t index = 0; index < SMALL_POOL_CLASSES; index++) {
            current_slabs[index] = nullptr;
            small_pool_available[index] = nullptr;
        }
        // Blocks freed while the thread's other records go join lists of a
        // token of their own, which nothing takes over.
        small_pool_owner = 0;
        for (std::uintptr_t& key : small_pool_keys) key = 0;
    }
};

thread_local POOL_RELEASE pool_release;

// Gives the thread its token at its first slow path.
void enrol_thread() {
    if (small_pool_owner != 0) return;
    static_cast<void>(&pool_release);  // registers the hand-over at thread end
    ORPHANS& shared = orphans();
    std::lock_guard<std::mutex> hold(shared.lock);
    shared.last_token += SMALL_POOL_TOKEN_STEP;
    small_pool_owner = shared.last_token;
    for (std::size_t index = 0; index < SMALL_POOL_CLASSES; index++) small_pool_keys[index] = small_pool_owner + index;
}

// Past this many slabs a program holds many records: further slabs are cut
// from regions the size of a huge page, which the system may back with one
// page each instead of 512 faults of small pages.
constexpr std::size_t SLABS_BEFORE_REGIONS = 64;
constexpr std::size_t REGION_SIZE = HUGE_REGION_ALIGNMENT;
static_assert(REGION_SIZE % SMALL_POOL_SLAB_SIZE == 0);

// A fresh region aligned to its size, or null when none can be had (slabs
// then come one by one). Regions are mapped directly, so that each of their
// slabs can be unmapped on its own when the pool is trimmed.
char* new_region() { return static_cast<char*>(map_huge_region(REGION_SIZE)); }

// A slab from the current region, or null when no region can be had.
char* slab_of_region(ORPHANS& shared) {
    if (shared.region_next == shared.region_end) {
        char* region = new_region();
        if (region == nullptr) return nullptr;
        shared.region_next = region;
        shared.region_end = region + REGION_SIZE;
    }
    char* slab = shared.region_next;
    shared.region_next += SMALL_POOL_SLAB_SIZE;
    return slab;
}

constexpr std::align_val_t SLAB_ALIGNMENT{SMALL_POOL_SLAB_SIZE};

// A fresh slab of the class, owned by the thread, with nothing cut yet.
SMALL_POOL_SLAB* new_slab(ORPHANS& shared, std::size_t size_class) {
    // The record is made room for first: a slab is never handed out unlisted.
    if (shared.slabs.size() == shared.slabs.capacity()) shared.slabs.reserve(2 * shared.slabs.size() + 64);
    char* place = nullptr;
    SMALL_POOL_ORIGIN origin = SMALL_POOL_ORIGIN::REGION;
    if (shared.heap_slabs >= SLABS_BEFORE_REGIONS) place = slab_of_region(shared);
    if (place == nullptr) {
        place = static_cast<char*>(::operator new(SMALL_POOL_SLAB_SIZE, SLAB_ALIGNMENT));
        origin = SMALL_POOL_ORIGIN::HEAP;
        shared.heap_slabs++;
    }
    auto* slab = ::new (place) SMALL_POOL_SLAB{};
    slab->key.store(small_pool_owner + size_class, std::memory_order_relaxed);
    slab->uncut = place + SMALL_POOL_SLAB_HEAD_ROOM;
    slab->size_class = static_cast<unsigned char>(size_class);
    slab->origin = origin;
    shared.slabs.push_back(slab);
    return slab;
}

// Every block starts on a multiple of this many bytes from its slab.
constexpr std::size_t BLOCK_GRAIN = 8;
static_assert(small_pool_class_size(0) % BLOCK_GRAIN == 0 && SMALL_POOL_SLAB_HEAD_ROOM % BLOCK_GRAIN == 0);
constexpr std::size_t GRAINS_PER_MARK_WORD = 64;
constexpr std::size_t MARK_WORDS = SMALL_POOL_SLAB_SIZE / BLOCK_GRAIN / GRAINS_PER_MARK_WORD;

// The free blocks of the slab (its own list, of its class) relinked in the
// order of their addresses. They were freed in whatever order the program
// dropped its records; taken in that order, a structure built later would
// lie scattered over the slab, and every walk of it would miss the cache.
// Marked in a bitmap and read back word by word: linear in the blocks, a
// few instructions each, where a sort would compare.
SMALL_POOL_BLOCK* in_address_order(SMALL_POOL_SLAB* slab, SMALL_POOL_BLOCK* list) {
    if (list == nullptr || list->next == nullptr) return list;
    auto* start = reinterpret_cast<char*>(slab);
    // Only the words up to the uncut part can have a mark.
    std::size_t words =
        (static_cast<std::size_t>(slab->uncut - start) / BLOCK_GRAIN + GRAINS_PER_MARK_WORD - 1) / GRAINS_PER_MARK_WORD;
    std::uint64_t marks[MARK_WORDS];
    std::fill_n(marks, words, std::uint64_t{0});
    for (SMALL_POOL_BLOCK* block = list; block != nullptr; block = block->next) {
        std::size_t grain = static_cast<std::size_t>(reinterpret_cast<char*>(block) - start) / BLOCK_GRAIN;
        marks[grain / GRAINS_PER_MARK_WORD] |= std::uint64_t{1} << (grain % GRAINS_PER_MARK_WORD);
    }
    SMALL_POOL_BLOCK* first = nullptr;
    SMALL_POOL_BLOCK** link = &first;
    for (std::size_t word = 0; word < words; word++) {
        char* base = start + word * GRAINS_PER_MARK_WORD * BLOCK_GRAIN;
        for (std::uint64_t bits = marks[word]; bits != 0; bits &= bits - 1) {
            auto* block = reinterpret_cast<SMALL_POOL_BLOCK*>(base + std::countr_zero(bits) * BLOCK_GRAIN);
            *link = block;
            link = &block->next;
        }
    }
    *link = nullptr;
    return first;
}

// Makes the slab the one the thread takes blocks of its class from: its
// free blocks become the thread's list, which is empty when this is called.
void make_current(SMALL_POOL_SLAB* slab, std::size_t size_class) {
    slab->key.store(small_pool_owner + size_class, std::memory_order_relaxed);
    small_pool_lists[size_class] = in_address_order(slab, slab->free);
    slab->free = nullptr;
    slab->head = &small_pool_lists[size_class];
    current_slabs[size_class] = slab;
}

// The next block of the thread's list, else one cut from its current slab.
void* block_of_current(std::size_t size_class) {
    if (SMALL_POOL_BLOCK* block = small_pool_lists[size_class]) {
        small_pool_lists[size_class] = block->next;
        return block;
    }
    SMALL_POOL_SLAB* slab = current_slabs[size_class];
    char* next = slab->uncut;
    slab->uncut = next + small_pool_class_size(size_class);
    return next;
}

// small_pool_fresh when the current slab is used up (or there is none yet).
// Out of line: a block cut from the current slab, the usual fresh block,
// then saves no registers.
//
// The next slab is the one freed into last after it was full: its blocks
// were freed most recently, so they and its head are the likeliest to be in
// the cache, and a structure freed as a whole lists its slabs there together.
[[gnu::noinline]] void* block_of_other_slab(std::size_t size_class) {
    enrol_thread();
    if (SMALL_POOL_SLAB* used_up = current_slabs[size_class]) {
        // Full until a block of it is freed, which lists it again.
        used_up->head = &used_up->free;
        used_up->key.store(small_pool_owner + size_class + SMALL_POOL_KEY_FULL, std::memory_order_relaxed);
        current_slabs[size_class] = nullptr;
    }
    if (SMALL_POOL_SLAB* next = small_pool_available[size_class]) {
        small_pool_available[size_class] = next->next_available;
        make_current(next, size_class);
        return block_of_current(size_class);
    }
    ORPHANS& shared = orphans();
    std::lock_guard<std::mutex> hold(shared.lock);
    // Before a new slab, the blocks that ended threads left: first their
    // lists, taken over whole, then their slabs.
    if (SMALL_POOL_BLOCK* list = shared.lists[size_class]) {
        shared.lists[size_class] = nullptr;
        small_pool_lists[size_class] = list->next;
        return list;
    }
    if (SMALL_POOL_SLAB* left = shared.slabs_with_room[size_class]) {
        shared.slabs_with_room[size_class] = left->next_available;
        make_current(left, size_class);
        return block_of_current(size_class);
    }
    make_current(new_slab(shared, size_class), size_class);
    return block_of_current(size_class);
}

}  // namespace

void* small_pool_fresh(std::size_t size_class) {
    std::size_t size = small_pool_class_size(size_class);
    SMALL_POOL_SLAB* slab = current_slabs[size_class];
    if (slab == nullptr || slab_end(slab) - slab->uncut < std::ptrdiff_t(size)) return block_of_other_slab(size_class);
    char* next = slab->uncut;
    slab->uncut = next + size;
    return next;
}

void small_pool_give_apart(void* block, std::size_t size_class) noexcept {
    auto* free_block = static_cast<SMALL_POOL_BLOCK*>(block);
    SMALL_POOL_SLAB* slab = small_pool_slab_of(block);
    if (small_pool_owner != 0 &&
        slab->key.load(std::memory_order_relaxed) == small_pool_owner + size_class + SMALL_POOL_KEY_FULL) {
        slab->key.store(small_pool_owner + size_class, std::memory_order_relaxed);
        free_block->next = nullptr;
        slab->free = free_block;
        slab->next_available = small_pool_available[size_class];
        small_pool_available[size_class] = slab;
        return;
    }
    // (A mutex never fails to lock here: the lock is never held recursively.)
    try {
        enrol_thread();
    } catch (...) {
        return;  // the block is kept by its slab
    }
    free_block->next = small_pool_lists[size_class];
    small_pool_lists[size_class] = free_block;
}

namespace {

// Counts the blocks of a list that lie in slabs of its class which the
// trim may give back.
void count_free_blocks(SMALL_POOL_BLOCK* list, std::size_t size_class) {
    for (SMALL_POOL_BLOCK* block = list; block != nullptr; block = block->next) {
        SMALL_POOL_SLAB* slab = small_pool_slab_of(block);
        if (slab->size_class == size_class) slab->counted++;
    }
}

// A slab all of whose blocks were found free is marked by a count that no
// slab reaches otherwise.
constexpr std::uint32_t GIVE_BACK = ~std::uint32_t{0};

bool goes_back(const SMALL_POOL_SLAB* slab) { return slab->counted == GIVE_BACK; }

// Unlinks from the list the blocks of slabs marked to go back.
void unlink_given_back(SMALL_POOL_BLOCK*& list) {
    SMALL_POOL_BLOCK** link = &list;
    while (SMALL_POOL_BLOCK* block = *link) {
        if (goes_back(small_pool_slab_of(block))) {
            *link = block->next;
        } else {
            link = &block->next;
        }
    }
}

// Unlinks from a list of slabs those marked to go back.
void unlink_given_back(SMALL_POOL_SLAB*& slabs) {
    SMALL_POOL_SLAB** link = &slabs;
    while (SMALL_POOL_SLAB* slab = *link) {
        if (goes_back(slab)) {
            *link = slab->next_available;
        } else {
            link = &slab->next_available;
        }
    }
}

void give_back(SMALL_POOL_SLAB* slab, ORPHANS& shared) {
    void* start = slab;
    SMALL_POOL_ORIGIN origin = slab->origin;
    slab->~SMALL_POOL_SLAB();
    if (origin == SMALL_POOL_ORIGIN::HEAP) {
        ::operator delete(start, SLAB_ALIGNMENT);
        shared.heap_slabs--;
    } else {
        munmap(start, SMALL_POOL_SLAB_SIZE);
    }
}

}  // namespace

std::size_t small_pool_trim() {
    ORPHANS& shared = orphans();
    std::lock_guard<std::mutex> hold(shared.lock);
    std::vector<SMALL_POOL_SLAB*>& slabs = shared.slabs;
    // Only the slabs of this thread and of threads that ended: the lists of
    // the others change under it.
    auto may_go = [](const SMALL_POOL_SLAB* slab) {
        std::uintptr_t token = token_of(slab->key.load(std::memory_order_relaxed));
        return token == 0 || token == small_pool_owner;
    };
    for (SMALL_POOL_SLAB* slab : slabs) slab->counted = 0;
    for (std::size_t size_class = 0; size_class < SMALL_POOL_CLASSES; size_class++) {
        count_free_blocks(small_pool_lists[size_class], size_class);
        count_free_blocks(shared.lists[size_class], size_class);
    }
    std::size_t marked = 0;
    for (SMALL_POOL_SLAB* slab : slabs) {
        if (!may_go(slab)) {
            slab->counted = 0;
            continue;
        }
        std::size_t free_count = slab->counted + uncut_blocks(slab);
        for (SMALL_POOL_BLOCK* block = slab->free; block != nullptr; block = block->next) free_count++;
        bool all_free = free_count == blocks_per_slab(slab->size_class);
        slab->counted = all_free ? GIVE_BACK : 0;
        if (all_free) marked++;
    }
    if (marked == 0) return 0;
    for (std::size_t size_class = 0; size_class < SMALL_POOL_CLASSES; size_class++) {
        unlink_given_back(small_pool_lists[size_class]);
        unlink_given_back(shared.lists[size_class]);
        unlink_given_back(small_pool_available[size_class]);
        unlink_given_back(shared.slabs_with_room[size_class]);
        if (current_slabs[size_class] != nullptr && goes_back(current_slabs[size_class]))
            current_slabs[size_class] = nullptr;
    }
    auto kept_end =
        std::stable_partition(slabs.begin(), slabs.end(), [](const SMALL_POOL_SLAB* slab) { return !goes_back(slab); });
    for (auto slab = kept_end; slab != slabs.end(); ++slab) give_back(*slab, shared);
    slabs.erase(kept_end, slabs.end());
    return marked * SMALL_POOL_SLAB_SIZE;
}
