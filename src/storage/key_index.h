// KEY_INDEX: the index that a VALUE_HASH keeps beside its 97 buckets, from
// a key's number and bucket to the entries that may hold an equal key.
#pragma once

#include <cstdint>

#include "storage/value_list.h"

/*
 * Representation
 *
 * An open-addressing table with linear probing over the entries' addresses.
 * An entry's tag is the top 25 bits of its key's number (see key_hash.h)
 * with its bucket in the low 7 bits, so that an entry is only ever compared
 * with keys of its own bucket, as the bucket scan compares it; the tag lives
 * in the entry itself (VALUE_LIST_NODE::index_tag), and a slot holds the
 * entry's address with nineteen bits of the tag in the bits the address
 * leaves clear (three below, which its alignment clears, and sixteen above
 * the 48 bits of a user address). A probe compares those bits first and
 * reads the entry only when they agree, so that a foreign entry is read
 * about once in half a million probes. The slot where a tag's probe starts
 * is a function of the tag alone, so the table can grow and take entries out
 * (by moving the later entries of a probe run back) without reading a key
 * again. An empty slot is zero.
 *
 * The index holds no order: the buckets keep it. A lookup hands each entry
 * with the right tag to a test of the key; when more than one passes (equal
 * keys in one bucket, which dead reference keys can make), it says so, and
 * the caller takes the first one in bucket order.
 *
 * The table grows past 70% load and shrinks below an eighth, so a slot costs
 * 8 bytes and an entry about 11 to 23.
 */
class KEY_INDEX {
public:
    KEY_INDEX() = default;
    ~KEY_INDEX() { release(); }
    KEY_INDEX(const KEY_INDEX&) = delete;
    KEY_INDEX& operator=(const KEY_INDEX&) = delete;

    static constexpr int bucket_bits = 7;
    static std::uint32_t tag(std::uint64_t number, int bucket) {
        return (static_cast<std::uint32_t>(number >> 32) & ~((1u << bucket_bits) - 1)) |
               static_cast<std::uint32_t>(bucket);
    }

    int size() const { return static_cast<int>(used_); }
    // Lists the entry under the tag, which it keeps until it is taken out.
    void add(VALUE_LIST_NODE* node, std::uint32_t tag);
    // Takes out the entry, under the tag it was added with.
    void remove(VALUE_LIST_NODE* node);
    // Empties the index and frees its table.
    void release();

    struct FOUND {
        VALUE_LIST_NODE* node = nullptr;  // the one entry that passed, or null
        bool several = false;             // more than one passed
    };
    // The entries with the tag that pass `test(node)`.
    template <class TEST>
    FOUND find(std::uint32_t tag, TEST test) const {
        return find_masked(tag, ~0u, test);
    }
    // The same for the entries of every bucket whose tag has the number
    // part of `tag`.
    template <class TEST>
    FOUND find_in_every_bucket(std::uint32_t tag, TEST test) const {
        return find_masked(tag, ~bucket_mask, test);
    }
    // The tag under which the entry is listed, and the bucket in a tag.
    static std::uint32_t tag_of(const VALUE_LIST_NODE* node) { return node->index_tag; }
    static int bucket_in(std::uint32_t tag) { return static_cast<int>(tag & bucket_mask); }
    // Asks for the cache line where the probe of a tag's number starts, for
    // a look-up that is expected soon.
    void prefetch_home(std::uint32_t tag) const {
        if (slots_ != nullptr) __builtin_prefetch(&slots_[home(tag)]);
    }

private:
    static constexpr std::uint32_t bucket_mask = (1u << bucket_bits) - 1;

    // The entries whose tag agrees with `tag` in the bits of `mask` (which
    // holds every bit of the number part) that pass `test(node)`.
    template <class TEST>
    FOUND find_masked(std::uint32_t tag, std::uint32_t mask, TEST test) const {
        FOUND found;
        if (used_ == 0) return found;
        SLOT filter = filter_bits(tag);
        for (std::uint32_t slot = home(tag); slots_[slot] != 0; slot = (slot + 1) & mask_) {
            if ((slots_[slot] & filter_mask) != filter) continue;
            VALUE_LIST_NODE* node = node_of(slots_[slot]);
            if (((tag_of(node) ^ tag) & mask) != 0 || !test(node)) continue;
            if (found.node != nullptr) {
                found.several = true;
                found.node = nullptr;
                return found;
            }
            found.node = node;
        }
        return found;
    }

    using SLOT = std::uint64_t;  // the entry's address | filter_bits(tag); 0 when empty
    // Three bits of the tag in the bits the address's alignment leaves clear,
    // and sixteen more above the 48 bits that user addresses take.
    static constexpr int address_bits = 48;
    static constexpr SLOT low_filter_mask = 7;
    static constexpr SLOT filter_mask = low_filter_mask | ~((SLOT{1} << address_bits) - 1);
    static_assert(alignof(VALUE_LIST_NODE) > low_filter_mask, "an entry's address leaves the filter bits clear");
    static_assert(sizeof(void*) == sizeof(SLOT), "a slot holds an address");

    SLOT* slots_ = nullptr;
    std::uint32_t mask_ = 0;  // slot count - 1; the slot count is a power of two
    std::uint32_t used_ = 0;
    int shift_ = 64;  // 64 - log2(slot count)

    static SLOT filter_bits(std::uint32_t tag) {
        return ((tag >> bucket_bits) & low_filter_mask) | (SLOT{tag >> 16} << address_bits);
    }
    static VALUE_LIST_NODE* node_of(SLOT slot) { return reinterpret_cast<VALUE_LIST_NODE*>(slot & ~filter_mask); }
    static SLOT slot_of(VALUE_LIST_NODE* node, std::uint32_t tag);
    // The slot where a tag's probe starts, from its number part alone, so
    // that a key is found in every bucket by one probe.
    std::uint32_t home(std::uint32_t tag) const {
        return static_cast<std::uint32_t>(((tag >> bucket_bits) * 0x9E3779B97F4A7C15ULL) >> shift_);
    }
    void resize(std::uint32_t slots);
    void place(SLOT entry);
};
