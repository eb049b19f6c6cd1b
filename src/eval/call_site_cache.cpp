#include "eval/call_site_cache.h"

#include <cstdint>
#include <cstring>

#include "base/run_state.h"
#include "base/run_scoped.h"
#include "eval/routine_record.h"
#include "front/tree_node.h"
#include "object/call_arg.h"
#include "object/instance.h"
#include "object/object.h"

namespace {

// Read exactly as the key reads a value: through every link to the held
// type. An instance without a type is named like no user type.
CALL_SITE_TYPE type_of(OBJECT* object) {
    OBJECT* target = object->final_target();
    CALL_SITE_TYPE type;
    type.letter = lower_letter(target->type);
    if (type.letter == TYPE_LETTER::INSTANCE && target->data.instance != nullptr)
        type.user_type = target->data.instance->type;
    return type;
}

struct KEYED_SEARCH {
    CALL_SITE_SEARCH search{};
    STRING key;
    std::uint64_t key_serial = 0;  // the key's serial, or 0 when it has none
    TREE_NODE* routine = nullptr;  // null: an empty slot
};

constexpr std::size_t KEYED_SLOTS = 64;
KEYED_SEARCH keyed_searches[KEYED_SLOTS];

// A key with a serial is placed by the serial, which only keys of its text
// carry, so that the user operators that sorts and searches call again and
// again are found without reading the key's text; a key without one by its
// text.
KEYED_SEARCH& keyed_slot(const CALL_SITE_SEARCH& search, const STRING& key, std::uint64_t key_serial) {
    std::size_t hash = reinterpret_cast<std::uintptr_t>(search.start) >> 4;
    if (key_serial != 0) {
        hash = hash * 31 + static_cast<std::size_t>(key_serial);
    } else {
        for (int i = 0; i < key.length(); i++) hash = hash * 31 + static_cast<unsigned char>(key.text()[i]);
    }
    return keyed_searches[hash % KEYED_SLOTS];
}

bool same_key(const KEYED_SEARCH& slot, const STRING& key, std::uint64_t key_serial) {
    if (key_serial != 0 && slot.key_serial == key_serial) return true;
    return slot.key.equals(key.text(), key.length());
}

}  // namespace

namespace {

bool same_search(const KEYED_SEARCH& slot, const CALL_SITE_SEARCH& search) {
    return slot.routine != nullptr && slot.search.start == search.start && slot.search.procedure == search.procedure &&
           slot.search.explicit_receiver == search.explicit_receiver;
}

}  // namespace

TREE_NODE* remembered_keyed_search(const CALL_SITE_SEARCH& search, const STRING& key, std::uint64_t key_serial) {
    const KEYED_SEARCH& slot = keyed_slot(search, key, key_serial);
    return same_search(slot, search) && same_key(slot, key, key_serial) ? slot.routine : nullptr;
}

TREE_NODE* remembered_serial_search(const CALL_SITE_SEARCH& search, std::uint64_t key_serial) {
    static const STRING no_text;
    const KEYED_SEARCH& slot = keyed_slot(search, no_text, key_serial);
    return same_search(slot, search) && slot.key_serial == key_serial ? slot.routine : nullptr;
}

void remember_keyed_search(const CALL_SITE_SEARCH& search, const STRING& key, std::uint64_t key_serial,
                           TREE_NODE* routine) {
    KEYED_SEARCH& slot = keyed_slot(search, key, key_serial);
    slot.search = search;
    slot.key = key;
    slot.key_serial = key_serial;
    slot.routine = routine;
}

namespace {

void empty_for_next_run() {
    for (KEYED_SEARCH& slot : keyed_searches) {
        slot.key.clear();
        slot.key_serial = 0;
        slot.routine = nullptr;
    }
}

RUN_RESET at_end_of_run(empty_for_next_run);

}  // namespace

namespace {

// One remembered operator search. Operator texts are a few bytes; a longer
// name part is not remembered.
struct OPERATOR_SEARCH {
    static constexpr int NAME_ROOM = 8;

