// The run-time record of a routine: what the runs of a routine and of the
// calls in its body find out and keep for later runs. It lives apart from
// the analysed tree, which holds only what the analysis built.
//
// The analysis numbers every routine, the program's own statements counting
// as one, and every call node within its routine (front/call_sites.h). A
// routine's record is made at the first use of its number and lives until
// the end of the run, which frees every record at once. Records never move:
// what points into one stays valid while the routine recurses or the
// program calls anything else.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "eval/builtin_call_site.h"
#include "eval/call_site_cache.h"
#include "front/tree_node.h"
#include "object/object.h"

struct TREE_NODE;
struct WORD_CODE;

// Whether a routine's calls run on machine words: not asked yet, yes, never.
enum class WORD_RUNS : unsigned char { UNKNOWN, YES, NEVER };

struct FIXED_NODE_LIST;

// How an input parameter takes a value that a call does not hand on as a
// variable: an `int` parameter a number copied into it, a `str` parameter a
// text copied into it; a parameter of any other type takes variables alone,
// bound as the general binding binds them.
enum class PARAMETER_PLAN : unsigned char { VARIABLES_ONLY, INT_COPY, STR_COPY };

// What every call of a routine enters once its parts passed the checks of
// a first call: the input parameters (null: none) and whether one of them
// takes the values left over (`args`), whether
// an output bracket is written, its parameters (null: none), and the body.
// When the first input parameter is of a user type and starts unbuilt (no
// variable parameter), its type and frame slot: a call whose first value is
// an instance that the binding would link it to makes it that reference
// with the routine's variables. The same for a first input parameter of a
// built-in container type (its letter), which a variable of that type
// handed on is bound to as a reference: it never gets a value of its own.
struct ROUTINE_ENTRY {
    bool made = false;
    bool has_output = false;
    bool variadic = false;  // an input parameter is an `args` parameter
    FIXED_NODE_LIST* inputs = nullptr;
    FIXED_NODE_LIST* outputs = nullptr;
    TREE_NODE* body = nullptr;
    const TREE_NODE* linked_type = nullptr;
    TYPE_LETTER linked_letter = TYPE_LETTER::NONE;
    std::int32_t linked_slot = -1;
};

// The parts of a routine definition's part sequence (up to four are kept:
// input parameters, outputs, body), and whether it is a function; split at
// the routine's first call and kept in the routine's record.
struct ROUTINE_PARTS {
    bool made = false;
    bool function = false;
    int count = 0;  // how many parts the sequence has, also beyond four
    TREE_NODE* parts[4] = {};
    // A routine of input and body, and a function of input, output and
    // body, whose inputs are all `int` or `any` parameters passed by value,
    // or a routine without inputs: the number of its inputs; -1 for any
    // other routine, -2 until asked.
    int int_value_inputs = -2;
    // A routine of that shape whose inputs are fixed parameters passed by
    // value, up to CALL_SITE_CACHE::MAX_TYPES of them: their number, with
    // how each takes a value that is no variable (PARAMETER_PLAN); -1 for
    // any other routine, -2 until asked.
    int planned_inputs = -2;
    PARAMETER_PLAN plan[CALL_SITE_CACHE::MAX_TYPES] = {};
    // The first of these inputs that is of a user type and starts unbuilt
    // (-1: none), with its type and frame slot: a planned call whose value
    // there is an instance that the binding would link it to makes it that
    // reference with the routine's variables, as ROUTINE_ENTRY has it for
    // a first parameter.
    int plan_linked = -1;
    const TREE_NODE* plan_linked_type = nullptr;
    std::int32_t plan_linked_slot = -1;
    // Whether its calls may run on machine words (exec/word_function.h):
    // unknown until the first call asks; never once a run met what it can
    // not run.
    WORD_RUNS word_runs = WORD_RUNS::UNKNOWN;
    // Runs that gave up at a part of the body that had not run yet.
    int word_waits = 0;
    // The body read for such runs, made at the first; freed through the
    // function of the unit that made it.
    std::unique_ptr<WORD_CODE, void (*)(WORD_CODE*)> word_code{nullptr, nullptr};
    ROUTINE_ENTRY entry;
};

struct ROUTINE_RECORD {
    // One per call site of the routine, by the call's number; made up to the
    // highest number that remembered a routine.
    std::vector<CALL_SITE_CACHE> call_sites;
    // The same for calls of built-in methods, up to the highest number that
    // bound one. The list grows when another call binds, so no pointer into
    // it is kept across anything that may bind a call (program code).
    std::vector<BUILTIN_CALL_SITE> builtin_sites;
    // The parts of the routine's definition, with what runs on machine
    // words found out about it.
    ROUTINE_PARTS parts;
};

// Every record made, by routine number; a null entry has none yet.
extern std::vector<std::unique_ptr<ROUTINE_RECORD>> routine_records;

// The record of routine `number`, made when there is none yet.
ROUTINE_RECORD& routine_record(int number);

// The record of routine `number`, or null while none was made.
inline ROUTINE_RECORD* existing_routine_record(int number) {
    return number >= 0 && static_cast<std::size_t>(number) < routine_records.size()
               ? routine_records[static_cast<std::size_t>(number)].get()
               : nullptr;
}

// The entry `index` of a list of sites, or null beyond its end. Compared
// in bytes: the count of the list would divide by the size of an entry on
// every call.
template <typename SITE>
inline SITE* site_at(std::vector<SITE>& sites, std::size_t index) {
    auto bytes = static_cast<std::size_t>(reinterpret_cast<const char*>(std::to_address(sites.end())) -
                                          reinterpret_cast<const char*>(sites.data()));
    return index * sizeof(SITE) < bytes ? sites.data() + index : nullptr;
}

// The memory of the call's site, or null while it remembers nothing. Inline:
// every call that may run directly asks it, and most calls that do not.
inline CALL_SITE_CACHE* remembered_site_memory(const TREE_NODE* call) {
    ROUTINE_RECORD* record = existing_routine_record(call->call_routine());
    if (record == nullptr || call->call_site() < 0) return nullptr;
    CALL_SITE_CACHE* cache = site_at(record->call_sites, static_cast<std::size_t>(call->call_site()));
    return cache != nullptr && cache->routine != nullptr ? cache : nullptr;
}

// The built-in call site of the call while one was made for it, or null.
// Inline: every call of a built-in method asks it.
inline BUILTIN_CALL_SITE* existing_builtin_call_site(const TREE_NODE* call) {
    ROUTINE_RECORD* record = existing_routine_record(call->call_routine());
    if (record == nullptr || call->call_site() < 0) return nullptr;
    return site_at(record->builtin_sites, static_cast<std::size_t>(call->call_site()));
}

// The call's entry in one of its routine's lists of sites (`sites`), made
// with the entries before it when there is none yet; null for a call that
// the analysis did not number.
template <typename SITE>
SITE* site_made_in_record(const TREE_NODE* call, std::vector<SITE> ROUTINE_RECORD::*sites) {
    if (call->call_routine() < 0 || call->call_site() < 0) return nullptr;
    std::vector<SITE>& list = routine_record(call->call_routine()).*sites;
    auto index = static_cast<std::size_t>(call->call_site());
    if (index >= list.size()) list.resize(index + 1);
    return &list[index];
}

// The built-in call site of the call, made when there is none yet; null for
// a call that the analysis did not number.
inline BUILTIN_CALL_SITE* builtin_call_site(const TREE_NODE* call) {
    return site_made_in_record(call, &ROUTINE_RECORD::builtin_sites);
}
