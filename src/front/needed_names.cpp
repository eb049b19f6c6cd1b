/*
 * Answers which definitions a file sees from the files it needs, directly or through others,
 * without copying them into its tables. The order of calls matters: files are registered, the
 * program file first, and joined by edges, then their tables are indexed, and only then can names
 * be looked up. A lookup takes the files that define the name from an index and keeps those that
 * the asking scope's file reaches. All of it works on one shared record, which is emptied between
 * rounds except for the type index.
 */
#include "front/needed_names.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/hash_table.h"
#include "base/run_scoped.h"
#include "front/scope_data.h"
#include "front/tree_node.h"
#include "object/signature.h"

namespace {

using TABLE = HASH_TABLE<STRING, TREE_NODE*>;

/*
 * The files by number (the program file 0), each with the files it needs
 * directly in item order, and the interval of a depth-first numbering from
 * the program file along those edges: a file whose number lies in D's
 * interval is reached from D. Files reached only across the numbering's
 * tree (a file needed by two files) are found by a search, whose answers
 * are kept.
 */
struct NEEDED_FILE {
    TREE_NODE* root;
    std::vector<int> needs;
    int first = -1;  // number in depth-first order; -1 when not reached
    int after = -1;  // first number after its subtree
};

struct DEFINED {
    int file;
    TREE_NODE* node;
};

using NAME_INDEX = std::unordered_map<std::string, std::vector<DEFINED>>;
// Routine name (as written in the key) to the files that define such a
// routine, each once, in file order.
using ROUTINE_INDEX = std::unordered_map<std::string, std::vector<int>>;

struct NEEDED_NAMES {
    std::vector<NEEDED_FILE> files;
    std::unordered_map<const TREE_NODE*, int> number_of;
    bool numbered = false;
    std::unordered_map<std::uint64_t, bool> reached;
    // A file whose stamp equals stamp_now was met in the current walk, so starting a new walk
    // costs one increment and no clearing.
    std::vector<unsigned> stamp;
    unsigned stamp_now = 0;
    NAME_INDEX types;
    std::unordered_map<const TREE_NODE*, std::pair<int, STRING>> type_keys;
    NAME_INDEX variables;
    ROUTINE_INDEX procedures;
    ROUTINE_INDEX functions;
};

RUN_SCOPED<NEEDED_NAMES> state;

std::string text_of(const STRING& key) { return std::string(key.text(), static_cast<std::size_t>(key.length())); }

// The name part of a signature key: the bytes before the first separator
// that no backslash hides.
std::string routine_name(const STRING& key) {
    const char* k = key.text();
    int length = key.length();
    for (int i = 0; i < length; i++) {
        // The byte after a backslash is passed over, so an escaped separator stays part of the
        // name; the backslashes are kept in the result.
        if (k[i] == '\\') {
            i++;
        } else if (k[i] == SIGNATURE_SEPARATOR) {
            return std::string(k, static_cast<std::size_t>(i));
        }
    }
    return text_of(key);
}

// Walks with an explicit stack and numbers each file on first sight. With file 0 needing 1 and 2,
// and both of these needing 3, files 0 to 3 get the numbers 0, 1, 3, 2 and the intervals 0 to 4, 1
// to 3, 3 to 4 and 2 to 3, ends excluded. File 3 thus lies outside the interval of file 2 though
// it is reached from it. Edges added after this are not seen by the intervals, so all must be
// registered before the first lookup.
void number_files(NEEDED_NAMES& names) {
    names.numbered = true;
    if (names.files.empty()) return;
    struct STEP {
        int file;
        std::size_t next;
    };
    int counter = 0;
    std::vector<STEP> open;
    names.files[0].first = counter++;
    open.push_back({0, 0});
    while (!open.empty()) {
        STEP& top = open.back();
        NEEDED_FILE& file = names.files[static_cast<std::size_t>(top.file)];
        if (top.next == file.needs.size()) {
            file.after = counter;
            open.pop_back();
            continue;
        }
        int needed = file.needs[top.next++];
        NEEDED_FILE& next = names.files[static_cast<std::size_t>(needed)];
        if (next.first >= 0) continue;
        next.first = counter++;
        // The push may move the stack's elements, so top is not used after it.
        open.push_back({needed, 0});
    }
}

bool in_subtree(const NEEDED_FILE& of, const NEEDED_FILE& file) {
    return of.first >= 0 && file.first >= 0 && of.first <= file.first && file.first < of.after;
}

// Calls `visit` with the files that `from` needs, depth first in item
// order, each once, until it returns true; whether one did.
template <class VISIT>
bool walk_needed(NEEDED_NAMES& names, int from, VISIT visit) {
    if (names.stamp.size() != names.files.size()) names.stamp.assign(names.files.size(), 0);
    unsigned now = ++names.stamp_now;
    names.stamp[static_cast<std::size_t>(from)] = now;
    struct STEP {
        int file;
        std::size_t next;
    };
    std::vector<STEP> open{{from, 0}};
    while (!open.empty()) {
        STEP& top = open.back();
        const std::vector<int>& needs = names.files[static_cast<std::size_t>(top.file)].needs;
        if (top.next == needs.size()) {
            open.pop_back();
            continue;
        }
        int needed = needs[top.next++];
        if (names.stamp[static_cast<std::size_t>(needed)] == now) continue;
        names.stamp[static_cast<std::size_t>(needed)] = now;
        if (visit(needed)) return true;
        open.push_back({needed, 0});
    }
    return false;
}

// Whether file `from` needs file `to` by some path.
bool reaches(int from, int to) {
    NEEDED_NAMES& names = state;
    if (from == to) return false;
    if (!names.numbered) number_files(names);
    const NEEDED_FILE& source = names.files[static_cast<std::size_t>(from)];
    const NEEDED_FILE& target = names.files[static_cast<std::size_t>(to)];
    // Inside the interval means reached; outside it proves nothing, because an edge to an already
    // numbered file leaves no trace in the intervals, so the search below decides.
    if (in_subtree(source, target)) return true;
    std::uint64_t key = (static_cast<std::uint64_t>(from) << 32) | static_cast<std::uint32_t>(to);
    auto known = names.reached.find(key);
    if (known != names.reached.end()) return known->second;
    bool found = walk_needed(names, from, [&](int file) {
        return file == to || in_subtree(names.files[static_cast<std::size_t>(file)], target);
    });
    names.reached.emplace(key, found);
    return found;
}

// When several needed files define the name, the one with the lowest number wins, as the index is
// filled in number order: with entries from files 2 and 5 and both reached, the definition in file
// 2 is returned.
TREE_NODE* seen_definition(const NAME_INDEX& index, const SCOPE_DATA* scope, const STRING& name) {
    if (scope->needed_file < 0) return nullptr;
    auto place = index.find(text_of(name));
    if (place == index.end()) return nullptr;
    for (const DEFINED& defined : place->second) {
        if (reaches(scope->needed_file, defined.file)) return defined.node;
    }
    return nullptr;
}

TABLE& routine_table(TREE_NODE* root, bool procedure) {
    return procedure ? root->scope()->procedures : root->scope()->functions;
}

void index_table(TABLE& table, int file, NAME_INDEX& index) {
    for (const auto& entry : table) index[text_of(entry.key)].push_back({file, entry.value});
}

void index_routines(TABLE& table, int file, ROUTINE_INDEX& index) {
    for (const auto& entry : table) {
        std::vector<int>& files = index[routine_name(entry.key)];
        // Overloads in one table arrive under the same file number in a row, so comparing with the
        // last entry is enough to keep each file once.
        if (files.empty() || files.back() != file) files.push_back(file);
    }
}

}  // namespace

