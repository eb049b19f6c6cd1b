#include "object/int_key_sort.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/fast_paths.h"
#include "number/big_int.h"

namespace {

// Values of up to two limbs stay below 10^18 and fit a machine integer;
// every zero (-0 included) is 0, as the integer comparison has it.
constexpr std::size_t MACHINE_LIMBS = 2;

bool machine_value(const BIG_INT& value, std::int64_t& result) {
    std::size_t count = value.limb_count();
    if (count > MACHINE_LIMBS) return false;
    const LIMB* limbs = value.limb_data();
    std::int64_t magnitude = 0;
    for (std::size_t i = count; i > 0; --i) magnitude = magnitude * LIMB_BASE + limbs[i - 1];
    result = value.sign() < 0 ? -magnitude : magnitude;
    return true;
}

// The keys in permutation order, each a signed value kept in an unsigned
// word (the word is reused for the packed form below); the key of a
// descending sort is negated, so that one ascending sort serves both
// directions. False when an object is no plain int of the first object's
// letter with a value that fits.
bool read_keys(OBJECT** objects, const int* permutation, int count, bool ascending, std::vector<std::uint64_t>& keys) {
    TYPE_LETTER letter = TYPE_LETTER::NONE;
    for (int p = 0; p < count; ++p) {
        if (objects[permutation[p]] == nullptr) return false;
        OBJECT* object = objects[permutation[p]]->follow_alias_chain();
        if (p == 0) letter = object->type;
        if (object->type != letter || lower_letter(letter) != TYPE_LETTER::INT) return false;
        if (!object->has_int_payload() || object->int_is_empty()) return false;
        std::int64_t key;
        if (object->holds_int_word()) {
            key = object->int_word();
        } else if (!machine_value(*object->int_payload(), key)) {
            return false;
        }
        keys[static_cast<std::size_t>(p)] = static_cast<std::uint64_t>(ascending ? key : -key);
    }
    return true;
}

int bit_width(std::uint64_t value) {
    int bits = 0;
    for (; value != 0; value >>= 1) ++bits;
    return bits;
}

// The merge of sort_objects keeps a left element before a right one unless
// the right one's key is less: it is stable, and a stable order of integer
// keys is unique. A stable radix sort gives that same order, a byte of the
// key at a time from the lowest, skipping the bytes in which all keys agree.
// `byte_of` (item, shift) is the key's byte at that bit position.
template <typename ITEM, typename BYTE_OF>
void radix_sort(std::vector<ITEM>& items, int key_bits, BYTE_OF byte_of) {
    std::vector<ITEM> buffer(items.size());
    ITEM* from = items.data();
    ITEM* to = buffer.data();
    std::size_t count = items.size();
    for (int shift = 0; shift < key_bits; shift += 8) {
        std::size_t start[257] = {};
        for (std::size_t i = 0; i < count; ++i) ++start[byte_of(from[i], shift) + 1];
        bool one_byte = false;
        for (int b = 0; b < 256; ++b) one_byte = one_byte || start[b + 1] == count;
        if (one_byte) continue;
        for (int b = 0; b < 256; ++b) start[b + 1] += start[b];
        for (std::size_t i = 0; i < count; ++i) to[start[byte_of(from[i], shift)]++] = from[i];
        std::swap(from, to);
    }
    if (from != items.data()) std::copy(from, from + count, items.data());
}

// A key, as its distance from the least key, with the index of its object.
struct KEYED_INDEX {
    std::uint64_t offset;
    int index;
};

}  // namespace

bool sort_plain_ints(OBJECT** objects, int* permutation, int count, bool ascending) {
    // Most other sorts are told apart by their first object, before any
    // storage is taken.
    if (!fast_paths_on) return false;
    OBJECT* first =
        count > 0 && objects[permutation[0]] != nullptr ? objects[permutation[0]]->follow_alias_chain() : nullptr;
    if (first == nullptr || lower_letter(first->type) != TYPE_LETTER::INT) return false;
    std::vector<std::uint64_t> keys(static_cast<std::size_t>(count));
    if (!read_keys(objects, permutation, count, ascending, keys)) return false;
    if (count < 2) return true;
    std::int64_t least = static_cast<std::int64_t>(keys[0]);
    std::int64_t most = least;
    for (std::uint64_t key : keys) {
        least = std::min(least, static_cast<std::int64_t>(key));
        most = std::max(most, static_cast<std::int64_t>(key));
    }
    // Keys lie within +-10^18, so the span fits without overflow.
    int key_bits = bit_width(static_cast<std::uint64_t>(most - least));
    int index_bits = bit_width(static_cast<std::uint64_t>(count - 1));
    if (key_bits + index_bits <= 64) {
        // Offset from the least key and object index share one word, the
        // index in the low bits; the words replace the keys in place.
        for (std::size_t p = 0; p < keys.size(); ++p) {
            std::uint64_t offset = static_cast<std::uint64_t>(static_cast<std::int64_t>(keys[p]) - least);
            keys[p] = offset << index_bits | static_cast<std::uint64_t>(permutation[p]);
        }
        radix_sort(keys, key_bits, [index_bits](std::uint64_t item, int shift) {
            return static_cast<std::size_t>((item >> (index_bits + shift)) & 0xFF);
        });
        std::uint64_t index_mask = (std::uint64_t{1} << index_bits) - 1;
        for (int p = 0; p < count; ++p)
            permutation[p] = static_cast<int>(keys[static_cast<std::size_t>(p)] & index_mask);
        return true;
    }
    std::vector<KEYED_INDEX> keyed(keys.size());
    for (std::size_t p = 0; p < keys.size(); ++p)
        keyed[p] = KEYED_INDEX{static_cast<std::uint64_t>(static_cast<std::int64_t>(keys[p]) - least), permutation[p]};
    std::vector<std::uint64_t>().swap(keys);
    radix_sort(keyed, key_bits, [](const KEYED_INDEX& item, int shift) {
        return static_cast<std::size_t>((item.offset >> shift) & 0xFF);
    });
    for (int p = 0; p < count; ++p) permutation[p] = keyed[static_cast<std::size_t>(p)].index;
    return true;
}
