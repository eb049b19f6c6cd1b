#include "storage/value_hash.h"

#include "object/held_value.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "storage/key_hash.h"
#include "storage/nesting_guard.h"
#include "storage/scope_flag.h"
#include "base/fast_paths.h"
#include "base/real_settings.h"
#include "base/str_data.h"
#include "storage/release_queue.h"
#include "object/element_services.h"

namespace {

// Holds the output precision at "all digits" while a key's text is formed,
// and restores the program's setting on every exit.
class FULL_PRECISION_TEXT {
public:
    FULL_PRECISION_TEXT() : saved(get_real_out_precision()) { set_real_out_precision(-1); }
    ~FULL_PRECISION_TEXT() { set_real_out_precision(saved); }
    FULL_PRECISION_TEXT(const FULL_PRECISION_TEXT&) = delete;
    FULL_PRECISION_TEXT& operator=(const FULL_PRECISION_TEXT&) = delete;

private:
    int saved;
};

// Whether the key slot made from the source by the mode is a reference:
// such a key must fall into the bucket of its target's address, or a lookup
// by reference would never find it.
bool key_is_reference(OBJECT* source, ASSIGN key_mode) {
    return key_mode == ASSIGN::REFERENCE ||
           ((key_mode == ASSIGN::REFERENCE_OR_VALUE || key_mode == ASSIGN::LINK_OR_MOVE) &&
            is_reference_letter(source->type));
}

// Whether the first and the last `sizeof(WORD)` bytes at a and at b agree
// (n at least that many, at most twice).
template <typename WORD>
bool same_ends(const char* a, const char* b, std::size_t n) {
    WORD x[2];
    WORD y[2];
    std::memcpy(&x[0], a, sizeof(WORD));
    std::memcpy(&x[1], a + n - sizeof(WORD), sizeof(WORD));
    std::memcpy(&y[0], b, sizeof(WORD));
    std::memcpy(&y[1], b + n - sizeof(WORD), sizeof(WORD));
    return x[0] == y[0] && x[1] == y[1];
}

// Whether the n bytes at a and at b agree, read a word at a time and the
// last seven or fewer in at most two overlapping loads, none past either
// text: look-ups compare short keys, where a call to memcmp costs more than
// the comparison.
bool same_bytes(const char* a, const char* b, std::size_t n) {
    for (; n >= 8; a += 8, b += 8, n -= 8) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y) return false;
    }
    if (n >= 4) return same_ends<std::uint32_t>(a, b, n);
    if (n >= 2) return same_ends<std::uint16_t>(a, b, n);
    return n == 0 || *a == *b;
}

}  // namespace

VALUE_HASH::~VALUE_HASH() { clear(); }

void VALUE_HASH::clear() {
    forget_lookup();
    RELEASE_BATCH batch;
    for (VALUE_LIST*& list : buckets) {
        delete list;
        list = nullptr;
    }
    count = 0;
    ++entries_freed;
    reference_entries.clear();
    index.release();
    index_stale = false;
    drop_element_array();
}

int VALUE_HASH::address_bucket(OBJECT* key) { return fold_key_address(key->follow_one_link()); }

REFUSABLE<int> VALUE_HASH::bucket_of(OBJECT* key, bool by_reference) {
    if (by_reference) return {address_bucket(key)};
    TYPE_LETTER letter = lower_letter(key->type);
    if (key->data.word != nullptr && !key->in_output) {
        // The usual keys: a str's output text is its bytes as they stand, and
        // an int's is its kept text or its digits, so they are folded without
        // writing a text (under the depth count of writing it).
        if (letter == TYPE_LETTER::STR) {
            NESTING_GUARD depth;
            const STRING& text = key->data.str->text;
            return {text_key_place(text.text(), static_cast<std::size_t>(text.length())).bucket};
        }
        if (letter == TYPE_LETTER::INT) {
            NESTING_GUARD depth;
            int bucket;
            if (fold_int_key(key, &bucket)) return {bucket};
        }
    }
    FULL_PRECISION_TEXT all_digits;
    REFUSABLE<const char*> text = object_to_text(key);
    if (text.refused()) return {0, text.refusal};
    return {fold_key_text(text.value, std::strlen(text.value))};
}

