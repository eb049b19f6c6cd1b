// The methods of array: a fixed row of slots, each undefined or holding one
// value of any type. Reading an undefined slot is an error; setting and
// deleting are allowed while the array is iterated, resizing and sorting
// are not.
#include <vector>

#include "base/messages.h"
#include "base/storage_limit.h"
#include "base/string.h"
#include "base/run_scoped.h"
#include "collect/collection_methods.h"
#include "collect/collection_rules.h"
#include "eval/call_args.h"
#include "eval/element_lookups.h"
#include "object/held_value.h"
#include "object/object.h"
#include "storage/array.h"

namespace {

// Runs the functions and procedures of a one-dimensional array whose slots may be undefined. The
// entry points build a METHOD_CALL and let run_collection_method choose a handler from a table;
// small adapters pass on the direction, the match flag and the sort order. Reading, setting and
// deleting resolve one index argument at a time against the current size. Searching and sorting
// work under a guard on the array's iteration counter and check that the array is intact, because
// code run on the way may change it.
RUN_SCOPED<STRING> function_name;
RUN_SCOPED<STRING> procedure_name;

// Resizes the array to the first argument and fills it from the others.
void fill(const METHOD_CALL& call, ARRAY* array) {
    call.check(check_arg_count_range(call.args, 1, -1));
    call.check(check_arg_type(call.args, 0, TYPE_LETTER::INT, true));
    // Kept in 64 bits until the checks below are done; narrowing first could turn a huge size into
    // a small valid one.
    long long asked = int_value_64(argument_value(call.args, 0));
    if (asked < 1) call.fail_message("unzargerwposint");
    // Has to precede the cast to int in the next step.
    check_slots_available(call, asked, 1);
    int size = static_cast<int>(asked);
    // A true result means that the storage was not obtained. On success the array keeps the new
    // size even if the number of values is then refused.
    if (array->resize(size)) call.fail(storage_refusal(asked).text());
    int values = call.args->count - 1;
    if (values == 0) return;
    // Either no values or one for each slot: size 3 accepts 1 or 4 arguments in all.
    if (values != size) call.fail_message("arrmusanznacargueb");
    for (int i = 0; i < values; i++) {
        OBJECT* source;
        ASSIGN mode;
        stored_form(call, i + 1, false, source, mode);
        array->set(i, source, mode);
    }
}

// The array is in the result list before it is filled, and fill works on that same object through
// `made`. One argument is the size, so the remaining count is the number of values.
void construct(const METHOD_CALL& call, RESULT_LIST* results) {
    OBJECT* made = new OBJECT(TYPE_LETTER::ARRAY);
    results->append(CALL_ARG(made, PASS::CONSTANT_RESULT, true));
    build_within_storage(call, results, call.args->count - 1, [&] { fill(call, made->data.array); });
}

// Appends one boolean for each index argument. An index that converts but falls outside the array
// gives false, where get_elements would refuse it.
void defined(const METHOD_CALL& call, RESULT_LIST* results) {
    ARRAY* array = call.target()->data.array;
    call.check(check_arg_count_range(call.args, 1, -1));
    for (int i = 0; i < call.args->count; i++) {
        long long index;
        call.check(checked_index_arg(call.args, i, false, array->size(), index));
        // The range is tested in 64 bits first, so is_defined sees only an index that fits the
        // array.
        bool present = index >= 0 && index < array->size() && array->is_defined(static_cast<int>(index));
        results->append(CALL_ARG::of_bool(present ? 1 : 0, PASS::LITERAL));
    }
}

void get_elements(const METHOD_CALL& call, RESULT_LIST* results, bool from_end) {
    ARRAY* array = call.target()->data.array;
    call.check(check_arg_count_range(call.args, 1, -1));
    for (int i = 0; i < call.args->count; i++) {
        int index;
        // The look-up yields a slot number instead of an object, and its message is raised before
        // the slot is read.
        call.check(get_array_elem_index(call.args, call.receiver, i, from_end, index));
        call.check(append_slot_element(array->row(), static_cast<std::size_t>(index), results));
    }
}

// Hands out aliases of the elements, defining an undefined slot first so that there is an object
// to alias. The receiver must therefore be mutable even if all slots turn out to be defined.
void element_links(const METHOD_CALL& call, RESULT_LIST* results) {
    ARRAY* array = call.target()->data.array;
    call.check_mutable();
    call.check(check_arg_count_range(call.args, 1, -1));
    for (int i = 0; i < call.args->count; i++) {
        long long index;
        call.check(checked_index_arg(call.args, i, false, array->size(), index));
        // Only an undefined slot within the range is filled; an index outside is left for the
        // look-up below to judge.
        if (index >= 0 && index < array->size() && !array->is_defined(static_cast<int>(index))) {
            OBJECT empty(TYPE_LETTER::ANY);
            // `empty` ends with this block, so it is stored as a value and not linked.
            array->set(static_cast<int>(index), &empty, ASSIGN::VALUE);
        }
        OBJECT* element;
        call.check(get_array_elem_arg(call.args, call.receiver, i, false, &element));
        hand_out(call, results, element, ASSIGN::ALIAS);
    }
}

// The indices come out ascending. With slots 0 and 2 of three defined, the results are 0 and 2.
void defined_indices(const METHOD_CALL& call, RESULT_LIST* results) {
    ARRAY* array = call.target()->data.array;
    for (int i = 0; i < array->size(); i++) {
        if (array->is_defined(i)) hand_out_int(results, i);
    }
}

// Runs the code on each defined element and appends the index of a match, stopping at the first
// unless `all` is set. The indices count from the front in both directions.
void find(const METHOD_CALL& call, RESULT_LIST* results, const CALL_ARG& context, bool backwards, bool all) {
    OBJECT* target = call.target();
    call.check_code_args();
    ARRAY* array = target->data.array;
    int size = array->size();
    // With no defined slot there is nothing to run the code on, so no walk is started. The code
    // arguments have been checked by then, so a bad call is refused on an empty array too.
    if (array->defined_count() == 0) return;
    CODE_WALK walk(call, context, target, &array->iteration_counter(), element_mode(call.receiver.mode));
    for (int step = 0; step < size; step++) {
        // Checked before each access, because the code run for the previous element may have
        // affected the array.
        walk.check_intact();
        // Backwards through 5 slots, steps 0 to 4 visit the indices 4, 3, 2, 1, 0.
        int index = backwards ? size - 1 - step : step;
        // Read at its own step and not in advance: the code may have defined or deleted this slot
        // since the walk began.
        OBJECT* element = array->get(index);
        if (element == nullptr) continue;
        if (!walk.matches(element)) continue;
        hand_out_int(results, index);
        if (!all) break;
    }
}

void get_run(const COLLECTION_CALL& how) { get_elements(how.call, how.results, how.from_end()); }
void find_run(const COLLECTION_CALL& how) { find(how.call, how.results, how.context, how.from_end(), how.all()); }

// The capitalised names share the handlers of the others and differ in direction only. The find
// names also differ in MATCHES, which find_run reads through all().
const COLLECTION_METHOD_TABLE array_functions{
    {{""}, [](const COLLECTION_CALL& how) { construct(how.call, how.results); }},
    {{"size", ARGUMENTS::NONE},
     [](const COLLECTION_CALL& how) { hand_out_int(how.results, how.call.target()->data.array->size()); }},
    {{"def", ARGUMENTS::SOME}, [](const COLLECTION_CALL& how) { defined(how.call, how.results); }},
    {{"get"}, get_run},
    {{"Get"}, get_run, DIRECTION::BACKWARD},
    {{"[]"}, [](const COLLECTION_CALL& how) { element_links(how.call, how.results); }},
    {{"keys", ARGUMENTS::NONE}, [](const COLLECTION_CALL& how) { defined_indices(how.call, how.results); }},
    {{"find"}, find_run},
    {{"Find"}, find_run, DIRECTION::BACKWARD},
    {{"find_all"}, find_run, DIRECTION::FORWARD, MATCHES::ALL},
    {{"Find_all"}, find_run, DIRECTION::BACKWARD, MATCHES::ALL},
};

}  // namespace

