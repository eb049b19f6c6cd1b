// The key index of VALUE_HASH against the scan of the key's bucket that it
// replaces: on random insertions, deletions and set operations, every lookup
// must find the very entry the scan finds (or none where it finds none).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "number/big_int.h"
#include "number/big_real.h"
#include "storage/value_hash.h"
#include "values.h"

namespace {

OBJECT_PTR make_int_text(const char* text) {
    OBJECT_PTR object(new OBJECT(TYPE_LETTER::INT));
    object->free_int_payload();
    object->set_int_payload(new BIG_INT(text));
    return object;
}

OBJECT_PTR make_int(long long value) {
    OBJECT_PTR object(new OBJECT(TYPE_LETTER::INT));
    object->int_payload()->set_machine_value(value);
    return object;
}

OBJECT_PTR make_real_text(const char* text) {
    OBJECT_PTR object(new OBJECT(TYPE_LETTER::REAL));
    object->data.real_value->assign(BIG_REAL(text));
    return object;
}

struct POOL {
    std::vector<OBJECT_PTR> targets;  // objects that reference keys point at
    std::vector<OBJECT_PTR> keys;     // value keys
};

// Keys whose texts differ while their values agree (an int read as "05", a
// real with a trailing zero), equal values in many buckets, and plenty of
// keys of the same bucket.
POOL make_pool(std::mt19937& random) {
    POOL pool;
    for (const char* text : {"5", "05", "005", "0", "00", "-0", "-5", "-05", "123456789012345678901234567",
                             "0123456789012345678901234567", "1000000000", "01000000000"}) {
        pool.keys.push_back(make_int_text(text));
    }
    for (long long value = -60; value <= 300; value += 1 + static_cast<long long>(random() % 3)) {
        pool.keys.push_back(make_int(value));
    }
    pool.keys.push_back(make_int(4000000000LL));
    pool.keys.push_back(make_int(-4000000000LL));
    for (const char* text : {"1.5", "1.50", "15e-1", "0.0", "-0.0", "2", "2.000", "1500000000000000000000.25",
                             "1500000000000000000000.250", "0.000000001", "1e-9"}) {
        pool.keys.push_back(make_real_text(text));
    }
    for (const char* text : {"", "a", "5", "05", "ab", "ba", "1.5", "the cat", "a longer key of some bytes"}) {
        pool.keys.push_back(make_str(text));
    }
    for (char c : {'5', 'a', 'b'}) pool.keys.push_back(make_char(c));
    pool.keys.push_back(OBJECT_PTR(new OBJECT(TYPE_LETTER::ANY)));
    for (int i = 0; i < 12; ++i) pool.targets.push_back(make_char(static_cast<char>('a' + i)));
    return pool;
}

// Texts of every length up to past the look-up memo's room, each a prefix
// of the next, with bytes above 0x7F: every way a text's last bytes are
// read, and texts that agree in all but them.
void add_texts_of_every_length(POOL& pool) {
    std::string text;
    for (int length = 1; length <= 40; ++length) {
        text += static_cast<char>(length % 5 == 0 ? 0x80 + length : 'k' + length % 7);
        pool.keys.push_back(make_str(text.c_str()));
    }
}

// What the scan of the bucket finds, as every lookup did before the index.
OBJECT* scanned(VALUE_HASH& hash, OBJECT* key, bool by_reference) {
    hash.settle_dead_keys();
    VALUE_LIST* list = hash.bucket(VALUE_HASH::bucket_of(key, by_reference).value);
    VALUE_LIST_NODE* node = list != nullptr ? list->find_key(key, by_reference) : nullptr;
    return node != nullptr ? &node->value : nullptr;
}

// Every key of the pool, by value and by reference, is found as the scan finds it.
void expect_lookups_agree(VALUE_HASH& hash, POOL& pool, const char* step) {
    for (OBJECT_PTR& key : pool.keys) {
        EXPECT_EQ(hash.get(key.get(), false).value, scanned(hash, key.get(), false)) << step;
    }
    for (OBJECT_PTR& target : pool.targets) {
        if (target == nullptr) continue;
        EXPECT_EQ(hash.get(target.get(), true).value, scanned(hash, target.get(), true)) << step;
        EXPECT_EQ(hash.get(target.get(), false).value, scanned(hash, target.get(), false)) << step;
    }
    OBJECT undefined(TYPE_LETTER::ANY);
    EXPECT_EQ(hash.get(&undefined, false).value, scanned(hash, &undefined, false)) << step;
    EXPECT_EQ(hash.indexed_entry_count(), hash.entry_count()) << step;
}

void random_step(VALUE_HASH& hash, POOL& pool, std::mt19937& random) {
    const char* message = nullptr;
    bool by_reference = random() % 4 == 0;
    OBJECT* key = nullptr;
    if (by_reference) {
        key = pool.targets[random() % pool.targets.size()].get();
        if (key == nullptr) return;
    } else {
        key = pool.keys[random() % pool.keys.size()].get();
    }
    if (random() % 3 == 0) {
        message = hash.remove(key, by_reference);
    } else if (!hash.contains(key, by_reference).value) {
        message = hash.insert_key(key, by_reference ? ASSIGN::REFERENCE : ASSIGN::VALUE);
    }
    EXPECT_EQ(message, nullptr);
}

TEST(ValueHashIndex, FindsWhatTheBucketScanFinds) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 random(seed);
        POOL pool = make_pool(random);
        add_texts_of_every_length(pool);
        VALUE_HASH hash;
        for (int step = 0; step < 1500; ++step) {
            random_step(hash, pool, random);
            // Targets die now and then: their keys become `any` without value
            // and several may then be equal in one bucket.
            if (step % 250 == 249) pool.targets[random() % pool.targets.size()].reset();
            if (step % 50 == 0) expect_lookups_agree(hash, pool, ("seed " + std::to_string(seed)).c_str());
        }
        expect_lookups_agree(hash, pool, "end");
    }
}