std::uint32_t VALUE_HASH::entry_tag(VALUE_LIST_NODE* node, int bucket) {
    OBJECT* key = &node->key();
    std::uint64_t number = is_reference_key(key) ? key_address_number(key->follow_one_link()) : key_value_number(key);
    return KEY_INDEX::tag(number, bucket);
}

void VALUE_HASH::ensure_index() {
    if (index_stale) rebuild_index();
}

void VALUE_HASH::rebuild_index() {
    forget_lookup();
    index.release();
    for (int b = 0; b < hash_bucket_count; ++b) {
        if (buckets[b] == nullptr) continue;
        for (VALUE_LIST_NODE& node : *buckets[b]) {
            note_key_word(&node);
            index.add(&node, entry_tag(&node, b));
        }
    }
    index_stale = false;
}

void VALUE_HASH::settle_reference_keys() {
    forget_lookup();
    ensure_index();
    if (reference_entries.empty()) return;
    std::size_t kept = 0;
    for (const REFERENCE_ENTRY& entry : reference_entries) {
        VALUE_LIST_NODE* node = entry.node;
        if (is_reference_key(&node->key())) {
            reference_entries[kept++] = entry;
            continue;
        }
        // The key's target died and the key became an independent value: move
        // the entry to the bucket that value gives, at its tail like a new entry.
        // A value without output text (none arises today: the key becomes an
        // `any` without value) could not be looked up in any bucket, so its
        // entry stays where it is, still walked and removable by walks.
        REFUSABLE<int> settled = bucket_of(&node->key(), false);
        int old_bucket = entry.bucket;
        int bucket = settled.refused() ? old_bucket : settled.value;
        if (old_bucket != bucket) move_entry(node, old_bucket, bucket);
        index.remove(node);
        index.add(node, entry_tag(node, bucket));
    }
    reference_entries.resize(kept);
}

void VALUE_HASH::rebucket_reference_keys() {
    forget_lookup();
    settle_dead_keys();
    for (REFERENCE_ENTRY& entry : reference_entries) {
        int bucket = address_bucket(&entry.node->key());
        std::uint32_t tag = entry_tag(entry.node, bucket);
        if (bucket != entry.bucket) move_entry(entry.node, entry.bucket, bucket);
        if (tag != entry.node->index_tag) {
            index.remove(entry.node);
            index.add(entry.node, tag);
        }
        entry.bucket = bucket;
    }
}

void VALUE_HASH::move_entry(VALUE_LIST_NODE* node, int from, int to) {
    forget_lookup();
    buckets[from]->unlink_node(node);
    if (buckets[from]->count == 0) {
        delete buckets[from];
        buckets[from] = nullptr;
    }
    bucket_list(to)->append_node(node);
}

int VALUE_HASH::rebucket_completed_key(VALUE_LIST_NODE* node, int old_bucket) {
    REFUSABLE<int> found = bucket_of(&node->key(), is_reference_key(&node->key()));
    // The key changed after its entry was listed: the index is built anew.
    index_stale = true;
    forget_lookup();
    // A key without output text stays where it was read; the reader refuses it.
    if (found.refused()) return old_bucket;
    int bucket = found.value;
    if (bucket != old_bucket) move_entry(node, old_bucket, bucket);
    drop_element_array();
    return bucket;
}

void VALUE_HASH::note_completed_key(VALUE_LIST_NODE* node, int bucket) {
    if (!is_reference_key(&node->key())) return;
    reference_entries.push_back(REFERENCE_ENTRY{node, bucket});
    index_stale = true;
    forget_lookup();
}

VALUE_LIST* VALUE_HASH::bucket_list(int bucket) {
    if (buckets[bucket] == nullptr) buckets[bucket] = new VALUE_LIST(VALUE_LIST::KEYED{});
    return buckets[bucket];
}

