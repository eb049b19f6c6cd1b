#include "object/int_key_sort.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "number/big_int.h"

namespace {

// An object's int value with its position among the objects. The key of a
// descending sort is negated, so that one ascending sort serves both
// directions.
struct KEYED_INDEX {
    std::int64_t key;
    int index;
};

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

// The keys in permutation order; false when an object is no plain int of
// the first object's letter with a value that fits.
bool read_keys(OBJECT** objects, const int* permutation, int count, bool ascending, std::vector<KEYED_INDEX>& keyed) {
    TYPE_LETTER letter = TYPE_LETTER::NONE;
    for (int p = 0; p < count; ++p) {
        int index = permutation[p];
        if (objects[index] == nullptr) return false;
        OBJECT* object = objects[index]->follow_alias_chain();
        if (p == 0) letter = object->type;
        if (object->type != letter || lower_letter(letter) != TYPE_LETTER::INT) return false;
        const BIG_INT* value = object->data.int_value;
        if (value == nullptr || value->is_empty()) return false;
        std::int64_t key;
        if (!machine_value(*value, key)) return false;
        keyed[static_cast<std::size_t>(p)] = KEYED_INDEX{ascending ? key : -key, index};
    }
    return true;
}

// The merge of sort_objects keeps a left element before a right one unless
// the right one's key is less: it is stable, and a stable order of integer
// keys is unique. A stable radix sort gives that same order, bytes from the
// lowest, skipping the bytes in which all keys agree.
void radix_sort(std::vector<KEYED_INDEX>& keyed) {
    std::int64_t low = keyed[0].key;
    std::int64_t high = keyed[0].key;
    for (const KEYED_INDEX& item : keyed) {
        low = std::min(low, item.key);
        high = std::max(high, item.key);
    }
    // Keys lie within +-10^18, so the span fits without overflow.
    std::uint64_t span = static_cast<std::uint64_t>(high - low);
    std::vector<KEYED_INDEX> buffer(keyed.size());
    KEYED_INDEX* from = keyed.data();
    KEYED_INDEX* to = buffer.data();
    std::size_t count = keyed.size();
    for (int shift = 0; shift < 64 && (span >> shift) != 0; shift += 8) {
        std::size_t start[257] = {};
        for (std::size_t i = 0; i < count; ++i) {
            ++start[((static_cast<std::uint64_t>(from[i].key - low) >> shift) & 0xFF) + 1];
        }
        bool one_digit = false;
        for (int digit = 0; digit < 256; ++digit) one_digit = one_digit || start[digit + 1] == count;
        if (one_digit) continue;
        for (int digit = 0; digit < 256; ++digit) start[digit + 1] += start[digit];
        for (std::size_t i = 0; i < count; ++i) {
            to[start[(static_cast<std::uint64_t>(from[i].key - low) >> shift) & 0xFF]++] = from[i];
        }
        std::swap(from, to);
    }
    if (from != keyed.data()) std::copy(from, from + count, keyed.data());
}

}  // namespace

bool sort_plain_ints(OBJECT** objects, int* permutation, int count, bool ascending) {
    // Most other sorts are told apart by their first object, before any
    // storage is taken.
    OBJECT* first =
        count > 0 && objects[permutation[0]] != nullptr ? objects[permutation[0]]->follow_alias_chain() : nullptr;
    if (first == nullptr || lower_letter(first->type) != TYPE_LETTER::INT) return false;
    std::vector<KEYED_INDEX> keyed(static_cast<std::size_t>(count));
    if (!read_keys(objects, permutation, count, ascending, keyed)) return false;
    if (count > 1) radix_sort(keyed);
    for (int p = 0; p < count; ++p) permutation[p] = keyed[static_cast<std::size_t>(p)].index;
    return true;
}
