#include "base/small_pool.h"

thread_local constinit SMALL_POOL_BLOCK* small_pool_lists[SMALL_POOL_CLASSES] = {};
thread_local constinit std::size_t small_pool_counts[SMALL_POOL_CLASSES] = {};

namespace {

// Hands the blocks of the thread's free lists back when the thread ends.
struct POOL_RELEASE {
    ~POOL_RELEASE() {
        for (std::size_t index = 0; index < SMALL_POOL_CLASSES; index++) {
            while (SMALL_POOL_BLOCK* block = small_pool_lists[index]) {
                small_pool_lists[index] = block->next;
                ::operator delete(static_cast<void*>(block));
            }
            small_pool_counts[index] = 0;
        }
    }
};

thread_local POOL_RELEASE pool_release;

}  // namespace

void* small_pool_fresh(std::size_t size_class) {
    static_cast<void>(&pool_release);  // registers the release at thread end
    return ::operator new(small_pool_class_size(size_class));
}

void small_pool_return(void* block) noexcept { ::operator delete(block); }
