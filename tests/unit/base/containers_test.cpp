#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/hash_table.h"
#include "base/linked_list.h"

namespace {

std::vector<std::string> keys_in_order(const HASH_TABLE<STRING, int>& table) {
    std::vector<std::string> keys;
    for (const auto& entry : table) keys.push_back(entry.key.text());
    return keys;
}

// "k" and the number.
STRING numbered_key(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "k%d", n);
    return STRING(text);
}

}  // namespace

TEST(HashTable, BucketOrderAndKeepOrder) {
    HASH_TABLE<STRING, int> by_bucket(0);
    HASH_TABLE<STRING, int> kept(0, true);
    for (const char* k : {"b", "a", "c"}) {
        by_bucket.at(k) = 1;
        kept.at(k) = 1;
    }
    EXPECT_EQ(keys_in_order(by_bucket), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(keys_in_order(kept), (std::vector<std::string>{"b", "a", "c"}));

    // Within a bucket, insertion order: "a" (97) and "\xC2" (194) share bucket 0.
    HASH_TABLE<STRING, int> shared(0);
    shared.at("b");
    shared.at("\xC2");
    shared.at("a");
    EXPECT_EQ(keys_in_order(shared), (std::vector<std::string>{"\xC2", "a", "b"}));

    // Iterating entries gives the same order, with the values.
    std::vector<std::string> keys;
    for (auto& entry : shared) {
        keys.push_back(entry.key.text());
        entry.value = static_cast<int>(keys.size());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"\xC2", "a", "b"}));
    EXPECT_EQ(shared.at("b"), 3);
}

TEST(HashTable, AtInsertsButFindAndContainsDoNot) {
    HASH_TABLE<STRING, int> table(-1);
    EXPECT_EQ(table.find("x"), nullptr);
    EXPECT_FALSE(table.contains("x"));
    EXPECT_EQ(table.entry_count(), 0);
    EXPECT_EQ(table.at("x"), -1);  // only read, yet entered
    EXPECT_TRUE(table.contains("x"));
    EXPECT_EQ(table.entry_count(), 1);
    table.at("x") = 7;
    ASSERT_NE(table.find("x"), nullptr);
    EXPECT_EQ(*table.find("x"), 7);
    EXPECT_EQ(table.entry_count(), 1);
}

TEST(HashTable, IntKeysIncludingTheMostNegative) {
    HASH_TABLE<int, STRING> names(STRING(""));
    EXPECT_EQ(bucket_of_int(5, 97), bucket_of_int(-5, 97));
    EXPECT_EQ(bucket_of_int(INT_MIN, 97), static_cast<int>(2147483648LL % 97));
    names.at(5) = "five";
    names.at(-5) = "minus five";
    names.at(INT_MIN) = "min";
    names.at(INT_MAX) = "max";
    EXPECT_EQ(names.entry_count(), 4);
    EXPECT_STREQ(names.at(5).text(), "five");
    EXPECT_STREQ(names.at(-5).text(), "minus five");
    EXPECT_STREQ(names.at(INT_MIN).text(), "min");
    EXPECT_STREQ(names.at(INT_MAX).text(), "max");
    EXPECT_STREQ(names.at(3).text(), "");
    EXPECT_EQ(names.entry_count(), 5);
}

TEST(HashTable, PointerKeys) {
    int a = 0;
    int b = 0;
    HASH_TABLE<const void*, bool> marks(false);
    marks.at(&a) = true;
    EXPECT_TRUE(marks.contains(&a));
    EXPECT_FALSE(marks.contains(&b));
    EXPECT_FALSE(marks.at(&b));
    EXPECT_TRUE(marks.at(&a));
}

TEST(HashTable, InsertDuringIteration) {
    HASH_TABLE<STRING, int> kept(0, true);
    kept.at("b");
    kept.at("a");
    std::vector<std::string> seen;
    for (const auto& entry : kept) {
        seen.push_back(entry.key.text());
        if (seen.size() == 1) kept.at("z");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "a", "z"}));

    // In bucket order a key in an earlier bucket than the cursor is missed.
    HASH_TABLE<STRING, int> plain(0);
    plain.at("c");
    seen.clear();
    for (const auto& entry : plain) {
        seen.push_back(entry.key.text());
        if (seen.size() == 1) {
            plain.at("a");
            plain.at("d");
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"c", "d"}));
}