    const TREE_NODE* receiver_type = nullptr;  // null: an empty slot
    const TREE_NODE* statement = nullptr;      // current statement, when a user type was named
    bool procedure = false;
    bool names_user_type = false;
    int count = 0;
    char name[NAME_ROOM] = {};
    const char* name_given = nullptr;  // the text the name was copied from

    CALL_SITE_TYPE types[CALL_SITE_CACHE::MAX_TYPES];
    TREE_NODE* routine = nullptr;
};

constexpr std::size_t OPERATOR_SLOTS = 32;
OPERATOR_SEARCH operator_searches[OPERATOR_SLOTS];

OPERATOR_SEARCH& operator_slot(const TREE_NODE* receiver_type, const char* name) {
    // Operator texts differ within their first two bytes, as a rule.
    std::size_t hash = reinterpret_cast<std::uintptr_t>(receiver_type) >> 4;
    hash = hash * 31 + static_cast<unsigned char>(name[0]);
    if (name[0] != 0) hash = hash * 31 + static_cast<unsigned char>(name[1]);
    return operator_searches[hash % OPERATOR_SLOTS];
}

bool fits_operator_slot(const char* name, int count) {
    return count <= CALL_SITE_CACHE::MAX_TYPES && std::strlen(name) < OPERATOR_SEARCH::NAME_ROOM;
}

void forget_operator_searches() {
    for (OPERATOR_SEARCH& slot : operator_searches) slot = OPERATOR_SEARCH{};
}

RUN_RESET operator_searches_at_end_of_run(forget_operator_searches);

}  // namespace

TREE_NODE* remembered_operator_routine(const TREE_NODE* receiver_type, bool procedure, const char* name,
                                       const CALL_ARG* items, int count) {
    const OPERATOR_SEARCH& slot = operator_slot(receiver_type, name);
    // The callers name an operator by a text of their own, the same each
    // time: the text's place tells it before its bytes do.
    if (slot.receiver_type != receiver_type || slot.procedure != procedure || slot.count != count ||
        (slot.name_given != name && std::strcmp(slot.name, name) != 0))
        return nullptr;
    if (slot.names_user_type && slot.statement != run.current_statement) return nullptr;
    for (int i = 0; i < count; i++) {
        CALL_SITE_TYPE type = type_of(items[i].object);
        if (type.letter != slot.types[i].letter || type.user_type != slot.types[i].user_type) return nullptr;
    }
    return slot.routine;
}

void remember_operator_routine(const TREE_NODE* receiver_type, bool procedure, const char* name, const CALL_ARG* items,
                               int count, TREE_NODE* routine) {
    if (receiver_type == nullptr || !fits_operator_slot(name, count)) return;
    OPERATOR_SEARCH& slot = operator_slot(receiver_type, name);
    slot.receiver_type = receiver_type;
    slot.statement = run.current_statement;
    slot.procedure = procedure;
    slot.count = count;
    std::strcpy(slot.name, name);
    slot.name_given = name;
    slot.names_user_type = false;
    for (int i = 0; i < count; i++) {
        slot.types[i] = type_of(items[i].object);
        if (slot.types[i].user_type != nullptr) slot.names_user_type = true;
    }
    slot.routine = routine;
}

const CALL_SITE_CACHE* remembered_site(const TREE_NODE* call) { return remembered_site_memory(call); }

namespace {

// Whether the site remembers a routine for a search of these inputs and
// `count` values, their types aside.
[[gnu::always_inline]] inline bool remembers_search(const CALL_SITE_CACHE* cache, const CALL_SITE_SEARCH& search,
                                                    int count) {
    return cache != nullptr && cache->routine != nullptr && cache->count == count && cache->start == search.start &&
           cache->procedure == search.procedure && cache->explicit_receiver == search.explicit_receiver;
}

// Whether the values are of the types the site remembers, on the running
// statement where a type's name depends on it.
[[gnu::always_inline]] inline bool remembers_values(const CALL_SITE_CACHE* cache, const CALL_ARG* items, int count) {
    if (cache->names_user_type && cache->statement != run.current_statement) return false;
    for (int i = 0; i < count; i++) {
        CALL_SITE_TYPE type = type_of(items[i].object);
        if (type.letter != cache->types[i].letter || type.user_type != cache->types[i].user_type) return false;
    }
    return true;
}

// Inline: both ways in ask on every call of a remembered routine.
[[gnu::always_inline]] inline TREE_NODE* remembered_in(const CALL_SITE_CACHE* cache, const CALL_SITE_SEARCH& search,
                                                       const CALL_ARG* items, int count) {
    if (!remembers_search(cache, search, count) || !remembers_values(cache, items, count)) return nullptr;
    return cache->routine;
}

}  // namespace

