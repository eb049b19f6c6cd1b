#include "persist/pin_completed_keys.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/str_data.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "object/object.h"
#include "object/object_text.h"
#include "persist/persist_message.h"
#include "persist/pin_state.h"
#include "persist/value_walk.h"
#include "storage/value_hash.h"

namespace {

// The object that each queued reference will point at, as the reader links
// them at the end of the read: the non-top ones first, then those involving
// `top`, each in queue order; a reference to an object that is already a reference points
// at that reference's target.
std::unordered_map<const OBJECT*, OBJECT*> link_targets(const PIN_STATE& state, const OBJECT* top) {
    std::unordered_map<const OBJECT*, OBJECT*> linked;
    for (bool involving : {false, true}) {
        for (const auto& [number, object] : state.pending) {
            if (object == nullptr) continue;
            OBJECT* target = state.numbered.at(number);
            if ((object == top || target == top) != involving) continue;
            auto earlier = linked.find(target);
            linked[object] = earlier != linked.end() ? earlier->second : target;
        }
    }
    return linked;
}

const char* duplicate_key(OBJECT* key) {
    REFUSABLE<const char*> text = object_to_text(key);
    return persist_message("pindopschl", {text.refused() ? std::string() : std::string(text.value)});
}

}  // namespace

// Two keys of one hash or set that become references to the same object
// would be one key twice: refused like every other duplicate key.
const char* check_reference_keys(const PIN_STATE& state, const OBJECT* top) {
    if (state.changed_keys.empty()) return nullptr;
    std::unordered_map<const OBJECT*, OBJECT*> linked = link_targets(state, top);
    std::set<std::pair<const VALUE_HASH*, const OBJECT*>> seen;
    for (const PIN_STATE::CHANGED_KEY& key : state.changed_keys) {
        auto found = linked.find(&key.entry->key());
        if (found == linked.end()) continue;
        if (seen.insert({key.hash, found->second}).second) continue;
        return duplicate_key(found->second);
    }
    return nullptr;
}

// Puts the keys completed so far into the buckets that their texts give. A
// key's text may show another such key's hash, placed in the same pass, so
// the passes repeat while an entry still moves.
void place_completed_keys(PIN_STATE& state) {
    constexpr int most_passes = 4;
    bool moved = true;
    for (int pass = 0; moved && pass < most_passes; pass++) {
        moved = false;
        for (PIN_STATE::CHANGED_KEY& key : state.changed_keys) {
            int bucket = key.hash->rebucket_completed_key(key.entry, key.bucket);
            moved = moved || bucket != key.bucket;
            key.bucket = bucket;
        }
    }
}

// The completed keys are final: those that became references are listed as
// such, and every key may be compared again.
void settle_completed_keys(PIN_STATE& state) {
    for (PIN_STATE::CHANGED_KEY& key : state.changed_keys) key.hash->note_completed_key(key.entry, key.bucket);
    state.unsettled_keys.clear();
}

