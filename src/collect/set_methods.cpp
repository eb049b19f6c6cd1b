// The methods of set: a VALUE_HASH whose elements are its keys. Adding an
// element that is already there changes nothing.
#include "base/string.h"
#include "collect/clear_statics.h"
#include "collect/collection_methods.h"
#include "collect/collection_rules.h"
#include "collect/hash_walks.h"
#include "eval/call_args.h"
#include "eval/element_lookups.h"
#include "object/object.h"
#include "storage/value_hash.h"

namespace {

STRING function_name;
STRING procedure_name;

// Enters each argument that is not yet an element. An undefined argument
// becomes the undefined element, entered once.
void add_elements(const METHOD_CALL& call, VALUE_HASH* set) {
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* element;
        int mode;
        stored_form(call, i, false, element, mode);
        const char* message = nullptr;
        bool present = set->contains(element, mode == 1, &message);
        call.check(message);
        if (present) continue;
        set->insert_key(element, mode, &message);
        call.check(message);
    }
}

void construct(const METHOD_CALL& call, RESULT_LIST* results) {
    OBJECT* made = new OBJECT('m');
    results->append(CALL_ARG(made, 3, true));
    add_elements(call, made->data.hash);
}

void defined(const METHOD_CALL& call, RESULT_LIST* results) {
    call.target();
    call.check(check_arg_count_range(call.args, 1, -1));
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* element;
        int mode;
        bool present = get_set_elem_arg(call.args, call.node, call.receiver, i, element, mode) == nullptr;
        results->append(CALL_ARG::of_bool(present ? 1 : 0, 0));
    }
}

void all_elements(const METHOD_CALL& call, RESULT_LIST* results) {
    VALUE_HASH* set = call.target()->data.hash;
    for (VALUE_LIST_NODE* entry : entries_by_bucket(set)) hand_out(call, results, &entry->key, 4);
}

}  // namespace

bool builtin_set_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                           CALL_ARG context) {
    METHOD_CALL call(node, args, receiver, "set", HANDLER::FUNCTIONS, function_name);
    if (call.key_starts("\xA7")) {
        construct(call, results);
    } else if (call.key_is("size\xA7")) {
        hand_out_int(results, call.target()->data.hash->count);
    } else if (call.key_starts("def\xA7") && !call.key_is("def\xA7")) {
        defined(call, results);
    } else if (call.key_is("args\xA7")) {
        all_elements(call, results);
    } else if (is_find_key(call)) {
        find_entries(call, results, context, ENTRY_PART::KEY, find_from_end(call), find_all(call));
    } else {
        return false;
    }
    return true;
}

namespace {

VALUE_HASH* structure_target(const METHOD_CALL& call) {
    VALUE_HASH* set = call.target()->data.hash;
    call.check_mutable();
    call.check_not_iterated();
    return set;
}

void delete_elements(const METHOD_CALL& call) {
    VALUE_HASH* set = structure_target(call);
    call.check(check_arg_count_range(call.args, 1, -1));
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* element;
        int mode;
        call.check(get_set_elem_arg(call.args, call.node, call.receiver, i, element, mode));
        const char* message = nullptr;
        set->remove(element, mode == 1, &message);
        call.check(message);
    }
}

}  // namespace

bool builtin_set_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context) {
    METHOD_CALL call(node, args, receiver, "set", HANDLER::PROCEDURES, procedure_name);
    if (call.key_starts("\xA7") || call.key_starts("ins\xA7")) {
        add_elements(call, structure_target(call));
    } else if (call.key_starts("del\xA7") && !call.key_is("del\xA7")) {
        delete_elements(call);
    } else if (call.key_is("sort\xA7") || call.key_is("Sort\xA7")) {
        sort_entries(call, ENTRY_PART::KEY, call.key_first() == 's');
    } else if (call.key_starts("sort\xA7") || call.key_starts("Sort\xA7")) {
        sort_entries_by_code(call, context, ENTRY_PART::KEY, call.key_first() == 's');
    } else {
        return false;
    }
    return true;
}

void set_clear_statics() {
    function_name.clear();
    procedure_name.clear();
}