TREE_NODE* remembered_routine(const TREE_NODE* call, const CALL_SITE_SEARCH& search, const CALL_ARG* items, int count) {
    return remembered_in(remembered_site(call), search, items, count);
}

bool remembers_no_routine(const TREE_NODE* call, const CALL_SITE_SEARCH& search, const CALL_ARG* items, int count) {
    ROUTINE_RECORD* record = existing_routine_record(call->call_routine());
    if (record == nullptr || call->call_site() < 0) return false;
    const CALL_SITE_CACHE* cache = site_at(record->call_sites, static_cast<std::size_t>(call->call_site()));
    return cache != nullptr && cache->found_none && cache->count == count && cache->start == search.start &&
           cache->procedure == search.procedure && cache->explicit_receiver == search.explicit_receiver &&
           remembers_values(cache, items, count);
}

TREE_NODE* routine_remembered_in(const CALL_SITE_CACHE* cache, const CALL_SITE_SEARCH& search, const CALL_ARG* items,
                                 int count) {
    return remembered_in(cache, search, items, count);
}

TREE_NODE* routine_remembered_apart_from_values(const CALL_SITE_CACHE* cache, const CALL_SITE_SEARCH& search,
                                                int count) {
    if (!remembers_search(cache, search, count)) return nullptr;
    if (cache->names_user_type && cache->statement != run.current_statement) return nullptr;
    return cache->routine;
}

TREE_NODE* remembered_int_routine(const CALL_SITE_CACHE* cache, const CALL_SITE_SEARCH& search, int count) {
    if (!remembers_search(cache, search, count)) return nullptr;
    return cache->direct == CALL_SITE_VALUES::INTS ? cache->routine : nullptr;
}

CALL_SITE_CACHE* call_site_memory(const TREE_NODE* call) {
    return site_made_in_record(call, &ROUTINE_RECORD::call_sites);
}

void remember_routine(const TREE_NODE* call, const CALL_SITE_SEARCH& search, const CALL_ARG* items, int count,
                      TREE_NODE* routine) {
    if (count > CALL_SITE_CACHE::MAX_TYPES) return;
    CALL_SITE_CACHE* cache = call_site_memory(call);
    if (cache == nullptr) return;
    cache->routine = nullptr;
    cache->int_routine = nullptr;
    cache->planned_routine = nullptr;
    cache->start_type = nullptr;
    cache->start_body = nullptr;
    cache->names_user_type = false;
    cache->values_elsewhere = false;
    bool ints = true;
    for (int i = 0; i < count; i++) {
        cache->types[i] = type_of(items[i].object);
        if (cache->types[i].user_type != nullptr) cache->names_user_type = true;
        if (cache->types[i].letter != TYPE_LETTER::INT) ints = false;
    }
    cache->direct = ints ? CALL_SITE_VALUES::INTS : CALL_SITE_VALUES::PLANNED;
    cache->count = count;
    cache->start = search.start;
    cache->statement = run.current_statement;
    cache->procedure = search.procedure;
    cache->explicit_receiver = search.explicit_receiver;
    cache->routine = routine;
    cache->found_none = routine == nullptr;
}

void remember_search_type(const TREE_NODE* call, const TREE_NODE* type, TREE_NODE* body) {
    CALL_SITE_CACHE* cache = remembered_site_memory(call);
    if (cache == nullptr || type == nullptr) return;
    cache->start_type = type;
    cache->start_body = body;
}
