#include "object/str_key_sort.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/fast_paths.h"
#include "base/str_data.h"

namespace {

/*
 * A text as the sort sees it. `head` holds the first eight bytes, the first
 * in the highest place, so that words compare as the bytes do (unsigned, as
 * the order of strs has them); a text shorter than eight bytes is followed
 * by zero bytes, which no text holds (a NUL is kept as another byte), so a
 * shorter text sorts before every longer one it begins. `rest` is what
 * follows the eighth byte, null for a text of fewer than eight bytes: two
 * such texts with equal heads are equal.
 */
struct STR_KEY {
    std::uint64_t head;
    const char* rest;
    int index;
};

STR_KEY key_of(const STRING& text, int index) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.text());
    int length = text.length();
    std::uint64_t head = 0;
    for (int i = 0; i < 8; ++i) head = head << 8 | (i < length ? bytes[i] : 0u);
    return STR_KEY{head, length >= 8 ? text.text() + 8 : nullptr, index};
}

bool key_less(const STR_KEY& x, const STR_KEY& y) {
    if (x.head != y.head) return x.head < y.head;
    if (x.rest == nullptr) return false;  // y is the same text
    return std::strcmp(x.rest, y.rest) < 0;
}

}  // namespace

bool sort_plain_strs(OBJECT** objects, int* permutation, int count, bool ascending) {
    if (!fast_paths_on) return false;
    std::vector<STR_KEY> keys;
    TYPE_LETTER letter = TYPE_LETTER::NONE;
    for (int p = 0; p < count; ++p) {
        if (objects[permutation[p]] == nullptr) return false;
        OBJECT* object = objects[permutation[p]]->follow_alias_chain();
        if (p == 0) {
            // Most other sorts are told apart by their first object, before
            // any storage is taken.
            letter = object->type;
            if (lower_letter(letter) != TYPE_LETTER::STR) return false;
            keys.reserve(static_cast<std::size_t>(count));
        }
        if (object->type != letter || object->data.str == nullptr) return false;
        keys.push_back(key_of(object->data.str->text, permutation[p]));
    }
    // The merge of sort_objects is stable, and so is this sort: both give
    // the one stable order of the texts.
    if (ascending) {
        std::stable_sort(keys.begin(), keys.end(), key_less);
    } else {
        std::stable_sort(keys.begin(), keys.end(), [](const STR_KEY& x, const STR_KEY& y) { return key_less(y, x); });
    }
    for (int p = 0; p < count; ++p) permutation[p] = keys[static_cast<std::size_t>(p)].index;
    return true;
}
