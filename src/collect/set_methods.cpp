// The methods of set: a VALUE_HASH whose elements are its keys. Adding an
// element that is already there changes nothing.
#include "base/string.h"
#include "base/run_scoped.h"
#include "collect/collection_methods.h"
#include "collect/collection_rules.h"
#include "collect/hash_walks.h"
#include "eval/call_args.h"
#include "eval/element_lookups.h"
#include "object/held_value.h"
#include "object/object.h"
#include "storage/value_hash.h"

namespace {

RUN_SCOPED<STRING> function_name;
RUN_SCOPED<STRING> procedure_name;

// Enters each argument that is not yet an element. An undefined argument
// becomes the undefined element, entered once.
void add_elements(const METHOD_CALL& call, VALUE_HASH* set) {
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* element;
        ASSIGN mode;
        stored_form(call, i, false, element, mode);
        REFUSABLE<VALUE_HASH::PLACE> place = set->locate(element, mode == ASSIGN::REFERENCE);
        call.check(place.refusal);
        if (place.value.node != nullptr) continue;
        call.check(set->insert_key_at(place.value, element, mode));
    }
}

void construct(const METHOD_CALL& call, RESULT_LIST* results) {
    OBJECT* made = new OBJECT(TYPE_LETTER::SET);
    results->append(CALL_ARG(made, PASS::CONSTANT_RESULT, true));
    build_within_storage(call, results, call.args->count, [&] { add_elements(call, made->data.hash); });
}

void defined(const METHOD_CALL& call, RESULT_LIST* results) {
    VALUE_HASH* set = call.target()->data.hash;
    call.check(check_arg_count_range(call.args, 1, -1));
    for (int i = 0; i < call.args->count; i++)
        results->append(CALL_ARG::of_bool(key_held(call, set, i) ? 1 : 0, PASS::LITERAL));
}

void all_elements(const METHOD_CALL& call, RESULT_LIST* results) {
    VALUE_HASH* set = call.target()->data.hash;
    for (VALUE_LIST_NODE* entry : entries_by_bucket(set))
        hand_out(call, results, &entry->key(), ASSIGN::REFERENCE_OR_VALUE);
}

void find_run(const COLLECTION_CALL& how) {
    find_entries(how.call, how.results, how.context, ENTRY_PART::KEY, how.from_end(), how.all());
}

const COLLECTION_METHOD_TABLE set_functions{
    {{""}, [](const COLLECTION_CALL& how) { construct(how.call, how.results); }},
    {{"size", ARGUMENTS::NONE},
     [](const COLLECTION_CALL& how) { hand_out_int(how.results, how.call.target()->data.hash->entry_count()); }},
    {{"def", ARGUMENTS::SOME}, [](const COLLECTION_CALL& how) { defined(how.call, how.results); }},
    {{"args", ARGUMENTS::NONE}, [](const COLLECTION_CALL& how) { all_elements(how.call, how.results); }},
    {{"find"}, find_run},
    {{"Find"}, find_run, DIRECTION::BACKWARD},
    {{"find_all"}, find_run, DIRECTION::FORWARD, MATCHES::ALL},
    {{"Find_all"}, find_run, DIRECTION::BACKWARD, MATCHES::ALL},
};

}  // namespace

bool builtin_set_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                           CALL_ARG context) {
    METHOD_CALL call(node, args, receiver, "set", HANDLER::FUNCTIONS, function_name);
    return run_collection_method(set_functions, call, results, context);
}

namespace {

VALUE_HASH* structure_target(const METHOD_CALL& call) {
    VALUE_HASH* set = call.changeable_target()->data.hash;
    return set;
}

// Refuses a deletion of several elements before the first goes when any of
// them is held. The look-up stops at the first element that fails, which
// the deletion itself reports in its turn.
void refuse_held_removed(const METHOD_CALL& call, VALUE_HASH* set) {
    if (held_values == 0 || call.args->count < 2) return;
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* element;
        ASSIGN mode;
        if (get_set_elem_arg(call.args, call.node, call.receiver, i, element, mode) != nullptr) return;
        set->refuse_removal_of(element, mode == ASSIGN::REFERENCE);
    }
}

void delete_elements(const METHOD_CALL& call) {
    VALUE_HASH* set = structure_target(call);
    call.check(check_arg_count_range(call.args, 1, -1));
    refuse_held_removed(call, set);
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* element;
        ASSIGN mode;
        call.check(get_set_elem_arg(call.args, call.node, call.receiver, i, element, mode));
        call.check(set->remove(element, mode == ASSIGN::REFERENCE));
    }
}

void add_run(const COLLECTION_CALL& how) { add_elements(how.call, structure_target(how.call)); }
void sort_run(const COLLECTION_CALL& how) { sort_entries(how.call, ENTRY_PART::KEY, how.ascending()); }
void sort_by_code_run(const COLLECTION_CALL& how) {
    sort_entries_by_code(how.call, how.context, ENTRY_PART::KEY, how.ascending());
}

// `del` without arguments is no method of a set; the rows of one name are
// tried in their order, so the plain sorts come before those by a code.
const COLLECTION_METHOD_TABLE set_procedures{
    {{""}, add_run},
    {{"ins"}, add_run},
    {{"del", ARGUMENTS::SOME}, [](const COLLECTION_CALL& how) { delete_elements(how.call); }},
    {{"sort", ARGUMENTS::NONE}, sort_run},
    {{"Sort", ARGUMENTS::NONE}, sort_run, DIRECTION::BACKWARD},
    {{"sort"}, sort_by_code_run},
    {{"Sort"}, sort_by_code_run, DIRECTION::BACKWARD},
};

}  // namespace

bool builtin_set_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context) {
    METHOD_CALL call(node, args, receiver, "set", HANDLER::PROCEDURES, procedure_name);
    return run_collection_method(set_procedures, call, nullptr, context);
}
