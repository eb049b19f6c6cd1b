// The methods of set: a VALUE_HASH whose elements are its keys. Adding an
// element that is already there changes nothing.
#include "base/string.h"
#include "collect/clear_statics.h"
#include "collect/collection_methods.h"
#include "collect/collection_rules.h"
#include "collect/hash_walks.h"
#include "eval/call_args.h"
#include "eval/element_lookups.h"
#include "object/held_value.h"
#include "object/object.h"
#include "storage/value_hash.h"
#include "object/signature.h"

namespace {

STRING function_name;
STRING procedure_name;

// Enters each argument that is not yet an element. An undefined argument
// becomes the undefined element, entered once.
void add_elements(const METHOD_CALL& call, VALUE_HASH* set) {
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* element;
        ASSIGN mode;
        stored_form(call, i, false, element, mode);
        REFUSABLE<bool> present = set->contains(element, mode == ASSIGN::REFERENCE);
        call.check(present.refusal);
        if (present.value) continue;
        call.check(set->insert_key(element, mode));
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

}  // namespace

bool builtin_set_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                           CALL_ARG context) {
    METHOD_CALL call(node, args, receiver, "set", HANDLER::FUNCTIONS, function_name);
    if (call.key_starts(SIGNATURE_SEPARATOR_TEXT)) {
        construct(call, results);
    } else if (call.key_is("size" SIGNATURE_SEPARATOR_TEXT)) {
        hand_out_int(results, call.target()->data.hash->count);
    } else if (call.key_starts("def" SIGNATURE_SEPARATOR_TEXT) && !call.key_is("def" SIGNATURE_SEPARATOR_TEXT)) {
        defined(call, results);
    } else if (call.key_is("args" SIGNATURE_SEPARATOR_TEXT)) {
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

}  // namespace

bool builtin_set_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context) {
    METHOD_CALL call(node, args, receiver, "set", HANDLER::PROCEDURES, procedure_name);
    if (call.key_starts(SIGNATURE_SEPARATOR_TEXT) || call.key_starts("ins" SIGNATURE_SEPARATOR_TEXT)) {
        add_elements(call, structure_target(call));
    } else if (call.key_starts("del" SIGNATURE_SEPARATOR_TEXT) && !call.key_is("del" SIGNATURE_SEPARATOR_TEXT)) {
        delete_elements(call);
    } else if (call.key_is("sort" SIGNATURE_SEPARATOR_TEXT) || call.key_is("Sort" SIGNATURE_SEPARATOR_TEXT)) {
        sort_entries(call, ENTRY_PART::KEY, call.key_first() == 's');
    } else if (call.key_starts("sort" SIGNATURE_SEPARATOR_TEXT) || call.key_starts("Sort" SIGNATURE_SEPARATOR_TEXT)) {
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
