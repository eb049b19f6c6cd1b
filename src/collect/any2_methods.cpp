// The methods of any2, the pair of two values of any types: reading the
// components, aliases of them, setting one or both, and exchanging them.
#include <utility>

#include "base/string.h"
#include "base/run_scoped.h"
#include "collect/collection_methods.h"
#include "collect/collection_rules.h"
#include "eval/call_args.h"
#include "eval/element_lookups.h"
#include "object/any2.h"
#include "object/held_value.h"
#include "object/object.h"

namespace {

RUN_SCOPED<STRING> function_name;
RUN_SCOPED<STRING> procedure_name;

void construct(const METHOD_CALL& call, RESULT_LIST* results) {
    call.check(check_arg_count(call.args, 2));
    OBJECT* first;
    ASSIGN first_mode;
    OBJECT* second;
    ASSIGN second_mode;
    stored_form(call, 0, false, first, first_mode);
    stored_form(call, 1, false, second, second_mode);
    results->append(CALL_ARG::of_pair(first, first_mode, second, second_mode));
}

void component_links(const METHOD_CALL& call, RESULT_LIST* results) {
    call.target();
    call.check_mutable();
    call.check(check_arg_count_range(call.args, 1, -1));
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* component;
        call.check(get_pair_elem_arg(call.args, call.receiver, i, &component));
        hand_out(call, results, component, ASSIGN::ALIAS);
    }
}

// Sets a component from argument i; the new value is made before the old
// one goes, so a component set from itself keeps its value.
void set_component(const METHOD_CALL& call, OBJECT* component, int i) {
    OBJECT* source;
    ASSIGN mode;
    stored_form(call, i, false, source, mode);
    call.check(replace_value(component, source, mode, true));
}

// Exchanges the values of the two components in place: each component stays
// the object that aliases and references point at, and a component that is a
// link is registered again with its target from its new place.
void exchange(OBJECT& first, OBJECT& second) {
    OBJECT* first_target = is_link_letter(first.type) ? first.data.target : nullptr;
    OBJECT* second_target = is_link_letter(second.type) ? second.data.target : nullptr;
    TYPE_LETTER first_kind = lower_letter(first.type);
    TYPE_LETTER second_kind = lower_letter(second.type);
    if (first_target != nullptr) first.unlink_from_target();
    if (second_target != nullptr) second.unlink_from_target();
    std::swap(first.data, second.data);
    std::swap(first.type, second.type);
    if (second_target != nullptr) {
        first.type = TYPE_LETTER::ANY;
        first.link_to(second_target, second_kind);
    }
    if (first_target != nullptr) {
        second.type = TYPE_LETTER::ANY;
        second.link_to(first_target, first_kind);
    }
}

void get_component(const COLLECTION_CALL& how) {
    ANY2* pair = how.call.target(true)->data.pair;
    hand_out(how.call, how.results, how.from_end() ? &pair->second : &pair->first, ASSIGN::REFERENCE_OR_VALUE);
}

void both_components(const COLLECTION_CALL& how) {
    ANY2* pair = how.call.target()->data.pair;
    hand_out(how.call, how.results, &pair->first, ASSIGN::REFERENCE_OR_VALUE);
    hand_out(how.call, how.results, &pair->second, ASSIGN::REFERENCE_OR_VALUE);
}

const COLLECTION_METHOD_TABLE any2_functions{
    {{""}, [](const COLLECTION_CALL& how) { construct(how.call, how.results); }},
    {{"get0"}, get_component},
    {{"Get0"}, get_component, DIRECTION::BACKWARD},
    {{"args", ARGUMENTS::NONE}, both_components},
    {{"[]"}, [](const COLLECTION_CALL& how) { component_links(how.call, how.results); }},
};

}  // namespace

bool builtin_any2_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver) {
    METHOD_CALL call(node, args, receiver, "any2", HANDLER::FUNCTIONS, function_name);
    return run_collection_method(any2_functions, call, results, CALL_ARG());
}

namespace {

void set_both(const COLLECTION_CALL& how) {
    const METHOD_CALL& call = how.call;
    ANY2* pair = call.target()->data.pair;
    call.check_mutable();
    call.check(check_arg_count(call.args, 2));
    // Both components go: neither may be held, asked before the first.
    refuse_removal_of_held(&pair->first);
    refuse_removal_of_held(&pair->second);
    set_component(call, &pair->first, 0);
    set_component(call, &pair->second, 1);
}

void set_one(const COLLECTION_CALL& how) {
    const METHOD_CALL& call = how.call;
    ANY2* pair = call.target()->data.pair;
    call.check_mutable();
    call.check(check_arg_count(call.args, 1));
    set_component(call, how.from_end() ? &pair->second : &pair->first, 0);
}

void flip(const COLLECTION_CALL& how) {
    ANY2* pair = how.call.target()->data.pair;
    how.call.check_mutable();
    // Each component's value moves to the other object: a held value
    // may not leave the object that built-in code holds it by.
    refuse_removal_of_held(&pair->first);
    refuse_removal_of_held(&pair->second);
    exchange(pair->first, pair->second);
}

const COLLECTION_METHOD_TABLE any2_procedures{
    {{""}, set_both},
    {{"set0"}, set_one},
    {{"Set0"}, set_one, DIRECTION::BACKWARD},
    {{"flip", ARGUMENTS::NONE}, flip},
};

}  // namespace

bool builtin_any2_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    METHOD_CALL call(node, args, receiver, "any2", HANDLER::PROCEDURES, procedure_name);
    return run_collection_method(any2_procedures, call, nullptr, CALL_ARG());
}
