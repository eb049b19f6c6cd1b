// The methods of hash: key and value pairs in 97 buckets. Keys are found by
// value, or by identity when a key is a reference; a missing key reached
// through `[]` is entered with an empty value. Entering a key or setting a
// value is refused while the hash is iterated or searched.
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

// Argument i in the form a key is stored in, and where it lies or would go.
VALUE_HASH::PLACE stored_key_place(const METHOD_CALL& call, VALUE_HASH* hash, int i, OBJECT*& key, ASSIGN& key_mode) {
    stored_form(call, i, false, key, key_mode);
    REFUSABLE<VALUE_HASH::PLACE> place = hash->locate(key, key_mode == ASSIGN::REFERENCE);
    call.check(place.refusal);
    return place.value;
}

// Enters the (key, value) argument pairs; a key already present, also one
// entered by the same call, is refused.
void add_pairs(const METHOD_CALL& call, VALUE_HASH* hash) {
    if (call.args->count % 2 != 0) call.fail_message("anzargger");
    for (int i = 0; i < call.args->count; i += 2) {
        OBJECT* key;
        ASSIGN key_mode;
        VALUE_HASH::PLACE place = stored_key_place(call, hash, i, key, key_mode);
        if (place.node != nullptr) call.fail_message("schmehdef");
        OBJECT* value;
        ASSIGN value_mode;
        stored_form(call, i + 1, false, value, value_mode);
        call.check(hash->insert_at(place, key, key_mode, value, value_mode).refusal);
    }
}

void construct(const METHOD_CALL& call, RESULT_LIST* results) {
    OBJECT* made = new OBJECT(TYPE_LETTER::HASH);
    results->append(CALL_ARG(made, PASS::CONSTANT_RESULT, true));
    build_within_storage(call, results, call.args->count, [&] { add_pairs(call, made->data.hash); });
}

void defined(const METHOD_CALL& call, RESULT_LIST* results) {
    VALUE_HASH* hash = call.target()->data.hash;
    call.check(check_arg_count_range(call.args, 1, -1));
    for (int i = 0; i < call.args->count; i++) {
        results->append(CALL_ARG::of_bool(key_held(call, hash, i) ? 1 : 0, PASS::LITERAL));
    }
}

void get_values(const METHOD_CALL& call, RESULT_LIST* results) {
    call.target();
    call.check(check_arg_count_range(call.args, 1, -1));
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* value;
        call.check(get_hash_elem_arg(call.args, call.node, call.receiver, i, value));
        hand_out(call, results, value, ASSIGN::REFERENCE_OR_VALUE);
    }
}

// `[]`: aliases of the values; a missing key is entered first with an
// empty value. An undefined key is refused before anything is entered.
void value_links(const METHOD_CALL& call, RESULT_LIST* results) {
    VALUE_HASH* hash = call.target()->data.hash;
    call.check_mutable();
    call.check(check_arg_count_range(call.args, 1, -1));
    for (int i = 0; i < call.args->count; i++) {
        call.check(check_arg_defined(call.args, i));
        OBJECT* key;
        ASSIGN key_mode;
        VALUE_HASH::PLACE place = stored_key_place(call, hash, i, key, key_mode);
        OBJECT* value = place.node != nullptr ? &place.node->value : nullptr;
        if (value == nullptr) {
            call.check_not_iterated();
            OBJECT empty(TYPE_LETTER::ANY);
            REFUSABLE<OBJECT*> made = hash->insert_at(place, key, key_mode, &empty, ASSIGN::VALUE);
            call.check(made.refusal);
            value = made.value;
        }
        hand_out(call, results, value, ASSIGN::ALIAS);
    }
}

void all_keys(const METHOD_CALL& call, RESULT_LIST* results) {
    VALUE_HASH* hash = call.target()->data.hash;
    for (VALUE_LIST_NODE* entry : entries_by_bucket(hash))
        hand_out(call, results, &entry->key(), ASSIGN::REFERENCE_OR_VALUE);
}

void find_run(const COLLECTION_CALL& how) {
    find_entries(how.call, how.results, how.context, how.method.part, how.from_end(), how.all());
}

// The find family names the part its variable is bound to: the values, or
// with "_keys" the keys.
const COLLECTION_METHOD_TABLE hash_functions{
    {{""}, [](const COLLECTION_CALL& how) { construct(how.call, how.results); }},
    {{"size", ARGUMENTS::NONE},
     [](const COLLECTION_CALL& how) { hand_out_int(how.results, how.call.target()->data.hash->entry_count()); }},
    {{"def", ARGUMENTS::SOME}, [](const COLLECTION_CALL& how) { defined(how.call, how.results); }},
    {{"get"}, [](const COLLECTION_CALL& how) { get_values(how.call, how.results); }},
    {{"[]"}, [](const COLLECTION_CALL& how) { value_links(how.call, how.results); }},
    {{"keys", ARGUMENTS::NONE}, [](const COLLECTION_CALL& how) { all_keys(how.call, how.results); }},
    {{"find"}, find_run},
    {{"Find"}, find_run, DIRECTION::BACKWARD},
    {{"find_all"}, find_run, DIRECTION::FORWARD, MATCHES::ALL},
    {{"Find_all"}, find_run, DIRECTION::BACKWARD, MATCHES::ALL},
    {{"find_keys"}, find_run, DIRECTION::FORWARD, MATCHES::FIRST, ENTRY_PART::KEY},
    {{"Find_keys"}, find_run, DIRECTION::BACKWARD, MATCHES::FIRST, ENTRY_PART::KEY},
    {{"find_all_keys"}, find_run, DIRECTION::FORWARD, MATCHES::ALL, ENTRY_PART::KEY},
    {{"Find_all_keys"}, find_run, DIRECTION::BACKWARD, MATCHES::ALL, ENTRY_PART::KEY},
};

}  // namespace

