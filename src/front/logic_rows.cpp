#include "front/logic_rows.h"

int LOGIC_ROWS::variable_slot(const TREE_NODE* declaration, bool chars) {
    for (std::size_t slot = 0; slot < slots.size(); slot++) {
        const LOGIC_SLOT& known = slots[slot];
        if (known.read == LOGIC_SLOT_READ::VARIABLE && known.node == declaration && known.chars == chars)
            return static_cast<int>(slot);
    }
    int slot = general_slot(declaration, chars);
    if (slot >= 0) slots.back().read = LOGIC_SLOT_READ::VARIABLE;
    return slot;
}

int LOGIC_ROWS::general_slot(const TREE_NODE* side, bool chars) {
    if (slots.size() == MAX_SLOTS) return -1;
    slots.push_back(LOGIC_SLOT{LOGIC_SLOT_READ::GENERAL, chars, side});
    return static_cast<int>(slots.size()) - 1;
}
