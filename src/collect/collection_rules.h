// What the method handlers of every collection type share: the row of a
// type's table of methods, the frame of one call (its receiver checks, how
// it raises errors under its display name), handing elements out as
// results, storing values taken from arguments, and running a code argument
// once per element for the find family and the sorts by a key code.
#pragma once

#include <cstring>
#include <new>
#include <vector>

#include "base/messages.h"
#include "base/string.h"
#include "eval/call_args.h"
#include "eval/method_table.h"
#include "object/call_arg.h"
#include "object/object.h"

struct TREE_NODE;
class VALUE_HASH;

enum class HANDLER { FUNCTIONS, PROCEDURES };

// DIRECTION and MATCHES, the variants that rows name, are those of every
// table (eval/method_table.h); a sort's DIRECTION::BACKWARD (Sort) sorts in
// descending order.
// What the variable of a search or a sort is bound to, and what a sort by
// values compares: a hash's keys or values.
enum class ENTRY_PART { KEY, VALUE };

// One call of a collection method. The display name ("list:get") is built
// only when an error is raised, from the type name and the key, which stay
// the call's own however many nested method calls its code argument makes.
class METHOD_CALL {
public:
    TREE_NODE* node;
    CALL_ARGS* args;
    CALL_ARG receiver;
    const char* type_name;

    METHOD_CALL(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, const char* type_name, HANDLER handler,
                STRING& name_buffer)
        : node(node),
          args(args),
          receiver(receiver),
          type_name(type_name),
          handler_(handler),
          name_buffer_(name_buffer) {}

    // Raises the text as an error of this method.
    [[noreturn]] void fail(const char* text) const;
    void check(const char* failure) const {
        if (failure != nullptr) fail(failure);
    }
    [[noreturn]] void fail_message(MESSAGE_KEY key) const;

    // The receiver exists; its target (alias chain, one reference hop) has
    // a value (or, with `not_empty`, a value that is not empty).
    OBJECT* target(bool not_empty = false) const;
    // Raise the refusals of a receiver that may not change / not now.
    void check_mutable() const;
    void check_not_iterated() const;
    // The target of a procedure that changes the structure: target(), then
    // both refusals.
    OBJECT* changeable_target(bool not_empty = false) const;

    // The arguments of the find family and the sorts by a key code: exactly
    // a variable and a code value.
    void check_code_args() const;
    // The checks of the constructor and of `set`: an even, positive count.
    void check_pairs() const;

private:
    HANDLER handler_;
    STRING& name_buffer_;
};

// The usual receiver of a change of structure, which passes every check of
// changeable_target at once: a variable that holds a value of its own (no
// link, so it is its own target), handed on as one that may change, no
// hash key, not held. Null for every other receiver, which is checked the
// whole way, and while the fast paths are off.
OBJECT* plain_changeable(const CALL_ARG& receiver);

struct COLLECTION_CALL;

// A row of a collection type's table of methods.
struct COLLECTION_METHOD {
    METHOD_PATTERN pattern;
    void (*run)(const COLLECTION_CALL& how);
    DIRECTION direction = DIRECTION::FORWARD;
    MATCHES matches = MATCHES::FIRST;
    ENTRY_PART part = ENTRY_PART::VALUE;
};

// What a collection method is given: the call, its results (null for a
// procedure), the calling context, and its row, which names its variant.
struct COLLECTION_CALL {
    const METHOD_CALL& call;
    RESULT_LIST* results;
    const CALL_ARG& context;
    const COLLECTION_METHOD& method;

    bool from_end() const { return method.direction == DIRECTION::BACKWARD; }
    bool ascending() const { return method.direction == DIRECTION::FORWARD; }
    bool all() const { return method.matches == MATCHES::ALL; }
};

using COLLECTION_METHOD_TABLE = METHOD_TABLE<COLLECTION_METHOD>;

// Runs the method of the row that the call's key finds in the table; false
// when there is none.
inline bool run_collection_method(const COLLECTION_METHOD_TABLE& table, const METHOD_CALL& call, RESULT_LIST* results,
                                  const CALL_ARG& context) {
    const COLLECTION_METHOD* method = table.find(*call.args, call.node);
    if (method == nullptr) return false;
    method->run(COLLECTION_CALL{call, results, context, *method});
    return true;
}

// Appends a new `any` bound to the element by the assignment mode (the
// input or output flag marks the item as given to an args parameter);
// raises the refusal.
void hand_out(const METHOD_CALL& call, RESULT_LIST* results, OBJECT* element, ASSIGN mode, bool input = false,
              bool output = false);
void hand_out_int(RESULT_LIST* results, long value);

// Sets `target` from `source` by the assignment mode. The new value is
// built before the old one goes whenever the source is the target or lies
// inside it, so `x.set(0, x[0])` keeps the value. `reset_first` empties the
// target before the assignment (the components of a pair). Null or the
// assignment's refusal.
[[nodiscard]] const char* replace_value(OBJECT* target, OBJECT* source, ASSIGN mode, bool reset_first);

