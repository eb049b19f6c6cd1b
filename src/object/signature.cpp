// Signature keys: splitting a key into its name and argument types, and
// matching a call's key against the keys filed in a routine table.
#include "object/signature.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/run_scoped.h"

namespace {

/*
 * A key split into views of its own bytes. The views point into the key's
 * text, so a KEY_PARTS is valid only while that key is unchanged. Matching
 * splits one key per filed routine; two scratch records keep their vectors
 * between calls so that a lookup allocates nothing once warmed up.
 */
struct KEY_PARTS {
    std::string_view name;                // empty when the key begins with the separator
    bool has_name = false;                // a separator was met after at least one byte
    std::vector<std::string_view> types;  // every argument type, variadic ones included
    int variadic_count = 0;
    bool well_formed = true;  // the variadic types form one run of one kind
};

bool is_variadic(std::string_view type) { return type == "args" || type == "args:$"; }

// One pass over the key. A backslash hides the byte after it from the
// separators; both bytes stay part of the name or type they stand in.
void split_key(std::string_view key, KEY_PARTS& parts) {
    parts.name = std::string_view();
    parts.has_name = false;
    parts.types.clear();
    parts.variadic_count = 0;
    parts.well_formed = true;
    bool separator_seen = false;
    std::size_t start = 0;    // first byte after the last separator
    long last_variadic = -1;  // list index of the last variadic type
    bool last_variadic_dollar = false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        char c = key[i];
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == SIGNATURE_SEPARATOR) {
            if (!separator_seen && i > 0) {
                parts.name = key.substr(0, i);
                parts.has_name = true;
            }
            separator_seen = true;
            start = i + 1;
        } else if (c == ';') {
            std::string_view type = key.substr(start, i - start);
            long index = static_cast<long>(parts.types.size());
            parts.types.push_back(type);
            if (is_variadic(type)) {
                bool dollar = type.size() > 4;
                ++parts.variadic_count;
                if (last_variadic >= 0 && (last_variadic != index - 1 || last_variadic_dollar != dollar))
                    parts.well_formed = false;
                last_variadic = index;
                last_variadic_dollar = dollar;
            }
            start = i + 1;
        }
    }
}

// A call type against a definition type. The definition's `any` accepts
// everything; only when two definitions are compared (not strict) does the
// other side's `any` count as well.
bool types_match(std::string_view call, std::string_view definition, bool strict) {
    return call == definition || definition == "any" || (!strict && call == "any");
}

int fixed_count(const KEY_PARTS& parts) { return static_cast<int>(parts.types.size()) - parts.variadic_count; }

// Whether the definition accepts the call. A strict call's types are taken
// literally: an `args` value passed as one argument is one argument, so only
// the definition's variadic types stand for several.
bool key_accepts(const KEY_PARTS& call, const KEY_PARTS& definition, bool strict) {
    int call_variadic = strict ? 0 : call.variadic_count;
    int nc = static_cast<int>(call.types.size());
    int nd = static_cast<int>(definition.types.size());
    if (call_variadic == 0 && definition.variadic_count == 0) {
        if (nc != nd) return false;
        for (int i = 0; i < nc; ++i)
            if (!types_match(call.types[i], definition.types[i], strict)) return false;
        return true;
    }
    // A side without variadic types must supply every fixed type of the
    // other side: f(int; args; int) needs at least two arguments.
    if (call_variadic == 0 && nc < fixed_count(definition)) return false;
    if (definition.variadic_count == 0 && nd < fixed_count(call)) return false;
    auto stops = [&](int c, int d) {
        return is_variadic(definition.types[d]) || (!strict && is_variadic(call.types[c]));
    };
    int forward = 0;
    for (; forward < nc && forward < nd; ++forward) {
        if (stops(forward, forward)) break;
        if (!types_match(call.types[forward], definition.types[forward], strict)) return false;
    }
    // The backward pass never revisits what the forward pass compared.
    for (int c = nc - 1, d = nd - 1; c >= forward && d >= forward; --c, --d) {
        if (stops(c, d)) break;
        if (!types_match(call.types[c], definition.types[d], strict)) return false;
    }
    return true;
}

