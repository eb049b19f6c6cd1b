// KEY_INDEX: the index that a VALUE_HASH keeps beside its 97 buckets, from
// a key's number and bucket to the entries that may hold an equal key.
#pragma once

#include <cstdint>

struct VALUE_LIST_NODE;

/*
 * Representation
 *
 * An open-addressing table with linear probing; a slot holds the entry (a
 * bucket list node) and its tag side by side, so that a probe reads one
 * place in memory. A tag is the top 25 bits of the
 * key's number (see key_hash.h) with the entry's bucket in the low 7 bits,
 * so that an entry is only ever compared with keys of its own bucket, as the
 * bucket scan compares it. The slot where a tag's probe starts is a function
 * of the tag alone, so the table can grow and take entries out (by moving
 * the later entries of a probe run back) without reading a key again. An
 * empty slot holds a null node.
 *
 * The index holds no order: the buckets keep it. A lookup hands each entry
 * with the right tag to a test of the key; when more than one passes (equal
 * keys in one bucket, which dead reference keys can make), it says so, and
 * the caller takes the first one in bucket order.
 *
 * The table grows past 70% load and shrinks below an eighth, so a slot costs
 * 16 bytes and an entry about 23 to 46.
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
    void add(VALUE_LIST_NODE* node, std::uint32_t tag);
    // Takes out the entry, which was added with this tag.
    void remove(VALUE_LIST_NODE* node, std::uint32_t tag);
    // Empties the index and frees its table.
    void release();

    struct FOUND {
        VALUE_LIST_NODE* node = nullptr;  // the one entry that passed, or null
        bool several = false;             // more than one passed
    };
    // The entries with the tag that pass `test(node)`.
    template <class TEST>
    FOUND find(std::uint32_t tag, TEST test) const {
        FOUND found;
        if (used_ == 0) return found;
        for (std::uint32_t slot = home(tag); slots_[slot].node != nullptr; slot = (slot + 1) & mask_) {
            if (slots_[slot].tag != tag || !test(slots_[slot].node)) continue;
            if (found.node != nullptr) {
                found.several = true;
                found.node = nullptr;
                return found;
            }
            found.node = slots_[slot].node;
        }
        return found;
    }

private:
    struct SLOT {
        VALUE_LIST_NODE* node;  // null in an empty slot
        std::uint32_t tag;
    };
    SLOT* slots_ = nullptr;
    std::uint32_t mask_ = 0;  // slot count - 1; the slot count is a power of two
    std::uint32_t used_ = 0;
    int shift_ = 64;  // 64 - log2(slot count)

    std::uint32_t home(std::uint32_t tag) const {
        return static_cast<std::uint32_t>((tag * 0x9E3779B97F4A7C15ULL) >> shift_);
    }
    void resize(std::uint32_t slots);
    void place(VALUE_LIST_NODE* node, std::uint32_t tag);
};