// Frees what was added to the results past the first `keep`, then fails with
// the storage refusal for `count` elements.
[[noreturn]] void fail_for_storage(const METHOD_CALL& call, RESULT_LIST* results, int keep, long long count);

// The value made into `results` by `build` from `count` elements the
// program gave: when storage runs out half-way, what was added to the
// results is freed before the call fails with "Storage for ... not
// available", so that the error can be caught and the program go on.
template <class BUILD>
void build_within_storage(const METHOD_CALL& call, RESULT_LIST* results, long long count, BUILD build) {
    int keep = results->count;
    try {
        build();
    } catch (const std::bad_alloc&) {
        fail_for_storage(call, results, keep, count);
    }
}
// Whether a slot array of `count` slots may be had: it must fit the int
// range and half the machine's memory. `count` is the product of the int
// arguments from 0 to `factors` - 1, in 64 bits (the largest past that).
// Raises "Storage for ... not available" with the exact product when not,
// before anything is allocated.
void check_slots_available(const METHOD_CALL& call, long long count, int factors);

// The object and assignment mode with which a collection stores argument i:
// the stored form, or with `transfer` a call-alias of a changeable argument.
void stored_form(const METHOD_CALL& call, int i, bool transfer, OBJECT*& object, ASSIGN& mode);
// Whether the hash or set holds argument i as a key: an argument without
// value, or one that cannot be a key, is not held. Asks no message of a
// missing key (`def` answers false for it, and misses are its common case).
bool key_held(const METHOD_CALL& call, VALUE_HASH* hash, int i);

/*
 * A walk over a collection while program code runs: the code of a search or
 * of the keys of a sort, or a user type's operator `<` during a sort. While
 * the hold lasts, the payload's iteration count is raised, so that code
 * which tries to change the structure of the collection is refused
 * ("infeasible during iteration"). An alias held by the walk notices when
 * code destroys the collection (an element of another collection, deleted
 * there) or replaces its payload; the walk then ends with that same refusal
 * instead of reading freed elements.
 */
class WALK_HOLD {
public:
    // `counter` is the payload's iteration count.
    WALK_HOLD(const METHOD_CALL& call, OBJECT* target, int* counter);
    ~WALK_HOLD();
    WALK_HOLD(const WALK_HOLD&) = delete;
    WALK_HOLD& operator=(const WALK_HOLD&) = delete;

    // Raises when the code destroyed the collection or replaced its payload.
    void check_intact() const;

private:
    const METHOD_CALL& call_;
    OBJECT* target_;
    OBJECT watch_{TYPE_LETTER::ANY};
    void* payload_;
    int* counter_;

    bool intact() const;
};

// Runs a code argument once per element under a WALK_HOLD.
class CODE_WALK {
public:
    // `counter` is the payload's iteration count; `loop_mode` the passing
    // mode that the variable gets while the code runs.
    // `code_index` is the code argument's (the variable is argument 0).
    CODE_WALK(const METHOD_CALL& call, const CALL_ARG& context, OBJECT* target, int* counter, PASS loop_mode,
              int code_index = 1);
    CODE_WALK(const CODE_WALK&) = delete;
    CODE_WALK& operator=(const CODE_WALK&) = delete;

    void check_intact() const { hold_.check_intact(); }
    // Binds the variable to the element, runs the code, and tells whether
    // its one bool value matches.
    bool matches(OBJECT* element);
    // Binds, runs, and returns a new key: a copy of the one value, or a new
    // list of copies of several. The caller owns it.
    OBJECT* key_of(OBJECT* element);

private:
    const METHOD_CALL& call_;
    CALL_ARG context_;
    WALK_HOLD hold_;
    PASS loop_mode_;
    OBJECT* variable_;
    TREE_NODE* code_;

    void bind(OBJECT* element);
};

// The keys of a sort by key code, released with the holder.
class SORT_KEYS {
public:
    std::vector<OBJECT*> keys;
    SORT_KEYS() = default;
    ~SORT_KEYS();
    SORT_KEYS(const SORT_KEYS&) = delete;
    SORT_KEYS& operator=(const SORT_KEYS&) = delete;
};

// The objects that a sort by values compares. Comparing can call a user
// type's operator `<`, program code that may destroy them: they are then
// compared through aliases (kept in `watchers`), which a destroyed object
// leaves without a value.
void watch_sort_objects(std::vector<OBJECT*>& objects, SORT_KEYS& watchers);

// The positions, in the container as it is, of the elements that a deletion
// of several removes, ascending: each of `indices` counts in the container
// as the deletions before it left it. For the refusal of a deletion that
// would remove a held element, asked before the first goes.
std::vector<int> positions_before_deletions(const std::vector<int>& indices);
