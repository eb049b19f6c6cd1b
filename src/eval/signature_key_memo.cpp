#include "eval/signature_key_memo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/run_state.h"
#include "base/run_scoped.h"
#include "object/instance.h"
#include "object/object.h"

namespace {

constexpr int MAX_VALUES = 8;
constexpr int SLOTS = 64;

struct MEMO_SLOT {
    STRING name;
    int count = -1;  // -1: empty
    TYPE_LETTER letters[MAX_VALUES]{};
    // For a user type's value, its definition; a user type's part of the
    // key is its name as the running statement shows it, so a key with one
    // holds only for that statement.
    const TREE_NODE* definitions[MAX_VALUES]{};
    const TREE_NODE* shown_from = nullptr;
    const STRING* key = nullptr;  // the kept text (below)
    std::uint64_t serial = 0;
};

// Every key text remembered in this run, kept once with its serial until
// the run ends, so that a call shares its key instead of copying it and a
// key that comes back to a slot keeps its serial. The texts are as many as
// the distinct keys the program's calls make.
struct KEPT_KEY {
    std::unique_ptr<STRING> text;
    std::uint64_t serial;
};
std::unordered_map<std::string, KEPT_KEY> kept_keys;

MEMO_SLOT slots[SLOTS];
// The serial of the latest key remembered; 64 bits never wrap in a run.
std::uint64_t latest_serial = 0;

MEMO_SLOT& slot_of(const TREE_NODE* call) {
    auto address = reinterpret_cast<std::uintptr_t>(call);
    return slots[(address >> 4) % SLOTS];
}

// What decides a value's part of the key, as the key builder reads it: the
// letter, and for a user type's value its definition.
struct KEY_PART {
    TYPE_LETTER letter;
    const TREE_NODE* definition = nullptr;
};

KEY_PART key_part(const CALL_ARG& item) {
    const OBJECT* target = item.object->final_target();
    KEY_PART part{lower_letter(target->type)};
    if (part.letter == TYPE_LETTER::INSTANCE && target->data.instance != nullptr)
        part.definition = target->data.instance->type;
    return part;
}

// Names are a few bytes: compared in place, without measuring the name
// first. A kept name holds no NUL, so a shorter name differs at its end
// before anything past it is read.
bool same_name(const STRING& kept, const char* name) {
    const char* text = kept.text();
    int length = kept.length();
    for (int i = 0; i < length; i++) {
        if (text[i] != name[i]) return false;
    }
    return name[length] == '\0';
}

bool same_inputs(const MEMO_SLOT& slot, const char* name, const CALL_ARG* items, int count) {
    if (slot.count != count || !same_name(slot.name, name)) return false;
    bool user_type = false;
    for (int i = 0; i < count; i++) {
        KEY_PART part = key_part(items[i]);
        if (slot.letters[i] != part.letter || slot.definitions[i] != part.definition) return false;
        user_type = user_type || part.letter == TYPE_LETTER::INSTANCE;
    }
    return !user_type || slot.shown_from == run.current_statement;
}

void empty_slots() {
    for (MEMO_SLOT& slot : slots) {
        slot.name.clear();
        slot.key = nullptr;
        slot.count = -1;
        slot.shown_from = nullptr;
        slot.serial = 0;
    }
    kept_keys.clear();
}

const KEPT_KEY& kept_key(const STRING& key) {
    auto [place, added] = kept_keys.try_emplace(std::string(key.text(), static_cast<std::size_t>(key.length())));
    if (added) place->second = KEPT_KEY{std::make_unique<STRING>(key), ++latest_serial};
    return place->second;
}

}  // namespace

std::uint64_t remembered_signature_serial(const TREE_NODE* call, const char* name, const CALL_ARG* items, int count) {
    const MEMO_SLOT& slot = slot_of(call);
    return same_inputs(slot, name, items, count) ? slot.serial : 0;
}

bool remembered_signature_key(const TREE_NODE* call, const char* name, const CALL_ARG* items, int count, CALL_KEY& key,
                              std::uint64_t& serial) {
    const MEMO_SLOT& slot = slot_of(call);
    if (!same_inputs(slot, name, items, count)) return false;
    key.share(slot.key);
    serial = slot.serial;
    return true;
}

std::uint64_t remember_signature_key(const TREE_NODE* call, const char* name, const CALL_ARG* items, int count,
                                     CALL_KEY& key) {
    if (count > MAX_VALUES) return 0;
    const KEPT_KEY& kept = kept_key(key.view());
    MEMO_SLOT& slot = slot_of(call);
    slot.name = name;
    slot.count = count;
    for (int i = 0; i < count; i++) {
        KEY_PART part = key_part(items[i]);
        slot.letters[i] = part.letter;
        slot.definitions[i] = part.definition;
    }
    slot.shown_from = run.current_statement;
    slot.key = kept.text.get();
    slot.serial = kept.serial;
    key.share(slot.key);
    return slot.serial;
}

namespace {

void empty_for_next_run() { empty_slots(); }

RUN_RESET at_end_of_run(empty_for_next_run);

}  // namespace
