#include "base/small_pool.h"

#include <sys/mman.h>

#include <cstdlib>
#include <mutex>
#include <vector>

thread_local constinit SMALL_POOL_BLOCK* small_pool_lists[SMALL_POOL_CLASSES] = {};

namespace {

// Every slab is this large; the records of a class are cut from it one
// after the other, so the pages a program never reaches are never touched.
constexpr std::size_t SLAB_SIZE = 64 * 1024;

// The part of the thread's current slab of each class not cut yet.
thread_local constinit char* slab_next[SMALL_POOL_CLASSES] = {};
thread_local constinit char* slab_end[SMALL_POOL_CLASSES] = {};

// The free lists of threads that ended, per class, for the threads that
// need blocks later.
// The slabs are listed there too, so that they stay reachable.
struct ORPHANS {
    std::mutex lock;
    SMALL_POOL_BLOCK* lists[SMALL_POOL_CLASSES] = {};
    std::vector<char*> slabs;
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
constexpr std::size_t REGION_SIZE = 2 * 1024 * 1024;

// A fresh region, or null when none can be had (slabs then come one by one).
char* new_region() {
    void* region = std::aligned_alloc(REGION_SIZE, REGION_SIZE);
    if (region == nullptr) return nullptr;
#ifdef MADV_HUGEPAGE
    madvise(region, REGION_SIZE, MADV_HUGEPAGE);
#endif
    return static_cast<char*>(region);
}

char* new_slab() {
    ORPHANS& shared = orphans();
    std::lock_guard<std::mutex> hold(shared.lock);
    if (shared.slabs.size() >= SLABS_BEFORE_REGIONS) {
        if (shared.region_next == shared.region_end) {
            if (char* region = new_region()) {
                shared.region_next = region;
                shared.region_end = region + REGION_SIZE;
                shared.slabs.push_back(region);
            }
        }
        if (shared.region_next != shared.region_end) {
            char* slab = shared.region_next;
            shared.region_next += SLAB_SIZE;
            return slab;
        }
    }
    char* slab = static_cast<char*>(::operator new(SLAB_SIZE));
    shared.slabs.push_back(slab);
    return slab;
}

}  // namespace

void* small_pool_fresh(std::size_t size_class) {
    static_cast<void>(&pool_release);  // registers the hand-over at thread end
    std::size_t size = small_pool_class_size(size_class);
    char* next = slab_next[size_class];
    if (next == nullptr || slab_end[size_class] - next < std::ptrdiff_t(size)) {
        // Before a new slab, the blocks that ended threads left.
        if (void* block = adopt_orphans(size_class)) return block;
        next = new_slab();
        slab_end[size_class] = next + SLAB_SIZE;
    }
    slab_next[size_class] = next + size;
    return next;
}
