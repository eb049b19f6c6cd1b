// The small-record pool: blocks cut from slabs must never overlap, freed
// blocks come back first, and the blocks of a thread that ended serve the
// threads that need blocks later.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "base/small_pool.h"

namespace {

#ifdef ZELNO_POOL_OFF
#define SKIP_WITHOUT_POOL() GTEST_SKIP() << "the pool steps aside under the address sanitizer"
#else
#define SKIP_WITHOUT_POOL() static_cast<void>(0)
#endif

// Every class, across several slabs: each block is filled with its own
// byte, and every block still holds its byte once all are filled.
TEST(SmallPool, BlocksOfEveryClassAreDistinctAcrossSlabs) {
    for (std::size_t size = 24; size <= SMALL_POOL_LIMIT; size += 8) {
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 3000; i++) {
            auto* block = static_cast<unsigned char*>(small_pool_take(size));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(void*), 0u);
            std::memset(block, i & 0xff, size);
            blocks.push_back(block);
        }
        for (int i = 0; i < 3000; i++) {
            for (std::size_t byte = 0; byte < size; byte++) {
                ASSERT_EQ(blocks[i][byte], i & 0xff) << "size " << size << " block " << i;
            }
        }
        for (unsigned char* block : blocks) small_pool_give(block, size);
    }
}

// A program that holds many records: blocks of several classes, taken in
// turn, far past the slabs of a small program, all stay apart.
TEST(SmallPool, BlocksOfClassesTakenInTurnStayApartPastManySlabs) {
    constexpr std::size_t sizes[] = {40, 56, 96, 264};
    constexpr int rounds = 40000;  // over 16 MB in all
    std::vector<std::pair<unsigned char*, std::size_t>> blocks;
    for (int i = 0; i < rounds; i++) {
        for (std::size_t size : sizes) {
            auto* block = static_cast<unsigned char*>(small_pool_take(size));
            std::memset(block, static_cast<int>((blocks.size() * 7) & 0xff), size);
            blocks.emplace_back(block, size);
        }
    }
    for (std::size_t i = 0; i < blocks.size(); i++) {
        auto [block, size] = blocks[i];
        ASSERT_EQ(block[0], (i * 7) & 0xff) << "block " << i;
        ASSERT_EQ(block[size - 1], (i * 7) & 0xff) << "block " << i;
    }
    for (auto [block, size] : blocks) small_pool_give(block, size);
}

TEST(SmallPool, FreedBlockComesBackFirst) {
    SKIP_WITHOUT_POOL();
    void* first = small_pool_take(88);
    small_pool_give(first, 88);
    void* again = small_pool_take(88);
    EXPECT_EQ(again, first);
    small_pool_give(again, 88);
}

TEST(SmallPool, BlocksOfAnEndedThreadServeANewThread) {
    SKIP_WITHOUT_POOL();
    constexpr std::size_t size = 232;
    std::set<void*> left;
    std::thread([&] {
        std::vector<void*> blocks;
        for (int i = 0; i < 100; i++) blocks.push_back(small_pool_take(size));
        for (void* block : blocks) {
            left.insert(block);
            small_pool_give(block, size);
        }
    }).join();
    void* adopted = nullptr;
    std::thread([&] {
        adopted = small_pool_take(size);
        small_pool_give(adopted, size);
    }).join();
    EXPECT_EQ(left.count(adopted), 1u);
}

// Trimming gives back the slabs whose blocks are all free and keeps every
// slab that holds a block still in use: the kept blocks keep their bytes,
// and the pool serves blocks of every class afterwards.
TEST(SmallPool, TrimGivesBackFreeSlabsAndKeepsHeldBlocks) {
    SKIP_WITHOUT_POOL();
    constexpr std::size_t size = 72;
    constexpr int count = 200000;  // far past one slab, into regions
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < count; i++) blocks.push_back(static_cast<unsigned char*>(small_pool_take(size)));
    std::vector<unsigned char*> held;
    for (int i = 0; i < count; i++) {
        if (i % 5000 == 0) {
            std::memset(blocks[i], i & 0xff, size);
            held.push_back(blocks[i]);
        } else {
            small_pool_give(blocks[i], size);
        }
    }
    EXPECT_GT(small_pool_trim(), std::size_t(8) * 1024 * 1024);
    for (unsigned char* block : held) {
        int i = static_cast<int>(std::find(blocks.begin(), blocks.end(), block) - blocks.begin());
        for (std::size_t byte = 0; byte < size; byte++) ASSERT_EQ(block[byte], i & 0xff);
    }
    // Nothing is left to give back; blocks of this and other classes are
    // still had, apart from the held ones.
    EXPECT_EQ(small_pool_trim(), 0u);
    std::set<void*> again;
    for (std::size_t other : {size, std::size_t(24), std::size_t(264)}) {
        for (int i = 0; i < 20000; i++) {
            void* block = small_pool_take(other);
            std::memset(block, 0x5a, other);
            EXPECT_TRUE(again.insert(block).second);
            EXPECT_EQ(std::find(held.begin(), held.end(), block), held.end());
        }
    }
    for (unsigned char* block : held) EXPECT_EQ(block[0], block[size - 1]);
    for (unsigned char* block : held) small_pool_give(block, size);
}

}  // namespace
