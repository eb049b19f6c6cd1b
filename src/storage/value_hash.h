// VALUE_HASH: the payload of `hash` (key and value pairs) and `set` (keys
// only) values, with 97 buckets whose order programs can see.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/refusal.h"
#include "base/small_pool.h"
#include "base/str_data.h"
#include "object/object.h"
#include "storage/key_hash.h"
#include "storage/key_index.h"
#include "storage/nesting_guard.h"
#include "storage/value_list.h"

static_assert(hash_bucket_count <= 1 << KEY_INDEX::bucket_bits, "a bucket fits the tag of the key index");

// An entry whose key is a reference and the bucket it lies in (which the key
// cannot give again once its target is gone).
struct REFERENCE_ENTRY {
    VALUE_LIST_NODE* node;
    int bucket;
};

/*
 * Representation
 *
 * Each bucket is a VALUE_LIST made on its first entry and freed with its last
 * one, so a slot is non-null exactly when its bucket holds an entry. An entry
 * is one list node: the key in its key slot, the value in its value slot (a
 * set leaves an `any` without value there). New entries go to the tail of
 * their bucket, and everything that lists a hash walks bucket 0 to 96, each
 * from head to tail, so the bucket function below is observable and must not
 * change: a reference key falls into |address| mod 97, a value key into the
 * 16-bit fold of its output text mod 97. Reals are folded from their text
 * with all digits, whatever output precision is set, so a later change of
 * that setting cannot hide an entry or let an equal key in twice.
 *
 * element_array is the order the last sort left (pointers into the buckets);
 * it is dropped by every change of the entries.
 *
 * index finds an entry without scanning its bucket: it lists every entry
 * under its bucket and a number that equal keys share (key_hash.h), and a
 * lookup compares only the entries listed under the bucket and number of the
 * key sought, exactly as the scan of that bucket would compare them. When
 * several entries of one bucket are equal to the key, the bucket is scanned
 * after all, so the first one in bucket order is found, as before. Walks and
 * output never read the index. A reader that changes keys after inserting
 * them (rebucket_completed_key) leaves the index stale; it is built again
 * from the buckets before its next use.
 *
 * A reference key whose target dies becomes an `any` without value in place,
 * still sitting in the bucket of the dead address. reference_entries lists
 * the entries whose key is a reference; settle_dead_keys moves each entry
 * whose key is no longer one into the bucket of what it has become, so it
 * stays findable and deletable. Every operation here settles first; other
 * readers of the buckets call settle_dead_keys before they walk them.
 *
 * The iteration count is the last field; only the iterations change it.
 */
class VALUE_HASH {
public:
    SMALL_POOL_ALLOCATED

    // A range-for over every entry in bucket order: bucket 0 to the last,
    // each from head to tail. As with CHAIN_ITERATOR, the loop body must not
    // unlink or free the entry it is at.
    class ENTRY_ITERATOR {
    public:
        ENTRY_ITERATOR() = default;
        explicit ENTRY_ITERATOR(VALUE_LIST* const* buckets) : buckets_(buckets) { enter_next_bucket(); }
        VALUE_LIST_NODE& operator*() const { return *node_; }
        ENTRY_ITERATOR& operator++() {
            node_ = node_->next;
            if (node_ == nullptr) enter_next_bucket();
            return *this;
        }
        bool operator==(const ENTRY_ITERATOR& other) const { return node_ == other.node_; }

    private:
        // A bucket that exists holds an entry: its head is the next one.
        void enter_next_bucket() {
            while (++bucket_ < hash_bucket_count) {
                if (buckets_[bucket_] != nullptr) {
                    node_ = buckets_[bucket_]->head;
                    return;
                }
            }
            node_ = nullptr;
        }
        VALUE_LIST* const* buckets_ = nullptr;
        int bucket_ = -1;
        VALUE_LIST_NODE* node_ = nullptr;
    };
    class ENTRIES {
    public:
        explicit ENTRIES(VALUE_LIST* const* buckets) : buckets_(buckets) {}
        ENTRY_ITERATOR begin() const { return ENTRY_ITERATOR(buckets_); }
        ENTRY_ITERATOR end() const { return ENTRY_ITERATOR(); }

    private:
        VALUE_LIST* const* buckets_;
    };