void VALUE_HASH::note_key_word(VALUE_LIST_NODE* node) {
    KEYED_LIST_NODE* entry = KEYED_LIST_NODE::of(node);
    long long word = 0;
    // Its bucket may have come from a text it had: it is only KEPT.
    bool kept = word_int_key(&entry->key, word) && keeps_key_word(word);
    entry->key_word_kept = kept ? KEY_WORD::KEPT : KEY_WORD::NONE;
    entry->key_word = kept ? static_cast<std::int32_t>(word) : 0;
}

inline void VALUE_HASH::note_word_bucket(VALUE_LIST_NODE* node, const PLACE& place) {
    // A new entry has it unset; a place found by the word lies in the
    // bucket that the word folds to.
    if (!place.word_key) return;
    KEYED_LIST_NODE* entry = KEYED_LIST_NODE::of(node);
    if (entry->key_is_word() && entry->key_word == place.word) entry->key_word_kept = KEY_WORD::KEPT_IN_ITS_BUCKET;
}

void VALUE_HASH::note_entry(VALUE_LIST_NODE* node, int bucket) { note_entry(node, bucket, entry_tag(node, bucket)); }

void VALUE_HASH::note_entry(VALUE_LIST_NODE* node, int bucket, std::uint32_t tag) {
    forget_lookup();
    ++count;
    // A key never changes while it is one, and a short text copied into it
    // holds a block many times its size: the key keeps only what it needs.
    OBJECT* key = &node->key();
    if (lower_letter(key->type) == TYPE_LETTER::STR && key->data.str != nullptr) key->data.str->text.fit();
    // An entry made from a word (append_word_key) has its word already.
    if (!KEYED_LIST_NODE::of(node)->key_is_word()) note_key_word(node);
    index.add(node, tag);
    if (is_reference_key(key)) reference_entries.push_back(REFERENCE_ENTRY{node, bucket});
}

void VALUE_HASH::refuse_removal_of_all() const {
    if (held_values == 0) return;
    for (VALUE_LIST* bucket : buckets) {
        if (bucket == nullptr) continue;
        for (VALUE_LIST_NODE* node = bucket->head; node != nullptr; node = node->next) bucket->refuse_removal(node);
    }
}

void VALUE_HASH::remove_entry(int bucket, VALUE_LIST_NODE* node) {
    buckets[bucket]->refuse_removal(node);
    forget_lookup();
    if (!reference_entries.empty()) {
        auto found = std::find_if(reference_entries.begin(), reference_entries.end(),
                                  [node](const REFERENCE_ENTRY& entry) { return entry.node == node; });
        if (found != reference_entries.end()) reference_entries.erase(found);
    }
    // The entry keeps the tag it is listed under: a reference key's target
    // may be gone, and then the key could not give it again.
    if (!index_stale) index.remove(node);
    buckets[bucket]->remove_node(node);
    ++entries_freed;
    if (buckets[bucket]->count == 0) {
        delete buckets[bucket];
        buckets[bucket] = nullptr;
    }
    --count;
}

namespace {

std::uint64_t lookup_number(OBJECT* key, bool by_reference) {
    return by_reference ? key_address_number(key->follow_one_link()) : key_value_number(key);
}

}  // namespace

VALUE_LIST_NODE* VALUE_HASH::find_in_bucket(int bucket, OBJECT* key, bool by_reference) {
    if (buckets[bucket] == nullptr) return nullptr;
    return find_numbered(bucket, key, by_reference, lookup_number(key, by_reference));
}

VALUE_LIST_NODE* VALUE_HASH::find_numbered(int bucket, OBJECT* key, bool by_reference, std::uint64_t number) {
    return find_tagged(KEY_INDEX::tag(number, bucket), key, by_reference);
}

