// The small-record pool: blocks cut from slabs must never overlap, freed
// blocks come back first, blocks taken one after the other lie together
// whatever order they were freed in, blocks may be freed by another thread
// while their own one runs, and the blocks of a thread that ended serve the
// threads that need blocks later.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <random>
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

std::uintptr_t slab_number(const void* block) { return reinterpret_cast<std::uintptr_t>(block) / SMALL_POOL_SLAB_SIZE; }

std::size_t blocks_in_a_slab(std::size_t size) { return SMALL_POOL_SLAB_SIZE / small_pool_room(size); }

// Blocks of many slabs freed in a scrambled order come back slab by slab:
// a run of takes spans about as many slabs as its blocks fill, not every
// slab that has a free block.
TEST(SmallPool, BlocksTakenInARowLieTogetherAfterScrambledFrees) {
    SKIP_WITHOUT_POOL();
    constexpr std::size_t size = 48;
    const std::size_t per_slab = blocks_in_a_slab(size);
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < 24 * per_slab; i++) blocks.push_back(small_pool_take(size));
    std::shuffle(blocks.begin(), blocks.end(), std::mt19937(17));
    for (void* block : blocks) small_pool_give(block, size);
    for (int round = 0; round < 3; round++) {
        std::vector<void*> again;
        std::set<std::uintptr_t> slabs;
        for (std::size_t i = 0; i < 4 * per_slab; i++) {
            again.push_back(small_pool_take(size));
            slabs.insert(slab_number(again.back()));
        }
        // Four slabs' worth, and the partly used slab taken from first.
        EXPECT_LE(slabs.size(), 6u) << "round " << round;
        // Taken all again, and freed in the opposite order of the first
        // round: the next round still finds them together.
        std::shuffle(again.begin(), again.end(), std::mt19937(round));
        for (void* block : again) small_pool_give(block, size);
    }
}

// The free blocks of a slab taken up again come out in the order of their
// addresses, whatever order they were freed in and however many of its
// blocks are still held: a structure built from them lies in address order
// across the slab. Sizes at both ends of the classes and one between, the
// slab freed whole or in part.
TEST(SmallPool, FreeBlocksOfASlabTakenUpComeInAddressOrder) {
    SKIP_WITHOUT_POOL();
    enum class FREED { ALL, EVERY_THIRD, RANDOM_HALF, TWO };
    struct CASE {
        std::size_t size;
        FREED freed;
    };
    constexpr CASE cases[] = {{24, FREED::ALL},  {48, FREED::EVERY_THIRD},  {48, FREED::RANDOM_HALF}, {264, FREED::ALL},
                              {264, FREED::TWO}, {136, FREED::RANDOM_HALF}, {24, FREED::RANDOM_HALF}};
    std::mt19937 random(41);
    for (const CASE& c : cases) {
        const std::size_t per_slab = (SMALL_POOL_SLAB_SIZE - SMALL_POOL_SLAB_HEAD_ROOM) / small_pool_room(c.size);
        // Enough blocks that at least one slab is all ours and used up.
        std::vector<void*> held;
        for (std::size_t i = 0; i < 3 * per_slab; i++) held.push_back(small_pool_take(c.size));
        std::map<std::uintptr_t, std::vector<void*>> by_slab;
        for (void* block : held) by_slab[slab_number(block)].push_back(block);
        std::uintptr_t chosen = 0;
        for (const auto& [slab, blocks] : by_slab) {
            if (blocks.size() == per_slab && slab != slab_number(held.back())) chosen = slab;
        }
        ASSERT_NE(chosen, 0u) << "size " << c.size;
        std::vector<void*> freed;
        std::vector<void*>& of_slab = by_slab[chosen];
        std::sort(of_slab.begin(), of_slab.end());
        for (std::size_t i = 0; i < of_slab.size(); i++) {
            bool goes = c.freed == FREED::ALL || (c.freed == FREED::EVERY_THIRD && i % 3 == 0) ||
                        (c.freed == FREED::RANDOM_HALF && random() % 2 == 0) ||
                        (c.freed == FREED::TWO && (i == 1 || i == of_slab.size() - 2));
            if (goes) freed.push_back(of_slab[i]);
        }
        std::vector<void*> expected = freed;
        std::shuffle(freed.begin(), freed.end(), random);
        for (void* block : freed) {
            held.erase(std::find(held.begin(), held.end(), block));
            small_pool_give(block, c.size);
        }
        // What the current slab still has comes first, then the chosen one.
        std::vector<void*> run;
        for (std::size_t i = 0; i < 4 * per_slab && run.size() < expected.size(); i++) {
            void* block = small_pool_take(c.size);
            held.push_back(block);
            if (slab_number(block) == chosen) run.push_back(block);
        }
        EXPECT_EQ(run, expected) << "size " << c.size << ", case " << static_cast<int>(c.freed);
        for (void* block : held) small_pool_give(block, c.size);
    }
}