// `results` is what the handlers append to, and `context` is used by the find handlers for the
// code they run.
bool builtin_array_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                             CALL_ARG context) {
    METHOD_CALL call(node, args, receiver, "array", HANDLER::FUNCTIONS, function_name);
    return run_collection_method(array_functions, call, results, context);
}

namespace {

// Refuses a `set` of several elements before the first changes when an
// element that it would replace is held. The look-up stops at the first
// index that fails, which the `set` itself reports in its turn.
void refuse_held_replaced(const METHOD_CALL& call, ARRAY* array, bool from_end) {
    // Four arguments are two pairs of index and value. A single pair needs no look-ahead, as no
    // earlier change could be left half done.
    if (held_values == 0 || call.args->count < 4) return;
    for (int i = 0; i < call.args->count; i += 2) {
        long long index;
        if (checked_index_arg(call.args, i, from_end, array->size(), index) != nullptr) return;
        if (index < 0 || index >= array->size()) continue;
        OBJECT* element = array->get(static_cast<int>(index));
        // An undefined slot holds nothing that could be replaced, so only an existing element is
        // asked about.
        if (element != nullptr) refuse_removal_of_held(element);
    }
}

// Takes pairs of index and value. The held elements are asked about first, but index errors are
// raised in the loop, so pairs already done stay set when a later index is refused.
void set_elements(const METHOD_CALL& call, bool from_end) {
    ARRAY* array = call.target()->data.array;
    call.check_mutable();
    call.check_pairs();
    refuse_held_replaced(call, array, from_end);
    for (int i = 0; i < call.args->count; i += 2) {
        long long index;
        call.check(checked_index_arg(call.args, i, from_end, array->size(), index));
        // An index that converts but is out of range is passed over, and its value argument is not
        // taken.
        if (index < 0 || index >= array->size()) continue;
        OBJECT* source;
        ASSIGN mode;
        stored_form(call, i + 1, false, source, mode);
        array->set(static_cast<int>(index), source, mode);
    }
}

// Refuses a deletion of several elements before the first goes when any of
// them is held. The look-up stops at the first index that fails, which the
// deletion itself reports in its turn.
void refuse_held_removed(const METHOD_CALL& call, bool from_end) {
    // A single index is left to the deletion, since nothing goes before it.
    if (held_values == 0 || call.args->count < 2) return;
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* element;
        if (get_array_elem_arg(call.args, call.receiver, i, from_end, &element) != nullptr) return;
        refuse_removal_of_held(element);
    }
}

