#include "base/small_pool.h"

#include "base/huge_region.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

thread_local constinit SMALL_POOL_BLOCK* small_pool_lists[SMALL_POOL_CLASSES] = {};

namespace {

// Every slab is this large; the records of a class are cut from it one
// after the other, so the pages a program never reaches are never touched.
constexpr std::size_t SLAB_SIZE = 64 * 1024;
// Slabs start on a cache line, so that a block of 64 bytes fills one.
constexpr std::align_val_t SLAB_ALIGNMENT{64};

// The part of the thread's current slab of each class not cut yet.
thread_local constinit char* slab_next[SMALL_POOL_CLASSES] = {};
thread_local constinit char* slab_end[SMALL_POOL_CLASSES] = {};

// Where a slab's storage came from, which decides how it goes back.
enum class SLAB_ORIGIN : unsigned char { HEAP, REGION };

// One slab handed out: its start, its class, where it came from, and the
// free blocks counted in it while the pool is trimmed.
struct SLAB_RECORD {
    char* start;
    unsigned free_count;
    unsigned char size_class;
    SLAB_ORIGIN origin;
};

// The free lists of threads that ended, per class, for the threads that
// need blocks later.
// Every slab is listed there too, so that it stays reachable and can be
// given back when all its blocks are free.
struct ORPHANS {
    std::mutex lock;
    SMALL_POOL_BLOCK* lists[SMALL_POOL_CLASSES] = {};
    std::vector<SLAB_RECORD> slabs;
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

SMALL_POOL_BLOCK* last_block(SMALL_POOL_BLOCK* list) {
    while (list->next != nullptr) list = list->next;
    return list;
}

// Leaves the thread's free lists to the orphans when the thread ends.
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
    }
};

thread_local POOL_RELEASE pool_release;

// Takes over the orphaned list of the class, if there is one: its first
// block is returned, the rest becomes the thread's list.
void* adopt_orphans(std::size_t size_class) {
    ORPHANS& shared = orphans();
    std::lock_guard<std::mutex> hold(shared.lock);
    SMALL_POOL_BLOCK* list = shared.lists[size_class];
    if (list == nullptr) return nullptr;
    shared.lists[size_class] = nullptr;
    small_pool_lists[size_class] = list->next;
    return list;
}

// Past this many slabs a program holds many records: further slabs are cut
// from regions the size of a huge page, which the system may back with one
// page each instead of 512 faults of small pages.
constexpr std::size_t SLABS_BEFORE_REGIONS = 64;
constexpr std::size_t REGION_SIZE = HUGE_REGION_ALIGNMENT;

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
    shared.region_next += SLAB_SIZE;
    return slab;
}

char* new_slab(std::size_t size_class) {
    ORPHANS& shared = orphans();
    std::lock_guard<std::mutex> hold(shared.lock);
    // The record is made room for first: a slab is never handed out unlisted.
    if (shared.slabs.size() == shared.slabs.capacity()) shared.slabs.reserve(2 * shared.slabs.size() + 64);
    auto size_class_byte = static_cast<unsigned char>(size_class);
    if (shared.heap_slabs >= SLABS_BEFORE_REGIONS) {
        if (char* slab = slab_of_region(shared)) {
            shared.slabs.push_back(SLAB_RECORD{slab, 0, size_class_byte, SLAB_ORIGIN::REGION});
            return slab;
        }
    }
    char* slab = static_cast<char*>(::operator new(SLAB_SIZE, SLAB_ALIGNMENT));
    shared.slabs.push_back(SLAB_RECORD{slab, 0, size_class_byte, SLAB_ORIGIN::HEAP});
    shared.heap_slabs++;
    return slab;
}

}  // namespace

namespace {

// small_pool_fresh when the slab of the class is used up (or none was cut
// yet). Out of line: a block cut from the running slab, the usual fresh
// block, then saves no registers.
[[gnu::noinline]] void* block_of_new_slab(std::size_t size_class) {
    static_cast<void>(&pool_release);  // registers the hand-over at thread end
    // Before a new slab, the blocks that ended threads left.
    if (void* block = adopt_orphans(size_class)) return block;
    char* next = new_slab(size_class);
    slab_end[size_class] = next + SLAB_SIZE;
    slab_next[size_class] = next + small_pool_class_size(size_class);
    return next;
}

}  // namespace

void* small_pool_fresh(std::size_t size_class) {
    std::size_t size = small_pool_class_size(size_class);
    char* next = slab_next[size_class];
    if (next == nullptr || slab_end[size_class] - next < std::ptrdiff_t(size)) return block_of_new_slab(size_class);
    slab_next[size_class] = next + size;
    return next;
}