// A keep-order table holds its first few entries on the order list alone and
// gets its buckets later; lookups, iteration, clearing and the buckets seen
// from outside are the same on both sides of that step, also while it is
// iterated.
TEST(HashTable, KeepOrderTableAcrossItsFirstBuckets) {
    HASH_TABLE<STRING, int> kept(0, true);
    std::vector<std::string> written;
    std::vector<std::string> seen;
    STRING key;
    for (int i = 0; i < 20; i++) {
        std::string name = "k";
        name += std::to_string((i * 7) % 20);
        kept.at(name.c_str()) = i;
        written.push_back(name);
        for (int j = 0; j <= i; j++) {
            const int* value = kept.find(written[j].c_str());
            ASSERT_NE(value, nullptr) << written[j];
            EXPECT_EQ(*value, j);
        }
        EXPECT_FALSE(kept.contains("absent"));
        EXPECT_EQ(kept.entry_count(), i + 1);
        EXPECT_EQ(keys_in_order(kept), written);
    }
    // An iteration begun before the step goes on along the order list.
    HASH_TABLE<STRING, int> growing(0, true);
    for (int i = 0; i < 5; i++) growing.at(written[i].c_str());
    for (auto& entry : growing) {
        seen.push_back(entry.key.text());
        if (growing.entry_count() < 20) growing.at(written[growing.entry_count()].c_str());
    }
    EXPECT_EQ(seen, written);
    int listed = 0;
    for (int b = 0; b < kept.bucket_count(); b++) {
        for (auto* cell = kept.bucket_entries(b).head; cell != nullptr; cell = cell->next) {
            EXPECT_EQ(bucket_of_string(cell->item->key, kept.bucket_count()), b);
            listed++;
        }
    }
    EXPECT_EQ(listed, 20);

    // A small table shows its entries in their buckets too.
    HASH_TABLE<STRING, int> small(0, true);
    small.at("b");
    small.at("a");
    EXPECT_EQ(small.bucket_entries(bucket_of_string(STRING("a"), small.bucket_count())).count, 1);
    small.clear();
    EXPECT_FALSE(small.contains("a"));
    small.at("c") = 3;
    EXPECT_EQ(*small.find("c"), 3);
}

TEST(HashTable, ClearLeavesTableUsable) {
    HASH_TABLE<STRING, STRING> table(STRING("?"), true);
    table.clear();
    EXPECT_TRUE(table.begin() == table.end());
    for (int i = 0; i < 500; i++) table.at(STRING(0, "key%d", i)) = STRING(0, "value %d", i);
    EXPECT_EQ(table.entry_count(), 500);
    table.clear();
    EXPECT_EQ(table.entry_count(), 0);
    EXPECT_TRUE(table.begin() == table.end());
    EXPECT_FALSE(table.contains("key1"));
    table.at("again") = "x";
    auto walk = table.begin();
    ASSERT_FALSE(walk == table.end());
    EXPECT_STREQ(walk->key.text(), "again");
    EXPECT_STREQ(walk->value.text(), "x");
    EXPECT_TRUE(++walk == table.end());
}

