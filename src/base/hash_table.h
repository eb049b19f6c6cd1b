// HASH_TABLE: the interpreter's chained hash table from a key to a value,
// with a default value for new entries and an optional list that keeps the
// order of insertion. Its iteration order is visible to programs (hashes,
// sets, overload choice), so the bucket functions and orders below are fixed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "base/linked_list.h"
#include "base/string.h"

/*
 * Entries are allocated one by one and never move; each bucket is a list of
 * entry pointers in insertion order, and with the keep-order flag every entry
 * is also on the order list. Tables never grow, shrink, rehash or remove
 * single entries: they are filled with `at` and emptied whole with `clear`.
 *
 * Bucket of a word key (int or pointer): the absolute value of the key taken
 * as a signed 32-bit int, modulo the bucket count (the most negative int
 * gives 2147483648 modulo the count). Bucket of a STRING key: its hash16
 * modulo the bucket count.
 *
 * Iteration (range-for, or `begin`/`end`): with the keep-order flag in
 * insertion order; otherwise by ascending bucket and, within a bucket, in
 * insertion order.
 *
 * A table with the keep-order flag holds its first few entries on the order
 * list alone and is searched along it; the bucket array comes with the entry
 * after FLAT_LIMIT. Most such tables (the variables of a routine body) hold
 * a name or two, and an array of 97 lists each would cost kilobytes per body.
 * What a lookup finds and the order of iteration are the same either way.
 *
 * A table that grows past INDEX_LIMIT entries gets an index from key to
 * entry beside its buckets: a bucket of 97 holds a hundredth of a large
 * table (the variables of a file of many declarations), and searching it
 * for every new name made filling such a table quadratic. A key has one
 * entry, so the index finds exactly the entry the bucket search finds; the
 * buckets and the order list stay what iteration walks.
 */
template <class K, class V>
struct HASH_ENTRY {
    K key;
    V value;
};

inline int bucket_of_int(int64_t key, int bucket_count) {
    int32_t word = static_cast<int32_t>(key);
    int64_t magnitude = word < 0 ? -static_cast<int64_t>(word) : word;
    return static_cast<int>(magnitude % bucket_count);
}

inline int bucket_of_string(const STRING& key, int bucket_count) { return key.hash16() % bucket_count; }

// A number that no other table content shares: given to a table when it is
// made and whenever it is emptied, so that an index kept beside a table can
// tell that the entries it knows are gone.
uint64_t next_hash_table_serial();

// The bucket count of the interpreter's own tables (names, files, scopes):
// a prime, so that bucket numbers spread whatever the keys.
constexpr int table_bucket_count = 97;

template <class K, class V>
class HASH_TABLE {
public:
    using ENTRY = HASH_ENTRY<K, V>;
    using LIST = LINKED_LIST<ENTRY*>;
    using CELL = typename LIST::CELL;

    explicit HASH_TABLE(const V& default_value, bool keep_order = false, int bucket_count = table_bucket_count)
        : bucket_count_(bucket_count),
          default_value_(default_value),
          keep_order_(keep_order),
          serial_(next_hash_table_serial()) {}
    HASH_TABLE(const HASH_TABLE&) = delete;
    HASH_TABLE& operator=(const HASH_TABLE&) = delete;
    ~HASH_TABLE() { clear(); }

    int entry_count() const { return entry_count_; }
    uint64_t serial() const { return serial_; }
    // The entries of bucket b in insertion order (a bucket only grows
    // until the table is emptied).
    const LIST& bucket_entries(int b) {
        static const LIST none;
        if (buckets_ == nullptr && entry_count_ > 0) make_buckets();
        return buckets_ == nullptr ? none : buckets_[b];
    }
    int bucket_count() const { return bucket_count_; }
    bool keeps_order() const { return keep_order_; }

    // The value of the entry with this key; a missing key is entered first
    // with a copy of the default value.
    V& at(const K& key) {
        bool bucketed = uses_buckets();
        int b = bucketed ? bucket_of(key) : 0;
        ENTRY* entry = index_ != nullptr ? find_entry(key)
                       : bucketed        ? find_in(buckets_ == nullptr ? nullptr : &buckets_[b], key)
                                         : find_in(&order_, key);
        if (entry != nullptr) return entry->value;
        return add_entry(key, b, bucketed);
    }