// The set operators look keys up in the other operand bucket by bucket; each
// result is checked key by key against the scans of the operands.
TEST(ValueHashIndex, SetOperatorsAgreeWithTheBucketScan) {
    std::mt19937 random(7);
    POOL pool = make_pool(random);
    for (int round = 0; round < 20; ++round) {
        VALUE_HASH left, right;
        for (int step = 0; step < 300; ++step) random_step(step % 2 == 0 ? left : right, pool, random);
        // Keys of a target that died just before are settled by the operations.
        if (round % 4 == 3) pool.targets[static_cast<std::size_t>(round / 4)].reset();
        VALUE_HASH united, intersected, subtracted;
        united.copy_from(&left);
        united.unite(&right);
        intersected.copy_from(&left);
        intersected.intersect(&right);
        subtracted.copy_from(&left);
        subtracted.subtract(&right);
        for (OBJECT_PTR& key : pool.keys) {
            bool in_left = scanned(left, key.get(), false) != nullptr;
            bool in_right = scanned(right, key.get(), false) != nullptr;
            EXPECT_EQ(scanned(united, key.get(), false) != nullptr, in_left || in_right);
            EXPECT_EQ(scanned(intersected, key.get(), false) != nullptr, in_left && in_right);
            EXPECT_EQ(scanned(subtracted, key.get(), false) != nullptr, in_left && !in_right);
        }
        for (OBJECT_PTR& target : pool.targets) {
            if (target == nullptr) continue;
            bool in_left = scanned(left, target.get(), true) != nullptr;
            bool in_right = scanned(right, target.get(), true) != nullptr;
            EXPECT_EQ(scanned(united, target.get(), true) != nullptr, in_left || in_right);
            EXPECT_EQ(scanned(intersected, target.get(), true) != nullptr, in_left && in_right);
            EXPECT_EQ(scanned(subtracted, target.get(), true) != nullptr, in_left && !in_right);
        }
        for (VALUE_HASH* result : {&united, &intersected, &subtracted}) {
            expect_lookups_agree(*result, pool, "set operation");
            EXPECT_TRUE(result->is_subset_of(&united));
        }
        EXPECT_TRUE(intersected.is_subset_of(&left));
        EXPECT_EQ(left.equals(&right, false), left.is_subset_of(&right) && right.is_subset_of(&left));
    }
}

TEST(ValueHashIndex, IntKeysFoldAsTheirTexts) {
    std::vector<long long> values;
    for (long long value = -1100; value <= 1100; ++value) values.push_back(value);
    for (long long power = 10; power <= 100000000000000000LL; power *= 10) {
        for (long long near : {power - 1, power, power + 1, 7 * power + 3}) {
            values.push_back(near);
            values.push_back(-near);
        }
    }
    values.push_back(999999999999999999LL);
    values.push_back(-999999999999999999LL);
    // Digits of every kind in every position, zeros inside included.
    std::uint64_t state = 7;
    for (int i = 0; i < 4000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        long long value = static_cast<long long>(state >> (1 + i % 60));
        values.push_back(i % 2 == 0 ? value : -value);
    }
    for (long long value : values) {
        std::string text = std::to_string(value);
        EXPECT_EQ(VALUE_HASH::bucket_of(make_int(value).get(), false).value,
                  VALUE_HASH::bucket_of(make_str(text.c_str()).get(), false).value)
            << text;
    }
    EXPECT_EQ(VALUE_HASH::bucket_of(make_int_text("05").get(), false).value,
              VALUE_HASH::bucket_of(make_str("05").get(), false).value)
        << "an int read as 05 folds its text";
}

}  // namespace
