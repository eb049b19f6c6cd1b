// Instances of user-defined types in pin text. The type table ("K") names
// the stored types by path, each with its member names; the instance ("k")
// behind it is matched to the running program's definitions, never by
// position: a slot record goes to the slot of the same type, a member value
// to the member of the same name. Members that the current definition lacks
// are read and dropped; members that the text does not mention keep their
// prototype values.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/error.h"
#include "base/string.h"
#include "front/block_variables.h"
#include "front/front_services.h"
#include "front/name_lookup.h"
#include "front/scope_lookup.h"
#include "front/tree_node.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/type_id.h"
#include "persist/persist_message.h"
#include "persist/pin_state.h"
#include "persist/type_table_fields.h"

// One entry of a type table: the running program's type that the stored
// name resolves to, and the stored member names in stored order.
struct STORED_TYPE {
    TREE_NODE* type = nullptr;
    std::vector<std::string> members;
};

struct STORED_TYPE_TABLE {
    std::vector<STORED_TYPE> entries;
};

namespace {

const char* const WORD = "type";

// Puts back the table in force however the instance behind a "K" ends.
class TABLE_IN_FORCE {
public:
    TABLE_IN_FORCE(PIN_STATE& state, const STORED_TYPE_TABLE* table) : state(state), saved(state.types) {
        state.types = table;
    }
    ~TABLE_IN_FORCE() { state.types = saved; }
    TABLE_IN_FORCE(const TABLE_IN_FORCE&) = delete;
    TABLE_IN_FORCE& operator=(const TABLE_IN_FORCE&) = delete;

private:
    PIN_STATE& state;
    const STORED_TYPE_TABLE* saved;
};

// The type that the stored name means at the reading statement; raises
// "Unknown type" when the program has none of that name there.
TREE_NODE* find_type_by_name(PIN_STATE& state, const std::string& name) {
    TREE_NODE* node = state.node;
    TREE_NODE* type = node != nullptr ? lookup_type_path(node, STRING(name.c_str())) : nullptr;
    if (type != nullptr) return type;
    std::string text = persist_message("unbdattypxxx", {name});
    raise_error_at(node != nullptr ? node->file_index : 0, node != nullptr ? node->line : 0, ROUTINE_KIND::NONE,
                   nullptr, text.c_str(), ERROR_KIND::SYSTEM);
}

// The bytes up to the next ":".
const char* read_field(PIN_STATE& state, std::string& field) {
    field.clear();
    char c;
    for (;;) {
        if (const char* refusal = state.byte(c, WORD)) return refusal;
        if (c == pout_byte(POUT_MARK::FIELD_SEPARATOR)) return nullptr;
        field += c;
    }
}

// An entry's name (its fields up to the member count) and member count.
const char* read_entry_head(PIN_STATE& state, std::string& name, int& count) {
    name.clear();
    std::string field;
    for (int parts = 0;; parts++) {
        if (const char* error = read_field(state, field)) return error;
        if (is_count_field(field)) break;
        if (parts > 0) name += pout_byte(POUT_MARK::FIELD_SEPARATOR);
        name += field;
    }
    if (!count_of_field(field, count)) return state.incomplete(WORD);
    return nullptr;
}

const char* read_entry(PIN_STATE& state, STORED_TYPE& entry) {
    std::string name;
    int count;
    if (const char* error = read_entry_head(state, name, count)) return error;
    entry.type = find_type_by_name(state, name);
    // Each name takes its ":" at least.
    if (const char* refusal = state.count_fits(count, WORD)) return refusal;
    std::unordered_set<std::string> seen;
    entry.members.resize(static_cast<size_t>(count));
    for (std::string& member : entry.members) {
        if (const char* failure = read_field(state, member)) return failure;
        // Two values for one member: the second would free what the first
        // built while references may already name it.
        if (!member.empty() && !seen.insert(member).second)
            return persist_message("pindopmem", {member, type_display_name(state.node, entry.type)});
    }
    return nullptr;
}

const char* read_type_table(PIN_STATE& state, STORED_TYPE_TABLE& table) {
    int count;
    if (const char* refusal = state.non_negative(pout_byte(POUT_LEAD::TYPE_TABLE), WORD, count)) return refusal;
    // Each entry takes four bytes at least ("t:0:").
    if (const char* refusal = state.count_fits(static_cast<int64_t>(count) * 4, WORD)) return refusal;
    table.entries.resize(static_cast<size_t>(count));
    for (STORED_TYPE& entry : table.entries) {
        if (const char* failure = read_entry(state, entry)) return failure;
    }
    return nullptr;
}

// The entry of a type index of the table in force.
const char* entry_of(const PIN_STATE& state, int index, const STORED_TYPE*& entry) {
    const STORED_TYPE_TABLE* table = state.types;
    if (table == nullptr || index < 0 || static_cast<size_t>(index) >= table->entries.size())
        return persist_message("pintypnrohnein", {std::to_string(index)});
    entry = &table->entries[static_cast<size_t>(index)];
    return nullptr;
}

// Whether `model` may take an instance of `type`: an `any` takes every
// instance; an instance target only one of its own type when the text gave
// the instance a table of its own (an instance inside another's members is
// matched slot by slot instead).
const char* check_instance_target(const PIN_STATE& state, OBJECT* model, TREE_NODE* type, bool own_table) {
    OBJECT* value = is_link_letter(model->type) ? model->data.target : model;
    if (is_any_letter(value->type)) return nullptr;
    if (value->type == TYPE_LETTER::INSTANCE && (!own_table || value->data.instance->type == type)) return nullptr;
    std::string target_name = type_name_of(model, 0);
    return persist_message("einnurfuegledattyp", {target_name, type_display_name(state.node, type)});
}

// Reads one stored instance into its target.
class INSTANCE_READER {
public:
    INSTANCE_READER(PIN_STATE& state, OBJECT* target, OBJECT* model, bool own_table)
        : state(state), target(target), model(model), own_table(own_table) {}
    const char* read();

private:
    const char* read_index(int& index, bool& with_members);
    const char* without_member_table(int index);
    const char* start(const STORED_TYPE& entry);
    const char* slot_record(const STORED_TYPE& entry, bool with_members);
    const char* read_members(const STORED_TYPE& entry, MEMBER_SLOT* slot);
    MEMBER_SLOT* slot_of(TREE_NODE* type);