// Undefines the slots without moving the others, so the size and the remaining indices stay as
// they are, and later arguments still name the same slots.
void delete_elements(const METHOD_CALL& call, bool from_end) {
    ARRAY* array = call.target()->data.array;
    call.check_mutable();
    call.check(check_arg_count_range(call.args, 1, -1));
    refuse_held_removed(call, from_end);
    for (int i = 0; i < call.args->count; i++) {
        // Raises the refusal for an index that has no element, so that the conversion below can be
        // narrowed to int. An index given twice meets an undefined slot at its second look-up.
        call.check(get_array_elem_arg(call.args, call.receiver, i, from_end, nullptr));
        array->undefine(static_cast<int>(index_from_arg(call.args, i, from_end, array->size())));
    }
}

// Returns the array and also sets `target` to its object, because the guards of both sorts need
// the two together.
ARRAY* sort_target(const METHOD_CALL& call, OBJECT*& target) {
    target = call.changeable_target();
    return target->data.array;
}

// Sorts the elements by their own values: each element serves as the key of its slot.
void sort_plain(const METHOD_CALL& call, bool ascending) {
    OBJECT* target;
    ARRAY* array = sort_target(call, target);
    // Asked before the size, so a single undefined slot is refused as well, although there would
    // be nothing to sort.
    if (const char* undefined = array->first_undefined_message()) call.fail(undefined);
    if (array->size() < 2) return;
    SORT_KEYS watchers;
    std::vector<OBJECT*> keys;
    keys.reserve(static_cast<std::size_t>(array->size()));
    // Key i must belong to slot i, as sort receives the keys as a bare pointer without a length.
    for (int i = 0; i < array->size(); ++i) keys.push_back(array->get(i));
    // `watchers` is declared outside the block below, so it outlives the sort and the hold.
    watch_sort_objects(keys, watchers);
    const char* failure;
    {
        // The block limits the hold to the sort itself. The failure is only stored inside and
        // raised after the hold has ended.
        WALK_HOLD hold(call, target, &array->iteration_counter());
        failure = array->sort(keys.data(), ascending);
        // Comes before the failure is raised, so trouble with the array itself is reported ahead
        // of a failed comparison.
        hold.check_intact();
    }
    call.check(failure);
}

