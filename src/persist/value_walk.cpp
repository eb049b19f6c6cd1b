/*
 * Lists the objects directly inside a value, one level per call; callers reach deeper levels by
 * calling contained_objects again on what it appended. That function picks the walk through the
 * persist row of the object's type, and the walks append to the caller's vector without clearing
 * it. The pointers lead to the parts themselves, not to copies, so marks set through them are seen
 * by the writer.
 */
#include "persist/value_walk.h"

#include "object/instance.h"
#include "object/object.h"
#include "persist/persist_row.h"
#include "storage/array.h"
#include "storage/array2.h"
#include "storage/graph.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"

namespace {

void hash_entries(VALUE_HASH* hash, bool with_values, std::vector<OBJECT*>& out) {
    hash->settle_dead_keys();
    for (VALUE_LIST_NODE& node : hash->entries()) {
        out.push_back(&node.key());
        if (with_values) out.push_back(&node.value);
    }
}

}  // namespace

void array_contents(OBJECT* object, std::vector<OBJECT*>& out) {
    ARRAY* array = object->data.array;
    for (int i = 0; i < array->size(); i++) {
        // Undefined slots are skipped, so positions in the output are not array indexes. get() may
        // turn an element kept in its slot's word into an object, which gives it an address to
        // hand out.
        if (OBJECT* element = array->get(i)) out.push_back(element);
    }
}

void array2_contents(OBJECT* object, std::vector<OBJECT*>& out) {
    ARRAY2* table = object->data.array2;
    for (int r = 0; r < table->row_count(); r++) {
        for (int c = 0; c < table->column_count(); c++) {
            if (table->is_defined(r, c)) out.push_back(table->get(r, c));
        }
    }
}

void list_contents(OBJECT* object, std::vector<OBJECT*>& out) {
    for (VALUE_LIST_NODE& node : *object->data.list) out.push_back(&node.value);
}

void hash_contents(OBJECT* object, std::vector<OBJECT*>& out) { hash_entries(object->data.hash, true, out); }
void set_contents(OBJECT* object, std::vector<OBJECT*>& out) { hash_entries(object->data.hash, false, out); }

void graph_contents(OBJECT* object, std::vector<OBJECT*>& out) {
    GRAPH* graph = object->data.graph;
    for (int i = 0; i < graph->node_count(); i++) out.push_back(&graph->node(i)->value);
    for (GRAPH_EDGE& edge : graph->edges()) out.push_back(&edge.value);
}

void instance_contents(OBJECT* object, std::vector<OBJECT*>& out) {
    MEMBER_TABLE* table = object->data.instance->members;
    // An instance without member values is valid and simply contains nothing.
    if (table == nullptr) return;
    for (int s = 0; s < table->slot_count; s++) {
        MEMBER_LIST* list = table->slots()[s].list;
        if (list == nullptr) continue;
        for (int m = 0; m < list->count; m++) {
            if (list->members()[m] != nullptr) out.push_back(list->members()[m]);
        }
    }
}

void contained_objects(OBJECT* object, std::vector<OBJECT*>& out) {
    TYPE_LETTER letter = lower_letter(object->type);
    // A value without a payload has nothing to walk, and the per-type walks would read through
    // null. An instance is let through because instance_contents deals with absent members itself.
    if (object->data.word == nullptr && letter != TYPE_LETTER::INSTANCE) return;
    const PERSIST_ROW* row = persist_row(letter);
    if (row != nullptr && row->contents != nullptr) row->contents(object, out);
}