std::uint32_t VALUE_HASH::lookup_tag_of_other(int bucket, VALUE_LIST_NODE& entry) {
    OBJECT* key = &entry.key();
    // A reference key's tag is made again from its target, as find_in_bucket makes it.
    if (is_reference_key(key)) return KEY_INDEX::tag(lookup_number(key, true), bucket);
    std::uint32_t tag = KEY_INDEX::tag_of(&entry);
    return tag - static_cast<std::uint32_t>(KEY_INDEX::bucket_in(tag)) + static_cast<std::uint32_t>(bucket);
}

VALUE_LIST_NODE* VALUE_HASH::find_entry_of_other(int bucket, VALUE_LIST_NODE& entry) {
    if (const VALUE_LIST_NODE* next = entry.next) {
        // The entry after it was asked for a step ago; the one after that now.
        if (next->next != nullptr) __builtin_prefetch(next->next);
        index.prefetch_home(KEY_INDEX::tag_of(next));
    }
    return find_tagged(lookup_tag_of_other(bucket, entry), &entry.key(), is_reference_key(&entry.key()));
}

VALUE_LIST_NODE* VALUE_HASH::find_tagged(std::uint32_t tag, OBJECT* key, bool by_reference) {
    VALUE_LIST* list = buckets[KEY_INDEX::bucket_in(tag)];
    if (list == nullptr) return nullptr;
    auto test = [key, by_reference](VALUE_LIST_NODE* node) {
        // A str key's entry mostly lies beside its text record, its text and
        // its value's number (append_text_key): asked for all at once, they
        // arrive together instead of one after another.
        prefetch_entry(node);
        OBJECT* candidate = &node->key();
        if (is_reference_key(candidate) != by_reference) return false;
        return by_reference ? objects_identical(candidate, key) : keys_equal_by_value(candidate, key);
    };
    KEY_INDEX::FOUND found = index.find(tag, test);
    if (!found.several) return found.node;
    // Equal keys in one bucket: the first in bucket order is the one.
    return list->find_key(key, by_reference);
}

VALUE_HASH::PLACE VALUE_HASH::locate_word(OBJECT* key, long long word) {
    PLACE place{nullptr, unfolded_bucket, KEY_INDEX::tag(word_key_number(word), 0), false, true, word};
    auto test = [key, word](VALUE_LIST_NODE* node) {
        const KEYED_LIST_NODE* entry = KEYED_LIST_NODE::of(node);
        if (entry->key_is_word()) return entry->key_word == word;
        OBJECT* candidate = &node->key();
        return !is_reference_key(candidate) && word_key_equals(candidate, key, word);
    };
    // The entries equal to the key in every bucket, found before the key
    // is folded: a key equal to none is absent from its own bucket too, and
    // the one equal entry is the key's where it lies in the key's bucket.
    KEY_INDEX::FOUND everywhere = index.find_in_every_bucket(place.tag, test);
    if (everywhere.node == nullptr && !everywhere.several) return place;
    if (!everywhere.several && KEYED_LIST_NODE::of(everywhere.node)->key_word_kept == KEY_WORD::KEPT_IN_ITS_BUCKET) {
        // The one entry equal to the key lies in the bucket of the same
        // word, the key's own, which its tag names without a fold.
        place.tag = KEY_INDEX::tag_of(everywhere.node);
        place.bucket = KEY_INDEX::bucket_in(place.tag);
        place.node = everywhere.node;
        return place;
    }
    place = folded(place);
    if (!everywhere.several) {
        if (KEY_INDEX::bucket_in(KEY_INDEX::tag_of(everywhere.node)) == place.bucket) place.node = everywhere.node;
        return place;
    }
    KEY_INDEX::FOUND found = index.find(place.tag, test);
    // Equal keys in one bucket: the first in bucket order is the one.
    place.node = found.several ? buckets[place.bucket]->find_key(key, false) : found.node;
    return place;
}

VALUE_HASH::PLACE VALUE_HASH::folded(const PLACE& place) {
    if (place.bucket != unfolded_bucket) return place;
    PLACE folded = place;
    folded.bucket = word_key_bucket(place.word);
    folded.tag |= static_cast<std::uint32_t>(folded.bucket);
    return folded;
}