// Every block freed is taken again before a slab is added: a program that
// frees and rebuilds a structure keeps its footprint.
TEST(SmallPool, FreedBlocksAreAllReusedBeforeNewSlabs) {
    SKIP_WITHOUT_POOL();
    constexpr std::size_t size = 104;
    const std::size_t count = 10 * blocks_in_a_slab(size);
    std::vector<void*> first;
    for (std::size_t i = 0; i < count; i++) first.push_back(small_pool_take(size));
    std::set<std::uintptr_t> first_slabs;
    for (void* block : first) first_slabs.insert(slab_number(block));
    for (std::size_t i = 0; i < count; i += 2) small_pool_give(first[i], size);
    for (std::size_t i = 1; i < count; i += 2) small_pool_give(first[i], size);
    std::set<void*> freed(first.begin(), first.end());
    std::size_t reused = 0;
    std::vector<void*> second;
    for (std::size_t i = 0; i < count; i++) {
        second.push_back(small_pool_take(size));
        reused += freed.count(second.back());
    }
    // A few blocks may come from before the test, none from a new slab
    // while freed ones are left.
    EXPECT_GE(reused, count - blocks_in_a_slab(size));
    for (void* block : second) small_pool_give(block, size);
}

// A model of a program's records: blocks of several classes taken, freed,
// and cut into records of smaller classes that go back one by one, in a
// random interleaving. Every live record holds its own bytes, so a block
// handed out twice, or a record put back into the wrong class, shows as
// overwritten bytes.
TEST(SmallPool, InterleavedTakesGivesAndCutRecordsNeverOverlap) {
    SKIP_WITHOUT_POOL();
    struct RECORD {
        unsigned char* place;
        std::size_t size;
        unsigned char mark;
    };
    std::mt19937 random(29);
    std::vector<RECORD> live;
    unsigned char next_mark = 1;
    auto fill = [&](unsigned char* place, std::size_t size) {
        RECORD record{place, size, next_mark++};
        if (next_mark == 0) next_mark = 1;
        std::memset(place, record.mark, size);
        live.push_back(record);
    };
    auto check = [](const RECORD& record) {
        for (std::size_t byte = 0; byte < record.size; byte++) {
            if (record.place[byte] != record.mark) return false;
        }
        return true;
    };
    constexpr std::size_t sizes[] = {24, 32, 40, 48, 64, 96, 136, 200, 264};
    for (int step = 0; step < 300000; step++) {
        unsigned choice = random() % 8;
        if (choice < 4 || live.empty()) {
            std::size_t size = sizes[random() % std::size(sizes)];
            fill(static_cast<unsigned char*>(small_pool_take(size)), size);
        } else if (choice < 7) {
            std::size_t at = random() % live.size();
            RECORD record = live[at];
            ASSERT_TRUE(check(record)) << "step " << step;
            live[at] = live.back();
            live.pop_back();
            small_pool_give(record.place, record.size);
        } else {
            // Cut a record of 48 bytes or more into two that go back apart.
            std::size_t at = random() % live.size();
            RECORD record = live[at];
            std::size_t room = small_pool_room(record.size);
            if (room < 48) continue;
            ASSERT_TRUE(check(record)) << "step " << step;
            live[at] = live.back();
            live.pop_back();
            std::size_t first_room = 24 + 8 * (random() % ((room - 48) / 8 + 1));
            fill(record.place, first_room);
            fill(record.place + first_room, room - first_room);
        }
    }
    for (const RECORD& record : live) {
        ASSERT_TRUE(check(record));
        small_pool_give(record.place, record.size);
    }
}