bool builtin_hash_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                            CALL_ARG context) {
    METHOD_CALL call(node, args, receiver, "hash", HANDLER::FUNCTIONS, function_name);
    return run_collection_method(hash_functions, call, results, context);
}

namespace {

// The receiver of a procedure that changes the hash's structure.
VALUE_HASH* structure_target(const METHOD_CALL& call) {
    VALUE_HASH* hash = call.changeable_target()->data.hash;
    return hash;
}

// The value stored under the key of argument i, null when the key is
// absent; refused when the argument cannot be a key.
REFUSABLE<OBJECT*> value_slot(const METHOD_CALL& call, VALUE_HASH* hash, int i) {
    OBJECT* key;
    ASSIGN key_mode;
    stored_form(call, i, false, key, key_mode);
    return hash->get(key, key_mode == ASSIGN::REFERENCE);
}

// Refuses a `set` of several values before the first changes when a value
// that it would replace is held. The look-up stops at the first key that
// fails, which the `set` itself reports in its turn.
void refuse_held_replaced(const METHOD_CALL& call, VALUE_HASH* hash) {
    if (held_values == 0 || call.args->count < 4) return;
    for (int i = 0; i < call.args->count; i += 2) {
        REFUSABLE<OBJECT*> slot = value_slot(call, hash, i);
        if (slot.refused() || slot.value == nullptr) return;
        if (holds_held_value(slot.value)) call.fail(held_value_text());
    }
}

// `set`: new values for present keys. Refused while the hash is iterated,
// since a new value drops the order that a sort left and the walk follows.
void set_values(const METHOD_CALL& call) {
    VALUE_HASH* hash = structure_target(call);
    call.check_pairs();
    refuse_held_replaced(call, hash);
    for (int i = 0; i < call.args->count; i += 2) {
        REFUSABLE<OBJECT*> slot = value_slot(call, hash, i);
        call.check(slot.refusal);
        if (slot.value == nullptr) call.fail_message("schnicdef");
        OBJECT* value;
        ASSIGN value_mode;
        stored_form(call, i + 1, false, value, value_mode);
        hash->drop_element_array();
        call.check(replace_value(slot.value, value, value_mode, false));
    }
}

// Refuses a deletion of several keys before the first goes when the key or
// value of any of them is held. The look-up stops at the first key that
// fails, which the deletion itself reports in its turn.
void refuse_held_removed(const METHOD_CALL& call, VALUE_HASH* hash) {
    if (held_values == 0 || call.args->count < 2) return;
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* value;
        if (get_hash_elem_arg(call.args, call.node, call.receiver, i, value) != nullptr) return;
        OBJECT* key;
        ASSIGN key_mode;
        stored_form(call, i, false, key, key_mode);
        hash->refuse_removal_of(key, key_mode == ASSIGN::REFERENCE);
    }
}

void delete_keys(const METHOD_CALL& call) {
    VALUE_HASH* hash = structure_target(call);
    call.check(check_arg_count_range(call.args, 1, -1));
    refuse_held_removed(call, hash);
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* value;
        call.check(get_hash_elem_arg(call.args, call.node, call.receiver, i, value));
        OBJECT* key;
        ASSIGN key_mode;
        stored_form(call, i, false, key, key_mode);
        call.check(hash->remove(key, key_mode == ASSIGN::REFERENCE));
    }
}

void add_run(const COLLECTION_CALL& how) { add_pairs(how.call, structure_target(how.call)); }
void sort_run(const COLLECTION_CALL& how) { sort_entries(how.call, how.method.part, how.ascending()); }
void sort_by_code_run(const COLLECTION_CALL& how) {
    sort_entries_by_code(how.call, how.context, how.method.part, how.ascending());
}

// `del` without arguments is no method of a hash; the rows of one name are
// tried in their order, so the plain sorts come before those by a code.
const COLLECTION_METHOD_TABLE hash_procedures{
    {{""}, add_run},
    {{"ins"}, add_run},
    {{"set"}, [](const COLLECTION_CALL& how) { set_values(how.call); }},
    {{"del", ARGUMENTS::SOME}, [](const COLLECTION_CALL& how) { delete_keys(how.call); }},
    {{"sort", ARGUMENTS::NONE}, sort_run},
    {{"Sort", ARGUMENTS::NONE}, sort_run, DIRECTION::BACKWARD},
    {{"sort_keys", ARGUMENTS::NONE}, sort_run, DIRECTION::FORWARD, MATCHES::FIRST, ENTRY_PART::KEY},
    {{"Sort_keys", ARGUMENTS::NONE}, sort_run, DIRECTION::BACKWARD, MATCHES::FIRST, ENTRY_PART::KEY},
    {{"sort"}, sort_by_code_run},
    {{"Sort"}, sort_by_code_run, DIRECTION::BACKWARD},
    {{"sort_keys"}, sort_by_code_run, DIRECTION::FORWARD, MATCHES::FIRST, ENTRY_PART::KEY},
    {{"Sort_keys"}, sort_by_code_run, DIRECTION::BACKWARD, MATCHES::FIRST, ENTRY_PART::KEY},
};

}  // namespace

bool builtin_hash_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context) {
    METHOD_CALL call(node, args, receiver, "hash", HANDLER::PROCEDURES, procedure_name);
    return run_collection_method(hash_procedures, call, nullptr, context);
}