// Swapping hands each table the other's entries, settings and index whole:
// each goes on finding, ordering and growing as the other did.
TEST(HashTable, SwapEntriesExchangesWholeTables) {
    HASH_TABLE<STRING, int> large(0, true);
    HASH_TABLE<STRING, int> small(-1, false);
    std::vector<std::string> written;
    for (int i = 0; i < 100; i++) {  // past the sizes that add buckets and an index
        large.at(numbered_key((i * 37) % 100)) = i;
        written.push_back(numbered_key((i * 37) % 100).text());
    }
    small.at("b") = 2;
    small.at("a") = 1;
    uint64_t large_serial = large.serial();
    uint64_t small_serial = small.serial();

    large.swap_entries(small);
    EXPECT_NE(large.serial(), large_serial);
    EXPECT_NE(small.serial(), small_serial);
    EXPECT_NE(large.serial(), small.serial());
    EXPECT_EQ(keys_in_order(large), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(large.at("c"), -1);  // the default value came along
    EXPECT_EQ(keys_in_order(small), written);
    EXPECT_EQ(small.entry_count(), 100);
    for (int i = 0; i < 100; i++) EXPECT_EQ(*small.find(written[i].c_str()), i);
    small.at("new") = 7;
    EXPECT_EQ(keys_in_order(small).back(), "new");
    EXPECT_FALSE(small.contains("a"));

    // An empty table takes a full one's entries and leaves it empty.
    HASH_TABLE<STRING, int> empty(0, true);
    empty.swap_entries(small);
    EXPECT_EQ(small.entry_count(), 0);
    EXPECT_TRUE(small.begin() == small.end());
    EXPECT_EQ(empty.entry_count(), 101);
    EXPECT_EQ(*empty.find("new"), 7);
}

TEST(HashTable, NestedWalksOfOneTable) {
    // Every pair of keys, in both orders: each walk keeps its own position,
    // so the inner walks neither end nor restart the outer one. Bucket order
    // crosses empty buckets and shares one ("a" and "\xC2"); kept order does not.
    for (bool keep_order : {false, true}) {
        HASH_TABLE<STRING, int> table(0, keep_order);
        for (const char* k : {"b", "\xC2", "a", "c"}) table.at(k) = 1;
        std::vector<std::string> keys = keys_in_order(table);
        ASSERT_EQ(keys.size(), 4u);
        std::vector<std::string> expected;
        for (const std::string& outer : keys) {
            for (const std::string& inner : keys) expected.push_back(outer + inner);
        }
        std::vector<std::string> pairs;
        for (const auto& outer : table) {
            for (const auto& inner : table) pairs.push_back(std::string(outer.key.text()) + inner.key.text());
        }
        EXPECT_EQ(pairs, expected) << (keep_order ? "kept order" : "bucket order");
    }
}

// A large table finds its entries through an index beside the buckets:
// every key once, the same entry that `at` filled, the iteration order that
// of the buckets, and after `clear` neither old keys nor a stale index.
TEST(HashTable, LargeTablesFindEachKeyOnceInBucketOrder) {
    for (bool keep_order : {false, true}) {
        HASH_TABLE<STRING, int> table(-1, keep_order);
        HASH_TABLE<STRING, int> bucketed(-1);
        const int count = 5000;
        for (int round = 0; round < 2; round++) {
            for (int i = 0; i < count; i++) {
                STRING key = numbered_key(i * 7919 % count);
                table.at(key) = i;
                if (round == 0) bucketed.at(key) = i;
            }
        }
        EXPECT_EQ(table.entry_count(), count);
        for (int i = 0; i < count; i++) {
            const int* value = table.find(numbered_key(i * 7919 % count));
            ASSERT_NE(value, nullptr) << i;
            EXPECT_EQ(*value, i);
        }
        EXPECT_EQ(table.find(STRING("k5000")), nullptr);
        if (!keep_order) {
            EXPECT_EQ(keys_in_order(table), keys_in_order(bucketed));
        }
        table.clear();
        EXPECT_EQ(table.find(STRING("k1")), nullptr);
        table.at(STRING("k1")) = 3;
        EXPECT_EQ(*table.find(STRING("k1")), 3);
        EXPECT_EQ(table.entry_count(), 1);
    }
    HASH_TABLE<int, int> numbers(0);
    for (int i = -3000; i < 3000; i++) numbers.at(i) = i * 2;
    for (int i = -3000; i < 3000; i += 7) EXPECT_EQ(*numbers.find(i), i * 2);
    EXPECT_EQ(numbers.find(3000), nullptr);
}

TEST(HashTable, WalkOfEmptyTable) {
    HASH_TABLE<int, int> never_filled(0);
    EXPECT_TRUE(never_filled.begin() == never_filled.end());
    HASH_TABLE<int, int> kept(0, true);
    int steps = 0;
    for ([[maybe_unused]] auto& entry : kept) steps++;
    EXPECT_EQ(steps, 0);
}

TEST(LinkedList, AppendPopAndEmptyPopError) {
    POINTER_LIST list;
    int x = 1;
    int y = 2;
    list.append(&x);
    list.append(&y);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.pop_front(), &x);
    EXPECT_EQ(list.pop_front(), &y);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    try {
        list.pop_front();
        FAIL() << "popping an empty list must throw";
    } catch (const ERROR& error) {
        EXPECT_STREQ(error.message.text(), "internal error in pop(): list is empty");
        EXPECT_STREQ(error.file.text(), "");
        EXPECT_EQ(error.line, 0);
        EXPECT_EQ(error.kind, ERROR_KIND::SYSTEM);
    }
    EXPECT_EQ(list.count, 0);
    list.append(&x);  // still usable
    EXPECT_EQ(list.head, list.tail);
    EXPECT_EQ(list.head->previous, nullptr);
    EXPECT_EQ(list.head->next, nullptr);
}

TEST(LinkedList, StringListOwnsCopiesAndLinksBothWays) {
    STRING_LIST dirs;
    STRING dir("includes/long/enough/to/be/on/the/heap");
    dirs.append(dir);
    dir.clear();
    dirs.append(STRING("b"));
    dirs.append(STRING("c"));
    EXPECT_STREQ(dirs.head->item.text(), "includes/long/enough/to/be/on/the/heap");
    EXPECT_STREQ(dirs.tail->previous->item.text(), "b");
    EXPECT_EQ(dirs.tail->previous->previous, dirs.head);
    STRING first = dirs.pop_front();
    EXPECT_STREQ(first.text(), "includes/long/enough/to/be/on/the/heap");
    EXPECT_EQ(dirs.head->previous, nullptr);
    dirs.clear();
    EXPECT_EQ(dirs.count, 0);
    EXPECT_EQ(dirs.head, nullptr);
}

TEST(LinkedList, RangeForWalksItemsAndCells) {
    STRING_LIST words;
    for (const char* w : {"x", "y"}) words.append(STRING(w));
    // Items appended during a walk are reached: the next cell is read only
    // when the walk advances.
    std::string seen;
    for (STRING& word : words) {
        seen += word.text();
        if (words.count < 4) words.append(STRING(0, "%s!", word.text()));
    }
    EXPECT_EQ(seen, "xyx!y!");
    const STRING_LIST& fixed = words;
    int steps = 0;
    for (const STRING& word : fixed) steps += word.empty() ? 0 : 1;
    EXPECT_EQ(steps, 4);
    std::vector<STRING_LIST::CELL*> cells;
    for (STRING_LIST::CELL& cell : words.cells()) cells.push_back(&cell);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells.front(), words.head);
    EXPECT_EQ(cells.back(), words.tail);
    STRING_LIST empty;
    for ([[maybe_unused]] STRING& word : empty) FAIL() << "an empty list has no items";
}
