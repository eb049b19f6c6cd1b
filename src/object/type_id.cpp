#include "object/type_id.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/fast_paths.h"
#include "base/run_state.h"
#include "base/run_scoped.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/tree_services.h"

namespace {

struct TYPE_NAME {
    const char* name;
    TYPE_LETTER letter;
};

// The built-in type names; each first byte's names are compared in this
// order.
constexpr TYPE_NAME type_names[] = {
#define TYPE_LETTER_ROW(name, letter, type_name, kind) {type_name, TYPE_LETTER::name},
#include "object/type_letters.inc"
};

// The entries of each first byte, by their index in the table; -1 ends a
// row. Looked up on every call with a type qualifier.
constexpr int most_per_first_byte = 6;
constexpr auto names_by_first_byte = [] {
    std::array<std::array<signed char, most_per_first_byte>, 128> rows{};
    for (auto& row : rows) row.fill(-1);
    for (std::size_t index = 0; index < std::size(type_names); index++) {
        if (type_names[index].name == nullptr) continue;
        auto& row = rows[static_cast<unsigned char>(type_names[index].name[0])];
        std::size_t free = 0;
        while (row[free] != -1) free++;
        row[free] = static_cast<signed char>(index);
    }
    return rows;
}();

// The first name of each letter in the table, by the letter's byte: every
// walk, call and check of a built-in type asks for its name.
constexpr auto names_by_letter = [] {
    std::array<const char*, 256> names{};
    std::array<bool, 256> taken{};
    for (const TYPE_NAME& entry : type_names) {
        auto byte = static_cast<unsigned char>(entry.letter);
        if (taken[byte]) continue;
        taken[byte] = true;
        names[byte] = entry.name;
    }
    return names;
}();

std::string name_buffers[2];

// The display names of user types given lately, by the statement that asked
// and the type: a name depends on nothing else, since the tree stays as the
// analysis left it, and a loop that asks for a type asks the same again on
// every round.
struct SHOWN_TYPE_NAME {
    const TREE_NODE* from = nullptr;
    const TREE_NODE* definition = nullptr;
    std::string name;
};
constexpr std::size_t shown_type_name_slots = 16;
std::array<SHOWN_TYPE_NAME, shown_type_name_slots> shown_type_names;

const std::string& shown_type_name(TREE_NODE* from, TREE_NODE* definition) {
    auto bits = reinterpret_cast<std::uintptr_t>(from) ^ (reinterpret_cast<std::uintptr_t>(definition) >> 4);
    SHOWN_TYPE_NAME& slot = shown_type_names[(bits >> 4) % shown_type_name_slots];
    if (slot.from != from || slot.definition != definition || slot.definition == nullptr) {
        slot.name = tree_services.type_display_name(from, definition);
        slot.from = from;
        slot.definition = definition;
    }
    return slot.name;
}

}  // namespace

TYPE_LETTER type_letter_of_name(const char* name) {
    auto first = static_cast<unsigned char>(name[0]);
    if (first >= names_by_first_byte.size()) return TYPE_LETTER::INSTANCE;
    for (signed char index : names_by_first_byte[first]) {
        if (index < 0) break;
        if (std::strcmp(type_names[index].name, name) == 0) return type_names[index].letter;
    }
    return TYPE_LETTER::INSTANCE;
}

const char* type_name_of_letter(TYPE_LETTER letter) { return names_by_letter[static_cast<unsigned char>(letter)]; }

TYPE_ID type_id_of(const OBJECT* object, bool held) {
    while (is_link_letter(object->type)) object = object->data.target;
    TYPE_LETTER c = object->type;
    if (is_upper_letter(c)) c = held ? lower_letter(c) : TYPE_LETTER::ANY;
    TYPE_ID result;
    result.builtin = true;
    result.id.builtin_name = "?";
    if (c == TYPE_LETTER::INSTANCE) {
        TREE_NODE* definition = object->data.instance ? object->data.instance->type : nullptr;
        if (definition != nullptr) {
            result.builtin = false;
            result.id.definition = definition;
        }
        return result;
    }
    if (const char* name = type_name_of_letter(c)) result.id.builtin_name = name;
    return result;
}

const char* TYPE_ID::name(int selector) const {
    std::string& buffer = name_buffers[selector ? 1 : 0];
    if (builtin) {
        buffer = id.builtin_name ? id.builtin_name : "";
        return buffer.c_str();
    }
    if (fast_paths_on)
        buffer = shown_type_name(run.current_statement, id.definition);
    else
        buffer = tree_services.type_display_name(run.current_statement, id.definition);
    return buffer.c_str();
}

bool TYPE_ID::operator==(const TYPE_ID& other) const {
    if (builtin != other.builtin) return false;
    if (builtin) return std::strcmp(id.builtin_name, other.id.builtin_name) == 0;
    return id.definition == other.id.definition;
}

namespace {

const TREE_NODE* instance_definition(const OBJECT* instance) {
    return instance->data.instance != nullptr ? instance->data.instance->type : nullptr;
}

}  // namespace

bool same_type(const OBJECT* a, const OBJECT* b) {
    while (is_link_letter(a->type)) a = a->data.target;
    while (is_link_letter(b->type)) b = b->data.target;
    TYPE_LETTER x = lower_letter(a->type);
    TYPE_LETTER y = lower_letter(b->type);
    // Built-in types are equal exactly when their letters are: only
    // instances need their ids.
    if (x != TYPE_LETTER::INSTANCE && y != TYPE_LETTER::INSTANCE) return x == y;
    // Two instances, the usual case of a call's user-type value and its
    // parameter: the same definition, or both without one.
    if (x == y) return instance_definition(a) == instance_definition(b);
    return type_id_of(a, true) == type_id_of(b, true);
}

const char* type_name_of(const OBJECT* object, int selector) { return type_id_of(object, true).name(selector); }

namespace {

void empty_for_next_run() {
    for (std::string& buffer : name_buffers) std::string().swap(buffer);
    // The next run's tree may put other nodes where this run's were.
    for (SHOWN_TYPE_NAME& slot : shown_type_names) slot = SHOWN_TYPE_NAME();
}

RUN_RESET at_end_of_run(empty_for_next_run);

}  // namespace