void VALUE_HASH::follow_word_steps(long long word) {
    // Unsigned: a step between far apart words wraps instead of overflowing.
    auto unsigned_word = static_cast<std::uint64_t>(word);
    std::uint64_t step = unsigned_word - last_word;
    if (step == 0) return;
    if (step == word_step) {
        auto ahead = static_cast<long long>(unsigned_word + steps_ahead * step);
        index.prefetch_home(KEY_INDEX::tag(word_key_number(ahead), 0));
    }
    word_step = step;
    last_word = unsigned_word;
}

const VALUE_HASH::PLACE* VALUE_HASH::remembered_word_place(long long word) const {
    return memo.valid && memo.place.word_key && memo.place.word == word ? &memo.place : nullptr;
}

const VALUE_HASH::PLACE* VALUE_HASH::remembered_text_place(const STRING& text) const {
    return memo.valid && !memo.place.word_key && memo.length == text.length() &&
                   same_bytes(memo.text, text.text(), static_cast<std::size_t>(memo.length))
               ? &memo.place
               : nullptr;
}

void VALUE_HASH::remember_place(const PLACE& place, const STRING* text) {
    memo.place = place;
    if (text != nullptr) {
        memo.length = text->length();
        std::memcpy(memo.text, text->text(), static_cast<std::size_t>(memo.length));
    }
    memo.valid = true;
}

namespace {

// The text of a str key with a value that is not being written, whose
// output text is that text as it stands; null for every other key.
const STRING* plain_key_text(const OBJECT* key) {
    if (lower_letter(key->type) != TYPE_LETTER::STR || key->data.word == nullptr || key->in_output) return nullptr;
    return &key->data.str->text;
}

}  // namespace

VALUE_HASH::PLACE VALUE_HASH::locate_text(OBJECT* key, const STRING& text) {
    bool rememberable = fast_paths_on && text.length() <= LOOKUP_MEMO::text_room;
    if (rememberable) {
        if (const PLACE* remembered = remembered_text_place(text)) return *remembered;
    }
    // The bucket and the number from one pass over the text.
    TEXT_KEY_PLACE found = text_key_place(text.text(), static_cast<std::size_t>(text.length()));
    std::uint32_t tag = KEY_INDEX::tag(found.number, found.bucket);
    PLACE place{nullptr, found.bucket, tag, false};
    if (buckets[found.bucket] != nullptr) {
        auto test = [key, &text](VALUE_LIST_NODE* node) {
            prefetch_entry(node);
            OBJECT* candidate = &node->key();
            // A text never holds a zero byte: equal lengths and bytes are
            // what the comparison of two strs finds equal.
            if (lower_letter(candidate->type) == TYPE_LETTER::STR && candidate->data.word != nullptr) {
                const STRING& stored = candidate->data.str->text;
                return stored.length() == text.length() &&
                       same_bytes(stored.text(), text.text(), static_cast<std::size_t>(text.length()));
            }
            return !is_reference_key(candidate) && keys_equal_by_value(candidate, key);
        };
        KEY_INDEX::FOUND entry = index.find(tag, test);
        // Equal keys in one bucket: the first in bucket order is the one.
        place.node = entry.several ? buckets[found.bucket]->find_key(key, false) : entry.node;
    }
    if (rememberable) remember_place(place, &text);
    return place;
}

REFUSABLE<VALUE_HASH::PLACE> VALUE_HASH::locate_other(OBJECT* key, bool by_reference) {
    settle_dead_keys();
    long long word;
    // Folding writes no text here: the depth count it would take is only asked.
    if (fast_paths_on && !by_reference && word_int_key(key, word) && NESTING_GUARD::has_room(1)) {
        if (const PLACE* remembered = remembered_word_place(word)) return {*remembered};
        follow_word_steps(word);
        PLACE place = locate_word(key, word);
        remember_place(place, nullptr);
        return {place};
    }
    if (!by_reference) {
        // Past the depth limit, folding the text stops as writing it would.
        const STRING* text = plain_key_text(key);
        if (text != nullptr && NESTING_GUARD::has_room(1)) return {locate_text(key, *text)};
    }
    REFUSABLE<int> bucket = bucket_of(key, by_reference);
    if (bucket.refused()) return {{}, bucket.refusal};
    std::uint64_t number = lookup_number(key, by_reference);
    return {PLACE{find_numbered(bucket.value, key, by_reference, number), bucket.value,
                  KEY_INDEX::tag(number, bucket.value), by_reference}};
}

