// The payload rows of the collection types: array, array2, list and args,
// hash and set, graph and any2 (object/payload_row.h). Their elements are
// objects; a copy copies each element, links inside staying links, and the
// elements of a freed value die through the release queue, so that freeing
// a deeply nested value takes no native stack per level.
#include <string>

#include "object/any2.h"
#include "object/object_text.h"
#include "object/spare_pair.h"
#include "object/payload.h"
#include "object/payload_row.h"
#include "storage/array.h"
#include "storage/array2.h"
#include "storage/element_slot.h"
#include "storage/graph.h"
#include "storage/release_queue.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"

namespace {

// Replaces the separator after the last part by the closing character, or
// appends it when no part was written.
void close_parts(std::string& out, bool any_part, char closing) {
    // Each part is written with a comma behind it, so the last comma is overwritten: "(1,2,"
    // becomes "(1,2)". With no part written the last character is the opening bracket, which must
    // stay, so "(" becomes "()".
    if (any_part)
        out.back() = closing;
    else
        out += closing;
}

void append_number(std::string& out, long long value) { out += std::to_string(value); }

// ----- array: [index->element,...] over the defined slots.

void array_parts(OBJECT* object, WALK, std::vector<OBJECT*>& out) {
    ARRAY* array = object->data.array;
    // Undefined slots read as null and are left out, so callers get no null pointers, but a
    // position in the list of parts is not an array index.
    for (int index = 0; index < array->size(); ++index)
        if (OBJECT* element = array->get(index)) out.push_back(element);
}

void array_text(OBJECT* object, std::string& out) {
    ARRAY* array = object->data.array;
    bool any_part = false;
    out += '[';
    for (int index = 0; index < array->size(); ++index) {
        OBJECT* element = array->get(index);
        // The index is written with each element because gaps are skipped: with only slots 0 and 2
        // defined the text is [0->a,2->b].
        if (element == nullptr) continue;
        append_number(out, index);
        out += "->";
        append_object_text(element);
        out += ',';
        any_part = true;
    }
    close_parts(out, any_part, ']');
}

// An array counts as empty when no slot is defined, even if its size is above zero. Clearing
// empties the array and keeps the payload in place, while free deletes the payload and gets only
// the data, not the object that held it.
constexpr PAYLOAD_ROW array_row{
    .make = new_payload<&OBJECT::DATA::array, ARRAY>,
    .free =
        [](OBJECT::DATA data) {
            // Declared ahead of the delete so that the batch is still open while the array's
            // destructor lets go of the elements. The other rows that delete their payload keep
            // the same order.
            RELEASE_BATCH batch;
            delete data.array;
        },
    .clear = [](OBJECT* object) { object->data.array->clear(); },
    .is_empty = [](const OBJECT* object) { return object->data.array->defined_count() == 0; },
    .copy =
        [](OBJECT* target, OBJECT* source) {
            target->data.array->copy_from(source->data.array);
            return COPY_RESULT::MARKED;
        },
    .copies_as_itself = nullptr,
    .push_parts = array_parts,
    .append_text = array_text,
    .equal = [](OBJECT* x, OBJECT* y) { return x->data.array->equals(y->data.array); },
};

// ----- array2: [(row,column)->cell,...] over the defined cells, row by row.

void array2_parts(OBJECT* object, WALK, std::vector<OBJECT*>& out) {
    // Cells are pushed in the order in which array2_text writes them, with undefined cells left
    // out.
    ARRAY2* array2 = object->data.array2;
    for (int row = 0; row < array2->row_count(); ++row)
        for (int column = 0; column < array2->column_count(); ++column)
            if (OBJECT* cell = array2->get(row, column)) out.push_back(cell);
}

void array2_text(OBJECT* object, std::string& out) {
    ARRAY2* array2 = object->data.array2;
    // One flag serves all rows, since the cells form a single sequence: a row without defined
    // cells writes nothing, and cells (0,1) and (2,0) give [(0,1)->a,(2,0)->b].
    bool any_part = false;
    out += '[';
    for (int row = 0; row < array2->row_count(); ++row) {
        for (int column = 0; column < array2->column_count(); ++column) {
            OBJECT* cell = array2->get(row, column);
            if (cell == nullptr) continue;
            out += '(';
            append_number(out, row);
            out += ',';
            append_number(out, column);
            out += ")->";
            append_object_text(cell);
            out += ',';
            any_part = true;
        }
    }
    close_parts(out, any_part, ']');
}

// As with array, emptiness goes by defined cells, so an array2 that has rows and columns but no
// defined cell is empty.
constexpr PAYLOAD_ROW array2_row{
    .make = new_payload<&OBJECT::DATA::array2, ARRAY2>,
    .free =
        [](OBJECT::DATA data) {
            RELEASE_BATCH batch;
            delete data.array2;
        },
    .clear = [](OBJECT* object) { object->data.array2->clear(); },
    .is_empty = [](const OBJECT* object) { return object->data.array2->defined_count() == 0; },
    .copy =
        [](OBJECT* target, OBJECT* source) {
            target->data.array2->copy_from(source->data.array2);
            return COPY_RESULT::MARKED;
        },
    .copies_as_itself = nullptr,
    .push_parts = array2_parts,
    .append_text = array2_text,
    .equal = [](OBJECT* x, OBJECT* y) { return x->data.array2->equals(y->data.array2); },
};

// ----- list and args: (value,...).

void list_parts(OBJECT* object, WALK, std::vector<OBJECT*>& out) {
    // These are addresses of values embedded in the list's nodes, so they hold only as long as the
    // nodes do; removing a node during a walk over the parts would leave a dangling pointer.
    for (VALUE_LIST_NODE& node : *object->data.list) out.push_back(&node.value);
}

void list_text(OBJECT* object, std::string& out) {
    bool any_part = false;
    out += '(';
    for (VALUE_LIST_NODE& node : *object->data.list) {
        append_object_text(&node.value);
        out += ',';
        any_part = true;
    }
    close_parts(out, any_part, ')');
}

constexpr PAYLOAD_ROW list_row{
    .make = new_payload<&OBJECT::DATA::list, VALUE_LIST>,
    .free =
        [](OBJECT::DATA data) {
            RELEASE_BATCH batch;
            delete data.list;
        },
    .clear = [](OBJECT* object) { object->data.list->clear(); },
    .is_empty = [](const OBJECT* object) { return object->data.list->count == 0; },
    .copy =
        [](OBJECT* target, OBJECT* source) {
            VALUE_LIST* list = target->data.list;
            // The copies are appended, so without this the target would keep its old values in
            // front of the new ones. The source must be a different list, because it is read only
            // after the clear.
            list->clear();
            list->append_copies_of(source->data.list);
            return COPY_RESULT::MARKED;
        },
    .copies_as_itself = nullptr,
    .push_parts = list_parts,
    .append_text = list_text,
    .equal = [](OBJECT* x, OBJECT* y) { return x->data.list->equals(y->data.list); },
};

// ----- hash and set: [key->value,...] and {key,...}, in bucket order or in
// the order of the last sort.

template <TYPE_LETTER letter>
void hash_parts(OBJECT* object, WALK walk, std::vector<OBJECT*>& out) {
    VALUE_HASH* hash = object->data.hash;
    // A key whose target died is moved to its own bucket before the walk;
    // the guard of held values looks without moving anything, since a walk
    // over the hash may be running.
    if (walk != WALK::HELD) hash->settle_dead_keys();
    // What is pushed depends on the walk. For CONTAINMENT a set gives its keys alone and a hash
    // its values alone. For RETARGET a set gives its values alone, while a hash gives both. Every
    // other walk gets both for either type, each key directly before its value.
    bool key = letter == TYPE_LETTER::SET ? walk != WALK::RETARGET : walk != WALK::CONTAINMENT;
    bool value = letter == TYPE_LETTER::HASH || walk != WALK::CONTAINMENT;
    for (VALUE_LIST_NODE& node : hash->entries()) {
        if (key) out.push_back(&node.key());
        if (value) out.push_back(&node.value);
    }
}

template <TYPE_LETTER letter>
void hash_text(OBJECT* object, std::string& out) {
    constexpr bool with_values = letter == TYPE_LETTER::HASH;
    VALUE_HASH* hash = object->data.hash;
    // Settling can move entries between buckets, so it is done before either the sorted order or
    // the bucket order is read.
    hash->settle_dead_keys();
    bool any_part = false;
    out += with_values ? '[' : '{';
    // Shared by both orders below, so that sorted and unsorted texts differ only in sequence. A
    // set leaves out the value that its nodes also have.
    auto entry = [&](VALUE_LIST_NODE* node) {
        append_object_text(&node->key());
        if (with_values) {
            out += "->";
            append_object_text(&node->value);
        }
        out += ',';
        any_part = true;
    };
    // A null result means that there is no sorted order to follow, and the entries are then taken
    // bucket by bucket. The sorted array has no end mark, so entry_count bounds the loop.
    if (VALUE_LIST_NODE* const* sorted = hash->sorted_entries()) {
        for (int index = 0; index < hash->entry_count(); ++index) entry(sorted[index]);
    } else {
        for (VALUE_LIST_NODE& node : hash->entries()) entry(&node);
    }
    close_parts(out, any_part, with_values ? ']' : '}');
}

// Hash and set share one payload class and one row. The letter matters in three places only: which
// parts a walk gets, how the text looks, and the flag given to equals, which is true for a hash
// and false for a set.
template <TYPE_LETTER letter>
constexpr PAYLOAD_ROW hash_row{
    .make = new_payload<&OBJECT::DATA::hash, VALUE_HASH>,
    .free =
        [](OBJECT::DATA data) {
            RELEASE_BATCH batch;
            delete data.hash;
        },
    .clear = [](OBJECT* object) { object->data.hash->clear(); },
    .is_empty = [](const OBJECT* object) { return object->data.hash->entry_count() == 0; },
    .copy =
        [](OBJECT* target, OBJECT* source) {
            target->data.hash->copy_from(source->data.hash);
            return COPY_RESULT::MARKED;
        },
    .copies_as_itself = nullptr,
    .push_parts = hash_parts<letter>,
    .append_text = hash_text<letter>,
    .equal = [](OBJECT* x, OBJECT* y) { return x->data.hash->equals(y->data.hash, letter == TYPE_LETTER::HASH); },
};

// ----- graph: <(node value,...),{<edge number->target index,value>,...}>.

void graph_parts(OBJECT* object, WALK, std::vector<OBJECT*>& out) {
    GRAPH* graph = object->data.graph;
    // All node values come before all edge values, the same order as in the text.
    for (int index = 0; index < graph->node_count(); ++index) out.push_back(&graph->node(index)->value);
    for (GRAPH_EDGE& edge : graph->edges()) out.push_back(&edge.value);
}

// Nodes a and b with one edge, numbered 0, to the node of index 1 and with value c, give
// <(a,b),{<0->1,c>}>. A graph without nodes and edges gives <(),{}>.
void graph_text(OBJECT* object, std::string& out) {
    GRAPH* graph = object->data.graph;
    bool any_part = false;
    out += "<(";
    for (int index = 0; index < graph->node_count(); ++index) {
        append_object_text(&graph->node(index)->value);
        out += ',';
        any_part = true;
    }
    close_parts(out, any_part, ')');
    out += ",{";
    // The flag starts afresh for the edges. If it stayed true from the nodes, a graph without
    // edges would have its opening brace overwritten by the closing one.
    any_part = false;
    for (GRAPH_EDGE& edge : graph->edges()) {
        out += '<';
        append_number(out, graph->edge_number(&edge));
        out += "->";
        append_number(out, edge.target->index);
        out += ',';
        append_object_text(&edge.value);
        out += ">,";
        any_part = true;
    }
    close_parts(out, any_part, '}');
    out += '>';
}

// Emptiness looks at the nodes alone, since an edge needs a node as its target.
constexpr PAYLOAD_ROW graph_row{
    .make = new_payload<&OBJECT::DATA::graph, GRAPH>,
    .free =
        [](OBJECT::DATA data) {
            RELEASE_BATCH batch;
            delete data.graph;
        },
    .clear = [](OBJECT* object) { object->data.graph->clear(); },
    .is_empty = [](const OBJECT* object) { return object->data.graph->node_count() == 0; },
    .copy =
        [](OBJECT* target, OBJECT* source) {
            target->data.graph->assign(source->data.graph);
            return COPY_RESULT::MARKED;
        },
    .copies_as_itself = nullptr,
    .push_parts = graph_parts,
    .append_text = graph_text,
    .equal = [](OBJECT* x, OBJECT* y) { return x->data.graph->equals(y->data.graph); },
};

// ----- any2: first->second, two embedded `any` objects.

void delete_pair(void* item) { delete static_cast<ANY2*>(item); }

// Unlike the other collections, a pair has a fixed shape: it always has two components, so
// clearing resets them in place and only their contents can be empty.
constexpr PAYLOAD_ROW pair_row{
    .make = new_payload<&OBJECT::DATA::pair, ANY2>,
    .free =
        [](OBJECT::DATA data) {
            // When this returns true the pair has been kept instead of freed and must not be
            // touched here again. of_int_pair asks take_spare_pair for such a pair before it makes
            // a new one.
            if (keep_spare_pair(data.pair)) return;
            RELEASE_BATCH batch;
            // The pair itself goes to the release queue with its deleter, because its components
            // are embedded in it and would otherwise be destroyed right here, one native call
            // level for each nested pair.
            release_later(data.pair, delete_pair);
        },
    .clear =
        [](OBJECT* object) {
            object->data.pair->first.reset();
            object->data.pair->second.reset();
        },
    .is_empty =
        [](const OBJECT* object) {
            // A pair with just one component filled is not empty.
            return object->data.pair->first.is_empty() && object->data.pair->second.is_empty();
        },
    .copy =
        [](OBJECT* target, OBJECT* source) {
            ANY2* pair = target->data.pair;
            // Both components are emptied before either is assigned, which is what lets the
            // results of the assignments below be ignored.
            pair->first.reset();
            pair->second.reset();
            // Copies into emptied components of type any are never refused.
            (void)pair->first.assign(&source->data.pair->first, ASSIGN::REFERENCE_OR_VALUE);
            (void)pair->second.assign(&source->data.pair->second, ASSIGN::REFERENCE_OR_VALUE);
            return COPY_RESULT::MARKED;
        },
    .copies_as_itself = nullptr,
    .push_parts =
        [](OBJECT* object, WALK, std::vector<OBJECT*>& out) {
            // Both components are pushed even when they are empty, so a pair always yields two
            // parts, the first one in front.
            out.push_back(&object->data.pair->first);
            out.push_back(&object->data.pair->second);
        },
    .append_text =
        [](OBJECT* object, std::string& out) {
            // The pair writes no brackets of its own, and with its fixed two parts it needs no
            // close_parts.
            append_object_text(&object->data.pair->first);
            out += "->";
            append_object_text(&object->data.pair->second);
        },
    // Each component pair is a comparison of its own, paired and cleared by
    // itself.
    .equal =
        [](OBJECT* x, OBJECT* y) {
            // The second components are compared only if the first ones are equal.
            return objects_equal(&x->data.pair->first, &y->data.pair->first, true) &&
                   objects_equal(&x->data.pair->second, &y->data.pair->second, true);
        },
};

}  // namespace

// The rows are constant expressions, so these copies are ready before any dynamic initialisation
// runs.
const PAYLOAD_ROW ARRAY_PAYLOAD = array_row;
const PAYLOAD_ROW ARRAY2_PAYLOAD = array2_row;
const PAYLOAD_ROW LIST_PAYLOAD = list_row;
// Args keep their values in the same list payload as list does, so one row serves both types.
const PAYLOAD_ROW ARGS_PAYLOAD = list_row;
const PAYLOAD_ROW HASH_PAYLOAD = hash_row<TYPE_LETTER::HASH>;
const PAYLOAD_ROW SET_PAYLOAD = hash_row<TYPE_LETTER::SET>;
const PAYLOAD_ROW GRAPH_PAYLOAD = graph_row;
const PAYLOAD_ROW PAIR_PAYLOAD = pair_row;