std::string_view view_of(const STRING& s) { return std::string_view(s.text(), static_cast<std::size_t>(s.length())); }

}  // namespace

int parse_signature(const STRING& key, STRING& name, STRING_LIST& types, bool& well_formed) {
    KEY_PARTS parts;
    split_key(view_of(key), parts);
    if (parts.has_name) {
        STRING n;
        n.append_bytes(parts.name.data(), static_cast<int>(parts.name.size()));
        name.assign(n);
    }
    for (std::string_view type : parts.types) {
        STRING t;
        t.append_bytes(type.data(), static_cast<int>(type.size()));
        types.append(t);
    }
    if (!parts.well_formed) well_formed = false;
    return parts.variadic_count;
}

namespace {

using ROUTINE_ENTRY = ROUTINE_TABLE::ENTRY;
using ROUTINE_CELL = ROUTINE_TABLE::CELL;

/*
 * Only keys of the call's name can match, so each routine table gets an
 * index beside it: name to the table's entries of that name, in the order
 * in which the table iterates them (by bucket, then by insertion). A table
 * only grows until it is emptied, so the index takes in the new tail of
 * each bucket when the table has grown; the table's serial tells an emptied
 * table, or another table at the same address, from the one indexed.
 */
struct NAMED_ENTRY {
    int bucket;
    int position;
    ROUTINE_ENTRY* entry;
};

struct SIGNATURE_INDEX {
    uint64_t serial = 0;
    int indexed = 0;
    std::vector<int> bucket_count;
    std::vector<ROUTINE_CELL*> bucket_tail;
    std::unordered_map<std::string, std::vector<NAMED_ENTRY>> by_name;
};

std::unordered_map<const ROUTINE_TABLE*, SIGNATURE_INDEX>* indexes = nullptr;

void index_entry(SIGNATURE_INDEX& index, int bucket, int position, ROUTINE_ENTRY* entry) {
    KEY_PARTS parts;
    split_key(view_of(entry->key), parts);
    std::vector<NAMED_ENTRY>& named = index.by_name[std::string(parts.name)];
    NAMED_ENTRY item{bucket, position, entry};
    auto place = named.end();
    while (place != named.begin() && (place - 1)->bucket > bucket) --place;
    named.insert(place, item);
}

SIGNATURE_INDEX& index_of(ROUTINE_TABLE& table) {
    if (indexes == nullptr) indexes = new std::unordered_map<const ROUTINE_TABLE*, SIGNATURE_INDEX>;
    SIGNATURE_INDEX& index = (*indexes)[&table];
    int buckets = table.bucket_count();
    if (index.serial != table.serial()) {
        index = SIGNATURE_INDEX();
        index.serial = table.serial();
        index.bucket_count.assign(buckets, 0);
        index.bucket_tail.assign(buckets, nullptr);
    }
    if (index.indexed == table.entry_count()) return index;
    for (int b = 0; b < buckets; b++) {
        const auto& list = table.bucket_entries(b);
        if (list.count == index.bucket_count[b]) continue;
        ROUTINE_CELL* cell = index.bucket_tail[b] == nullptr ? list.head : index.bucket_tail[b]->next;
        for (; cell != nullptr; cell = cell->next) {
            index_entry(index, b, index.bucket_count[b]++, cell->item);
            index.bucket_tail[b] = cell;
        }
    }
    index.indexed = table.entry_count();
    return index;
}

}  // namespace

STRING match_signature(ROUTINE_TABLE& table, const STRING& call_key, bool strict) {
    static KEY_PARTS call;
    static KEY_PARTS definition;
    split_key(view_of(call_key), call);
    if (!strict && !call.well_formed) return STRING("!");
    SIGNATURE_INDEX& index = index_of(table);
    auto named = index.by_name.find(std::string(call.name));
    if (named == index.by_name.end()) return STRING();
    for (const NAMED_ENTRY& item : named->second) {
        split_key(view_of(item.entry->key), definition);
        if (key_accepts(call, definition, strict)) return item.entry->key;
    }
    return STRING();
}

namespace {

void empty_for_next_run() {
    delete indexes;
    indexes = nullptr;
}

RUN_RESET at_end_of_run(empty_for_next_run);

}  // namespace