REFUSABLE<VALUE_HASH::ENTRY> VALUE_HASH::find(OBJECT* key, bool by_reference) {
    REFUSABLE<PLACE> place = locate(key, by_reference);
    return {ENTRY{place.value.node, place.value.bucket}, place.refusal};
}

bool VALUE_HASH::place_fits(const PLACE& place, OBJECT* key, ASSIGN key_mode) {
    // A reference key's tag is made from its slot's target, as note_entry makes it.
    return !place.by_reference && !key_is_reference(key, key_mode);
}

REFUSABLE<OBJECT*> VALUE_HASH::insert_at(const PLACE& place, OBJECT* key, ASSIGN key_mode, OBJECT* value,
                                         ASSIGN value_mode) {
    if (!place_fits(place, key, key_mode)) return insert(key, key_mode, value, value_mode);
    settle_dead_keys();
    PLACE at = folded(place);
    VALUE_LIST* list = bucket_list(at.bucket);
    list->append_pair(key, key_mode, value, value_mode);
    VALUE_LIST_NODE* entry = list->tail;
    note_entry(entry, at.bucket, at.tag);
    note_word_bucket(entry, at);
    drop_element_array();
    return {&entry->value};
}

VALUE_LIST_NODE* VALUE_HASH::new_key_at_tail(VALUE_LIST* list, OBJECT* key, ASSIGN key_mode) {
    if (fast_paths_on && key_mode == ASSIGN::VALUE && key->data.word != nullptr) {
        long long word;
        if (word_int_key(key, word)) return list->append_word_key(word);
        if (lower_letter(key->type) == TYPE_LETTER::STR) return list->append_text_key(key->data.str->text);
    }
    return list->append_key(key, key_mode);
}

REFUSABLE<OBJECT*> VALUE_HASH::insert_without_value_at(const PLACE& place, OBJECT* key, ASSIGN key_mode) {
    if (!place_fits(place, key, key_mode)) {
        REFUSABLE<VALUE_LIST_NODE*> made = new_key_entry(key, key_mode);
        return {made.refused() ? nullptr : &made.value->value, made.refusal};
    }
    settle_dead_keys();
    PLACE at = folded(place);
    VALUE_LIST* list = bucket_list(at.bucket);
    VALUE_LIST_NODE* entry;
    if (place.word_key && key_mode == ASSIGN::VALUE) {
        entry = list->append_word_key(place.word);
        note_word_bucket(entry, at);
    } else {
        entry = new_key_at_tail(list, key, key_mode);
    }
    note_entry(entry, at.bucket, at.tag);
    drop_element_array();
    return {&entry->value};
}

const char* VALUE_HASH::insert_key_at(const PLACE& place, OBJECT* key, ASSIGN key_mode) {
    return insert_without_value_at(place, key, key_mode).refusal;
}

REFUSABLE<bool> VALUE_HASH::contains(OBJECT* key, bool by_reference) {
    REFUSABLE<ENTRY> found = find(key, by_reference);
    return {found.value.node != nullptr, found.refusal};
}

REFUSABLE<OBJECT*> VALUE_HASH::get(OBJECT* key, bool by_reference) {
    REFUSABLE<ENTRY> found = find(key, by_reference);
    VALUE_LIST_NODE* node = found.value.node;
    return {node != nullptr ? &node->value : nullptr, found.refusal};
}

const char* VALUE_HASH::set(OBJECT* key, ASSIGN key_mode, OBJECT* value, ASSIGN value_mode) {
    REFUSABLE<ENTRY> found = find(key, key_is_reference(key, key_mode));
    if (found.refused() || found.value.node == nullptr) return found.refusal;
    drop_element_array();
    SCOPE_FLAG_GUARD as_variable(&found.value.node->value);
    return found.value.node->value.assign(value, value_mode);
}

