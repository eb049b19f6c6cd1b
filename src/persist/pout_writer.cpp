#include "persist/pout_writer.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/error.h"
#include "base/fast_paths.h"
#include "base/run_scoped.h"
#include "front/scope_data.h"
#include "front/scope_lookup.h"
#include "front/tree_node.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/type_id.h"
#include "persist/persist_message.h"
#include "persist/persist_row.h"
#include "persist/pout_format.h"
#include "persist/pout_parts.h"
#include "persist/value_walk.h"
#include "storage/nesting_guard.h"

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

}  // namespace

// The numbering of one value's targets, made when the writer asks for it
// and undone when the write ends.
struct POUT_SERIALS {
    OBJECT* value;
    std::optional<SERIALS_GUARD> guard;
};

void POUT_WRITER::number_targets() {
    serials_->guard.emplace(serials_->value);
    serials_ = nullptr;
}

// The types of one outermost instance and of everything inside its members:
// keyed by the type's definition, so two types of one name stay apart.
struct POUT_TYPE_TABLE {
    std::vector<TREE_NODE*> without_members;
    std::vector<TREE_NODE*> with_members;
    std::unordered_map<TREE_NODE*, int> index;
};

namespace {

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
        MEMBER_SLOT& slot = members->slots()[s];
        if (slot.list != nullptr) {
            for (int m = slot.list->count - 1; m >= 0; m--) {
                if (slot.list->members()[m] != nullptr) pending.push_back({slot.list->members()[m], nullptr});
            }
        }
        pending.push_back({nullptr, &slot});
    }
}

void collect_types(OBJECT* instance, POUT_TYPE_TABLE& table) {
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

// The name under which the reader finds the type: its path from the writing
// statement (enclosing types before it, each followed by ":") or its own.
std::string type_path(TREE_NODE* node, TREE_NODE* type) {
    std::string path = node != nullptr ? scope_path_name(node, type) : std::string();
    return path.empty() ? std::string(type->text) : path;
}

void write_type_table(POUT_WRITER& writer, TREE_NODE* node, const POUT_TYPE_TABLE& table) {
    writer.append_counted(POUT_LEAD::TYPE_TABLE,
                          static_cast<long long>(table.without_members.size() + table.with_members.size()));
    for (TREE_NODE* type : table.without_members) {
        writer.text() += type_path(node, type);
        writer.append_mark(POUT_MARK::FIELD_SEPARATOR);
        writer.text() += '0';
        writer.append_mark(POUT_MARK::FIELD_SEPARATOR);
    }
    for (TREE_NODE* type : table.with_members) {
        writer.text() += type_path(node, type);
        writer.append_mark(POUT_MARK::FIELD_SEPARATOR);
        TREE_NODE* body = last_sequence_element(type);
        HASH_TABLE<STRING, TREE_NODE*>* variables =
            body != nullptr && body->scope() != nullptr ? &body->scope()->variables : nullptr;
        writer.append_int(variables != nullptr ? variables->entry_count() : 0);
        writer.append_mark(POUT_MARK::FIELD_SEPARATOR);
        if (variables == nullptr) continue;
        for (const auto& entry : *variables) {
            writer.text() += entry.value->text;
            writer.append_mark(POUT_MARK::FIELD_SEPARATOR);
        }
    }
}

}  // namespace

bool POUT_WRITER::refuse_type(OBJECT* object) {
    error_text = persist_message("fuedattypnicerl", {"pout()", type_name_of(object, 0)});
    return false;
}

namespace {

// The instances inside an outermost one name their types in its table; the
// table ends with it.
class TYPES_IN_FORCE {
public:
    TYPES_IN_FORCE(const POUT_TYPE_TABLE*& types, const POUT_TYPE_TABLE* table) : types_(types) { types_ = table; }
    ~TYPES_IN_FORCE() { types_ = nullptr; }
    TYPES_IN_FORCE(const TYPES_IN_FORCE&) = delete;
    TYPES_IN_FORCE& operator=(const TYPES_IN_FORCE&) = delete;

private:
    const POUT_TYPE_TABLE*& types_;
};

}  // namespace

bool POUT_WRITER::write_instance(OBJECT* object) {
    if (types_ == nullptr) {
        POUT_TYPE_TABLE own;
        collect_types(object, own);
        write_type_table(*this, node_, own);
        TYPES_IN_FORCE in_force(types_, &own);
        return write_instance(object);
    }
    const POUT_TYPE_TABLE* table = types_;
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
        MEMBER_SLOT& slot = members->slots()[s];
        append_int(table->index.at(slot.type));
        if (slot.list == nullptr) {
            append_mark(POUT_MARK::WITHOUT_MEMBERS);
            continue;
        }
        append_mark(POUT_MARK::MEMBERS_FOLLOW);
        for (int m = 0; m < slot.list->count; m++) {
            OBJECT* member = slot.list->members()[m];
            if (member == nullptr) {
                append_lead(POUT_LEAD::UNDEFINED);
            } else if (!write(member)) {
                return false;
            }
        }
    }
    return true;
}

bool POUT_WRITER::write(OBJECT* object) {
    if (serials_ != nullptr && object->links != nullptr) number_targets();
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
    TYPE_LETTER letter = lower_letter(object->type);
    if (object->type == TYPE_LETTER::RELEASED_ANY || letter == TYPE_LETTER::ANY ||
        (object->data.word == nullptr && letter != TYPE_LETTER::INSTANCE)) {
        append_lead(POUT_LEAD::UNDEFINED);
        return true;
    }
    const PERSIST_ROW* row = persist_row(letter);
    if (row == nullptr || row->write == nullptr) return refuse_type(object);
    return row->write(*this, object);
}

REFUSABLE<std::string> pout_to_text(OBJECT* value, TREE_NODE* node) {
    output.clear();
    // Most values hold no link and no target of one: the walk that numbers
    // the targets waits for the first such object, and is left out when
    // none turns up.
    POUT_SERIALS serials{value, {}};
    POUT_WRITER writer(node, output, &serials);
    if (!fast_paths_on) writer.number_targets();
    if (!writer.write(value)) return {std::string(), error_text.c_str()};
    // The text goes to the caller with its storage; the next write starts a
    // fresh one instead of keeping the longest text written so far.
    return {std::move(output)};
}
