#include "persist/pout_writer.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/error.h"
#include "base/str_data.h"
#include "base/run_scoped.h"
#include "front/scope_data.h"
#include "front/scope_lookup.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/object_text.h"
#include "object/type_id.h"
#include "persist/persist_message.h"
#include "persist/pout_format.h"
#include "persist/value_walk.h"
#include "storage/array.h"
#include "storage/array2.h"
#include "storage/graph.h"
#include "storage/nesting_guard.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"

namespace {

RUN_SCOPED<std::string> output;
RUN_SCOPED<std::string> error_text;

// Serial marks: 0 for every object inside the value, then 1, 2, ... for the
// ones a reference inside the value points to, in text order. The objects
// are collected once by an iterative walk, so a deep value cannot exhaust
// the stack here, and the guard that puts every mark back to -1 cannot fail.
class SERIALS_GUARD {
public:
    explicit SERIALS_GUARD(OBJECT* value) {
        try {
            mark(value);
        } catch (...) {
            clear();
            throw;
        }
    }
    ~SERIALS_GUARD() { clear(); }
    SERIALS_GUARD(const SERIALS_GUARD&) = delete;
    SERIALS_GUARD& operator=(const SERIALS_GUARD&) = delete;

private:
    void mark(OBJECT* value) {
        std::vector<OBJECT*> pending{value};
        while (!pending.empty()) {
            OBJECT* object = pending.back();
            pending.pop_back();
            // Only links and their targets carry a serial: the others are
            // neither numbered nor asked for one.
            if (object->links != nullptr) {
                inside.push_back(object);
                object->set_serial(0);
            }
            // Reversed in place, so that the parts are taken in their order.
            std::size_t first = pending.size();
            contained_objects(object, pending);
            std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
        }
        int counter = 1;
        for (OBJECT* object : inside) {
            if (is_reference_letter(object->type) && object->data.target->serial() == 0)
                object->data.target->set_serial(counter++);
        }
    }
    void clear() {
        for (OBJECT* object : inside) object->set_serial(-1);
    }