// The kept type entries name files by number, so they fit only if the files are registered again
// in the same order; until then the file list is empty and cannot be asked by number.
void forget_needed_names() {
    NEEDED_NAMES& names = state;
    NAME_INDEX types = std::move(names.types);
    auto type_keys = std::move(names.type_keys);
    names = NEEDED_NAMES();
    names.types = std::move(types);
    names.type_keys = std::move(type_keys);
}

int register_needed_file(TREE_NODE* root) {
    NEEDED_NAMES& names = state;
    auto [place, added] = names.number_of.try_emplace(root, static_cast<int>(names.files.size()));
    if (added) names.files.push_back({root, {}});
    return place->second;
}

// Both numbers must come from register_needed_file, as the first indexes the list unchecked here
// and the second does so later. A repeated edge changes no answer, since the walks skip files
// already met.
void register_needed_edge(int needing, int needed) {
    state.files[static_cast<std::size_t>(needing)].needs.push_back(needed);
}

void index_needed_names(bool types) {
    NEEDED_NAMES& names = state;
    if (types) {
        names.types.clear();
        names.type_keys.clear();
    }
    for (std::size_t number = 1; number < names.files.size(); number++) {
        SCOPE_DATA* scope = names.files[number].root->scope();
        if (scope == nullptr) continue;
        int file = static_cast<int>(number);
        scope->needed_file = file;
        if (types) {
            index_table(scope->types, file, names.types);
            // The first key is kept, so a type filed under several names or in several files is
            // known by its entry in the lowest-numbered file.
            for (const auto& entry : scope->types) names.type_keys.try_emplace(entry.value, file, entry.key);
        } else {
            index_table(scope->variables, file, names.variables);
            index_routines(scope->procedures, file, names.procedures);
            index_routines(scope->functions, file, names.functions);
        }
    }
}