// Blocks that one thread takes and another frees while both run: neither
// thread's lists or slabs get mixed up, and the blocks keep their bytes
// until they are freed.
TEST(SmallPool, BlocksFreedByAnotherRunningThreadStayApart) {
    SKIP_WITHOUT_POOL();
    constexpr std::size_t sizes[] = {32, 72, 160};
    constexpr int handed = 200000;
    std::mutex lock;
    std::condition_variable ready;
    std::deque<std::pair<unsigned char*, std::size_t>> passed;
    bool done = false;
    auto fill = [](unsigned char* block, std::size_t size) {
        std::memset(block, static_cast<int>(reinterpret_cast<std::uintptr_t>(block) >> 3 & 0xff), size);
    };
    auto intact = [](const unsigned char* block, std::size_t size) {
        auto mark = static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(block) >> 3 & 0xff);
        return block[0] == mark && block[size - 1] == mark;
    };
    std::vector<void*> own_of_freer;
    bool all_intact = true;
    std::thread freer([&] {
        // Takes and frees blocks of its own as well, of the same classes.
        std::mt19937 random(3);
        for (;;) {
            std::pair<unsigned char*, std::size_t> item;
            {
                std::unique_lock<std::mutex> hold(lock);
                ready.wait(hold, [&] { return done || !passed.empty(); });
                if (passed.empty()) break;
                item = passed.front();
                passed.pop_front();
            }
            if (!intact(item.first, item.second)) all_intact = false;
            small_pool_give(item.first, item.second);
            auto* own = static_cast<unsigned char*>(small_pool_take(item.second));
            fill(own, item.second);
            if (random() % 2 == 0) {
                if (!intact(own, item.second)) all_intact = false;
                small_pool_give(own, item.second);
            } else {
                own_of_freer.push_back(own);
                own_of_freer.push_back(reinterpret_cast<void*>(item.second));
            }
        }
        for (std::size_t i = 0; i < own_of_freer.size(); i += 2) {
            auto size = reinterpret_cast<std::size_t>(own_of_freer[i + 1]);
            if (!intact(static_cast<unsigned char*>(own_of_freer[i]), size)) all_intact = false;
            small_pool_give(own_of_freer[i], size);
        }
    });
    std::vector<std::pair<unsigned char*, std::size_t>> kept;
    for (int i = 0; i < handed; i++) {
        std::size_t size = sizes[i % std::size(sizes)];
        auto* block = static_cast<unsigned char*>(small_pool_take(size));
        fill(block, size);
        if (i % 3 == 0) {
            kept.emplace_back(block, size);
        } else {
            std::lock_guard<std::mutex> hold(lock);
            passed.emplace_back(block, size);
            ready.notify_one();
        }
        // Blocks kept here go back here, some while the other thread runs.
        if (kept.size() > 100) {
            for (auto [own, own_size] : kept) {
                ASSERT_TRUE(intact(own, own_size));
                small_pool_give(own, own_size);
            }
            kept.clear();
        }
    }
    {
        std::lock_guard<std::mutex> hold(lock);
        done = true;
        ready.notify_one();
    }
    freer.join();
    EXPECT_TRUE(all_intact);
    for (auto [own, own_size] : kept) small_pool_give(own, own_size);
    // The blocks the ended thread left serve this one.
    std::set<void*> again;
    for (int i = 0; i < 50000; i++) {
        void* block = small_pool_take(72);
        std::memset(block, 0x11, 72);
        EXPECT_TRUE(again.insert(block).second);
    }
    for (void* block : again) small_pool_give(block, 72);
}

// A trim gives back the slabs of a thread that ended once their blocks are
// all free, and keeps those of a running thread, whose blocks and lists are
// still its own: they stay usable after the trim.
TEST(SmallPool, TrimKeepsTheSlabsOfARunningThread) {
    SKIP_WITHOUT_POOL();
    constexpr std::size_t size = 120;
    const std::size_t count = 6 * blocks_in_a_slab(size);
    std::thread([&] {
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < count; i++) blocks.push_back(small_pool_take(size));
        for (void* block : blocks) small_pool_give(block, size);
    }).join();
    EXPECT_GE(small_pool_trim(), 5 * SMALL_POOL_SLAB_SIZE);

    std::mutex lock;
    std::condition_variable turn;
    int phase = 0;
    bool usable = true;
    std::thread running([&] {
        std::vector<unsigned char*> blocks;
        for (std::size_t i = 0; i < count; i++) blocks.push_back(static_cast<unsigned char*>(small_pool_take(size)));
        for (unsigned char* block : blocks) small_pool_give(block, size);
        unsigned char* held = static_cast<unsigned char*>(small_pool_take(size));
        std::memset(held, 0x77, size);
        {
            std::unique_lock<std::mutex> hold(lock);
            phase = 1;
            turn.notify_all();
            turn.wait(hold, [&] { return phase == 2; });
        }
        // Its free blocks are still its own after the trim.
        usable = held[0] == 0x77 && held[size - 1] == 0x77;
        for (std::size_t i = 0; i < count; i++) {
            blocks[i] = static_cast<unsigned char*>(small_pool_take(size));
            std::memset(blocks[i], static_cast<int>(i & 0xff), size);
        }
        for (std::size_t i = 0; i < count; i++) {
            if (blocks[i][0] != (i & 0xff) || blocks[i][size - 1] != (i & 0xff)) usable = false;
        }
        for (unsigned char* block : blocks) small_pool_give(block, size);
        small_pool_give(held, size);
    });
    {
        std::unique_lock<std::mutex> hold(lock);
        turn.wait(hold, [&] { return phase == 1; });
        static_cast<void>(small_pool_trim());
        phase = 2;
        turn.notify_all();
    }
    running.join();
    EXPECT_TRUE(usable);
}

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