REFUSABLE<OBJECT*> VALUE_HASH::insert(OBJECT* key, ASSIGN key_mode, OBJECT* value, ASSIGN value_mode) {
    settle_dead_keys();
    REFUSABLE<int> bucket = bucket_of(key, key_is_reference(key, key_mode));
    if (bucket.refused()) return {nullptr, bucket.refusal};
    VALUE_LIST* list = bucket_list(bucket.value);
    list->append_pair(key, key_mode, value, value_mode);
    VALUE_LIST_NODE* entry = list->tail;
    note_entry(entry, bucket.value);
    drop_element_array();
    return {&entry->value};
}

REFUSABLE<VALUE_LIST_NODE*> VALUE_HASH::new_key_entry(OBJECT* key, ASSIGN key_mode) {
    settle_dead_keys();
    REFUSABLE<int> bucket = bucket_of(key, key_is_reference(key, key_mode));
    if (bucket.refused()) return {nullptr, bucket.refusal};
    VALUE_LIST_NODE* entry = bucket_list(bucket.value)->append_key(key, key_mode);
    note_entry(entry, bucket.value);
    drop_element_array();
    return {entry};
}

const char* VALUE_HASH::insert_key(OBJECT* key, ASSIGN key_mode) { return new_key_entry(key, key_mode).refusal; }

const char* VALUE_HASH::remove(OBJECT* key, bool by_reference) {
    REFUSABLE<ENTRY> found = find(key, by_reference);
    if (found.refused()) return found.refusal;
    if (found.value.node == nullptr) return nullptr;
    remove_entry(found.value.bucket, found.value.node);
    drop_element_array();
    return nullptr;
}

void VALUE_HASH::refuse_removal_of(OBJECT* key, bool by_reference) {
    if (held_values == 0) return;
    // A refused key is refused again by the removal itself, which then takes nothing.
    REFUSABLE<ENTRY> found = find(key, by_reference);
    if (!found.refused() && found.value.node != nullptr) buckets[found.value.bucket]->refuse_removal(found.value.node);
}

void VALUE_HASH::unite(VALUE_HASH* other) {
    drop_element_array();
    if (other == this) return;
    settle_dead_keys();
    other->settle_dead_keys();
    for (int b = 0; b < hash_bucket_count; ++b) {
        if (other->buckets[b] == nullptr) continue;
        for (VALUE_LIST_NODE& node : *other->buckets[b]) {
            if (find_entry_of_other(b, node) != nullptr) continue;
            bool by_reference = is_reference_key(&node.key());
            VALUE_LIST_NODE* made =
                bucket_list(b)->append_key(&node.key(), by_reference ? ASSIGN::REFERENCE : ASSIGN::VALUE);
            if (by_reference) {
                note_entry(made, b);
            } else {
                note_entry(made, b, lookup_tag_of_other(b, node));
            }
        }
    }
}

void VALUE_HASH::intersect(VALUE_HASH* other) {
    if (other == this) return;
    refuse_removal_of_all();
    drop_element_array();
    settle_dead_keys();
    other->settle_dead_keys();
    for (int b = 0; b < hash_bucket_count; ++b) {
        if (buckets[b] == nullptr) continue;
        for (VALUE_LIST_NODE* node = buckets[b]->head; node != nullptr;) {
            VALUE_LIST_NODE* next = node->next;
            if (other->find_entry_of_other(b, *node) == nullptr) {
                remove_entry(b, node);  // may free the bucket; `next` is null then
            }
            node = next;
        }
    }
}

