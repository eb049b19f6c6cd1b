#include "object/int_key_sort.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "number/big_int.h"

namespace {

// An object's int value with its position among the objects. The key of a
// descending sort is negated, so that one merge serves both directions.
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

}  // namespace

bool sort_plain_ints(OBJECT** objects, int* permutation, int count, bool ascending) {
    std::vector<KEYED_INDEX> keyed(static_cast<std::size_t>(count));
    if (!read_keys(objects, permutation, count, ascending, keyed)) return false;
    // The bottom-up merge of sort_objects, step for step: a left element
    // stays before a right one unless its key is greater.
    std::vector<KEYED_INDEX> buffer(keyed.size());
    KEYED_INDEX* from = keyed.data();
    KEYED_INDEX* to = buffer.data();
    for (long long width = 1; width < count; width *= 2) {
        for (long long low = 0; low < count; low += 2 * width) {
            long long middle = std::min<long long>(low + width, count);
            long long high = std::min<long long>(low + 2 * width, count);
            long long i = low;
            long long j = middle;
            long long k = low;
            while (i < middle && j < high) to[k++] = from[j].key < from[i].key ? from[j++] : from[i++];
            while (i < middle) to[k++] = from[i++];
            while (j < high) to[k++] = from[j++];
        }
        std::swap(from, to);
    }
    for (int p = 0; p < count; ++p) permutation[p] = from[p].index;
    return true;
}
