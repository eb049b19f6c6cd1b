/*
 * Runs payload operations through the row of the value's type letter and adds what the types
 * share, such as missing payloads and the order of parts. copy_payload turns to instances and
 * links where a letter has no row. PARTS_TO_VISIT lends one kept vector to a walk, and a flag
 * sends a walk begun meanwhile to its own.
 */
#include "object/payload.h"

#include <algorithm>

#include "base/run_scoped.h"
#include "number/big_int.h"
#include "object/instance.h"
#include "object/payload_row.h"

OBJECT::DATA new_payload(TYPE_LETTER letter) {
    if (const PAYLOAD_ROW* row = payload_row_or_null(letter)) return row->make();
    OBJECT::DATA data;
    data.word = nullptr;
    return data;
}

void free_payload(TYPE_LETTER letter, OBJECT::DATA data) {
    if (data.word == nullptr) return;
    // Types kept in the data word, such as bool, have no `free` in their row.
    if (auto free = payload_row(letter).free) free(data);
}

void clear_payload(OBJECT* object, TYPE_LETTER letter) { payload_row(letter).clear(object); }

bool payload_is_empty(const OBJECT* object, TYPE_LETTER letter) { return payload_row(letter).is_empty(object); }

COPY_RESULT copy_payload(OBJECT* target, OBJECT* source, TYPE_LETTER letter) {
    if (const PAYLOAD_ROW* row = payload_row_or_null(letter)) {
        // A source without a payload leaves the target without one.
        if (source->data.word == nullptr) {
            free_payload(letter, target->data);
            target->data.word = nullptr;
            return COPY_RESULT::PLAIN;
        }
        return row->copy(target, source);
    }
    switch (letter_kind(letter)) {
    case LETTER_KIND::INSTANCE: return copy_instance(target, source);
    case LETTER_KIND::LINK: target->link_to(source->data.target, letter); return COPY_RESULT::PLAIN;
    default: return COPY_RESULT::PLAIN;  // v: nothing
    }
}

void push_parts(OBJECT* object, WALK walk, std::vector<OBJECT*>& out) {
    TYPE_LETTER c = lower_letter(object->type);
    // Instances have no row; their members come from push_members and skip the reversal below.
    if (c == TYPE_LETTER::INSTANCE) {
        push_members(object->data.instance, out);
        return;
    }
    const PAYLOAD_ROW* row = payload_row_or_null(c);
    if (row == nullptr || row->push_parts == nullptr || object->data.word == nullptr) return;
    // Pushed in reverse, so that the walk, which takes from the back, visits
    // the parts in their order.
    std::size_t first = out.size();
    row->push_parts(object, walk, out);
    // Only the parts just added are turned round: x already there, then a, b, c becomes x, c, b,
    // a, and a is taken first.
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

bool scalar_copies_as_itself(const OBJECT* object) {
    if (object->data.word == nullptr) return false;
    TYPE_LETTER letter = lower_letter(object->type);
    // The commonest scalar, asked of every value a list takes over: its row
    // read in place.
    if (letter == TYPE_LETTER::INT) return !object->int_has_kept_text();
    const PAYLOAD_ROW* row = payload_row_or_null(letter);
    return row != nullptr && row->copies_as_itself != nullptr && row->copies_as_itself(object);
}

namespace {

RUN_SCOPED<std::vector<OBJECT*>> kept_parts;
bool kept_parts_in_use = false;

}  // namespace

// Both members read the flag before the body sets it, so they agree on which list is used.
PARTS_TO_VISIT::PARTS_TO_VISIT() : list_(kept_parts_in_use ? &own_ : &kept_parts), kept_(!kept_parts_in_use) {
    if (kept_) kept_parts_in_use = true;
    list_->clear();
}

PARTS_TO_VISIT::~PARTS_TO_VISIT() {
    // A walk with its own list leaves the flag alone, since the outer walk still uses the kept
    // list.
    if (!kept_) return;
    kept_parts_in_use = false;
    // Clearing would keep the memory; swapping with an empty vector releases it.
    if (kept_parts.capacity() > 1024) std::vector<OBJECT*>().swap(kept_parts);
}