    std::vector<OBJECT*> inside;
};

// The types of one outermost instance and of everything inside its members:
// keyed by the type's definition, so two types of one name stay apart.
struct TYPE_TABLE {
    std::vector<TREE_NODE*> without_members;
    std::vector<TREE_NODE*> with_members;
    std::unordered_map<TREE_NODE*, int> index;
};

void note_type(std::vector<TREE_NODE*>& types, TREE_NODE* type) {
    for (TREE_NODE* seen : types) {
        if (seen == type) return;
    }
    types.push_back(type);
}

// One step of the type walk: an object to visit, or a slot whose type is
// noted when the walk reaches it. A slot's type is met just before that
// slot's members, so the types come out depth first through the slots.
struct TYPE_STEP {
    OBJECT* object = nullptr;
    MEMBER_SLOT* slot = nullptr;
};

// Pushed last slot first, members reversed, so they are taken in order.
void push_slots(MEMBER_TABLE* members, std::vector<TYPE_STEP>& pending) {
    for (int s = members->slot_count - 1; s >= 0; s--) {
        MEMBER_SLOT& slot = members->slots[s];
        if (slot.list != nullptr) {
            for (int m = slot.list->count - 1; m >= 0; m--) {
                if (slot.list->members[m] != nullptr) pending.push_back({slot.list->members[m], nullptr});
            }
        }
        pending.push_back({nullptr, &slot});
    }
}

void collect_types(OBJECT* instance, TYPE_TABLE& table) {
    std::vector<TYPE_STEP> pending{{instance, nullptr}};
    std::vector<OBJECT*> children;
    while (!pending.empty()) {
        TYPE_STEP step = pending.back();
        pending.pop_back();
        if (step.slot != nullptr) {
            note_type(step.slot->list == nullptr ? table.without_members : table.with_members, step.slot->type);
            continue;
        }
        OBJECT* object = step.object;
        if (lower_letter(object->type) == TYPE_LETTER::INSTANCE) {
            INSTANCE_HEADER* header = object->data.instance;
            if (header->members == nullptr) {
                note_type(table.without_members, header->type);
            } else {
                push_slots(header->members, pending);
            }
            continue;
        }
        children.clear();
        contained_objects(object, children);
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back({*it, nullptr});
    }
    std::vector<TREE_NODE*> plain;
    for (TREE_NODE* type : table.without_members) {
        bool also_with = false;
        for (TREE_NODE* with : table.with_members) also_with = also_with || with == type;
        if (!also_with) plain.push_back(type);
    }
    table.without_members.swap(plain);
    int next = 0;
    for (TREE_NODE* type : table.without_members) table.index[type] = next++;
    for (TREE_NODE* type : table.with_members) table.index[type] = next++;
}

void append_int(long long value) {
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    output.append(digits, static_cast<size_t>(end - digits));
}

void append_lead(POUT_LEAD lead) { output += pout_byte(lead); }
void append_mark(POUT_MARK mark) { output += pout_byte(mark); }

void append_counted(POUT_LEAD lead, long long count) {
    append_lead(lead);
    append_int(count);
    append_lead(lead);
}

// The name under which the reader finds the type: its path from the writing
// statement (enclosing types before it, each followed by ":") or its own.
std::string type_path(TREE_NODE* node, TREE_NODE* type) {
    std::string path = node != nullptr ? scope_path_name(node, type) : std::string();
    return path.empty() ? std::string(type->text) : path;
}

void write_type_table(TREE_NODE* node, const TYPE_TABLE& table) {
    append_counted(POUT_LEAD::TYPE_TABLE,
                   static_cast<long long>(table.without_members.size() + table.with_members.size()));
    for (TREE_NODE* type : table.without_members) {
        output += type_path(node, type);
        append_mark(POUT_MARK::FIELD_SEPARATOR);
        output += '0';
        append_mark(POUT_MARK::FIELD_SEPARATOR);
    }
    for (TREE_NODE* type : table.with_members) {
        output += type_path(node, type);
        append_mark(POUT_MARK::FIELD_SEPARATOR);
        TREE_NODE* body = last_sequence_element(type);
        HASH_TABLE<STRING, TREE_NODE*>* variables =
            body != nullptr && body->scope() != nullptr ? &body->scope()->variables : nullptr;
        append_int(variables != nullptr ? variables->entry_count() : 0);
        append_mark(POUT_MARK::FIELD_SEPARATOR);
        if (variables == nullptr) continue;
        for (const auto& entry : *variables) {
            output += entry.value->text;
            append_mark(POUT_MARK::FIELD_SEPARATOR);
        }
    }
}

// Reals are written with every digit, whatever the program's output
// precision (the precision that asks for all of them).
constexpr int ALL_DIGITS = -1;

class WRITER {
public:
    WRITER(TREE_NODE* node) : node(node) {}
    // False after a refusal, whose text is in error_text.
    bool write(OBJECT* object, const TYPE_TABLE* table);

private:
    bool refuse_type(OBJECT* object);
    bool write_elements(const std::vector<OBJECT*>& elements, const TYPE_TABLE* table);
    bool write_array(ARRAY* array, const TYPE_TABLE* table);
    bool write_array2(ARRAY2* cells, const TYPE_TABLE* table);
    bool write_hash(VALUE_HASH* hash, bool with_values, const TYPE_TABLE* table);
    bool write_graph(GRAPH* graph, const TYPE_TABLE* table);
    bool write_instance(OBJECT* object, const TYPE_TABLE* table);
    void write_error(ERROR* error);

