#include "eval/signature_key_memo.h"

#include <cstdint>
#include <cstring>

#include "eval/clear_statics.h"
#include "object/object.h"

namespace {

constexpr int MAX_VALUES = 6;
constexpr int SLOTS = 64;

struct MEMO_SLOT {
    STRING name;
    int count = -1;  // -1: empty
    TYPE_LETTER letters[MAX_VALUES]{};
    STRING key;
    std::uint64_t serial = 0;
};

MEMO_SLOT slots[SLOTS];
// The serial of the latest key remembered; 64 bits never wrap in a run.
std::uint64_t latest_serial = 0;

MEMO_SLOT& slot_of(const TREE_NODE* call) {
    auto address = reinterpret_cast<std::uintptr_t>(call);
    return slots[(address >> 4) % SLOTS];
}

// The letter that decides a value's part of the key, as the key builder
// reads it.
TYPE_LETTER key_letter(const CALL_ARG& item) { return lower_letter(item.object->final_target()->type); }

bool same_inputs(const MEMO_SLOT& slot, const char* name, const CALL_ARG* items, int count) {
    if (slot.count != count || !slot.name.equals(name, static_cast<int>(std::strlen(name)))) return false;
    for (int i = 0; i < count; i++) {
        if (slot.letters[i] != key_letter(items[i])) return false;
    }
    return true;
}

void empty_slots() {
    for (MEMO_SLOT& slot : slots) {
        slot.name.clear();
        slot.key.clear();
        slot.count = -1;
        slot.serial = 0;
    }
}

}  // namespace

bool remembered_signature_key(const TREE_NODE* call, const char* name, const CALL_ARG* items, int count, STRING& key,
                              std::uint64_t& serial) {
    const MEMO_SLOT& slot = slot_of(call);
    if (!same_inputs(slot, name, items, count)) return false;
    key = slot.key;
    serial = slot.serial;
    return true;
}

std::uint64_t remember_signature_key(const TREE_NODE* call, const char* name, const CALL_ARG* items, int count,
                                     const STRING& key) {
    if (count > MAX_VALUES) return 0;
    TYPE_LETTER letters[MAX_VALUES];
    for (int i = 0; i < count; i++) {
        letters[i] = key_letter(items[i]);
        // A user type's part of the key depends on more than the letter.
        if (letters[i] == TYPE_LETTER::INSTANCE) return 0;
    }
    MEMO_SLOT& slot = slot_of(call);
    slot.name = name;
    slot.count = count;
    for (int i = 0; i < count; i++) slot.letters[i] = letters[i];
    slot.key = key;
    slot.serial = ++latest_serial;
    return slot.serial;
}

void signature_key_memo_clear_statics() { empty_slots(); }
