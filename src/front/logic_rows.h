// A condition of comparisons joined by ||, && and ! laid out as rows: each
// row is one comparison and names the row that follows from either of its
// outcomes, or the condition's end with its truth. The rows come from the
// tree alone, in the order in which the operators read the comparisons, so
// that a reader of the condition walks them forward without a recursion
// over the tree and reads each right side only where the left one leaves
// the outcome open. A reader lays them out once, when it binds its handler,
// and the node of the condition's root keeps them.
#pragma once

#include <cstdint>
#include <vector>

#include "front/node_op.h"

struct TREE_NODE;

// How the value of a slot, a side of one or more comparisons, is read.
enum class LOGIC_SLOT_READ : int8_t {
    VARIABLE,  // a variable of the running code, read once per reading
    GENERAL,   // any other side, read where it stands
};

struct LOGIC_SLOT {
    LOGIC_SLOT_READ read = LOGIC_SLOT_READ::GENERAL;
    bool chars = false;               // read as a char, not an int
    const TREE_NODE* node = nullptr;  // VARIABLE: the declaration; GENERAL: the side
    // What tells the sides that read the same value alike (null: none
    // other does): a variable's declaration, say.
    const void* same = nullptr;
    const void* same_name = nullptr;
};

// The outcomes of comparing two values, as marks: a comparison holds for
// those of its operator (LOGIC_ROW::holds).
enum class LOGIC_ORDER : uint8_t { LESS = 1, EQUAL = 2, GREATER = 4 };

// What follows from an outcome of a row: the row of that number, or the
// end of the condition with a truth.
enum class LOGIC_NEXT : int8_t { TRUE_END = -1, FALSE_END = -2 };
constexpr int8_t logic_end(bool truth) {
    return static_cast<int8_t>(truth ? LOGIC_NEXT::TRUE_END : LOGIC_NEXT::FALSE_END);
}

struct LOGIC_ROW {
    const TREE_NODE* comparison = nullptr;
    // The marks of the outcomes (LOGIC_ORDER) of `left` against `right`
    // for which the comparison holds.
    uint8_t holds = 0;
    // An order of chars, which no empty char takes part in.
    bool orders_chars = false;
    // The right side is a literal, `constant` its value: a side that is
    // one comes right, its comparison turned round.
    bool right_constant = false;
    int8_t left = 0;  // the slots of the sides
    int8_t right = 0;
    // The row that follows from an outcome false ([0]) or true ([1]).
    int8_t next[2] = {logic_end(false), logic_end(true)};
    // The int, or the char as a signed byte.
    long long constant = 0;
    // The marks (1 << slot) of the sides' slots.
    std::uint64_t reads = 0;
};

struct LOGIC_ROWS {
    // A longer condition is read the other ways: the numbers of rows and
    // slots stay within a byte and the slots within a word of marks.
    static constexpr int MAX_ROWS = 32;
    static constexpr int MAX_SLOTS = 64;

    std::vector<LOGIC_ROW> rows;
    std::vector<LOGIC_SLOT> slots;
    bool general_slots = false;  // a slot is read as GENERAL

    // The slot of a side that is no literal, read as `read` says: the one
    // of the sides that `same` and `same_name` tell alike, unless both are
    // null, or a new one; -1 where every slot is taken.
    int slot_of(LOGIC_SLOT_READ read, bool chars, const TREE_NODE* node, const void* same, const void* same_name);
};