// Sorts by keys that the code computes. All keys are made first, from the front whatever the sort
// order, and the elements are moved only afterwards; `ascending` matters to the final sort alone.
void sort_by_code(const METHOD_CALL& call, const CALL_ARG& context, bool ascending) {
    OBJECT* target;
    ARRAY* array = sort_target(call, target);
    call.check_code_args();
    if (const char* undefined = array->first_undefined_message()) call.fail(undefined);
    if (array->size() < 2) return;
    SORT_KEYS keys;
    const char* failure;
    {
        CODE_WALK walk(call, context, target, &array->iteration_counter(), element_mode(call.receiver.mode));
        // The size is read again at each turn, since the code runs between the turns.
        for (int i = 0; i < array->size(); i++) {
            walk.check_intact();
            OBJECT* element = array->get(i);
            // Code may have undefined a slot on its way.
            if (element == nullptr) call.fail(array->first_undefined_message());
            // Keys are appended in slot order, which keeps key i with slot i for the sort.
            keys.keys.push_back(walk.key_of(element));
        }
        walk.check_intact();
        // The sort gets no count of keys, so their number must equal the size at this moment or it
        // would read past the end.
        if (static_cast<int>(keys.keys.size()) != array->size()) call.fail_message("unzwaeite");
        // Asked again after the loop, because the code run for a later element may have undefined
        // a slot whose key was already made.
        if (const char* undefined = array->first_undefined_message()) call.fail(undefined);
        failure = array->sort(keys.keys.data(), ascending);
        walk.check_intact();
    }
    // Raised after the walk has ended, as in the plain sort.
    call.check(failure);
}

void set_run(const COLLECTION_CALL& how) { set_elements(how.call, how.from_end()); }
void delete_run(const COLLECTION_CALL& how) { delete_elements(how.call, how.from_end()); }
void sort_plain_run(const COLLECTION_CALL& how) { sort_plain(how.call, how.ascending()); }
void sort_by_code_run(const COLLECTION_CALL& how) { sort_by_code(how.call, how.context, how.ascending()); }

// `del` without arguments is no method of an array; the rows of one name
// are tried in their order, so the plain sorts come before those by a code.
const COLLECTION_METHOD_TABLE array_procedures{
    {{""}, [](const COLLECTION_CALL& how) { fill(how.call, how.call.changeable_target()->data.array); }},
    {{"set"}, set_run},
    {{"Set"}, set_run, DIRECTION::BACKWARD},
    {{"del", ARGUMENTS::SOME}, delete_run},
    {{"Del"}, delete_run, DIRECTION::BACKWARD},
    {{"sort", ARGUMENTS::NONE}, sort_plain_run},
    {{"Sort", ARGUMENTS::NONE}, sort_plain_run, DIRECTION::BACKWARD},
    {{"sort"}, sort_by_code_run},
    {{"Sort"}, sort_by_code_run, DIRECTION::BACKWARD},
};

}  // namespace

// No result list is passed, so the handlers of this table work on the receiver alone. The context
// serves the sorts by code.
bool builtin_array_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context) {
    METHOD_CALL call(node, args, receiver, "array", HANDLER::PROCEDURES, procedure_name);
    return run_collection_method(array_procedures, call, nullptr, context);
}