TREE_NODE* needed_variable(const SCOPE_DATA* scope, const STRING& name) {
    return seen_definition(state.variables, scope, name);
}

TREE_NODE* needed_type(const SCOPE_DATA* scope, const STRING& name) {
    return seen_definition(state.types, scope, name);
}

bool needed_type_key(const SCOPE_DATA* scope, TREE_NODE* type, STRING& key) {
    if (scope->needed_file < 0) return false;
    auto place = state.type_keys.find(type);
    if (place == state.type_keys.end() || !reaches(scope->needed_file, place->second.first)) return false;
    key = place->second.second;
    return true;
}

bool needed_routine_named(const SCOPE_DATA* scope, bool procedure, const STRING& name) {
    if (scope->needed_file < 0) return false;
    const ROUTINE_INDEX& index = procedure ? state.procedures : state.functions;
    auto place = index.find(text_of(name));
    if (place == index.end()) return false;
    for (int file : place->second) {
        if (reaches(scope->needed_file, file)) return true;
    }
    return false;
}

// The own match competes with those of the needed files by hash bucket. With the own routine in
// bucket 5 and matches from files 2 and 4 in bucket 3, the own one drops out, the two files are
// tied, and the one met first on a depth-first walk from the asking file is chosen. A needed match
// in bucket 5 would lose to the own one.
TREE_NODE* choose_routine(SCOPE_DATA* scope, bool procedure, const STRING& call_key, const STRING& own_key,
                          TREE_NODE* own_node) {
    if (scope->needed_file < 0) return own_node;
    NEEDED_NAMES& names = state;
    const ROUTINE_INDEX& index = procedure ? names.procedures : names.functions;
    auto place = index.find(routine_name(call_key));
    if (place == index.end()) return own_node;
    // The first accepting routine of each file is its earliest by bucket;
    // the earliest bucket wins, own routines first within it.
    bool own_holds = !own_key.empty();
    // Without an own match the starting value lies one past the last bucket, so the first match
    // from a needed file beats it.
    int best_bucket = own_holds ? bucket_of_string(own_key, table_bucket_count) : table_bucket_count;
    std::vector<std::pair<int, STRING>> tied;
    for (int file : place->second) {
        if (!reaches(scope->needed_file, file)) continue;
        STRING key =
            match_signature(routine_table(names.files[static_cast<std::size_t>(file)].root, procedure), call_key, true);
        if (key.empty()) continue;
        int bucket = bucket_of_string(key, table_bucket_count);
        if (bucket > best_bucket || (bucket == best_bucket && own_holds)) continue;
        if (bucket < best_bucket) {
            tied.clear();
            own_holds = false;
        }
        best_bucket = bucket;
        tied.emplace_back(file, key);
    }
    if (tied.empty()) return own_node;
    std::size_t chosen = 0;
    if (tied.size() > 1) {
        walk_needed(names, scope->needed_file, [&](int file) {
            for (std::size_t i = 0; i < tied.size(); i++) {
                if (tied[i].first != file) continue;
                chosen = i;
                return true;
            }
            return false;
        });
    }
    TREE_NODE* root = names.files[static_cast<std::size_t>(tied[chosen].first)].root;
    return *routine_table(root, procedure).find(tied[chosen].second);
}

// A type filed in the scope itself hides one of the same name from a needed file.
TREE_NODE* visible_type(SCOPE_DATA* scope, const STRING& name) {
    if (TREE_NODE** found = scope->types.find(name)) return *found;
    return needed_type(scope, name);
}

TREE_NODE* visible_variable(SCOPE_DATA* scope, const STRING& name) {
    if (TREE_NODE** found = scope->variables.find(name)) return *found;
    return needed_variable(scope, name);
}
