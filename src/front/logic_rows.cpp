/*
 * Numbers the sides of a condition, sharing one slot between sides with equal identity keys and
 * equal reading.
 */
#include "front/logic_rows.h"

int LOGIC_ROWS::slot_of(LOGIC_SLOT_READ read, bool chars, const TREE_NODE* node, const void* same,
                        const void* same_name) {
    if (same != nullptr || same_name != nullptr) {
        for (std::size_t slot = 0; slot < slots.size(); slot++) {
            const LOGIC_SLOT& known = slots[slot];
            if (known.same == same && known.same_name == same_name && known.read == read && known.chars == chars)
                return static_cast<int>(slot);
        }
    }
    // Known sides are looked up first, so a full table still answers for them; only a new side
    // gets -1.
    if (slots.size() == MAX_SLOTS) return -1;
    slots.push_back(LOGIC_SLOT{read, chars, node, same, same_name});
    if (read == LOGIC_SLOT_READ::GENERAL) general_slots = true;
    return static_cast<int>(slots.size()) - 1;
}