    // The number of entries.
    int entry_count() const { return count; }
    // Every entry in bucket order (the order of walks and output). Readers
    // outside the storage call settle_dead_keys first.
    ENTRIES entries() const { return ENTRIES(buckets); }
    // One bucket's list, null while the bucket is empty; all of them, bucket
    // 0 first.
    VALUE_LIST* bucket(int index) const { return buckets[index]; }
    std::span<VALUE_LIST* const, hash_bucket_count> bucket_lists() const { return buckets; }
    // The entries in the order the last sort left, entry_count of them; null
    // when there is none (the entries go in bucket order).
    VALUE_LIST_NODE* const* sorted_entries() const { return element_array.get(); }
    // Raised whenever entries are freed: a walk that keeps entry pointers
    // while program code runs tells by it that they may be gone.
    int entries_freed_count() const { return entries_freed; }
    // The count of running for/For iterations, which only they change.
    int& iteration_counter() { return iteration_count; }
    // For the checks of the storage's own invariants: the entries listed as
    // having a reference key, and how many entries the key index lists.
    const std::vector<REFERENCE_ENTRY>& reference_keyed_entries() const { return reference_entries; }
    int indexed_entry_count() const { return index.size(); }

    VALUE_HASH() = default;
    ~VALUE_HASH();
    VALUE_HASH(const VALUE_HASH&) = delete;
    VALUE_HASH& operator=(const VALUE_HASH&) = delete;

    void clear();
    // Raises "infeasible during iteration" when a key or value is held:
    // asked before anything changes by every path that drops entries.
    void refuse_removal_of_all() const;
    // The bucket of a key; a key without output text is refused.
    static REFUSABLE<int> bucket_of(OBJECT* key, bool by_reference);
    // The bucket of the address a reference key denotes: never refused.
    [[nodiscard]] static int address_bucket(OBJECT* key);
    // The look-ups refuse a key without output text, as bucket_of does.
    REFUSABLE<bool> contains(OBJECT* key, bool by_reference);
    // The value of the key's entry; null when the key is absent.
    REFUSABLE<OBJECT*> get(OBJECT* key, bool by_reference);
    // Assigns a new value to the present key's entry; an absent key changes nothing.
    [[nodiscard]] const char* set(OBJECT* key, ASSIGN key_mode, OBJECT* value, ASSIGN value_mode);
    // Appends a new entry (the caller made sure the key is absent). A key that
    // cannot be bucketed (a type without output text) is refused with its
    // message before anything is inserted. A key slot that the mode makes a
    // reference (REFERENCE, or REFERENCE_OR_VALUE and LINK_OR_MOVE from a reference) falls into the bucket
    // of its target's address. Returns the new entry's value slot.
    REFUSABLE<OBJECT*> insert(OBJECT* key, ASSIGN key_mode, OBJECT* value, ASSIGN value_mode);
    // A set element: the value slot stays an `any` without value.
    [[nodiscard]] const char* insert_key(OBJECT* key, ASSIGN key_mode);
    // Where a key lies or would go: its entry (null when absent), the bucket
    // and the index tag that follow from the key alone, and whether it was
    // looked up by reference; for the usual int key (word_int_key), its
    // word, which a new entry's key takes without reading the key again.
    // An absent word key's bucket may be left unfolded (unfolded_bucket,
    // the tag without it) until an entry is made there. Refused as
    // bucket_of refuses.
    struct PLACE {
        VALUE_LIST_NODE* node = nullptr;
        int bucket = 0;
        std::uint32_t tag = 0;
        bool by_reference = false;
        bool word_key = false;
        long long word = 0;
    };
    static constexpr int unfolded_bucket = -1;
    // Inline for the usual str key of a settled hash, whose look-up is
    // served at once.
    REFUSABLE<PLACE> locate(OBJECT* key, bool by_reference) {
        // Past the depth limit, folding the text stops as writing it would.
        // The key's type first: every other key goes on at once.
        if (lower_letter(key->type) == TYPE_LETTER::STR && !by_reference && key->data.word != nullptr &&
            !key->in_output && !index_stale && reference_entries.empty() && NESTING_GUARD::has_room(1))
            return {locate_text(key, key->data.str->text)};
        return locate_other(key, by_reference);
    }
    // insert and insert_key of a key that `locate` found absent (nothing
    // entered since): the entry takes the bucket and tag found instead of
    // folding the key again. A key slot that the mode makes a reference, or
    // a place looked up by reference, goes the way of insert.
    REFUSABLE<OBJECT*> insert_at(const PLACE& place, OBJECT* key, ASSIGN key_mode, OBJECT* value, ASSIGN value_mode);
    [[nodiscard]] const char* insert_key_at(const PLACE& place, OBJECT* key, ASSIGN key_mode);
    // insert_key_at in a hash: the new entry's value is an `any` without
    // value, as insert_at of one would copy it. Returns its value slot.
    REFUSABLE<OBJECT*> insert_without_value_at(const PLACE& place, OBJECT* key, ASSIGN key_mode);
    // Removes the key's entry when there is one; a refused key removes nothing.
    [[nodiscard]] const char* remove(OBJECT* key, bool by_reference);
    // Raises "infeasible during iteration" when `remove` of the key would
    // take a held key or value; changes nothing. For a removal of several
    // keys, asked for each before the first goes.
    void refuse_removal_of(OBJECT* key, bool by_reference);

