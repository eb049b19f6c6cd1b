// The payload of an instance of a user-defined type (type letter k): a
// header naming the type and holding the member table.
#pragma once

#include <memory>

class OBJECT;
struct TREE_NODE;

/*
 * A member table has one slot per entry of the type's linearised type list
 * (the type first, then its basic types); each slot holds the member objects
 * declared in that type, in the order of their member indices. Members are
 * allocated one by one (they are pointed at by links); a null member stays
 * null when the table is copied.
 */
struct MEMBER_LIST {
    std::unique_ptr<OBJECT*[]> members;  // count pointers; the objects are released apart
    int count = 0;
};

struct MEMBER_SLOT {
    MEMBER_LIST* list = nullptr;  // owned
    TREE_NODE* type = nullptr;    // the type definition of this slot
};

struct MEMBER_TABLE {
    std::unique_ptr<MEMBER_SLOT[]> slots;  // slot_count entries
    int slot_count = 0;
    // Only on prototypes: the members of slot 0 come out the same whenever
    // the type's declarations are made into members, so the prototypes of
    // other types may borrow that list for their slot of this type.
    bool first_slot_fixed = false;
    // Only on prototypes: slot_count flags, owned; a set flag marks a slot
    // whose member list belongs to the prototype of the slot's own type and
    // is only lent to this one. Null where every list is the table's own.
    std::unique_ptr<bool[]> borrowed;
};

// The header stays with a lower-case k object for its whole life, so that
// the object keeps its type while it has no members (after a movement).
struct INSTANCE_HEADER {
    MEMBER_TABLE* members = nullptr;  // null while the instance has no members
    TREE_NODE* type = nullptr;        // the definition of the user type
    int hold_count = 0;               // member routines running on the instance
    // A variable whose members are not made yet: it is linked or given a
    // value before anything reads it, as a rule, and then they would be
    // dropped at once. Whatever reads it first makes them from the type's
    // prototype (eval/activation_frames.h); a value put into it clears it.
    bool unbuilt = false;
};

// Destroys every member, slot by slot and in order, then the lists and the
// table itself; a borrowed list is left to its owner. Deep member values are
// freed without deep native recursion.
void release_member_table(MEMBER_TABLE* table);
// Destroys the members of one slot's list and the list itself.
void release_member_list(MEMBER_LIST* list);
// Gives an empty target a deep copy of the source: the same slots and slot
// types, each member a fresh copy (null members stay null).
void copy_member_table(MEMBER_TABLE* target, MEMBER_TABLE* source);
