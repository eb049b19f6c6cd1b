// The payload of an instance of a user-defined type (type letter k): a
// header naming the type and holding the member table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/copy_proof.h"
#include "base/small_pool.h"

class OBJECT;
struct TREE_NODE;

/*
 * A member table has one slot per entry of the type's linearised type list
 * (the type first, then its basic types); each slot holds the member objects
 * declared in that type, in the order of their member indices. Members are
 * allocated one by one (they are pointed at by links); a null member stays
 * null when the table is copied.
 *
 * Every instance of a program is a copy of its type's prototype, and a copy
 * is one record of the small pool: the table, its slots, then each list
 * followed by its member pointers. A tree of a million instances then costs
 * one allocation per instance for all of this instead of two per slot and
 * two more for the table. Only prototypes are built a slot at a time: their
 * table block holds the slots alone (and the prototype's notes), and each
 * list they make is a block of its own (the list and its pointers), which
 * other prototypes may borrow.
 *
 * The members stay records of their own, which keep their address while the
 * table goes from one instance to another, and die one by one; but a copy
 * cuts them, and the number of each plain int member, from the same block
 * as its table where they fit, so that reading a member of an instance
 * touches a few neighbouring cache lines rather than one far place each.
 */
struct alignas(void*) MEMBER_LIST {
    int count = 0;
    // Made on its own (a prototype's list); otherwise it lies in its table's
    // block and goes with it.
    bool own_block = false;

    // The count member pointers follow the list in its block.
    OBJECT** members() { return reinterpret_cast<OBJECT**>(this + 1); }
    OBJECT* const* members() const { return reinterpret_cast<OBJECT* const*>(this + 1); }
};

struct MEMBER_SLOT {
    MEMBER_LIST* list = nullptr;  // owned, unless the table borrowed it
    TREE_NODE* type = nullptr;    // the type definition of this slot
};

struct MEMBER_TABLE {
    // The stamp of the takeover proof (eval/result_takeover.cpp): on the
    // table, which goes with the members when they move to another header.
    COPY_PROOF_STAMP copy_proof;
    int slot_count = 0;
    // The size and the flags share one word: every instance has a table. A
    // block holds a type's slots and members, far below the limit.
    std::uint32_t block_bytes : 28 = 0;  // the size of the block that the table heads
    // The block holds the lists too (a copy): a copy of this table is a
    // block of the same size.
    bool lists_in_block : 1 = false;
    // Only on prototypes: the members of slot 0 come out the same whenever
    // the type's declarations are made into members, so the prototypes of
    // other types may borrow that list for their slot of this type.
    bool first_slot_fixed : 1 = false;
    // Only on prototypes: their notes (PROTOTYPE_NOTES) follow the slots.
    bool has_notes : 1 = false;
    // Only on copies: the room of a header lies right before the table,
    // still unused. The first header made for the table where it moves
    // takes it (new_header_for), so that an instance that moved once (a
    // function result stored into a list) is read from one place.
    bool spare_header : 1 = false;

    // The slot_count slots follow the table in its block.
    MEMBER_SLOT* slots() { return reinterpret_cast<MEMBER_SLOT*>(this + 1); }
    const MEMBER_SLOT* slots() const { return reinterpret_cast<const MEMBER_SLOT*>(this + 1); }
    // A slot whose member list belongs to the prototype of the slot's own
    // type and is only lent to this one.
    bool is_borrowed(int slot) const;
    // Only on a table made by new_member_table.
    void mark_borrowed(int slot);

    // Calls `visit(member)` with every member made, slot by slot; stops at
    // the first visit that returns false, and then returns false.
    template <class VISIT>
    bool all_members(VISIT visit) const {
        for (int slot = 0; slot < slot_count; ++slot) {
            const MEMBER_LIST* list = slots()[slot].list;
            if (list == nullptr) continue;
            for (int index = 0; index < list->count; ++index) {
                if (list->members()[index] != nullptr && !visit(list->members()[index])) return false;
            }
        }
        return true;
    }
};

static_assert(sizeof(MEMBER_TABLE) == 2 * sizeof(void*), "a member table heads its block in two words");

// What only a prototype's table keeps, after its slots: the bytes of a
// copy's table and of all the records of a copy (learnt at its first copy),
// then one flag per slot, set where the slot's list is borrowed.
struct PROTOTYPE_NOTES {
    std::uint32_t table_bytes = 0;
    std::uint32_t copy_bytes = 0;
    bool* borrowed() { return reinterpret_cast<bool*>(this + 1); }
};

inline PROTOTYPE_NOTES* prototype_notes(MEMBER_TABLE* table) {
    return table->has_notes ? reinterpret_cast<PROTOTYPE_NOTES*>(table->slots() + table->slot_count) : nullptr;
}
inline bool MEMBER_TABLE::is_borrowed(int slot) const {
    return has_notes && prototype_notes(const_cast<MEMBER_TABLE*>(this))->borrowed()[slot];
}
inline void MEMBER_TABLE::mark_borrowed(int slot) { prototype_notes(this)->borrowed()[slot] = true; }
static_assert(sizeof(MEMBER_LIST) == sizeof(void*), "a member list heads its pointers in one word");

// The header stays with a lower-case k object for its whole life, so that
// the object keeps its type while it has no members (after a movement).
struct INSTANCE_HEADER {
    SMALL_POOL_ALLOCATED

    MEMBER_TABLE* members = nullptr;  // null while the instance has no members
    TREE_NODE* type = nullptr;        // the definition of the user type
    int hold_count = 0;               // member routines running on the instance
    // A variable whose members are not made yet: it is linked or given a
    // value before anything reads it, as a rule, and then they would be
    // dropped at once. Whatever reads it first makes them from the type's
    // prototype (eval/activation_frames.h); a value put into it clears it.
    bool unbuilt = false;
};

// A header of the type for an object that takes the table over: in the
// table's spare room where it has one.
INSTANCE_HEADER* new_header_for(MEMBER_TABLE* table, TREE_NODE* type);

// A table of empty slots, for a prototype to fill slot by slot, with its
// flags of borrowed slots all clear.
MEMBER_TABLE* new_member_table(int slot_count);
// A list of `count` null members, standing alone: a prototype's slot.
MEMBER_LIST* new_member_list(int count);
// Destroys every member, slot by slot and in order, then the lists and the
// table itself; a borrowed list is left to its owner. Deep member values are
// freed without deep native recursion.
void release_member_table(MEMBER_TABLE* table);
// Destroys the members of one slot's list, and the list where it stands
// alone; the caller empties the slot.
void release_member_list(MEMBER_LIST* list);
// A deep copy of the source in one block: the same slots and slot types,
// each member a fresh copy (null members stay null).
MEMBER_TABLE* copy_member_table(MEMBER_TABLE* source);