namespace {

std::uintptr_t address_of(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

// The record of the slab that holds `block`, or null. Blocks freed one after
// the other mostly lie in the same slab, so the record found last is tried
// first.
SLAB_RECORD* slab_holding(std::vector<SLAB_RECORD>& slabs, const void* block, std::size_t& last) {
    std::uintptr_t at = address_of(block);
    if (last < slabs.size() && at - address_of(slabs[last].start) < SLAB_SIZE) return &slabs[last];
    auto after = std::upper_bound(slabs.begin(), slabs.end(), at,
                                  [](std::uintptr_t a, const SLAB_RECORD& slab) { return a < address_of(slab.start); });
    if (after == slabs.begin()) return nullptr;
    --after;
    if (at - address_of(after->start) >= SLAB_SIZE) return nullptr;
    last = static_cast<std::size_t>(after - slabs.begin());
    return &*after;
}

std::size_t blocks_per_slab(std::size_t size_class) { return SLAB_SIZE / small_pool_class_size(size_class); }

void count_free_blocks(std::vector<SLAB_RECORD>& slabs, SMALL_POOL_BLOCK* list, std::size_t size_class) {
    std::size_t last = slabs.size();
    for (SMALL_POOL_BLOCK* block = list; block != nullptr; block = block->next) {
        SLAB_RECORD* slab = slab_holding(slabs, block, last);
        if (slab != nullptr && slab->size_class == size_class) slab->free_count++;
    }
}

// A slab all of whose blocks were found free is marked by a count one past
// its blocks; every other count goes back to zero.
constexpr unsigned GIVE_BACK = ~0u;

// Unlinks from the list the blocks of slabs marked to go back.
void unlink_given_back(std::vector<SLAB_RECORD>& slabs, SMALL_POOL_BLOCK*& list) {
    std::size_t last = slabs.size();
    SMALL_POOL_BLOCK** link = &list;
    while (SMALL_POOL_BLOCK* block = *link) {
        SLAB_RECORD* slab = slab_holding(slabs, block, last);
        if (slab != nullptr && slab->free_count == GIVE_BACK) {
            *link = block->next;
        } else {
            link = &block->next;
        }
    }
}

void give_back(SLAB_RECORD& slab, ORPHANS& shared) {
    if (slab.origin == SLAB_ORIGIN::HEAP) {
        ::operator delete(slab.start, SLAB_ALIGNMENT);
        shared.heap_slabs--;
    } else {
        munmap(slab.start, SLAB_SIZE);
    }
}

}  // namespace

std::size_t small_pool_trim() {
    ORPHANS& shared = orphans();
    std::lock_guard<std::mutex> hold(shared.lock);
    std::vector<SLAB_RECORD>& slabs = shared.slabs;
    std::sort(slabs.begin(), slabs.end(),
              [](const SLAB_RECORD& a, const SLAB_RECORD& b) { return address_of(a.start) < address_of(b.start); });
    for (SLAB_RECORD& slab : slabs) slab.free_count = 0;
    for (std::size_t size_class = 0; size_class < SMALL_POOL_CLASSES; size_class++) {
        count_free_blocks(slabs, small_pool_lists[size_class], size_class);
        count_free_blocks(slabs, shared.lists[size_class], size_class);
    }
    // Blocks on the lists of other running threads are not counted: their
    // slabs stay. So does a slab that is still being cut, whose count stays
    // below its blocks.
    std::size_t marked = 0;
    for (SLAB_RECORD& slab : slabs) {
        bool all_free = slab.free_count == blocks_per_slab(slab.size_class);
        slab.free_count = all_free ? GIVE_BACK : 0;
        if (all_free) marked++;
    }
    if (marked == 0) return 0;
    for (std::size_t size_class = 0; size_class < SMALL_POOL_CLASSES; size_class++) {
        unlink_given_back(slabs, small_pool_lists[size_class]);
        unlink_given_back(slabs, shared.lists[size_class]);
        // A slab that this thread cut to its end may be among them.
        if (slab_end[size_class] != nullptr) {
            std::size_t last = slabs.size();
            SLAB_RECORD* slab = slab_holding(slabs, slab_end[size_class] - SLAB_SIZE, last);
            if (slab != nullptr && slab->free_count == GIVE_BACK)
                slab_next[size_class] = slab_end[size_class] = nullptr;
        }
    }
    for (SLAB_RECORD& slab : slabs) {
        if (slab.free_count == GIVE_BACK) give_back(slab, shared);
    }
    slabs.erase(std::remove_if(slabs.begin(), slabs.end(),
                               [](const SLAB_RECORD& slab) { return slab.free_count == GIVE_BACK; }),
                slabs.end());
    return marked * SLAB_SIZE;
}
