#include "eval/result_takeover.h"

#include <vector>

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
bool unmarked(const OBJECT* object) {
    return (object->links == nullptr || object->links->is_unused()) && object->mode == PASS::VARIABLE &&
           object->in_output == 0 && object->in_assignment == 0 && object->scope_variable == 0 && object->hash_key == 0;
}

// The payload of one part is reproduced exactly by a copy. Kinds whose copy
// rebuilds or drops something (hashes, sets, pairs, files, code, errors,
// directories) are not taken over. A graph's copy rebuilds its indexes but
// keeps every order, address and count a program can read.
bool payload_copies_as_itself(const OBJECT* object) {
    TYPE_LETTER letter = lower_letter(object->type);
    if (object->type == TYPE_LETTER::ANY) return true;
    if (letter == TYPE_LETTER::INSTANCE) return object->data.instance->hold_count == 0;
    if (object->data.word == nullptr) {
        return letter == TYPE_LETTER::INT || letter == TYPE_LETTER::STR || letter == TYPE_LETTER::REAL ||
               letter == TYPE_LETTER::LIST || letter == TYPE_LETTER::ARRAY || letter == TYPE_LETTER::ARRAY2;
    }
    switch (letter) {
    case TYPE_LETTER::LIST: return object->data.list->iteration_count == 0 && !object->data.list->keyed;
    case TYPE_LETTER::ARRAY: return object->data.array->iteration_counter() == 0;
    case TYPE_LETTER::ARRAY2: return object->data.array2->iteration_counter() == 0;
    case TYPE_LETTER::GRAPH: return object->data.graph->iteration_counter() == 0;
    default: return scalar_copies_as_itself(object);
    }
}

// The parts inside a part that passed payload_copies_as_itself: only
// instances, lists, arrays and graphs both pass and hold parts. The answer of the
// walk does not depend on the order of the visits, so the parts go on in
// whatever order is cheapest. A tree built level by level is walked again
// at each level's takeover: this is the inner step of that walk.
void push_copyable_parts(OBJECT* part, std::vector<OBJECT*>& pending) {
    const OBJECT::DATA& data = part->data;
    switch (lower_letter(part->type)) {
    case TYPE_LETTER::INSTANCE: push_members(data.instance, pending); return;
    case TYPE_LETTER::LIST:
        if (data.list == nullptr) return;
        for (VALUE_LIST_NODE& node : *data.list) pending.push_back(&node.value);
        return;
    case TYPE_LETTER::ARRAY:
        if (data.array == nullptr) return;
        for (int index = 0; index < data.array->size(); ++index)
            if (data.array->slots()[index] != nullptr) pending.push_back(data.array->slots()[index]);
        return;
    case TYPE_LETTER::ARRAY2:
        if (data.array2 == nullptr) return;
        for (int index = 0; index < data.array2->cell_count(); ++index)
            if (data.array2->cells()[index] != nullptr) pending.push_back(data.array2->cells()[index]);
        return;
    case TYPE_LETTER::GRAPH:
        if (data.graph == nullptr) return;
        for (int index = 0; index < data.graph->node_count(); ++index)
            pending.push_back(&data.graph->node(index)->value);
        for (GRAPH_EDGE& edge : data.graph->edges()) pending.push_back(&edge.value);
        return;
    default: return;
    }
}

// Every part of the value, the value itself included, without native
// recursion: a result may be nested deeply.
bool copies_as_itself(OBJECT* root) {
    PARTS_TO_VISIT parts;
    std::vector<OBJECT*>& pending = parts.list();
    pending.push_back(root);
    while (!pending.empty()) {
        OBJECT* part = pending.back();
        pending.pop_back();
        if (is_link_letter(part->type) || !unmarked(part) || !payload_copies_as_itself(part)) return false;
        push_copyable_parts(part, pending);
    }
    return true;
}

}  // namespace

bool result_moves_as_copy(const CALL_ARG& item) {
    if (!fast_paths_on || !item.owned) return false;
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
