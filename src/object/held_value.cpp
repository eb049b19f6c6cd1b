#include "object/held_value.h"

#include <vector>

#include "base/file_data.h"
#include "base/messages.h"
#include "base/str_data.h"
#include "object/dir_value.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/object_message.h"
#include "object/payload.h"
#include "object/tree_services.h"
#include "storage/array.h"
#include "storage/array2.h"
#include "storage/graph.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"

int held_values = 0;

int* hold_counter_of(const OBJECT* object) {
    const OBJECT::DATA& data = object->data;
    if (data.word == nullptr) return nullptr;
    switch (lower_letter(object->type)) {
    case TYPE_LETTER::ARRAY: return &data.array->iteration_counter();
    case TYPE_LETTER::ARRAY2: return &data.array2->iteration_counter();
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::ARGS: return &data.list->iteration_count;
    case TYPE_LETTER::HASH:
    case TYPE_LETTER::SET: return &data.hash->iteration_counter();
    case TYPE_LETTER::STR: return &data.str->iteration_count;
    case TYPE_LETTER::FILE: return &data.file->iteration_count;
    case TYPE_LETTER::DIR: return &data.dir->iteration_count;
    case TYPE_LETTER::GRAPH: return &data.graph->iteration_counter();
    case TYPE_LETTER::INSTANCE: return &data.instance->hold_count;
    default: return nullptr;
    }
}

void VALUE_HOLD::hold_payload(OBJECT* value) {
    if (int* count = hold_counter_of(value)) take(count);
}

namespace {

// The walk over the parts of an object that may hold some. Out of line: the
// usual object asked about, which holds none, pays nothing for its room.
[[gnu::noinline]] bool part_holds_held_value(OBJECT* object) {
    TYPE_LETTER letter = lower_letter(object->type);
    // An instance without members (a walk's loop variable before the walk
    // links it) has no parts: no list to take for the walk.
    if (letter == TYPE_LETTER::INSTANCE && object->data.instance->members == nullptr) return false;
    if (letter == TYPE_LETTER::LIST || letter == TYPE_LETTER::ARGS) {
        // The usual list asked about holds scalars and texts: its elements
        // are asked where they stand, without a list of parts to visit. One
        // that holds parts sends the whole list the general way.
        bool flat = true;
        for (VALUE_LIST_NODE& node : *object->data.list) {
            if (hold_count_of(&node.value) != 0) return true;
            if (letter_may_hold_parts(lower_letter(node.value.type))) {
                flat = false;
                break;
            }
        }
        if (flat) return false;
    }
    PARTS_TO_VISIT parts;
    std::vector<OBJECT*>& pending = parts.list();
    push_parts(object, WALK::HELD, pending);
    while (!pending.empty()) {
        OBJECT* part = pending.back();
        pending.pop_back();
        if (hold_count_of(part) != 0) return true;
        if (letter_may_hold_parts(lower_letter(part->type))) push_parts(part, WALK::HELD, pending);
    }
    return false;
}

}  // namespace

bool holds_held_value_inside(OBJECT* object) {
    if (hold_count_of(object) != 0) return true;
    // Most objects asked about hold nothing: no walk, no allocation.
    if (!letter_may_hold_parts(lower_letter(object->type))) return false;
    return part_holds_held_value(object);
}

bool str_payload_held(const OBJECT* text) { return text->data.str->iteration_count != 0; }

const char* held_value_text() { return object_message("unzwaeite"); }

void raise_held_value() { raise_at_current_statement(message_text("unzwaeite")); }