    // Enters a key that the caller knows to be absent, without the search
    // that `at` makes first: a bucket of a large table is long. Returns the
    // new entry's value, a copy of the default value.
    V& insert_absent(const K& key) {
        bool bucketed = uses_buckets();
        return add_entry(key, bucketed ? bucket_of(key) : 0, bucketed);
    }

    // The value of the entry with this key, or null; never inserts.
    V* find(const K& key) {
        ENTRY* entry = find_entry(key);
        return entry == nullptr ? nullptr : &entry->value;
    }
    const V* find(const K& key) const {
        ENTRY* entry = find_entry(key);
        return entry == nullptr ? nullptr : &entry->value;
    }

    bool contains(const K& key) const { return find_entry(key) != nullptr; }

    // A walk over the entries; any number of walks over one table may run at
    // once, nested or interleaved, because the position lives in the walker.
    // Entries entered during a walk are reached when they lie ahead of it;
    // `clear` during a walk leaves the walker dangling.
    template <bool CONST>
    class WALKER {
    public:
        using TABLE = std::conditional_t<CONST, const HASH_TABLE, HASH_TABLE>;
        using REFERENCE = std::conditional_t<CONST, const ENTRY&, ENTRY&>;
        using difference_type = std::ptrdiff_t;
        using value_type = ENTRY;

        WALKER() = default;
        REFERENCE operator*() const { return *cell_->item; }
        std::conditional_t<CONST, const ENTRY*, ENTRY*> operator->() const { return cell_->item; }
        WALKER& operator++() {
            cell_ = cell_->next;
            if (cell_ == nullptr && !table_->keep_order_) enter_bucket(bucket_ + 1);
            return *this;
        }
        WALKER operator++(int) {
            WALKER before = *this;
            ++*this;
            return before;
        }
        bool operator==(const WALKER& other) const { return cell_ == other.cell_; }

    private:
        friend class HASH_TABLE;
        TABLE* table_ = nullptr;
        CELL* cell_ = nullptr;  // null at the end
        int bucket_ = 0;        // the bucket of cell_ without the keep-order flag

        explicit WALKER(TABLE* table) : table_(table) {
            if (table->keep_order_) {
                cell_ = table->order_.head;
            } else {
                enter_bucket(0);
            }
        }
        // Moves to the head of the first non-empty bucket from b on.
        void enter_bucket(int b) {
            cell_ = nullptr;
            if (table_->buckets_ == nullptr) return;
            while (b < table_->bucket_count_ && table_->buckets_[b].head == nullptr) b++;
            bucket_ = b;
            if (b < table_->bucket_count_) cell_ = table_->buckets_[b].head;
        }
    };
    using ITERATOR = WALKER<false>;
    using CONST_ITERATOR = WALKER<true>;

    // Range-for over the entries (`entry.key`, `entry.value`).
    ITERATOR begin() { return ITERATOR(this); }
    ITERATOR end() { return ITERATOR(); }
    CONST_ITERATOR begin() const { return CONST_ITERATOR(this); }
    CONST_ITERATOR end() const { return CONST_ITERATOR(); }

    // Exchanges two tables whole, entries and settings, so that a table can
    // pass its entries on without copying them one by one. Both contents
    // change, so both get new serials.
    void swap_entries(HASH_TABLE& other) {
        std::swap(buckets_, other.buckets_);
        std::swap(bucket_count_, other.bucket_count_);
        std::swap(keep_order_, other.keep_order_);
        std::swap(default_value_, other.default_value_);
        order_.swap_cells(other.order_);
        std::swap(entry_count_, other.entry_count_);
        std::swap(index_, other.index_);
        serial_ = next_hash_table_serial();
        other.serial_ = next_hash_table_serial();
    }