    PIN_STATE& state;
    OBJECT* target;
    OBJECT* model;
    bool own_table;
    // For an `any` target: the new instance, put in place when complete.
    std::unique_ptr<OBJECT> built;
    // Where the slot records go.
    OBJECT* instance = nullptr;
    std::vector<TREE_NODE*> slots_read;
};

// A number up to "k" or "c"; `with_members` tells which one ended it.
const char* INSTANCE_READER::read_index(int& index, bool& with_members) {
    const char members_follow = pout_byte(POUT_MARK::MEMBERS_FOLLOW);
    if (const char* refusal = state.non_negative(members_follow, WORD, index, pout_byte(POUT_MARK::WITHOUT_MEMBERS)))
        return refusal;
    with_members = state.last_byte() == members_follow;
    return nullptr;
}

// "k" N "c": an instance of the type of entry N without member table.
const char* INSTANCE_READER::without_member_table(int index) {
    const STORED_TYPE* entry = nullptr;
    if (const char* error = entry_of(state, index, entry)) return error;
    if (const char* refusal = check_instance_target(state, model, entry->type, own_table)) return refusal;
    if (!is_any_letter(target->type)) {
        target->follow_one_link()->release(REFERRERS::KEEP);
        return nullptr;
    }
    OBJECT plain(TYPE_LETTER::INSTANCE);
    plain.data.instance->type = entry->type;
    return target->move_from(&plain);
}

// Before the first slot record: the type check, and the instance that the
// records fill, with the prototype's values to begin with.
const char* INSTANCE_READER::start(const STORED_TYPE& entry) {
    if (const char* refusal = check_instance_target(state, model, entry.type, own_table)) return refusal;
    if (is_any_letter(target->type)) {
        built.reset(new OBJECT(TYPE_LETTER::INSTANCE));
        give_prototype_members(built.get(), entry.type);
        instance = built.get();
    } else {
        instance = target->follow_one_link();
        instance->reset();
    }
    return nullptr;
}

MEMBER_SLOT* INSTANCE_READER::slot_of(TREE_NODE* type) {
    MEMBER_TABLE* table = instance->data.instance->members;
    if (table == nullptr) return nullptr;
    for (int s = 0; s < table->slot_count; s++) {
        if (table->slots()[s].type == type) return &table->slots()[s];
    }
    return nullptr;
}

// The member of the slot that the body of the slot's type declares under
// the name; null when it declares none.
OBJECT* member_named(MEMBER_SLOT* slot, const std::string& name) {
    if (slot == nullptr || slot->list == nullptr || name.empty()) return nullptr;
    TREE_NODE* declaration = scope_variable(last_sequence_element(slot->type), name.c_str());
    if (declaration == nullptr) return nullptr;
    int index = declaration->member_index();
    if (index < 0 || index >= slot->list->count) return nullptr;
    return slot->list->members()[index];
}

const char* INSTANCE_READER::read_members(const STORED_TYPE& entry, MEMBER_SLOT* slot) {
    for (const std::string& name : entry.members) {
        MARKS marks;
        if (OBJECT* member = member_named(slot, name)) {
            if (const char* error = state.read(member, member, marks)) return error;
            continue;
        }
        std::unique_ptr<OBJECT> dropped(new OBJECT(TYPE_LETTER::ANY));
        if (const char* error = state.read_transient(dropped.get(), marks)) return error;
        state.dropped.push_back(std::move(dropped));
    }
    return nullptr;
}

const char* INSTANCE_READER::slot_record(const STORED_TYPE& entry, bool with_members) {
    MEMBER_SLOT* slot = slot_of(entry.type);
    if (slot != nullptr) {
        // A second record for one slot would free what the first one read.
        for (TREE_NODE* read : slots_read) {
            if (read == entry.type) return persist_message("pindoptyp", {type_display_name(state.node, entry.type)});
        }
        slots_read.push_back(entry.type);
    }
    if (with_members) return read_members(entry, slot);
    if (slot != nullptr && slot->list != nullptr) {
        release_member_list(slot->list);
        slot->list = nullptr;
    }
    return nullptr;
}

const char* INSTANCE_READER::read() {
    int count;
    bool with_members = false;
    if (const char* error = read_index(count, with_members)) return error;
    if (!with_members) return without_member_table(count);
    // Each slot record takes two bytes at least.
    if (const char* refusal = state.count_fits(static_cast<int64_t>(count) * 2, WORD)) return refusal;
    for (int g = 0; g < count; g++) {
        int index;
        if (const char* failure = read_index(index, with_members)) return failure;
        const STORED_TYPE* entry = nullptr;
        if (const char* failure = entry_of(state, index, entry)) return failure;
        if (g == 0) {
            if (const char* refusal = start(*entry)) return refusal;
        }
        if (const char* failure = slot_record(*entry, with_members)) return failure;
    }
    return built != nullptr ? target->move_from(built.get()) : nullptr;
}

}  // namespace

const char* read_instance(PIN_STATE& state, POUT_LEAD lead, OBJECT* target, OBJECT* model) {
    if (lead == POUT_LEAD::INSTANCE) return INSTANCE_READER(state, target, model, false).read();
    STORED_TYPE_TABLE table;
    if (const char* error = read_type_table(state, table)) return error;
    // The byte that begins the instance is not examined.
    char begin;
    if (const char* refusal = state.byte(begin, WORD)) return refusal;
    TABLE_IN_FORCE in_force(state, &table);
    return INSTANCE_READER(state, target, model, true).read();
}
