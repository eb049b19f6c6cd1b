// The routine that a call site found last time, remembered in the run-time
// record of the routine that holds the call (eval/routine_record.h), under
// the call's number, with everything that the search for it depended on. Definitions do not
// change once the analysis is done, so the same inputs find the same routine:
// a call whose values have the same types as last time runs the remembered
// routine without building its signature key and without the search.
//
// The inputs of the search are the place it starts from, procedure or
// function, whether the call had an explicit receiver, and the key. The key
// is the call's name (fixed on the node) and, for each value, the name of
// the type it holds: a built-in type by its letter, a user type by its
// definition and the statement from which that definition is named.
#pragma once

#include <cstdint>

#include "base/string.h"

struct CALL_ARG;
struct ROUTINE_PARTS;
struct TREE_NODE;
enum class TYPE_LETTER : char;  // the type letter of an object (object/object.h)

// What the key takes from one value: the letter of its held type, and the
// definition of its user type where that letter is k.
struct CALL_SITE_TYPE {
    TYPE_LETTER letter{};
    const TREE_NODE* user_type = nullptr;
};

// What the values of a site's remembered search were, as far as a direct
// call (eval/user_routine.h) runs them: none of its kinds, every value an
// int, or values of other types, which a call bound by the routine's
// parameter plan takes.
enum class CALL_SITE_VALUES : unsigned char { NONE, INTS, PLANNED };

// A call site's memory of its last successful search. Calls with more values
// than MAX_TYPES are never remembered.
struct CALL_SITE_CACHE {
    static constexpr int MAX_TYPES = 6;

    TREE_NODE* routine = nullptr;  // null: nothing remembered
    // The search of these inputs found no routine of the program: the call
    // goes to the receiver's built-in functions without a search (`routine`
    // stays null, so that nothing else takes the memory for a routine's).
    bool found_none = false;
    const TREE_NODE* start = nullptr;      // where the search began
    const TREE_NODE* statement = nullptr;  // current statement, when a user type was named
    bool procedure = false;
    bool explicit_receiver = false;
    bool names_user_type = false;  // a value's key part depends on `statement`
    // The kind of values a direct call of the site takes, decided when the
    // routine is remembered; NONE once the routine was found to take others.
    CALL_SITE_VALUES direct = CALL_SITE_VALUES::NONE;
    // A value was no variable that a call reads in place (eval/user_routine.h,
    // begin_remembered_call): the site's values are of that shape for good.
    bool values_elsewhere = false;
    int count = 0;
    CALL_SITE_TYPE types[MAX_TYPES];

    // Whether the site's values are of a kind that a direct call takes
    // (eval/user_routine.h): ints, or values that a parameter plan binds.
    bool takes_direct_values() const { return direct != CALL_SITE_VALUES::NONE; }

    // What a call of int values found out about the remembered routine the
    // first time it ran it directly (eval/user_routine.h): its parts, when it
    // takes int values only, and the user type of the receiver in whose body
    // that search began (null: it began at the call). The same inputs with a
    // receiver of that type find the same routine without the search's
    // start being worked out again. Null parts: nothing found yet.
    ROUTINE_PARTS* int_routine = nullptr;
    const TREE_NODE* int_receiver_type = nullptr;
    // The same for a call of other values, which the routine's parameter
    // plan binds (eval/user_routine.h).
    ROUTINE_PARTS* planned_routine = nullptr;
    const TREE_NODE* planned_receiver_type = nullptr;
    // The user type of the receiver whose body the remembered search began
    // in, and that body (`start`): where a search of the site on another
    // instance of that type begins. Null: the search began elsewhere.
    const TREE_NODE* start_type = nullptr;
    TREE_NODE* start_body = nullptr;
};

// The inputs of one search, the values aside.
struct CALL_SITE_SEARCH {
    const TREE_NODE* start;
    bool procedure;
    bool explicit_receiver;
};

// The routine remembered on the call for exactly these inputs, or null.
TREE_NODE* remembered_routine(const TREE_NODE* call, const CALL_SITE_SEARCH& search, const CALL_ARG* items, int count);
// Whether the call remembers that a search of exactly these inputs finds no
// routine (remember_routine with none).
bool remembers_no_routine(const TREE_NODE* call, const CALL_SITE_SEARCH& search, const CALL_ARG* items, int count);
// The same in the memory of the call's site, found already (null: none).
TREE_NODE* routine_remembered_in(const CALL_SITE_CACHE* cache, const CALL_SITE_SEARCH& search, const CALL_ARG* items,
                                 int count);

// The same where the caller knows the values' types to be those the site
// remembers: the search's inputs and the running statement are asked.
TREE_NODE* routine_remembered_apart_from_values(const CALL_SITE_CACHE* cache, const CALL_SITE_SEARCH& search,
                                                int count);

// The memory of the call's site, or null while it remembers nothing; the
// same inline, for noting what a run found out about the remembered
// routine, is remembered_site_memory (eval/routine_record.h).
const CALL_SITE_CACHE* remembered_site(const TREE_NODE* call);

// The routine that the site's memory `cache` (null: none) holds for `count`
// values that are all ints (without the values at hand), or null.
TREE_NODE* remembered_int_routine(const CALL_SITE_CACHE* cache, const CALL_SITE_SEARCH& search, int count);

// The memory of the call's site, made when there is none yet; null for a
// call that the analysis did not number.
CALL_SITE_CACHE* call_site_memory(const TREE_NODE* call);

// Remembers `routine` as the answer for these inputs; forgets whatever the
// call remembered before. A call that the analysis did not number remembers
// nothing.
// A null `routine`: the search found none (remembers_no_routine).
void remember_routine(const TREE_NODE* call, const CALL_SITE_SEARCH& search, const CALL_ARG* items, int count,
                      TREE_NODE* routine);

// Notes in the memory of the call's site, just remembered, that its search
// began in `body`, the body of the receiver's user type `type` (null: the
// search began elsewhere).
void remember_search_type(const TREE_NODE* call, const TREE_NODE* type, TREE_NODE* body);

// Searches with a key made before the search (the operators of user types,
// which built-in code calls when it compares or assigns) have no call site
// of their own. Their answers are remembered by the search's inputs and the
// key's text, which decide the answer alone: the routine found for them, or
// null. `key_serial` is the key's serial (eval/call_args.h), 0 for none.
TREE_NODE* remembered_keyed_search(const CALL_SITE_SEARCH& search, const STRING& key, std::uint64_t key_serial);
// The same for a key known by its serial alone (not 0), its text unbuilt.
TREE_NODE* remembered_serial_search(const CALL_SITE_SEARCH& search, std::uint64_t key_serial);
void remember_keyed_search(const CALL_SITE_SEARCH& search, const STRING& key, std::uint64_t key_serial,
                           TREE_NODE* routine);

// The operators that built-in code calls on a value of a user type (a
// sort's `<`, a compound assignment's `+=`) search the body of the
// receiver's type for a routine named by the operator's text, with a key of
// that text and the types of the values. The search's start follows from
// the receiver's type, and its key from the text and the values' types (a
// user type's part as the running statement names it), so these inputs find
// the same routine again: the routine remembered for them, or null. The
// name is a text that stays as it is for the whole run (an operator's
// spelling): a later search by the same text is known by its place.
TREE_NODE* remembered_operator_routine(const TREE_NODE* receiver_type, bool procedure, const char* name,
                                       const CALL_ARG* items, int count);
void remember_operator_routine(const TREE_NODE* receiver_type, bool procedure, const char* name, const CALL_ARG* items,
                               int count, TREE_NODE* routine);