    void unite(VALUE_HASH* other);
    void intersect(VALUE_HASH* other);
    void subtract(VALUE_HASH* other);
    bool equals(VALUE_HASH* other, bool compare_values);
    bool is_subset_of(VALUE_HASH* other);
    bool is_proper_subset_of(VALUE_HASH* other);
    bool is_superset_of(VALUE_HASH* other);
    bool is_proper_superset_of(VALUE_HASH* other);

    // This record becomes a copy of the source: the same buckets, each entry
    // taken with REFERENCE_OR_VALUE for key and value; no element array.
    void copy_from(VALUE_HASH* source);

    void build_element_array();
    [[nodiscard]] const char* sort_elements(OBJECT** keys, bool ascending);
    void drop_element_array();

    // Inline for the usual hash, whose keys are no references.
    void settle_dead_keys() {
        if (index_stale || !reference_entries.empty()) settle_reference_keys();
    }
    // Moves each reference key whose target changed (a deep copy points the
    // keys at the copies of their targets) into the bucket of its new target.
    void rebucket_reference_keys();

    // For a reader that completes an entry's key only after inserting it (the
    // key is, or holds, a reference made at the end of the read): moves the
    // entry from `old_bucket` to the bucket of what its key is now and returns
    // that bucket. Once the key is final, note_completed_key lists the entry
    // among the reference entries when its key is one.
    int rebucket_completed_key(VALUE_LIST_NODE* node, int old_bucket);
    void note_completed_key(VALUE_LIST_NODE* node, int bucket);
    // For a reader that checks a new key against the keys read before: the
    // first entry of the bucket whose key is no reference, is not skipped and
    // equals the key by value, or null.
    template <class SKIP>
    VALUE_LIST_NODE* find_equal_value_key(OBJECT* key, int bucket, SKIP skip);

    // Asks for the cache lines of the entry and of what a str key's entry
    // mostly has beside it (append_text_key: the key's text record, its text
    // and the value's number), so that they arrive together, not one after
    // another, for a look-up or walk that is about to read them.
    static void prefetch_entry(const VALUE_LIST_NODE* node) {
        const char* entry = reinterpret_cast<const char*>(KEYED_LIST_NODE::of(node));
        __builtin_prefetch(entry);
        __builtin_prefetch(entry + cache_line_bytes);
        __builtin_prefetch(entry + 2 * cache_line_bytes);
        __builtin_prefetch(entry + text_entry_bytes - 1);
    }

    // The entry of the bucket whose key matches (by identity for a reference
    // key with by_reference, by value for the other keys without it) that a
    // scan of the bucket from its head would find first, or null.
    VALUE_LIST_NODE* find_in_bucket(int bucket, OBJECT* key, bool by_reference);

private:
    static constexpr std::size_t cache_line_bytes = 64;
    // What append_text_key takes together for a key of 8 to 23 bytes.
    static constexpr std::size_t text_entry_bytes = small_pool_room(sizeof(KEYED_LIST_NODE)) +
                                                    small_pool_room(sizeof(STR_DATA)) + small_pool_room(24) +
                                                    small_pool_room(sizeof(BIG_INT));
    static_assert(text_entry_bytes <= 3 * cache_line_bytes, "every line of the entry is asked for");

    int count = 0;                                      // number of entries
    VALUE_LIST* buckets[hash_bucket_count] = {};        // null for an empty bucket
    std::unique_ptr<VALUE_LIST_NODE*[]> element_array;  // sorted order, or null
    std::vector<REFERENCE_ENTRY> reference_entries;     // entries with a reference key
    KEY_INDEX index;                                    // every entry by bucket and key number
    bool index_stale = false;                           // to be built again before its next use
    int entries_freed = 0;                              // see entries_freed_count

    // The last look-up by value of a usual key (an int of a machine word, a
    // str short enough to be kept here) and the place it found: `def` and
    // then `ins`, or a test and then an update, look the same key up twice
    // running. Every change of the entries or of the index forgets it.
    struct LOOKUP_MEMO {
        static constexpr int text_room = 32;
        bool valid = false;
        PLACE place;  // a str key's has no word_key
        int length = 0;
        char text[text_room];
    };
    LOOKUP_MEMO memo;
    void forget_lookup() { memo.valid = false; }
    // The memo's place for the key, or null.
    const PLACE* remembered_word_place(long long word) const;
    const PLACE* remembered_text_place(const STRING& text) const;
    void remember_place(const PLACE& place, const STRING* text);