    // Deletes every entry and cell; the table can be filled again.
    void clear() {
        if (buckets_ == nullptr) {
            for (ENTRY* entry : order_) delete entry;
        }
        for (int b = 0; buckets_ != nullptr && b < bucket_count_; b++) {
            for (ENTRY* entry : buckets_[b]) delete entry;
            buckets_[b].clear();
        }
        order_.clear();
        delete index_;
        index_ = nullptr;
        entry_count_ = 0;
        serial_ = next_hash_table_serial();
    }

private:
    // Entries a keep-order table holds before it gets its bucket array.
    static constexpr int FLAT_LIMIT = 8;
    // Entries a table holds before it gets its index.
    static constexpr int INDEX_LIMIT = 64;

    // The index's keys are the entries' own keys, which never move.
    struct KEY_HASH {
        std::size_t operator()(const K* key) const {
            if constexpr (std::is_same_v<K, STRING>) {
                return std::hash<std::string_view>()(std::string_view(key->text(), key->length()));
            } else {
                return std::hash<K>()(*key);
            }
        }
    };
    struct KEY_EQUAL {
        bool operator()(const K* a, const K* b) const { return same_key(*a, *b); }
    };
    using INDEX = std::unordered_map<const K*, ENTRY*, KEY_HASH, KEY_EQUAL>;

    // Made by the first entry, or in a keep-order table by the entry after
    // FLAT_LIMIT: most tables of a program (the scopes of routine bodies and
    // blocks) stay empty or nearly so.
    std::unique_ptr<LIST[]> buckets_;
    int bucket_count_;
    V default_value_;
    bool keep_order_;
    LIST order_;
    int entry_count_ = 0;
    uint64_t serial_;
    INDEX* index_ = nullptr;  // owned; made past INDEX_LIMIT entries

    int bucket_of(const K& key) const {
        if constexpr (std::is_same_v<K, STRING>) {
            return bucket_of_string(key, bucket_count_);
        } else if constexpr (std::is_pointer_v<K>) {
            return bucket_of_int(static_cast<int64_t>(reinterpret_cast<intptr_t>(key)), bucket_count_);
        } else {
            return bucket_of_int(static_cast<int64_t>(key), bucket_count_);
        }
    }

    static bool same_key(const K& a, const K& b) {
        if constexpr (std::is_same_v<K, STRING>) {
            return a.equals(b);
        } else {
            return a == b;
        }
    }

    // Whether a new entry goes into a bucket: always, but in a keep-order
    // table only once it has its bucket array.
    bool uses_buckets() const { return buckets_ != nullptr || !keep_order_; }

    static ENTRY* find_in(const LIST* list, const K& key) {
        if (list == nullptr) return nullptr;
        for (ENTRY* entry : *list) {
            if (same_key(entry->key, key)) return entry;
        }
        return nullptr;
    }

    ENTRY* find_entry(const K& key) const {
        if (index_ != nullptr) {
            auto found = index_->find(&key);
            return found == index_->end() ? nullptr : found->second;
        }
        if (buckets_ != nullptr) return find_in(&buckets_[bucket_of(key)], key);
        return keep_order_ ? find_in(&order_, key) : nullptr;
    }

    // Enters the key into bucket b (when `bucketed`) and the order list.
    V& add_entry(const K& key, int b, bool bucketed) {
        if (bucketed && buckets_ == nullptr) buckets_ = std::make_unique<LIST[]>(bucket_count_);
        ENTRY* entry = new ENTRY{key, default_value_};
        if (bucketed) buckets_[b].append(entry);
        if (keep_order_) order_.append(entry);
        entry_count_++;
        if (!bucketed && entry_count_ > FLAT_LIMIT) make_buckets();
        if (index_ != nullptr) {
            index_->emplace(&entry->key, entry);
        } else if (entry_count_ > INDEX_LIMIT) {
            make_index();
        }
        return entry->value;
    }

    void make_index() {
        auto index = new INDEX();
        try {
            for (ENTRY& entry : *this) index->emplace(&entry.key, &entry);
        } catch (...) {
            delete index;
            throw;
        }
        index_ = index;
    }

    // Gives a keep-order table that has none its bucket array, filled in
    // insertion order, as the buckets would have been filled entry by entry.
    void make_buckets() {
        auto buckets = std::make_unique<LIST[]>(bucket_count_);
        for (ENTRY* entry : order_) buckets[bucket_of(entry->key)].append(entry);
        buckets_ = std::move(buckets);
    }
};