namespace {

uint64_t mixed(uint64_t value) {
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

// What an object that is no link shows of itself to key equality, apart from
// the objects it contains; an `any` without a value shows nothing, as an
// array compares its undefined slots equal to such an element.
uint64_t own_shape(const OBJECT* object) {
    TYPE_LETTER letter = lower_letter(object->type);
    if (letter == TYPE_LETTER::ANY) return 0;
    uint64_t shape = static_cast<unsigned char>(type_letter_char(letter));
    if (!object->is_defined()) return mixed(shape);
    long long number;
    switch (letter) {
    case TYPE_LETTER::INT:
        if (BIG_INT scratch; object->int_number(scratch).machine_value(number))
            shape ^= mixed(static_cast<uint64_t>(number)) << 8;
        break;
    case TYPE_LETTER::REAL:
        // Equal reals may carry different numbers of fraction digits.
        if (object->data.real_value->machine_value(number)) {
            int scale = object->data.real_value->scale;
            for (; number % 10 == 0 && scale > 0; scale--) number /= 10;
            shape ^= mixed(static_cast<uint64_t>(number) ^ mixed(static_cast<uint64_t>(scale))) << 8;
        }
        break;
    case TYPE_LETTER::STR:
        shape ^= std::hash<std::string_view>()(std::string_view(object->data.str->text.text())) << 8;
        break;
    case TYPE_LETTER::BOOL:
    case TYPE_LETTER::CHAR:
    case TYPE_LETTER::OPER: shape ^= static_cast<uint64_t>(object->data.scalar) << 8; break;
    default: break;
    }
    return mixed(shape);
}

// The objects inside the keys of a hash.
std::unordered_set<const OBJECT*> objects_in_keys(VALUE_HASH* hash) {
    std::unordered_set<const OBJECT*> inside;
    std::vector<OBJECT*> walk;
    for (VALUE_LIST_NODE& entry : hash->entries()) walk.push_back(&entry.key());
    while (!walk.empty()) {
        OBJECT* object = walk.back();
        walk.pop_back();
        inside.insert(object);
        contained_objects(object, walk);
    }
    return inside;
}

// A number that two equal keys share, whatever the order of the entries of
// the hashes and sets inside them: the sum over the objects they contain. A
// link to an object outside every key of the hash (`in_keys`) stands for that
// object, since equal keys link to the same one; a link into a key only
// counts, since the objects that equal keys link to there correspond.
// `holds_link` tells whether there is one.
uint64_t key_shape(OBJECT* key, const std::unordered_set<const OBJECT*>& in_keys, bool& holds_link) {
    std::vector<OBJECT*> walk{key};
    uint64_t shape = 0;
    holds_link = false;
    while (!walk.empty()) {
        OBJECT* object = walk.back();
        walk.pop_back();
        if (is_link_letter(object->type)) {
            const OBJECT* target = object->data.target;
            shape += mixed(in_keys.count(target) != 0 ? 1 : reinterpret_cast<uintptr_t>(target));
            holds_link = true;
            continue;
        }
        shape += own_shape(object);
        contained_objects(object, walk);
    }
    return shape;
}

// Whether a completed key equals a key of the bucket it lies in that was
// complete when read.
bool equals_settled_key(const PIN_STATE& state, const PIN_STATE::CHANGED_KEY& key) {
    for (VALUE_LIST_NODE& other : *key.hash->bucket(key.bucket)) {
        if (&other == key.entry || is_reference_key(&other.key()) || state.unsettled_keys.count(&other) != 0) continue;
        if (objects_equal(&other.key(), &key.entry->key(), true)) return true;
    }
    return false;
}

}  // namespace

// A completed key that holds references can equal only another such key,
// and wherever their texts have placed the two: it is compared with the
// completed keys of its hash that share its shape, both ways round: a link
// into the other key makes the comparison of the two depend on their order,
// which a later read need not keep. One whose references all lay in dropped
// values holds none: it is compared with the keys of its bucket too. The
// first key read that equals another is named.
const char* check_completed_keys(const PIN_STATE& state) {
    struct SHAPED_KEY {
        const VALUE_HASH* hash;
        uint64_t shape;
        size_t index;
    };
    std::vector<SHAPED_KEY> shaped;
    std::unordered_map<const VALUE_HASH*, std::unordered_set<const OBJECT*>> in_keys;
    size_t named = state.changed_keys.size();
    for (size_t index = 0; index < state.changed_keys.size(); index++) {
        const PIN_STATE::CHANGED_KEY& key = state.changed_keys[index];
        if (is_reference_key(&key.entry->key())) continue;
        auto known = in_keys.find(key.hash);
        if (known == in_keys.end()) known = in_keys.emplace(key.hash, objects_in_keys(key.hash)).first;
        bool holds_link;
        uint64_t shape = key_shape(&key.entry->key(), known->second, holds_link);
        if (!holds_link && named == state.changed_keys.size() && equals_settled_key(state, key)) named = index;
        shaped.push_back({key.hash, shape, index});
    }
    std::stable_sort(shaped.begin(), shaped.end(), [](const SHAPED_KEY& a, const SHAPED_KEY& b) {
        return a.hash != b.hash ? std::less<const VALUE_HASH*>()(a.hash, b.hash) : a.shape < b.shape;
    });
    auto key_at = [&state](size_t index) { return &state.changed_keys[index].entry->key(); };
    for (size_t first = 0; first < shaped.size();) {
        size_t end = first + 1;
        while (end < shaped.size() && shaped[end].hash == shaped[first].hash &&
               shaped[end].shape == shaped[first].shape)
            end++;
        for (size_t later = first + 1; later < end && shaped[later].index < named; later++) {
            for (size_t earlier = first; earlier < later; earlier++) {
                OBJECT* one = key_at(shaped[earlier].index);
                OBJECT* other = key_at(shaped[later].index);
                if (!objects_equal(one, other, true) && !objects_equal(other, one, true)) continue;
                named = shaped[later].index;
                break;
            }
        }
        first = end;
    }
    return named < state.changed_keys.size() ? duplicate_key(key_at(named)) : nullptr;
}