    TREE_NODE* node;
};

bool WRITER::refuse_type(OBJECT* object) {
    error_text = persist_message("fuedattypnicerl", {"pout()", type_name_of(object, 0)});
    return false;
}

bool WRITER::write_elements(const std::vector<OBJECT*>& elements, const TYPE_TABLE* table) {
    for (OBJECT* element : elements) {
        if (!write(element, table)) return false;
    }
    return true;
}

bool WRITER::write_array(ARRAY* array, const TYPE_TABLE* table) {
    append_counted(POUT_LEAD::ARRAY, array->size());
    for (int i = 0; i < array->size(); i++) {
        if (array->slots()[i] == nullptr) {
            append_lead(POUT_LEAD::UNDEFINED);
        } else if (!write(array->slots()[i], table)) {
            return false;
        }
    }
    return true;
}

bool WRITER::write_array2(ARRAY2* cells, const TYPE_TABLE* table) {
    append_counted(POUT_LEAD::ARRAY2, cells->rows);
    append_int(cells->columns);
    append_lead(POUT_LEAD::ARRAY2);
    for (int r = 0; r < cells->rows; r++) {
        for (int c = 0; c < cells->columns; c++) {
            if (!cells->is_defined(r, c)) {
                append_lead(POUT_LEAD::UNDEFINED);
            } else if (!write(cells->get(r, c), table)) {
                return false;
            }
        }
    }
    return true;
}

bool WRITER::write_hash(VALUE_HASH* hash, bool with_values, const TYPE_TABLE* table) {
    append_counted(with_values ? POUT_LEAD::HASH : POUT_LEAD::SET, hash->entry_count());
    std::vector<OBJECT*> entries;
    entries.reserve(static_cast<size_t>(hash->entry_count()) * (with_values ? 2 : 1));
    hash->settle_dead_keys();
    for (VALUE_LIST_NODE& entry : hash->entries()) {
        entries.push_back(&entry.key());
        if (with_values) entries.push_back(&entry.value);
    }
    return write_elements(entries, table);
}

bool WRITER::write_graph(GRAPH* graph, const TYPE_TABLE* table) {
    append_counted(POUT_LEAD::GRAPH, graph->node_count);
    append_int(graph->edge_count);
    append_lead(POUT_LEAD::GRAPH);
    std::unordered_map<const GRAPH_EDGE*, int> position;
    position.reserve(static_cast<size_t>(graph->edge_count));
    int next = 0;
    for (GRAPH_EDGE& edge : graph->edges()) position[&edge] = next++;
    auto field = [&](long long value) {
        append_int(value);
        append_mark(POUT_MARK::FIELD_END);
    };
    auto edge_field = [&](const GRAPH_EDGE* edge) {
        auto found = edge == nullptr ? position.end() : position.find(edge);
        field(found == position.end() ? -1 : found->second);
    };
    for (int i = 0; i < graph->node_count; i++) {
        GRAPH_NODE* graph_node = graph->nodes[i];
        edge_field(graph_node->first_incident);
        field(graph_node->first_leaves ? 1 : 0);
        if (!write(&graph_node->value, table)) return false;
    }
    for (GRAPH_EDGE& edge : graph->edges()) {
        field(edge.source->index);
        field(edge.target->index);
        edge_field(edge.next_at_source);
        field(edge.next_at_source_leaves ? 1 : 0);
        edge_field(edge.next_at_target);
        field(edge.next_at_target_leaves ? 1 : 0);
        field(edge.parallel_index);
        if (!write(&edge.value, table)) return false;
    }
    return true;
}

bool WRITER::write_instance(OBJECT* object, const TYPE_TABLE* table) {
    TYPE_TABLE own;
    if (table == nullptr) {
        collect_types(object, own);
        write_type_table(node, own);
        table = &own;
    }
    INSTANCE_HEADER* header = object->data.instance;
    MEMBER_TABLE* members = header->members;
    append_lead(POUT_LEAD::INSTANCE);
    if (members == nullptr) {
        append_int(table->index.at(header->type));
        append_mark(POUT_MARK::WITHOUT_MEMBERS);
        return true;
    }
    append_int(members->slot_count);
    append_mark(POUT_MARK::MEMBERS_FOLLOW);
    for (int s = 0; s < members->slot_count; s++) {
        MEMBER_SLOT& slot = members->slots[s];
        append_int(table->index.at(slot.type));
        if (slot.list == nullptr) {
            append_mark(POUT_MARK::WITHOUT_MEMBERS);
            continue;
        }
        append_mark(POUT_MARK::MEMBERS_FOLLOW);
        for (int m = 0; m < slot.list->count; m++) {
            OBJECT* member = slot.list->members[m];
            if (member == nullptr) {
                append_lead(POUT_LEAD::UNDEFINED);
            } else if (!write(member, table)) {
                return false;
            }
        }
    }
    return true;
}

void WRITER::write_error(ERROR* error) {
    std::string record(1, static_cast<char>(error->kind));
    record += pout_byte(POUT_MARK::FIELD_SEPARATOR);
    record.append(error->file.text(), static_cast<size_t>(error->file.length()));
    record += pout_byte(POUT_MARK::FIELD_SEPARATOR);
    record += std::to_string(error->line);
    record += pout_byte(POUT_MARK::FIELD_SEPARATOR);
    record.append(error->message.text(), static_cast<size_t>(error->message.length()));
    append_counted(POUT_LEAD::ERROR, static_cast<long long>(record.size()));
    output += record;
}

bool WRITER::write(OBJECT* object, const TYPE_TABLE* table) {
    if (is_reference_letter(object->type)) {
        if (object->data.target->serial() <= 0) {
            error_text = persist_message("fueextrefnicerl", {"pout()"});
            return false;
        }
        append_lead(POUT_LEAD::REFERENCE);
        append_int(object->data.target->serial());
        append_lead(POUT_LEAD::REFERENCE);
        return true;
    }
    NESTING_GUARD depth;
    if (object->serial() > 0) {
        append_lead(POUT_LEAD::NUMBERED);
        append_int(object->serial());
        append_lead(POUT_LEAD::NUMBERED);
    }
    if (object->type == TYPE_LETTER::RELEASED_ANY ||
        (object->data.word == nullptr && lower_letter(object->type) != TYPE_LETTER::INSTANCE)) {
        append_lead(POUT_LEAD::UNDEFINED);
        return true;
    }
    switch (lower_letter(object->type)) {
    case TYPE_LETTER::ANY: append_lead(POUT_LEAD::UNDEFINED); return true;
    case TYPE_LETTER::BOOL: {
        int16_t truth = object->bool_value();
        append_lead(POUT_LEAD::BOOL);
        output += truth < 0 ? '2' : truth == 0 ? '0' : '1';
        return true;
    }
    case TYPE_LETTER::CHAR:
        if (object->char_value() == 0) {
            append_lead(POUT_LEAD::NUL_CHAR);
        } else {
            append_lead(POUT_LEAD::CHAR);
            output += object->char_value();
        }
        return true;
    // The number texts go straight into the output, without the text kept
    // by the value that a general conversion would leave behind.
    case TYPE_LETTER::INT:
        append_lead(POUT_LEAD::INT);
        if (!object->data.int_value->is_empty()) object->data.int_value->append_text(output);
        append_lead(POUT_LEAD::INT);
        return true;
    case TYPE_LETTER::REAL:
        append_lead(POUT_LEAD::REAL);
        if (!object->data.real_value->is_empty()) object->data.real_value->append_text(output, ALL_DIGITS);
        append_lead(POUT_LEAD::REAL);
        return true;
    case TYPE_LETTER::OPER:
        append_lead(POUT_LEAD::OPER);
        if (object->oper_first() != 0) output += object->oper_first();
        if (object->oper_second() != 0) output += object->oper_second();
        append_lead(POUT_LEAD::OPER);
        return true;
    case TYPE_LETTER::STR: {
        const STRING& text = object->data.str->text;
        append_counted(POUT_LEAD::STR, text.length());
        output.append(text.text(), static_cast<size_t>(text.length()));
        return true;
    }
    case TYPE_LETTER::ERROR: write_error(object->data.error); return true;
    case TYPE_LETTER::ARRAY: return write_array(object->data.array, table);
    case TYPE_LETTER::ARRAY2: return write_array2(object->data.array2, table);
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::ARGS: {
        VALUE_LIST* list = object->data.list;
        append_counted(pout_lead_of(lower_letter(object->type)), list->count);
        for (VALUE_LIST_NODE& entry : *list) {
            if (!write(&entry.value, table)) return false;
        }
        return true;
    }
    case TYPE_LETTER::HASH: return write_hash(object->data.hash, true, table);
    case TYPE_LETTER::SET: return write_hash(object->data.hash, false, table);
    case TYPE_LETTER::GRAPH: return write_graph(object->data.graph, table);
    case TYPE_LETTER::INSTANCE: return write_instance(object, table);
    default: return refuse_type(object);
    }
}

}  // namespace

REFUSABLE<const char*> pout_to_text(OBJECT* value, TREE_NODE* node) {
    output.clear();
    SERIALS_GUARD serials(value);
    WRITER writer(node);
    if (!writer.write(value, nullptr)) return {nullptr, error_text.c_str()};
    return {output.c_str()};
}