    // The last word key looked up and the step from the one before: a
    // program that looks up keys a fixed step apart (every i * k of a loop)
    // has the index line of a key some steps ahead asked for, so that it
    // is there when its look-up comes instead of stalling that look-up.
    // Repeated look-ups of one key (def and then ins) leave both alone.
    static constexpr int steps_ahead = 8;
    std::uint64_t last_word = 0;
    std::uint64_t word_step = 0;
    void follow_word_steps(long long word);

    int iteration_count = 0;  // running for/For iterations

    // An entry and the bucket it lies in; a null node when there is none.
    struct ENTRY {
        VALUE_LIST_NODE* node = nullptr;
        int bucket = 0;
    };
    REFUSABLE<ENTRY> find(OBJECT* key, bool by_reference);
    // insert_key, with the new entry.
    REFUSABLE<VALUE_LIST_NODE*> new_key_entry(OBJECT* key, ASSIGN key_mode);
    // locate of the usual int key (word_int_key), which is never refused.
    PLACE locate_word(OBJECT* key, long long word);
    // locate by value of a str key with a value that is not being written
    // (its text), which is never refused.
    PLACE locate_text(OBJECT* key, const STRING& text);
    // locate of every other key, or of a hash to be settled first.
    REFUSABLE<PLACE> locate_other(OBJECT* key, bool by_reference);
    // The place with its bucket and its whole tag.
    static PLACE folded(const PLACE& place);
    VALUE_LIST* bucket_list(int bucket);
    // append_key of the bucket list, with the usual keys (an int of a
    // machine word, a str) copied by value without the general copy.
    static VALUE_LIST_NODE* new_key_at_tail(VALUE_LIST* list, OBJECT* key, ASSIGN key_mode);
    void note_entry(VALUE_LIST_NODE* node, int bucket);
    // Keeps the word of the entry's key in the entry when the key is a
    // usual int key whose word it can keep (keeps_key_word), and forgets it
    // otherwise; asked whenever an entry is
    // listed in the index (after which its key never changes) unless the
    // entry was made from the word.
    static void note_key_word(VALUE_LIST_NODE* node);
    void note_entry(VALUE_LIST_NODE* node, int bucket, std::uint32_t tag);
    // Notes, for a new entry at a place that `locate` found, whether it lies
    // in the bucket of its key's word (KEY_WORD::KEPT_IN_ITS_BUCKET).
    static void note_word_bucket(VALUE_LIST_NODE* node, const PLACE& place);
    // find_in_bucket for a key whose number is known.
    VALUE_LIST_NODE* find_numbered(int bucket, OBJECT* key, bool by_reference, std::uint64_t number);
    // The same for a key whose whole tag is known.
    VALUE_LIST_NODE* find_tagged(std::uint32_t tag, OBJECT* key, bool by_reference);
    // find_in_bucket of another settled hash's entry, lying in that
    // bucket there. Its tag is the one this index would give its key, so it
    // is taken as it stands instead of being made from the key again, which
    // would read the key's number at another place. The look-up of the
    // entry after it is asked for meanwhile: an operation of two hashes
    // walks one of them entry by entry.
    VALUE_LIST_NODE* find_entry_of_other(int bucket, VALUE_LIST_NODE& entry);
    // The tag of such an entry's key in this index.
    static std::uint32_t lookup_tag_of_other(int bucket, VALUE_LIST_NODE& entry);
    // Whether insert_at may take the place as it is for a key slot of the mode.
    static bool place_fits(const PLACE& place, OBJECT* key, ASSIGN key_mode);
    // The one way an entry leaves the hash (delete, intersect, subtract).
    void remove_entry(int bucket, VALUE_LIST_NODE* node);
    void move_entry(VALUE_LIST_NODE* node, int from, int to);
    // The tag under which the index lists the entry, from its key as it is.
    static std::uint32_t entry_tag(VALUE_LIST_NODE* node, int bucket);
    void settle_reference_keys();
    void ensure_index();
    void rebuild_index();
};

template <class SKIP>
VALUE_LIST_NODE* VALUE_HASH::find_equal_value_key(OBJECT* key, int bucket, SKIP skip) {
    ensure_index();
    auto test = [key, &skip](VALUE_LIST_NODE* node) {
        return !is_reference_key(&node->key()) && !skip(node) && keys_equal_by_value(&node->key(), key);
    };
    KEY_INDEX::FOUND found = index.find(KEY_INDEX::tag(key_value_number(key), bucket), test);
    if (!found.several) return found.node;
    for (VALUE_LIST_NODE& node : *buckets[bucket]) {
        if (test(&node)) return &node;
    }
    return nullptr;
}
