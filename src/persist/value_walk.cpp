#include "persist/value_walk.h"

#include "object/instance.h"
#include "object/object.h"
#include "storage/array.h"
#include "storage/array2.h"
#include "storage/graph.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"

namespace {

void list_values(VALUE_LIST* list, std::vector<OBJECT*>& out) {
    for (VALUE_LIST_NODE& node : *list) out.push_back(&node.value);
}

void hash_entries(VALUE_HASH* hash, bool with_values, std::vector<OBJECT*>& out) {
    hash->settle_dead_keys();
    for (VALUE_LIST_NODE& node : hash->entries()) {
        out.push_back(&node.key());
        if (with_values) out.push_back(&node.value);
    }
}

void instance_members(MEMBER_TABLE* table, std::vector<OBJECT*>& out) {
    if (table == nullptr) return;
    for (int s = 0; s < table->slot_count; s++) {
        MEMBER_LIST* list = table->slots[s].list;
        if (list == nullptr) continue;
        for (int m = 0; m < list->count; m++) {
            if (list->members[m] != nullptr) out.push_back(list->members[m]);
        }
    }
}

void graph_values(GRAPH* graph, std::vector<OBJECT*>& out) {
    for (int i = 0; i < graph->node_count; i++) out.push_back(&graph->nodes[i]->value);
    for (GRAPH_EDGE& edge : graph->edges()) out.push_back(&edge.value);
}

}  // namespace

void contained_objects(OBJECT* object, std::vector<OBJECT*>& out) {
    if (object->data.word == nullptr && lower_letter(object->type) != TYPE_LETTER::INSTANCE) return;
    switch (lower_letter(object->type)) {
    case TYPE_LETTER::ARRAY: {
        ARRAY* array = object->data.array;
        for (int i = 0; i < array->size(); i++) {
            if (array->slots()[i] != nullptr) out.push_back(array->slots()[i]);
        }
        return;
    }
    case TYPE_LETTER::ARRAY2: {
        ARRAY2* table = object->data.array2;
        for (int r = 0; r < table->rows; r++) {
            for (int c = 0; c < table->columns; c++) {
                if (table->is_defined(r, c)) out.push_back(table->get(r, c));
            }
        }
        return;
    }
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::ARGS: list_values(object->data.list, out); return;
    case TYPE_LETTER::HASH: hash_entries(object->data.hash, true, out); return;
    case TYPE_LETTER::SET: hash_entries(object->data.hash, false, out); return;
    case TYPE_LETTER::INSTANCE: instance_members(object->data.instance->members, out); return;
    case TYPE_LETTER::GRAPH: graph_values(object->data.graph, out); return;
    default: return;
    }
}
