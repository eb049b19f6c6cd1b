// The pout text of the collection types: array, array2, list and args, hash
// and set, graph. Each writes its count (and shape), then its parts through
// the writer, in the order in which value_walk.cpp hands them out.
#include <unordered_map>
#include <vector>

#include "object/object.h"
#include "persist/persist_row.h"
#include "persist/pout_parts.h"
#include "storage/array.h"
#include "storage/array2.h"
#include "storage/graph.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"

namespace {

// The first refused element ends the walk. Text appended until then stays in the writer's output,
// and pout_to_text hands out an empty string with the refusal instead.
bool write_elements(POUT_WRITER& writer, const std::vector<OBJECT*>& elements) {
    for (OBJECT* element : elements) {
        if (!writer.write(element)) return false;
    }
    return true;
}

bool write_hash_entries(POUT_WRITER& writer, VALUE_HASH* hash, bool with_values) {
    // The count is of entries, not of values written: a hash of two pairs begins "h2h" and four
    // values follow, a set of two keys begins "m2m" and two follow.
    writer.append_counted(with_values ? POUT_LEAD::HASH : POUT_LEAD::SET, hash->entry_count());
    std::vector<OBJECT*> entries;
    entries.reserve(static_cast<size_t>(hash->entry_count()) * (with_values ? 2 : 1));
    // Done before the entries are read, as in hash_entries of value_walk.cpp, so that the writing
    // and the numbering walk go through the same sequence.
    hash->settle_dead_keys();
    for (VALUE_LIST_NODE& entry : hash->entries()) {
        entries.push_back(&entry.key());
        if (with_values) entries.push_back(&entry.value);
    }
    return write_elements(writer, entries);
}

}  // namespace

// The integers 1 and 2 around an undefined slot, with no references involved, give "a3ai1ivi2i"; a
// never sized array gives "a0a".
bool write_array(POUT_WRITER& writer, OBJECT* object) {
    ARRAY* array = object->data.array;
    writer.append_counted(POUT_LEAD::ARRAY, array->size());
    for (int i = 0; i < array->size(); i++) {
        OBJECT* element = array->get(i);
        // The writer reads through the pointer at once, so an empty slot is told apart here. Its
        // single byte keeps the elements after it at their index.
        if (element == nullptr) {
            writer.append_lead(POUT_LEAD::UNDEFINED);
        } else if (!writer.write(element)) {
            return false;
        }
    }
    return true;
}

// Two rows of three columns begin "z2z3z", then six cells follow row by row, an undefined one as
// its lead byte alone.
bool write_array2(POUT_WRITER& writer, OBJECT* object) {
    ARRAY2* cells = object->data.array2;
    writer.append_counted(POUT_LEAD::ARRAY2, cells->row_count());
    writer.append_int(cells->column_count());
    writer.append_lead(POUT_LEAD::ARRAY2);
    for (int r = 0; r < cells->row_count(); r++) {
        for (int c = 0; c < cells->column_count(); c++) {
            if (!cells->is_defined(r, c)) {
                writer.append_lead(POUT_LEAD::UNDEFINED);
            } else if (!writer.write(cells->get(r, c))) {
                return false;
            }
        }
    }
    return true;
}

bool write_list(POUT_WRITER& writer, OBJECT* object) {
    VALUE_LIST* list = object->data.list;
    // The payload is the same for a list and args, so the lead has to come from the object's type.
    writer.append_counted(pout_lead_of(lower_letter(object->type)), list->count);
    for (VALUE_LIST_NODE& entry : *list) {
        if (!writer.write(&entry.value)) return false;
    }
    return true;
}

bool write_hash(POUT_WRITER& writer, OBJECT* object) { return write_hash_entries(writer, object->data.hash, true); }
bool write_set(POUT_WRITER& writer, OBJECT* object) { return write_hash_entries(writer, object->data.hash, false); }

// Two nodes and one edge begin "g2g1g". Each node record is its first link and its value; each
// edge record is its two node indexes, its next links, its parallel index and its value. Every
// number in a record ends with "&", so a link to edge 0 that leaves is "0&1&".
bool write_graph(POUT_WRITER& writer, OBJECT* object) {
    GRAPH* graph = object->data.graph;
    writer.append_counted(POUT_LEAD::GRAPH, graph->node_count());
    writer.append_int(graph->edge_count());
    writer.append_lead(POUT_LEAD::GRAPH);
    std::unordered_map<const GRAPH_EDGE*, int> position;
    position.reserve(static_cast<size_t>(graph->edge_count()));
    int next = 0;
    // An edge's number is its place in the edge list, the same order in which the edge records are
    // written below, so a link can name an edge whose record comes later.
    for (GRAPH_EDGE& edge : graph->edges()) position[&edge] = next++;
    auto field = [&](long long value) {
        writer.append_int(value);
        writer.append_mark(POUT_MARK::FIELD_END);
    };
    auto edge_field = [&](const GRAPH_EDGE* edge) {
        // A null edge and one that is not in the graph's edge list both become -1.
        auto found = edge == nullptr ? position.end() : position.find(edge);
        field(found == position.end() ? -1 : found->second);
    };
    for (int i = 0; i < graph->node_count(); i++) {
        GRAPH_NODE* graph_node = graph->node(i);
        edge_field(graph_node->first.edge());
        field(graph_node->first.leaves() ? 1 : 0);
        if (!writer.write(&graph_node->value)) return false;
    }
    for (GRAPH_EDGE& edge : graph->edges()) {
        field(edge.source->index);
        field(edge.target->index);
        for (const CHAIN_LINK& link : edge.next_at) {
            edge_field(link.edge());
            field(link.leaves() ? 1 : 0);
        }
        field(edge.parallel_index);
        if (!writer.write(&edge.value)) return false;
    }
    return true;
}
