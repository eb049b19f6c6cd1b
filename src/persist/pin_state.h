// The state of one pin read that every reading unit shares: the text cursor,
// the objects registered under their numbers ("$" n "$") and the objects that
// are to become references ("@" n "@"), and the reading of one nested value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "object/object.h"
#include "persist/pout_format.h"

class OBJECT;
class VALUE_HASH;
struct VALUE_LIST_NODE;
struct TREE_NODE;
struct STORED_TYPE_TABLE;

// The registrations that name one object itself, so that a transient object
// can hand them over to the element that takes its value.
struct MARKS {
    std::vector<int> numbers;
    std::vector<size_t> pending;
};

class PIN_STATE {
public:
    PIN_STATE(const char* text, int length, TREE_NODE* node) : node(node), position(text), end(text + length) {}

    // Reads one value into `target`; the type check compares the letter read
    // with `model` (the caller's target at the top, else the target itself).
    // Null or the refusal text.
    const char* read(OBJECT* target, OBJECT* model, MARKS& marks);

    // Text access: null, or the incomplete-type text at the end.
    [[nodiscard]] const char* byte(char& c, const char* word);
    [[nodiscard]] const char* number(char delimiter, const char* word, int& result, char second = 0);
    // A count, length, index or label, which the text never writes negative.
    [[nodiscard]] const char* non_negative(char delimiter, const char* word, int& result, char second = 0);
    // Refuses a count of contained values that the rest of the text cannot
    // hold (each value takes one byte at least).
    [[nodiscard]] const char* count_fits(int64_t count, const char* word) const;
    int64_t remaining() const { return end - position; }
    const char* cursor() const { return position; }
    // The byte read last (the delimiter that ended a number).
    char last_byte() const { return position[-1]; }
    const char* take(int64_t length) {
        const char* start = position;
        position += length;
        return start;
    }

    // Reads one contained value into a fresh transient `any`; null or the
    // refusal.
    const char* read_transient(OBJECT* transient, MARKS& marks) { return read(transient, transient, marks); }
    // Points every registration of `marks` that names `from` at `to`.
    void retarget(const MARKS& marks, OBJECT* from, OBJECT* to);
    bool named(const MARKS& marks) const { return !marks.numbers.empty() || !marks.pending.empty(); }

    // The incomplete-type text for the word.
    const char* incomplete(const char* word) const;

    std::unordered_map<int, OBJECT*> numbered;
    // A queued object that turns out to lie in a dropped value is set to
    // null: it is not linked.
    std::vector<std::pair<int, OBJECT*>> pending;
    TREE_NODE* node;
    // The types of the nearest enclosing type table ("K"); null outside one.
    const STORED_TYPE_TABLE* types = nullptr;
    // Values read only to be dropped (members that the running program's
    // definition lacks): kept until the read ends, so that the registrations
    // inside them never name freed objects; nothing may link to them.
    std::vector<std::unique_ptr<OBJECT>> dropped;
    // Hash entries whose key is, or holds, a reference that is made only at
    // the end of the read, with the bucket they were placed in: their keys
    // are compared and placed once the references are made. Until then no
    // other key is compared with them.
    struct CHANGED_KEY {
        VALUE_HASH* hash;
        VALUE_LIST_NODE* entry;
        int bucket;
    };
    std::vector<CHANGED_KEY> changed_keys;
    std::unordered_set<const VALUE_LIST_NODE*> unsettled_keys;

private:
    const char* dispatch(char lead, OBJECT* target, OBJECT* model, MARKS& marks);
    const char* position;
    const char* end;
};

// The type check of every typed case: null when `model` may take a value of
// the letter's type.
const char* check_reading_type(OBJECT* model, TYPE_LETTER letter);
// Moves a built value into the target; null or the refusal.
const char* place_built_value(OBJECT* target, OBJECT* built);
// Whether a payload may be put straight into the target: an `any` without a
// value that nothing links to (every element being read, the top value). It
// ends exactly as moving a built object of the payload's type in would leave
// it, without the built object.
bool takes_payload_directly(const OBJECT* target);
// Makes the target an `any` holding the payload of the letter's type.
void put_payload(OBJECT* target, TYPE_LETTER letter, OBJECT::DATA data);

// Every reader takes the type letter, so that a persist row holds it as it
// is; the readers of a single type ignore it.

// The cases of the scalar types, their lead taken. A bool or char is one
// byte; an int, real or oper is text up to its lead again.
const char* read_single_byte(PIN_STATE& state, TYPE_LETTER letter, OBJECT* target);
const char* read_closed_scalar(PIN_STATE& state, TYPE_LETTER letter, OBJECT* target);
const char* read_str(PIN_STATE& state, TYPE_LETTER, OBJECT* target);
const char* read_error(PIN_STATE& state, TYPE_LETTER, OBJECT* target);

// The cases of the containers, user-type instances and graphs.
const char* read_list(PIN_STATE& state, TYPE_LETTER letter, OBJECT* target);
const char* read_array(PIN_STATE& state, TYPE_LETTER, OBJECT* target);
const char* read_array2(PIN_STATE& state, TYPE_LETTER, OBJECT* target);
const char* read_hash(PIN_STATE& state, TYPE_LETTER letter, OBJECT* target);
const char* read_graph(PIN_STATE& state, TYPE_LETTER, OBJECT* target);
const char* read_instance(PIN_STATE& state, POUT_LEAD lead, OBJECT* target, OBJECT* model);
