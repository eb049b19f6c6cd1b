#include "eval/result_takeover.h"

#include <optional>
#include <span>

#include "base/copy_proof.h"
#include "base/fast_paths.h"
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

// What one look at a part tells the walk.
enum class PART_VERDICT : char {
    FAILS,        // a copy would not reproduce it
    SETTLED,      // it copies as itself and holds no parts
    HOLDS_PARTS,  // it copies as itself, and so must every part it holds
};

// Whether the part, taken alone, is reproduced exactly by a copy, and, for a
// part that holds parts, the stamp of the payload that holds them, read in
// the same look at its letter. Kinds whose copy rebuilds or drops something
// (hashes, sets, pairs, files, code, errors, directories) are not taken
// over. A graph's copy rebuilds its indexes but keeps every order, address
// and count a program can read. An empty list has its stamp all the same:
// a walk that passed it must see a part added later end the epoch.
[[gnu::always_inline]] inline PART_VERDICT judge_part(const OBJECT* part, COPY_PROOF_STAMP*& stamp) {
    if (is_link_letter(part->type) || !unmarked(part)) return PART_VERDICT::FAILS;
    if (part->type == TYPE_LETTER::ANY) return PART_VERDICT::SETTLED;
    const OBJECT::DATA& data = part->data;
    switch (lower_letter(part->type)) {
    case TYPE_LETTER::INSTANCE:
        if (data.instance->hold_count != 0) return PART_VERDICT::FAILS;
        if (data.instance->members == nullptr) return PART_VERDICT::SETTLED;
        stamp = &data.instance->members->copy_proof;
        return PART_VERDICT::HOLDS_PARTS;
    // The commonest part, read here rather than through its payload row: a
    // copy drops the text the number was read from.
    case TYPE_LETTER::INT:
        return data.word == nullptr || !part->int_has_kept_text() ? PART_VERDICT::SETTLED : PART_VERDICT::FAILS;
    case TYPE_LETTER::LIST:
        if (data.word == nullptr) return PART_VERDICT::SETTLED;
        if (data.list->iteration_count != 0 || data.list->keyed) return PART_VERDICT::FAILS;
        stamp = &data.list->copy_proof;
        return PART_VERDICT::HOLDS_PARTS;
    case TYPE_LETTER::ARRAY:
        if (data.word == nullptr) return PART_VERDICT::SETTLED;
        if (data.array->iteration_counter() != 0) return PART_VERDICT::FAILS;
        stamp = &data.array->copy_proof();
        return PART_VERDICT::HOLDS_PARTS;
    case TYPE_LETTER::ARRAY2:
        if (data.word == nullptr) return PART_VERDICT::SETTLED;
        if (data.array2->iteration_counter() != 0) return PART_VERDICT::FAILS;
        stamp = &data.array2->copy_proof();
        return PART_VERDICT::HOLDS_PARTS;
    case TYPE_LETTER::GRAPH:
        if (data.word == nullptr || data.graph->iteration_counter() != 0) return PART_VERDICT::FAILS;
        stamp = &data.graph->copy_proof();
        return PART_VERDICT::HOLDS_PARTS;
    // The commonest part after it, read in place for the same reason: a copy
    // drops the reading position and the walk of a str.
    case TYPE_LETTER::STR:
        return data.word == nullptr || (!data.str->reading && data.str->iteration_count == 0) ? PART_VERDICT::SETTLED
                                                                                              : PART_VERDICT::FAILS;
    case TYPE_LETTER::REAL:
        return data.word == nullptr || scalar_copies_as_itself(part) ? PART_VERDICT::SETTLED : PART_VERDICT::FAILS;
    default: return scalar_copies_as_itself(part) ? PART_VERDICT::SETTLED : PART_VERDICT::FAILS;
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
// wait in `pending` for their visit, their payload marked as seen. False
// when the part fails.
[[gnu::always_inline]] inline bool visit_inner(OBJECT* part, PENDING_PARTS& pending) {
    COPY_PROOF_STAMP* stamp = nullptr;
    PART_VERDICT verdict = judge_part(part, stamp);
    if (verdict == PART_VERDICT::FAILS) return false;
    part->copy_proven = 1;
    if (verdict == PART_VERDICT::HOLDS_PARTS && !stamp->is_current()) {
        stamp->cover();
        pending.push(part);
    }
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

// The commonest element of a list, an int in its word that nothing links
// to and no mark lies on, which visit_inner would find to hold no parts and
// copy as itself: told by its own bytes, without the letter's switch.
[[gnu::always_inline]] inline bool is_unmarked_word_int(const OBJECT& element) {
    return (element.type == TYPE_LETTER::INT || element.type == held_letter(TYPE_LETTER::INT)) &&
           element.int_in_word() && unmarked(&element);
}

// The parts inside a part that judge_part found to hold parts. The answer of
// the walk does not depend on the order of the visits, so the parts go on
// in whatever order is cheapest.
bool visit_copyable_parts(OBJECT* part, PENDING_PARTS& pending) {
    const OBJECT::DATA& data = part->data;
    switch (lower_letter(part->type)) {
    case TYPE_LETTER::INSTANCE: return visit_members(data.instance, pending);
    case TYPE_LETTER::LIST: {
        bool words_at_once = fast_paths_on;
        for (VALUE_LIST_NODE& node : *data.list) {
            if (words_at_once && is_unmarked_word_int(node.value)) {
                node.value.copy_proven = 1;
                continue;
            }
            if (!visit_inner(&node.value, pending)) return false;
        }
        return true;
    }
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
    COPY_PROOF_STAMP* root_stamp = nullptr;
    PART_VERDICT verdict = judge_part(root, root_stamp);
    if (verdict == PART_VERDICT::FAILS) return false;
    if (verdict == PART_VERDICT::SETTLED || root_stamp->is_current()) return true;
    root_stamp->cover();
    PENDING_PARTS pending;
    OBJECT* part = root;
    // Every part waiting here passed when it was visited, and nothing proves
    // a payload before the walk is over: each one is entered once.
    do {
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

bool scalar_moves_as_copy(const CALL_ARG& item) {
    const OBJECT* object = item.object;
    if (!item.owned || object->is_linked() || object->mode != PASS::VARIABLE || object->scope_variable != 0 ||
        object->in_assignment != 0)
        return false;
    return scalar_copies_as_itself(object);
}

REPEATED_ARGUMENTS::REPEATED_ARGUMENTS(const CALL_ARG* items, int count) {
    int owned = 0;
    for (int i = 0; i < count; i++) owned += items[i].owned ? 1 : 0;
    // Two owned values never share an object (each owner frees its own), so
    // only a value that is not owned can repeat one that is.
    if (owned == 0 || owned == count) return;
    if (count > LIMIT) {
        look_among_many(items, count, owned);
        return;
    }
    for (int i = 0; i < count; i++) {
        for (int j = i + 1; j < count; j++) {
            if (items[i].object == items[j].object) mask_ |= bit(i) | bit(j);
        }
    }
}

void REPEATED_ARGUMENTS::mark(int i) {
    if (i < LIMIT) {
        mask_ |= bit(i);
    } else {
        many_[static_cast<std::size_t>(i)] = 1;
    }
}

// The owned values go into an open table by object; every other value then
// looks its object up there. Only owned values are ever taken over, so only
// they need a mark.
void REPEATED_ARGUMENTS::look_among_many(const CALL_ARG* items, int count, int owned) {
    many_.assign(static_cast<std::size_t>(count), 0);
    std::size_t size = 2;
    while (size < 2 * static_cast<std::size_t>(owned)) size *= 2;
    std::size_t mask = size - 1;
    std::vector<int> slots(size, -1);
    auto slot_of = [&](const OBJECT* object) {
        std::size_t h = (reinterpret_cast<std::uintptr_t>(object) >> 4) * 0x9E3779B97F4A7C15ULL;
        std::size_t at = (h >> 20) & mask;
        while (slots[at] >= 0 && items[slots[at]].object != object) at = (at + 1) & mask;
        return at;
    };
    for (int i = 0; i < count; i++) {
        if (items[i].owned) slots[slot_of(items[i].object)] = i;
    }
    for (int i = 0; i < count; i++) {
        if (items[i].owned) continue;
        std::size_t at = slot_of(items[i].object);
        if (slots[at] >= 0) mark(slots[at]);
    }
}
