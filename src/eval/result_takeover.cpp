#include "eval/result_takeover.h"

#include <optional>
#include <span>

#include "base/copy_proof.h"
#include "base/str_data.h"
#include "eval/call_args.h"
#include "number/big_int.h"
#include "object/instance.h"
#include "object/payload.h"
#include "storage/array.h"
#include "storage/array2.h"
#include "storage/graph.h"
#include "storage/value_list.h"

namespace {

// No link to the object, none from it, and none of the marks that running
// work leaves on an object for its duration.
[[gnu::always_inline]] inline bool unmarked(const OBJECT* object) {
    return (object->links == nullptr || object->links->is_unused()) && object->mode == PASS::VARIABLE &&
           object->in_output == 0 && object->in_assignment == 0 && object->scope_variable == 0 && object->hash_key == 0;
}

// The payload of one part is reproduced exactly by a copy. Kinds whose copy
// rebuilds or drops something (hashes, sets, pairs, files, code, errors,
// directories) are not taken over. A graph's copy rebuilds its indexes but
// keeps every order, address and count a program can read.
[[gnu::always_inline]] inline bool payload_copies_as_itself(const OBJECT* object) {
    TYPE_LETTER letter = lower_letter(object->type);
    if (object->type == TYPE_LETTER::ANY) return true;
    if (letter == TYPE_LETTER::INSTANCE) return object->data.instance->hold_count == 0;
    if (object->data.word == nullptr) {
        return letter == TYPE_LETTER::INT || letter == TYPE_LETTER::STR || letter == TYPE_LETTER::REAL ||
               letter == TYPE_LETTER::LIST || letter == TYPE_LETTER::ARRAY || letter == TYPE_LETTER::ARRAY2;
    }
    switch (letter) {
    // The commonest part, read here rather than through its payload row: a
    // copy drops the text the number was read from.
    case TYPE_LETTER::INT: return !object->data.int_value->has_text();
    case TYPE_LETTER::LIST: return object->data.list->iteration_count == 0 && !object->data.list->keyed;
    case TYPE_LETTER::ARRAY: return object->data.array->iteration_counter() == 0;
    case TYPE_LETTER::ARRAY2: return object->data.array2->iteration_counter() == 0;
    case TYPE_LETTER::GRAPH: return object->data.graph->iteration_counter() == 0;
    default: return scalar_copies_as_itself(object);
    }
}

// Whether the part, taken alone, is reproduced by a copy.
[[gnu::always_inline]] inline bool part_copies_as_itself(const OBJECT* part) {
    return !is_link_letter(part->type) && unmarked(part) && payload_copies_as_itself(part);
}

// The stamp of the payload that holds the part's parts, or null for a
// part that holds none (an instance without members, a moved-from value).
// An empty list has its stamp all the same: a walk that passed it must see
// a part added later end the epoch.
COPY_PROOF_STAMP* parts_stamp(OBJECT* part) {
    const OBJECT::DATA& data = part->data;
    switch (lower_letter(part->type)) {
    case TYPE_LETTER::INSTANCE:
        return data.instance->members != nullptr ? &data.instance->members->copy_proof : nullptr;
    case TYPE_LETTER::LIST: return data.list != nullptr ? &data.list->copy_proof : nullptr;
    case TYPE_LETTER::ARRAY: return data.array != nullptr ? &data.array->copy_proof() : nullptr;
    case TYPE_LETTER::ARRAY2: return data.array2 != nullptr ? &data.array2->copy_proof() : nullptr;
    case TYPE_LETTER::GRAPH: return data.graph != nullptr ? &data.graph->copy_proof() : nullptr;
    default: return nullptr;
    }
}

// The parts waiting for their visit. Most results are small (a record
// with a few members, a list of records proven before), so the first few
// wait in place and a walk of such a result takes no list; the rest wait in
// a kept list (object/payload.h).
class PENDING_PARTS {
public:
    void push(OBJECT* part) {
        if (count_ < ROOM) {
            room_[count_++] = part;
            return;
        }
        if (!spilled_) spilled_.emplace();
        spilled_->list().push_back(part);
    }
    // The next part to visit into `part`; false when none waits.
    bool pop(OBJECT*& part) {
        if (count_ > 0) {
            part = room_[--count_];
            return true;
        }
        if (!spilled_ || spilled_->list().empty()) return false;
        part = spilled_->list().back();
        spilled_->list().pop_back();
        return true;
    }

private:
    static constexpr int ROOM = 32;
    OBJECT* room_[ROOM];
    int count_ = 0;
    std::optional<PARTS_TO_VISIT> spilled_;
};

// A part inside a part that passed: decided at once, unless it holds parts
// that no walk of this epoch proved (most members and elements are numbers,
// texts, empty lists or records proven when they were handed over), which
// wait in `pending` for their visit. False when the part fails.
[[gnu::always_inline]] inline bool visit_inner(OBJECT* part, PENDING_PARTS& pending) {
    if (!part_copies_as_itself(part)) return false;
    part->copy_proven = 1;
    const COPY_PROOF_STAMP* stamp = parts_stamp(part);
    if (stamp != nullptr && !stamp->is_current()) pending.push(part);
    return true;
}

bool visit_members(const INSTANCE_HEADER* header, PENDING_PARTS& pending) {
    const MEMBER_TABLE* table = header->members;
    return table == nullptr || table->all_members([&pending](OBJECT* member) { return visit_inner(member, pending); });
}

// The elements of an array's slots or an array2's cells that are objects:
// a slot not yet made holds nothing, and an element kept in its slot's
// word is a plain scalar, which copies as itself.
bool visit_slots(const ELEMENT_ROW& slots, PENDING_PARTS& pending) {
    return slots.all_objects([&pending](OBJECT* element) { return visit_inner(element, pending); });
}

// The parts inside a part that passed part_copies_as_itself. The answer of
// the walk does not depend on the order of the visits, so the parts go on
// in whatever order is cheapest.
bool visit_copyable_parts(OBJECT* part, PENDING_PARTS& pending) {
    const OBJECT::DATA& data = part->data;
    switch (lower_letter(part->type)) {
    case TYPE_LETTER::INSTANCE: return visit_members(data.instance, pending);
    case TYPE_LETTER::LIST:
        for (VALUE_LIST_NODE& node : *data.list) {
            if (!visit_inner(&node.value, pending)) return false;
        }
        return true;
    case TYPE_LETTER::ARRAY: return visit_slots(data.array->row(), pending);
    case TYPE_LETTER::ARRAY2: return visit_slots(data.array2->row(), pending);
    case TYPE_LETTER::GRAPH:
        for (int index = 0; index < data.graph->node_count(); ++index)
            if (!visit_inner(&data.graph->node(index)->value, pending)) return false;
        for (GRAPH_EDGE& edge : data.graph->edges())
            if (!visit_inner(&edge.value, pending)) return false;
        return true;
    default: return true;
    }
}

// Every part of the value, the value itself included, without native
// recursion: a result may be nested deeply. A payload proven in the present
// epoch is not entered again: a tree built level by level, whose every
// level takes over the results of the level below, is walked once in all
// instead of once per level above each part.
bool copies_as_itself(OBJECT* root) {
    if (!part_copies_as_itself(root)) return false;
    COPY_PROOF_STAMP* root_stamp = parts_stamp(root);
    if (root_stamp == nullptr || root_stamp->is_current()) return true;
    PENDING_PARTS pending;
    OBJECT* part = root;
    // Every part waiting here passed when it was visited.
    do {
        COPY_PROOF_STAMP* stamp = parts_stamp(part);
        if (stamp->is_current()) continue;
        stamp->cover();
        if (!visit_copyable_parts(part, pending)) return false;
    } while (pending.pop(part));
    root_stamp->prove();
    return true;
}

}  // namespace

bool result_moves_as_copy(const CALL_ARG& item) {
    if (!item.owned) return false;
    if (item.mode != PASS::CONSTANT_RESULT && item.mode != PASS::LINK_RESULT) return false;
    return copies_as_itself(item.object);
}

bool result_moves_as_copy(const CALL_ARGS* args, int i, const OBJECT* source, ASSIGN mode) {
    const CALL_ARG& item = args->items[i];
    if (mode != ASSIGN::VALUE || item.object != source) return false;
    for (int j = 0; j < args->count; j++) {
        if (j != i && args->items[j].object == source) return false;
    }
    return result_moves_as_copy(item);
}
