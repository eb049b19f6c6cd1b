#include "persist/pin_collections.h"

#include <cstdint>
#include <string>

#include "object/object.h"
#include "object/element_services.h"
#include "object/object_text.h"
#include "persist/persist_message.h"
#include "persist/persist_row.h"
#include "persist/pin_scanner.h"
#include "object/type_id.h"
#include "storage/array.h"
#include "storage/array2.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"

namespace {

// The element count up to the letter, refused when the rest of the text
// cannot hold `per_element` values for each element.
const char* read_count(PIN_STATE& state, TYPE_LETTER letter, int per_element, int& count) {
    POUT_LEAD lead = pout_lead_of(letter);
    const char* word = pin_type_word(lead);
    if (const char* refusal = state.non_negative(pout_byte(lead), word, count)) return refusal;
    if (const char* refusal = state.count_fits(static_cast<int64_t>(count) * per_element, word)) return refusal;
    return nullptr;
}

// Whether a slot read as `element` stays undefined: an `any` without value
// that no number and no reference names.
bool undefined_slot(PIN_STATE& state, OBJECT* element, const MARKS& marks) {
    return is_any_letter(element->type) && element->type != TYPE_LETTER::RELEASED_ANY &&
           lower_letter(element->type) == TYPE_LETTER::ANY && !state.named(marks);
}

}  // namespace

const char* read_list(PIN_STATE& state, TYPE_LETTER letter, OBJECT* target) {
    int count;
    if (const char* error = read_count(state, letter, 1, count)) return error;
    OBJECT built(letter);
    VALUE_LIST* list = built.data.list;
    for (int i = 0; i < count; i++) {
        // Read in its place, so that its registrations name it there.
        OBJECT* element = list->append_empty();
        MARKS marks;
        if (const char* error = state.read_transient(element, marks)) return error;
        // An element that got no value is a released `any`, as one moved
        // from a value-less `any` is.
        if (element->type == TYPE_LETTER::ANY) element->release(REFERRERS::KEEP);
    }
    return place_built_value(target, &built);
}

const char* read_array(PIN_STATE& state, TYPE_LETTER, OBJECT* target) {
    int count;
    if (const char* error = read_count(state, TYPE_LETTER::ARRAY, 1, count)) return error;
    OBJECT built(TYPE_LETTER::ARRAY);
    ARRAY* array = built.data.array;
    if (count > 0 && array->resize(count)) return state.incomplete("array");
    for (int i = 0; i < count; i++) {
        OBJECT element(TYPE_LETTER::ANY);
        MARKS marks;
        if (const char* error = state.read_transient(&element, marks)) return error;
        if (undefined_slot(state, &element, marks)) continue;
        array->set(i, &element, ASSIGN::MOVE);
        state.retarget(marks, &element, array->get(i));
    }
    return place_built_value(target, &built);
}

const char* read_array2(PIN_STATE& state, TYPE_LETTER, OBJECT* target) {
    int rows, columns;
    if (const char* refusal = state.non_negative(pout_byte(POUT_LEAD::ARRAY2), "array2", rows)) return refusal;
    if (const char* refusal = state.non_negative(pout_byte(POUT_LEAD::ARRAY2), "array2", columns)) return refusal;
    int64_t cells = rows > 0 && columns > 0 ? static_cast<int64_t>(rows) * columns : 0;
    if (const char* refusal = state.count_fits(cells, "array2")) return refusal;
    OBJECT built(TYPE_LETTER::ARRAY2);
    ARRAY2* table = built.data.array2;
    if (cells > 0 && table->resize(rows, columns)) return state.incomplete("array2");
    for (int64_t cell = 0; cell < cells; cell++) {
        int row = static_cast<int>(cell / columns), column = static_cast<int>(cell % columns);
        OBJECT element(TYPE_LETTER::ANY);
        MARKS marks;
        if (const char* failure = state.read_transient(&element, marks)) return failure;
        if (undefined_slot(state, &element, marks)) continue;
        table->set(row, column, &element, ASSIGN::MOVE);
        state.retarget(marks, &element, table->get(row, column));
    }
    return place_built_value(target, &built);
}

namespace {

// A key equal to one that already stands in the hash (or set) is refused: two
// equal keys would make one of them unreachable. Keys still waiting for their
// references are not compared yet; they are checked once complete.
const char* check_new_key(PIN_STATE& state, VALUE_HASH* hash, OBJECT* key, int bucket) {
    if (hash->bucket(bucket) == nullptr) return nullptr;
    auto unsettled = [&state](VALUE_LIST_NODE* entry) { return state.unsettled_keys.count(entry) != 0; };
    if (hash->find_equal_value_key(key, bucket, unsettled) == nullptr) return nullptr;
    // The key was bucketed by its text, so it has one.
    REFUSABLE<const char*> text = object_to_text(key);
    return persist_message("pindopschl", {text.refused() ? std::string() : std::string(text.value)});
}

}  // namespace

const char* read_hash(PIN_STATE& state, TYPE_LETTER letter, OBJECT* target) {
    int count;
    if (const char* error = read_count(state, letter, letter == TYPE_LETTER::HASH ? 2 : 1, count)) return error;
    OBJECT built(letter);
    VALUE_HASH* hash = built.data.hash;
    for (int i = 0; i < count; i++) {
        OBJECT key(TYPE_LETTER::ANY);
        OBJECT value(TYPE_LETTER::ANY);
        MARKS key_marks, value_marks;
        size_t first_pending = state.pending.size();
        if (const char* error = state.read_transient(&key, key_marks)) return error;
        size_t end_pending = state.pending.size();
        if (letter == TYPE_LETTER::HASH) {
            if (const char* error = state.read_transient(&value, value_marks)) return error;
        }
        // A key that is or holds a reference is placed by its current text now
        // and compared and moved to its own bucket once the references are made.
        bool completed_later = end_pending > first_pending;
        REFUSABLE<int> bucket_found = VALUE_HASH::bucket_of(&key, false);
        if (bucket_found.refused()) return bucket_found.refusal;
        int bucket = bucket_found.value;
        if (!completed_later) {
            if (const char* refusal = check_new_key(state, hash, &key, bucket)) return refusal;
        }
        // A moved key is a value key: it lands in the bucket just found.
        if (const char* refusal = hash->insert(&key, ASSIGN::MOVE, &value, ASSIGN::MOVE).refusal) return refusal;
        VALUE_LIST_NODE* entry = hash->bucket(bucket)->tail;
        state.retarget(key_marks, &key, &entry->key());
        state.retarget(value_marks, &value, &entry->value);
        if (completed_later) {
            state.changed_keys.push_back({hash, entry, bucket});
            state.unsettled_keys.insert(entry);
        }
    }
    return place_built_value(target, &built);
}
