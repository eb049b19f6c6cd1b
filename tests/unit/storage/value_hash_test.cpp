/*
 * Pins down where VALUE_HASH puts its entries and how it finds, compares, combines and drops them.
 * A value key is folded from its text and a reference key from the address of its target, both
 * into 97 buckets, and a listing goes by bucket first and by insertion second. Many expectations
 * therefore depend on the fold, which the first tests fix with literal numbers. Small helpers fill
 * the hashes from string literals and fail the test when an insertion is refused. The hashes are
 * local to each test, but the output precision of reals is program-wide and has to be restored.
 */
#include "storage/value_hash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/real_settings.h"
#include "number/big_real.h"
#include "values.h"

namespace {

// The bucket of a str key with this text. A refusal is reported as a failure here, so callers can
// compare the plain number.
int bucket_of_text(const char* text) {
    REFUSABLE<int> bucket = VALUE_HASH::bucket_of(make_str(text).get(), false);
    EXPECT_EQ(bucket.refusal, nullptr);
    return bucket.value;
}

// The keys in the order everything that lists a hash walks it.
std::string bucket_order(const VALUE_HASH& hash) {
    std::string text;
    for (VALUE_LIST* list : hash.bucket_lists()) {
        if (list == nullptr) continue;
        // The blank after each key makes an empty key visible: "a" followed by "" in one bucket
        // gives "a" and two blanks.
        for (VALUE_LIST_NODE& node : *list) {
            text += text_of(&node.key()) + " ";
        }
    }
    return text;
}

// The key and value objects are temporaries that die with the statement, so ASSIGN::VALUE has to
// leave the hash with copies of its own.
void insert_str(VALUE_HASH& hash, const char* key, char value = 'v') {
    EXPECT_EQ(hash.insert(make_str(key).get(), ASSIGN::VALUE, make_char(value).get(), ASSIGN::VALUE).refusal, nullptr);
}

// Makes one char key of each character, without a value. insert_key hands back the refusal message
// itself, null on success, where insert returns it inside a result.
void insert_set(VALUE_HASH& set, const char* keys) {
    for (const char* c = keys; *c != '\0'; ++c) {
        EXPECT_EQ(set.insert_key(make_char(*c).get(), ASSIGN::VALUE), nullptr);
    }
}

TEST(ValueHash, KeysAreFoldedFromTheirText) {
    struct CASE {
        const char* text;
        int bucket;
    };
    // The numbers agree with joining the bytes in pairs, low byte first, combining the pairs by
    // exclusive or and taking the rest by 97. For "true" that is 0x7274 ^ 0x6575 = 0x1701 = 5889,
    // and 5889 % 97 = 69. An odd last byte stands alone: "\xFF" gives 255 % 97 = 61.
    const CASE cases[] = {{"", 0},     {"a", 0},     {"1", 49},    {"10", 18},
                          {"abc", 64}, {"true", 69}, {"\xFF", 61}, {"ab", (97 + 256 * 98) % 97}};
    for (const CASE& c : cases) EXPECT_EQ(bucket_of_text(c.text), c.bucket) << c.text;
    EXPECT_EQ(VALUE_HASH::bucket_of(make_char('1').get(), false).value, 49) << "a char folds like its text";
    OBJECT undefined(TYPE_LETTER::ANY);
    // An object without value folds like the empty text, to bucket 0. Reference keys whose target
    // has died rely on this further down.
    EXPECT_EQ(VALUE_HASH::bucket_of(&undefined, false).value, 0);
}

TEST(ValueHash, TextsOfEveryLengthFoldAsTheirSixteenBitFold) {
    // Every length up to a few words, so that each way of reading the last
    // bytes meets both parities; bytes above 0x7F included.
    std::string text;
    for (int length = 0; length <= 40; ++length) {
        STRING key(text.c_str());
        // Two routes are held against hash16: the fold of the raw text, and the bucket of a whole
        // str object. If they drifted apart, equal texts could land in different buckets.
        EXPECT_EQ(fold_key_text(key.text(), static_cast<std::size_t>(key.length())), key.hash16() % hash_bucket_count)
            << "length " << length;
        EXPECT_EQ(bucket_of_text(text.c_str()), key.hash16() % hash_bucket_count) << "length " << length;
        // The appended byte is at most 0x80 + 39 * 3 = 245, so it does not wrap round to a zero
        // byte, which would cut the text short at c_str().
        text += static_cast<char>(length % 3 == 0 ? 0x80 + length * 3 : 'a' + length % 26);
    }
}

TEST(ValueHash, ReferenceKeysFoldTheAddressOfTheirTarget) {
    OBJECT_PTR target = make_char('t');
    OBJECT link(target.get(), ASSIGN::REFERENCE);
    int direct = VALUE_HASH::bucket_of(target.get(), true).value;
    // The address itself is taken modulo 97, so the bucket of a reference key can differ from run
    // to run. Tests must compute it and not write it down.
    EXPECT_EQ(direct, static_cast<int>(reinterpret_cast<std::uintptr_t>(target.get()) % 97));
    EXPECT_EQ(VALUE_HASH::bucket_of(&link, true).value, direct)
        << "a key handed over as a link and as the object fall together";
}

TEST(ValueHash, EntriesListBucketByBucketInInsertionOrder) {
    VALUE_HASH hash;
    // "abc" 64, "1" 49, "a" 0, "10" 18, "" 0, "true" 69
    for (const char* key : {"abc", "1", "a", "10", "", "true"}) insert_str(hash, key);
    EXPECT_EQ(hash.entry_count(), 6);
    // Buckets 0, 18, 49, 64 and 69 are listed in rising order. Within bucket 0, "a" comes before
    // the empty key because it was inserted first, although four other operations lie around them.
    EXPECT_EQ(bucket_order(hash), "a  10 1 abc true ");
    int used = 0;
    for (VALUE_LIST* list : hash.bucket_lists()) used += list != nullptr;
    EXPECT_EQ(used, 5) << "a bucket list exists only while it holds entries";
}

// A char '1' and a str "1" fold alike but differ in type, so the bucket alone does not decide
// equality: the key comparison inside it must tell them apart. Were they merged, the second
// insertion would not give a second entry.
TEST(ValueHash, EqualTextsAreDifferentKeysInOneBucket) {
    VALUE_HASH hash;
    EXPECT_EQ(hash.insert(make_char('1').get(), ASSIGN::VALUE, make_char('c').get(), ASSIGN::VALUE).refusal, nullptr);
    EXPECT_EQ(hash.insert(make_str("1").get(), ASSIGN::VALUE, make_char('s').get(), ASSIGN::VALUE).refusal, nullptr);
    ASSERT_NE(hash.bucket(49), nullptr);
    EXPECT_EQ(hash.bucket(49)->count, 2);
    EXPECT_EQ(hash.get(make_char('1').get(), false).value->char_value(), 'c');
    EXPECT_EQ(hash.get(make_str("1").get(), false).value->char_value(), 's');
    EXPECT_FALSE(hash.contains(make_str("2").get(), false).value);
}

// By reference a key stands for the object itself, by value for its content. The flag of each
// look-up chooses between the two, so one object can lead to 'r' or to 'v'.
TEST(ValueHash, ReferenceAndValueKeysOfOneObjectAreTwoEntries) {
    OBJECT_PTR target = make_char('k');
    OBJECT link(target.get(), ASSIGN::REFERENCE);
    VALUE_HASH hash;
    EXPECT_EQ(hash.insert(target.get(), ASSIGN::REFERENCE, make_char('r').get(), ASSIGN::VALUE).refusal, nullptr);
    EXPECT_EQ(hash.insert(target.get(), ASSIGN::VALUE, make_char('v').get(), ASSIGN::VALUE).refusal, nullptr);
    EXPECT_EQ(hash.entry_count(), 2);
    EXPECT_EQ(hash.get(&link, true).value->char_value(), 'r');
    EXPECT_EQ(hash.get(target.get(), true).value->char_value(), 'r');
    EXPECT_EQ(hash.get(target.get(), false).value->char_value(), 'v');
    EXPECT_FALSE(hash.contains(make_char('k').get(), true).value) << "an equal object is not the referenced one";
}

// In both of these modes a link handed over as key is stored as a reference. The bucket must
// follow what the key becomes: 'k' by value would fold to 107 % 97 = 10, while look-ups by
// reference go by the target's address.
TEST(ValueHash, AKeyThatBecomesAReferenceIsBucketedByItsTarget) {
    OBJECT_PTR target = make_char('k');
    OBJECT link(target.get(), ASSIGN::REFERENCE);
    for (ASSIGN mode : {ASSIGN::REFERENCE_OR_VALUE, ASSIGN::LINK_OR_MOVE}) {
        VALUE_HASH hash;
        EXPECT_EQ(hash.insert(&link, mode, make_char('r').get(), ASSIGN::VALUE).refusal, nullptr);
        ASSERT_EQ(hash.entry_count(), 1);
        EXPECT_TRUE(is_reference_key(&hash.reference_keyed_entries().at(0).node->key()));
        EXPECT_TRUE(hash.contains(target.get(), true).value) << static_cast<int>(mode);
        EXPECT_EQ(hash.remove(target.get(), true), nullptr);
        EXPECT_EQ(hash.entry_count(), 0) << static_cast<int>(mode);
    }
}

TEST(ValueHash, SetAssignsAndRemoveFreesEmptyBuckets) {
    VALUE_HASH hash;
    VALUE_HASH never;
    insert_str(hash, "1", 'a');
    // Taken before set() to show that an existing key gets its new value assigned in place: the
    // pointer still reaches the value although a char has become a str.
    OBJECT* value = hash.get(make_str("1").get(), false).value;
    EXPECT_EQ(hash.set(make_str("1").get(), ASSIGN::VALUE, make_str("new").get(), ASSIGN::VALUE), nullptr);
    EXPECT_EQ(hash.get(make_str("1").get(), false).value, value) << "the same value object";
    EXPECT_EQ(text_of(value), "new");
    EXPECT_FALSE(hash.equals(&never, true));
    EXPECT_EQ(hash.remove(make_str("1").get(), false), nullptr);
    EXPECT_EQ(hash.entry_count(), 0);
    EXPECT_EQ(hash.bucket(49), nullptr);
    // A hash that was emptied must equal one that was never filled, whichever of the two is asked,
    // so no empty bucket list may linger to tell them apart.
    EXPECT_TRUE(hash.equals(&never, true));
    EXPECT_TRUE(never.equals(&hash, false));
}

TEST(ValueHash, EqualityIgnoresInsertionOrder) {
    struct CASE {
        const char* left;  // pairs of key and value characters
        const char* right;
        bool with_values;
        bool keys_only;
    };
    const CASE cases[] = {
        {"a1b2c3", "c3a1b2", true, true}, {"a1b2", "a1b9", false, true}, {"a1b2", "a1c2", false, false},
        {"a1", "a1b2", false, false},     {"", "", true, true},
    };
    for (const CASE& c : cases) {
        VALUE_HASH left;
        VALUE_HASH right;
        // The literals are read two characters at a time, so their length must be even or p would
        // step over the terminator.
        for (const char* p = c.left; *p != '\0'; p += 2) {
            EXPECT_EQ(left.insert(make_char(p[0]).get(), ASSIGN::VALUE, make_char(p[1]).get(), ASSIGN::VALUE).refusal,
                      nullptr);
        }
        for (const char* p = c.right; *p != '\0'; p += 2) {
            EXPECT_EQ(right.insert(make_char(p[0]).get(), ASSIGN::VALUE, make_char(p[1]).get(), ASSIGN::VALUE).refusal,
                      nullptr);
        }
        EXPECT_EQ(left.equals(&right, true), c.with_values) << c.left << " / " << c.right;
        EXPECT_EQ(left.equals(&right, false), c.keys_only) << c.left << " / " << c.right;
    }
}

TEST(ValueHash, SetAlgebra) {
    struct CASE {
        const char* left;
        const char* right;
        const char* united;
        const char* intersected;
        const char* subtracted;
    };
    // Chars fold to their own code mod 97, so "abc" lists as a b c.
    const CASE cases[] = {
        {"abc", "bcd", "abcd", "bc", "a"},
        {"abc", "", "abc", "", "abc"},
        {"", "ab", "ab", "", ""},
        {"ab", "ab", "ab", "ab", ""},
    };
    for (const CASE& c : cases) {
        // The operation changes its left operand in place, so each run fills fresh hashes. The
        // result is compared with a hash built by plain insertions, and the right operand with one
        // filled again from the same literal.
        auto run = [&](void (VALUE_HASH::*operation)(VALUE_HASH*), const char* expected) {
            VALUE_HASH left;
            VALUE_HASH right;
            insert_set(left, c.left);
            insert_set(right, c.right);
            (left.*operation)(&right);
            VALUE_HASH want;
            insert_set(want, expected);
            EXPECT_TRUE(left.equals(&want, false)) << c.left << " op " << c.right << " -> " << bucket_order(left);
            EXPECT_EQ(left.entry_count(), want.entry_count());
            EXPECT_EQ(bucket_order(right), [&] {
                VALUE_HASH again;
                insert_set(again, c.right);
                return bucket_order(again);
            }()) << "the right operand is unchanged";
        };
        run(&VALUE_HASH::unite, c.united);
        run(&VALUE_HASH::intersect, c.intersected);
        run(&VALUE_HASH::subtract, c.subtracted);
    }
}

// Here the operand being read is also the one being changed. subtract is the hardest case, since
// it removes entries from the very lists it takes its keys from, and must still end with no bucket
// list at all.
TEST(ValueHash, SetAlgebraWithItself) {
    VALUE_HASH set;
    insert_set(set, "abc");
    set.unite(&set);
    EXPECT_EQ(set.entry_count(), 3);
    set.intersect(&set);
    EXPECT_EQ(set.entry_count(), 3);
    set.subtract(&set);
    EXPECT_EQ(set.entry_count(), 0);
    for (VALUE_LIST* list : set.bucket_lists()) EXPECT_EQ(list, nullptr);
}

// unite must carry the key over as a reference to the same target. A copy of the char would be
// found by value and missed by reference, the reverse of what is expected here.
TEST(ValueHash, UnitedReferenceKeysStayReferences) {
    OBJECT_PTR target = make_char('t');
    VALUE_HASH left;
    VALUE_HASH right;
    EXPECT_EQ(right.insert_key(target.get(), ASSIGN::REFERENCE), nullptr);
    left.unite(&right);
    EXPECT_TRUE(left.contains(target.get(), true).value);
    EXPECT_FALSE(left.contains(target.get(), false).value);
    EXPECT_EQ(left.reference_keyed_entries().size(), 1u);
}

TEST(ValueHash, SubsetTests) {
    struct CASE {
        const char* left;
        const char* right;
        bool subset;
        bool proper_subset;
        bool superset;
        bool proper_superset;
    };
    // Equal size is not enough: "ac" and "ab" both have two keys, yet neither contains the other.
    // The empty set is a subset of both operands it meets, but a proper one only of "ab".
    const CASE cases[] = {
        {"ab", "ab", true, false, true, false}, {"a", "ab", true, true, false, false},
        {"ab", "a", false, false, true, true},  {"", "ab", true, true, false, false},
        {"", "", true, false, true, false},     {"ac", "ab", false, false, false, false},
        {"aj", "a", false, false, true, true},  // 'j' folds to 9: another bucket
    };
    for (const CASE& c : cases) {
        VALUE_HASH left;
        VALUE_HASH right;
        insert_set(left, c.left);
        insert_set(right, c.right);
        EXPECT_EQ(left.is_subset_of(&right), c.subset) << c.left << " <= " << c.right;
        EXPECT_EQ(left.is_proper_subset_of(&right), c.proper_subset) << c.left << " < " << c.right;
        EXPECT_EQ(left.is_superset_of(&right), c.superset) << c.left << " >= " << c.right;
        EXPECT_EQ(left.is_proper_superset_of(&right), c.proper_superset) << c.left << " > " << c.right;
    }
}

TEST(ValueHash, ElementArrayListsBucketOrderAndKeepsTheSortedOrder) {
    VALUE_HASH hash;
    for (const char* key : {"abc", "1", "10"}) insert_str(hash, key);
    hash.build_element_array();
    ASSERT_NE(hash.sorted_entries(), nullptr);
    std::vector<std::string> order;
    for (int i = 0; i < hash.entry_count(); ++i) order.push_back(text_of(&hash.sorted_entries()[i]->key()));
    EXPECT_EQ(order, (std::vector<std::string>{"10", "1", "abc"}));

    // sort_elements takes one object per entry, in the same order as sorted_entries(), and
    // reorders the entries by them. With false the order is descending by text: "abc", "10", "1".
    std::vector<OBJECT*> keys;
    for (int i = 0; i < hash.entry_count(); ++i) keys.push_back(&hash.sorted_entries()[i]->key());
    EXPECT_EQ(hash.sort_elements(keys.data(), false), nullptr);
    order.clear();
    for (int i = 0; i < hash.entry_count(); ++i) order.push_back(text_of(&hash.sorted_entries()[i]->key()));
    EXPECT_EQ(order, (std::vector<std::string>{"abc", "10", "1"}));
    EXPECT_EQ(bucket_order(hash), "10 1 abc ") << "the buckets keep their own order";

    insert_str(hash, "z");
    // The array refers to entries, so a caller must build it again after a change and has to
    // expect null until then.
    EXPECT_EQ(hash.sorted_entries(), nullptr) << "any change drops the sorted order";
}

TEST(ValueHash, CopyKeepsBucketsAndReferences) {
    OBJECT_PTR target = make_char('t');
    VALUE_HASH hash;
    for (const char* key : {"abc", "1", "a", ""}) insert_str(hash, key);
    EXPECT_EQ(hash.insert(target.get(), ASSIGN::REFERENCE, make_char('r').get(), ASSIGN::VALUE).refusal, nullptr);
    hash.build_element_array();
    VALUE_HASH copy;
    copy.copy_from(&hash);
    EXPECT_EQ(bucket_order(copy), bucket_order(hash));
    EXPECT_EQ(copy.entry_count(), hash.entry_count());
    EXPECT_TRUE(copy.equals(&hash, true));
    // The sorted order belongs to the source alone. The copy starts with its buckets and must
    // build an array of its own.
    EXPECT_EQ(copy.sorted_entries(), nullptr);
    EXPECT_TRUE(copy.contains(target.get(), true).value);
}

// A key of these types cannot be folded, so the refusal has to come before anything is stored.
// Neither the count nor a bucket list may show a trace of the attempt.
TEST(ValueHash, KeysWithoutTextAreRefusedBeforeInsertion) {
    for (TYPE_LETTER letter : {TYPE_LETTER::SYS, TYPE_LETTER::CODE}) {
        VALUE_HASH hash;
        OBJECT key(letter);
        const char* message = hash.insert(&key, ASSIGN::VALUE, make_char('v').get(), ASSIGN::VALUE).refusal;
        ASSERT_NE(message, nullptr) << type_letter_char(letter);
        EXPECT_EQ(std::string(message).rfind("Output of type '", 0), 0u) << message;
        EXPECT_EQ(hash.entry_count(), 0);
        for (VALUE_LIST* list : hash.bucket_lists()) EXPECT_EQ(list, nullptr);
        EXPECT_NE(hash.insert_key(&key, ASSIGN::VALUE), nullptr);
        EXPECT_EQ(hash.entry_count(), 0);
        // The look-ups and the removal refuse it the same way.
        insert_str(hash, "");
        // The hash now holds the empty key in bucket 0, so code that ignored the refusal and went
        // on with bucket 0 would reach a real entry. The count of 1 at the end shows that it was
        // left alone.
        EXPECT_TRUE(hash.contains(&key, false).refused());
        EXPECT_TRUE(hash.get(&key, false).refused());
        EXPECT_NE(hash.set(&key, ASSIGN::VALUE, make_char('w').get(), ASSIGN::VALUE), nullptr);
        EXPECT_NE(hash.remove(&key, false), nullptr);
        EXPECT_EQ(hash.entry_count(), 1);
    }
}

OBJECT_PTR make_real(const char* text) {
    OBJECT_PTR object(new OBJECT(TYPE_LETTER::REAL));
    object->data.real_value->assign(BIG_REAL(text));
    return object;
}

// Restores the program's output precision after a test that changes it.
struct OUTPUT_PRECISION {
    // Read when the guard is created, so the guard must be declared before the first change of the
    // precision. Its destructor also runs when a failed ASSERT leaves the test early.
    int saved = get_real_out_precision();
    ~OUTPUT_PRECISION() { set_real_out_precision(saved); }
};

TEST(ValueHash, RealKeysAreBucketedByAllTheirDigits) {
    OUTPUT_PRECISION restore;
    set_real_out_precision(-1);
    int all_digits = VALUE_HASH::bucket_of(make_real("1.5").get(), false).value;
    // Folding the printed text would move a key whenever the setting changes: "1.5" folds to
    // bucket 43 but "1.5000" to 91. Each precision must therefore give the bucket found at the
    // start.
    for (int precision : {0, 1, 3, 7}) {
        set_real_out_precision(precision);
        EXPECT_EQ(VALUE_HASH::bucket_of(make_real("1.5").get(), false).value, all_digits) << precision;
        EXPECT_EQ(get_real_out_precision(), precision) << "the setting is given back";
    }
    VALUE_HASH hash;
    set_real_out_precision(-1);
    EXPECT_EQ(hash.insert(make_real("1.5").get(), ASSIGN::VALUE, make_char('v').get(), ASSIGN::VALUE).refusal, nullptr);
    EXPECT_EQ(hash.insert(make_real("1.57").get(), ASSIGN::VALUE, make_char('w').get(), ASSIGN::VALUE).refusal,
              nullptr);
    set_real_out_precision(1);  // both keys would print as 1.5 now
    EXPECT_TRUE(hash.contains(make_real("1.5").get(), false).value);
    EXPECT_EQ(hash.get(make_real("1.57").get(), false).value->char_value(), 'w');
    set_real_out_precision(4);  // 1.5 would print as 1.5000
    EXPECT_TRUE(hash.contains(make_real("1.5").get(), false).value)
        << "an equal key is found, so it is not let in twice";
    EXPECT_EQ(hash.remove(make_real("1.5").get(), false), nullptr);
    EXPECT_EQ(hash.entry_count(), 1);
}

TEST(ValueHash, AReferenceKeyWhoseTargetDiesStaysFindableAndDeletable) {
    OBJECT_PTR target = make_char('t');
    // Computed while the target is alive, since afterwards there is no object left to take the
    // address from.
    int address_bucket = VALUE_HASH::bucket_of(target.get(), true).value;
    VALUE_HASH hash;
    insert_str(hash, "x");
    EXPECT_EQ(hash.insert(target.get(), ASSIGN::REFERENCE, make_char('r').get(), ASSIGN::VALUE).refusal, nullptr);
    ASSERT_EQ(hash.entry_count(), 2);
    target.reset();  // the key turns into an `any` without value

    OBJECT undefined(TYPE_LETTER::ANY);
    EXPECT_TRUE(hash.contains(&undefined, false).value);
    EXPECT_EQ(hash.get(&undefined, false).value->char_value(), 'r');
    EXPECT_NE(hash.bucket(0), nullptr) << "moved to the bucket of the empty text";
    // The address may fall into the bucket of "x", which stays filled.
    int x_bucket = VALUE_HASH::bucket_of(make_str("x").get(), false).value;
    // "x" folds to 120 % 97 = 23. When the address falls to 0 or 23, that bucket is rightly in
    // use, so the old one can be checked for emptiness only in the other cases.
    if (address_bucket != 0 && address_bucket != x_bucket) {
        EXPECT_EQ(hash.bucket(address_bucket), nullptr);
    }
    EXPECT_EQ(hash.remove(&undefined, false), nullptr);
    EXPECT_EQ(hash.entry_count(), 1);
    EXPECT_FALSE(hash.contains(&undefined, false).value);
    EXPECT_TRUE(hash.reference_keyed_entries().empty());
}

TEST(ValueHash, DeadReferenceKeysCompareInTheirNewBucket) {
    OBJECT_PTR target = make_char('t');
    VALUE_HASH hash;
    EXPECT_EQ(hash.insert_key(target.get(), ASSIGN::REFERENCE), nullptr);
    target.reset();
    VALUE_HASH plain;
    OBJECT undefined(TYPE_LETTER::ANY);
    EXPECT_EQ(plain.insert_key(&undefined, ASSIGN::VALUE), nullptr);
    // The dead key was filed under an address, the plain one under bucket 0. It must be moved
    // before comparing, both when its hash is the one asked and when it is the argument.
    EXPECT_TRUE(hash.equals(&plain, false));
    EXPECT_TRUE(plain.is_subset_of(&hash));
}

}  // namespace