void VALUE_HASH::subtract(VALUE_HASH* other) {
    refuse_removal_of_all();
    drop_element_array();
    if (other == this) {
        clear();
        return;
    }
    settle_dead_keys();
    other->settle_dead_keys();
    for (int b = 0; b < hash_bucket_count; ++b) {
        if (other->buckets[b] == nullptr) continue;
        for (VALUE_LIST_NODE& node : *other->buckets[b]) {
            if (buckets[b] == nullptr) break;
            VALUE_LIST_NODE* mine = find_entry_of_other(b, node);
            if (mine != nullptr) remove_entry(b, mine);
        }
    }
}

bool VALUE_HASH::equals(VALUE_HASH* other, bool compare_values) {
    settle_dead_keys();
    other->settle_dead_keys();
    NESTING_GUARD guard;
    for (int b = 0; b < hash_bucket_count; ++b) {
        VALUE_LIST* mine = buckets[b];
        VALUE_LIST* theirs = other->buckets[b];
        if ((mine == nullptr) != (theirs == nullptr)) return false;
        if (mine == nullptr) continue;
        if (mine->count != theirs->count) return false;
        for (VALUE_LIST_NODE& node : *theirs) {
            VALUE_LIST_NODE* match = find_entry_of_other(b, node);
            if (match == nullptr) return false;
            if (compare_values && !objects_equal(&match->value, &node.value, false)) return false;
        }
    }
    return true;
}

bool VALUE_HASH::is_subset_of(VALUE_HASH* other) {
    settle_dead_keys();
    other->settle_dead_keys();
    for (int b = 0; b < hash_bucket_count; ++b) {
        VALUE_LIST* mine = buckets[b];
        if (mine == nullptr) continue;
        VALUE_LIST* theirs = other->buckets[b];
        if (theirs == nullptr || theirs->count < mine->count) return false;
        for (VALUE_LIST_NODE& node : *mine) {
            if (other->find_entry_of_other(b, node) == nullptr) return false;
        }
    }
    return true;
}

bool VALUE_HASH::is_proper_subset_of(VALUE_HASH* other) { return is_subset_of(other) && !equals(other, false); }

bool VALUE_HASH::is_superset_of(VALUE_HASH* other) { return other->is_subset_of(this); }

bool VALUE_HASH::is_proper_superset_of(VALUE_HASH* other) { return other->is_proper_subset_of(this); }

void VALUE_HASH::copy_from(VALUE_HASH* source) {
    if (source == this) return;
    clear();
    source->settle_dead_keys();
    for (int b = 0; b < hash_bucket_count; ++b) {
        if (source->buckets[b] == nullptr) continue;
        VALUE_LIST* list = bucket_list(b);
        for (VALUE_LIST_NODE& node : *source->buckets[b]) {
            list->append_pair(&node.key(), ASSIGN::REFERENCE_OR_VALUE, &node.value, ASSIGN::REFERENCE_OR_VALUE);
            note_entry(list->tail, b);
        }
    }
}

void VALUE_HASH::drop_element_array() { element_array.reset(); }

void VALUE_HASH::build_element_array() {
    settle_dead_keys();
    drop_element_array();
    element_array.reset(new VALUE_LIST_NODE*[count > 0 ? count : 1]);
    int i = 0;
    for (VALUE_LIST* list : buckets) {
        if (list == nullptr) continue;
        for (VALUE_LIST_NODE& node : *list) {
            element_array[i++] = &node;
        }
    }
}

const char* VALUE_HASH::sort_elements(OBJECT** keys, bool ascending) {
    if (element_array == nullptr || count < 2) return nullptr;
    std::unique_ptr<int[]> permutation(new int[count]);
    for (int i = 0; i < count; ++i) permutation[i] = i;
    std::unique_ptr<VALUE_LIST_NODE*[]> old_order(new VALUE_LIST_NODE*[count]);
    std::copy(element_array.get(), element_array.get() + count, old_order.get());
    int sorted_count = count;
    // Comparing can run a user type's operator `<`, which may change the
    // entries: their order is then gone, and so is the array.
    const char* message = sort_objects(keys, permutation.get(), count, ascending);
    if (element_array == nullptr || count != sorted_count) return message;
    for (int i = 0; i < count; ++i) element_array[i] = old_order[permutation[i]];
    return message;
}
