#include "base/small_pool.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZELNO_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELNO_POOL_OFF 1
#endif
#endif

#ifndef ZELNO_POOL_OFF
namespace {

constexpr std::size_t CLASS_COUNT = SMALL_POOL_LIMIT / 16;

struct FREE_BLOCK {
    FREE_BLOCK* next;
};

// Constant-initialised, so that reaching it costs no guard check.
thread_local FREE_BLOCK* free_lists[CLASS_COUNT];
thread_local std::size_t free_counts[CLASS_COUNT];

// Beyond this many free blocks of a class, blocks go back to the allocator:
// a program that once held a million values keeps no million spare blocks.
constexpr std::size_t KEEP_PER_CLASS = 4096;

// Hands the blocks of the thread's free lists back when the thread ends.
struct POOL_RELEASE {
    ~POOL_RELEASE() {
        for (std::size_t index = 0; index < CLASS_COUNT; index++) {
            while (FREE_BLOCK* block = free_lists[index]) {
                free_lists[index] = block->next;
                ::operator delete(static_cast<void*>(block));
            }
            free_counts[index] = 0;
        }
    }
};

thread_local POOL_RELEASE pool_release;

std::size_t class_of(std::size_t size) { return size == 0 ? 0 : (size - 1) / 16; }

}  // namespace
#endif

void* small_pool_take(std::size_t size) {
#ifndef ZELNO_POOL_OFF
    if (size <= SMALL_POOL_LIMIT) {
        std::size_t index = class_of(size);
        if (FREE_BLOCK* block = free_lists[index]) {
            free_lists[index] = block->next;
            free_counts[index]--;
            return block;
        }
        static_cast<void>(&pool_release);  // registers the release at thread end
        return ::operator new((index + 1) * 16);
    }
#endif
    return ::operator new(size);
}

void small_pool_give(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
#ifndef ZELNO_POOL_OFF
    if (size <= SMALL_POOL_LIMIT) {
        FREE_BLOCK* free_block = static_cast<FREE_BLOCK*>(block);
        std::size_t index = class_of(size);
        if (free_counts[index] < KEEP_PER_CLASS) {
            free_block->next = free_lists[index];
            free_lists[index] = free_block;
            free_counts[index]++;
            return;
        }
    }
#endif
    ::operator delete(block);
}
