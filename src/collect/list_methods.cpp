// The methods of list and args. Both store a VALUE_LIST and share every
// method. An args value that a routine received as a variable input or
// output object stands for the caller's variables: its elements are handed
// out and taken in as links instead of copies.
#include <vector>

#include "base/str_data.h"
#include "base/string.h"
#include "base/fast_paths.h"
#include "base/run_scoped.h"
#include "collect/collection_methods.h"
#include "collect/collection_rules.h"
#include "eval/call_args.h"
#include "eval/element_lookups.h"
#include "eval/method_handlers.h"
#include "eval/method_table.h"
#include "eval/result_takeover.h"
#include "number/big_int.h"
#include "object/held_value.h"
#include "object/object.h"
#include "object/payload.h"
#include "storage/value_list.h"
#include "object/signature.h"

namespace {

RUN_SCOPED<STRING> function_name;
RUN_SCOPED<STRING> procedure_name;

// How the receiver came: a list or an ordinary args value, or an args
// parameter that is a variable input or output object.
enum class RECEIVER_KIND { PLAIN, ARGS_IN, ARGS_OUT };

RECEIVER_KIND receiver_kind(const CALL_ARG& receiver, LIST_TYPE list) {
    if (list == LIST_TYPE::LIST) return RECEIVER_KIND::PLAIN;
    if (receiver.mode == PASS::VARIABLE_INPUT) return RECEIVER_KIND::ARGS_IN;
    if (receiver.mode == PASS::VARIABLE_OUTPUT) return RECEIVER_KIND::ARGS_OUT;
    return RECEIVER_KIND::PLAIN;
}

// An element as a reading method hands it out.
void hand_out_element(const METHOD_CALL& call, RESULT_LIST* results, OBJECT* element, RECEIVER_KIND kind) {
    switch (kind) {
    case RECEIVER_KIND::ARGS_IN: hand_out(call, results, element, ASSIGN::CALL_ALIAS, true, false); break;
    case RECEIVER_KIND::ARGS_OUT: hand_out(call, results, element, ASSIGN::ALIAS, false, true); break;
    default: hand_out(call, results, element, ASSIGN::REFERENCE_OR_VALUE); break;
    }
}

// The passing mode of the find variable while the code runs: that of the
// element as a variable of the receiver.
PASS loop_mode(const CALL_ARG& receiver, RECEIVER_KIND kind) {
    if (kind == RECEIVER_KIND::ARGS_IN) return PASS::VARIABLE_INPUT;
    if (kind == RECEIVER_KIND::ARGS_OUT) return PASS::VARIABLE_OUTPUT;
    return element_mode(receiver.mode);
}

// A value of an args parameter passed on as a variable object is stored as a
// call-alias of the caller's variable.
bool transfers(const CALL_ARG& receiver, LIST_TYPE list) {
    return list == LIST_TYPE::ARGS && (receiver.mode == PASS::VARIABLE_INPUT || receiver.mode == PASS::VARIABLE_OUTPUT);
}

// A scalar that a copy would reproduce exactly: no link to it, no marks
// and no kept state that a copy drops (the text an int was read from, the
// reading position of a str).
bool holds_plain_scalar(const OBJECT* object) {
    if (object->is_linked() || object->mode != PASS::VARIABLE || object->scope_variable != 0 ||
        object->in_assignment != 0)
        return false;
    return scalar_copies_as_itself(object);
}

// An element of a flat list that a copy would reproduce exactly: an `any`
// holding a plain scalar.
bool copies_as_itself(const OBJECT* element) { return is_upper_letter(element->type) && holds_plain_scalar(element); }

// A number copied lands beside its new node; one taken over stays where its
// temporary was made, among the other values of the call, and a long list of
// those, read or freed in order, misses the cache at every element. A call
// of a few values takes its numbers over all the same.
bool copied_beside_node(const CALL_ARGS* args, const OBJECT* source) {
    constexpr int FEW_VALUES = 64;
    return args->count > FEW_VALUES && lower_letter(source->type) == TYPE_LETTER::INT;
}

// Argument i is a scalar temporary (a literal, a computed value) that dies
// with the call and appears nowhere else among the arguments: a new element
// may take its payload over instead of copying it.
bool takes_over_scalar(const CALL_ARGS* args, int i, const OBJECT* source, ASSIGN mode,
                       const REPEATED_ARGUMENTS& repeats) {
    const CALL_ARG& item = args->items[i];
    return mode == ASSIGN::VALUE && item.owned && item.object == source && !repeats.repeated(i) &&
           !copied_beside_node(args, source) && holds_plain_scalar(source);
}

void construct(const METHOD_CALL& call, RESULT_LIST* results, LIST_TYPE list) {
    OBJECT* made = new OBJECT(list == LIST_TYPE::LIST ? TYPE_LETTER::LIST : TYPE_LETTER::ARGS);
    // Added first, so that a failure below frees it.
    results->append(CALL_ARG(made, PASS::CONSTANT_RESULT, true));
    bool transfer = transfers(call.receiver, list);
    REPEATED_ARGUMENTS repeats(call.args->items, call.args->count);
    bool all_taken_over = !transfer;
    build_within_storage(call, results, call.args->count, [&] {
        for (int i = 0; i < call.args->count; i++) {
            OBJECT* source;
            ASSIGN mode;
            stored_form(call, i, transfer, source, mode);
            if (!transfer && takes_over_scalar(call.args, i, source, mode, repeats)) {
                made->data.list->append_taken_scalar(source);
            } else {
                all_taken_over = false;
                made->data.list->append(source, mode);
            }
        }
    });
    // A list of new elements that each took a plain scalar over copies as
    // itself: the proof that a takeover of the result would walk it for is
    // kept at once (base/copy_proof.h).
    if (all_taken_over) {
        VALUE_LIST* values = made->data.list;
        for (VALUE_LIST_NODE& node : *values) node.value.copy_proven = 1;
        values->copy_proof.prove();
    }
}

void get_elements(const METHOD_CALL& call, RESULT_LIST* results, RECEIVER_KIND kind, bool from_end, bool as_link) {
    call.target();
    call.check(check_arg_count_range(call.args, 1, -1));
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* element;
        call.check(get_list_elem_arg(call.args, call.receiver, i, from_end, element));
        if (as_link && kind == RECEIVER_KIND::PLAIN) {
            hand_out(call, results, element, ASSIGN::ALIAS);
        } else {
            hand_out_element(call, results, element, kind);
        }
    }
}

void sublist(const METHOD_CALL& call, RESULT_LIST* results, RECEIVER_KIND kind) {
    if (kind == RECEIVER_KIND::ARGS_IN) call.fail_message("nicanwfueinpobjarg");
    if (kind == RECEIVER_KIND::ARGS_OUT) call.fail_message("nicanwfuevaroutobjarg");
    call.target();
    OBJECT* made = new OBJECT(TYPE_LETTER::LIST);
    results->append(CALL_ARG(made, PASS::CONSTANT_RESULT, true));
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* element;
        call.check(get_list_elem_arg(call.args, call.receiver, i, false, element));
        made->data.list->append(element, ASSIGN::REFERENCE_OR_VALUE);
    }
}

void find(const METHOD_CALL& call, RESULT_LIST* results, const CALL_ARG& context, RECEIVER_KIND kind,
          DIRECTION direction, MATCHES matches) {
    OBJECT* target = call.target();
    call.check_code_args();
    VALUE_LIST* list = target->data.list;
    bool backwards = direction == DIRECTION::BACKWARD;
    bool all = matches == MATCHES::ALL;
    int count = list->count;
    if (count == 0) return;
    CODE_WALK walk(call, context, target, &list->iteration_count, loop_mode(call.receiver, kind));
    for (int step = 0; step < count; step++) {
        walk.check_intact();
        int position = backwards ? list->count - 1 - step : step;
        // Program code that shortened the list ends the search.
        REFUSABLE<OBJECT*> element = list->at(position);
        if (element.refused()) break;
        if (!walk.matches(element.value)) continue;
        hand_out_int(results, position);
        if (!all) break;
    }
}

void all_elements(const METHOD_CALL& call, RESULT_LIST* results, RECEIVER_KIND kind) {
    VALUE_LIST* list = call.target()->data.list;
    for (VALUE_LIST_NODE& node : *list) {
        hand_out_element(call, results, &node.value, kind);
    }
}

// What a list method is given: the call, its results (null for a
// procedure), the calling context, which type the receiver is, and the variant that the method's row names.
struct LIST_CALL {
    const METHOD_CALL& call;
    RESULT_LIST* results;
    const CALL_ARG& context;
    LIST_TYPE list;
    RECEIVER_KIND kind;
    DIRECTION direction;
    MATCHES matches;
};

struct LIST_METHOD {
    METHOD_PATTERN pattern;
    void (*run)(const LIST_CALL& how);
    DIRECTION direction = DIRECTION::FORWARD;
    MATCHES matches = MATCHES::FIRST;
};

// Runs the row's method, or returns false when the table has no row for
// the key.
bool run_list_method(const METHOD_TABLE<LIST_METHOD>& table, const METHOD_CALL& call, RESULT_LIST* results,
                     const CALL_ARG& context, LIST_TYPE list) {
    const LIST_METHOD* method = table.find(*call.args, call.node);
    if (method == nullptr) return false;
    method->run(LIST_CALL{call, results, context, list, receiver_kind(call.receiver, list), method->direction,
                          method->matches});
    return true;
}

void get_at_ends(const LIST_CALL& how) {
    VALUE_LIST* values = how.call.target(true)->data.list;
    OBJECT* element = how.direction == DIRECTION::BACKWARD ? values->last() : values->first();
    hand_out_element(how.call, how.results, element, how.kind);
}

void element_links(const LIST_CALL& how) {
    how.call.target();
    if (how.kind != RECEIVER_KIND::ARGS_IN) how.call.check_mutable();
    get_elements(how.call, how.results, how.kind, false, true);
}

void get_run(const LIST_CALL& how) {
    get_elements(how.call, how.results, how.kind, how.direction == DIRECTION::BACKWARD, false);
}

void find_run(const LIST_CALL& how) { find(how.call, how.results, how.context, how.kind, how.direction, how.matches); }

const METHOD_TABLE<LIST_METHOD> list_functions{
    {{""}, [](const LIST_CALL& how) { construct(how.call, how.results, how.list); }},
    {{"size", ARGUMENTS::NONE},
     [](const LIST_CALL& how) { hand_out_int(how.results, how.call.target()->data.list->count); }},
    {{"get"}, get_run},
    {{"Get"}, get_run, DIRECTION::BACKWARD},
    {{"[]"}, element_links},
    {{"list"}, [](const LIST_CALL& how) { sublist(how.call, how.results, how.kind); }},
    {{"get0", ARGUMENTS::NONE}, get_at_ends},
    {{"Get0", ARGUMENTS::NONE}, get_at_ends, DIRECTION::BACKWARD},
    {{"find"}, find_run},
    {{"Find"}, find_run, DIRECTION::BACKWARD},
    {{"find_all"}, find_run, DIRECTION::FORWARD, MATCHES::ALL},
    {{"Find_all"}, find_run, DIRECTION::BACKWARD, MATCHES::ALL},
    {{"args", ARGUMENTS::NONE}, [](const LIST_CALL& how) { all_elements(how.call, how.results, how.kind); }},
};

}  // namespace

bool builtin_list_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver, CALL_ARG context,
                            LIST_TYPE list) {
    METHOD_CALL call(node, args, receiver, list == LIST_TYPE::LIST ? "list" : "args", HANDLER::FUNCTIONS,
                     function_name);
    return run_list_method(list_functions, call, results, context, list);
}

namespace {

// The receiver of a procedure that changes the list's structure.
VALUE_LIST* structure_target(const METHOD_CALL& call, bool not_empty = false) {
    VALUE_LIST* list = call.changeable_target(not_empty)->data.list;
    return list;
}

// Refuses a `set` of several elements before the first changes when an
// element that it would replace is held. The look-up stops at the first
// index that fails, which the `set` itself reports in its turn.
void refuse_held_replaced(const METHOD_CALL& call, bool from_end) {
    if (held_values == 0 || call.args->count < 4) return;
    for (int i = 0; i < call.args->count; i += 2) {
        OBJECT* element;
        if (get_list_elem_arg(call.args, call.receiver, i, from_end, element) != nullptr) return;
        if (holds_held_value(element)) call.fail(held_value_text());
    }
}

void set_elements(const METHOD_CALL& call, LIST_TYPE list, DIRECTION direction) {
    call.target();
    call.check_mutable();
    call.check_pairs();
    bool from_end = direction == DIRECTION::BACKWARD;
    refuse_held_replaced(call, from_end);
    bool transfer = transfers(call.receiver, list);
    for (int i = 0; i < call.args->count; i += 2) {
        OBJECT* element;
        call.check(get_list_elem_arg(call.args, call.receiver, i, from_end, element));
        OBJECT* source;
        ASSIGN mode;
        stored_form(call, i + 1, transfer, source, mode);
        call.check(replace_value(element, source, mode, false));
    }
}

void insert_elements(const METHOD_CALL& call, LIST_TYPE list, DIRECTION direction) {
    VALUE_LIST* values = structure_target(call);
    call.check_pairs();
    std::vector<int> positions(static_cast<std::size_t>(call.args->count / 2));
    call.check(get_insert_positions_args(call.args, values->count, direction == DIRECTION::BACKWARD, TYPE_LETTER::LIST,
                                         positions.data()));
    bool transfer = transfers(call.receiver, list);
    for (int p = 0; p < call.args->count / 2; p++) {
        OBJECT* source;
        ASSIGN mode;
        stored_form(call, 2 * p + 1, transfer, source, mode);
        if (!transfer && result_moves_as_copy(call.args, 2 * p + 1, source, mode)) mode = ASSIGN::MOVE;
        call.check(values->insert_at(positions[p], source, mode));
    }
}

// Argument i is a computed list that dies with the statement, that nothing
// links to or into, and whose copy would equal it in every respect: the
// list may take its nodes over instead of copying them. (`list:(...)` as
// an argument builds such a value.)
bool takes_over_temporary(const CALL_ARG& item, const OBJECT* source) {
    if (item.mode == PASS::LITERAL || source->type != TYPE_LETTER::LIST || source->data.list == nullptr ||
        source->is_linked())
        return false;
    const VALUE_LIST* values = source->data.list;
    if (values->iteration_count != 0) return false;
    for (const VALUE_LIST_NODE& node : *values) {
        if (!copies_as_itself(&node.value)) return false;
    }
    return true;
}

// How a new element is made of an argument: a copy, or the argument taken
// over, a plain scalar or a whole value.
enum class ARGUMENT_TAKING { COPY, SCALAR, WHOLE };

// Argument i, resolved to `source` with the binding mode `mode`, dies with
// the call, appears nowhere else among the arguments, and a copy of it
// would equal it: a new element takes it over.
ARGUMENT_TAKING argument_taking(const CALL_ARGS* args, int i, const OBJECT* source, ASSIGN mode,
                                const REPEATED_ARGUMENTS& repeats) {
    const CALL_ARG& item = args->items[i];
    if (mode != ASSIGN::VALUE || !item.owned || item.object != source || repeats.repeated(i))
        return ARGUMENT_TAKING::COPY;
    if (copied_beside_node(args, source)) return ARGUMENT_TAKING::COPY;
    if (holds_plain_scalar(source)) return ARGUMENT_TAKING::SCALAR;
    return takes_over_temporary(item, source) || result_moves_as_copy(item) ? ARGUMENT_TAKING::WHOLE
                                                                            : ARGUMENT_TAKING::COPY;
}

void add_elements(const METHOD_CALL& call, LIST_TYPE list, bool at_front) {
    VALUE_LIST* values = structure_target(call);
    bool transfer = transfers(call.receiver, list);
    REPEATED_ARGUMENTS repeats(call.args->items, call.args->count);
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* source;
        ASSIGN mode;
        stored_form(call, i, transfer, source, mode);
        ARGUMENT_TAKING taking =
            transfer ? ARGUMENT_TAKING::COPY : argument_taking(call.args, i, source, mode, repeats);
        if (taking == ARGUMENT_TAKING::SCALAR) {
            if (at_front) {
                values->prepend_taken_scalar(source);
            } else {
                values->append_taken_scalar(source);
            }
            continue;
        }
        if (taking == ARGUMENT_TAKING::WHOLE) mode = ASSIGN::MOVE;
        if (at_front) {
            values->prepend(source, mode);
        } else {
            values->append(source, mode);
        }
    }
}

namespace {

// Refuses a deletion of several elements before the first is removed when
// any of them is held. Only while something is held; the argument count
// bounds the work.
void refuse_held_among(VALUE_LIST* values, const std::vector<int>& indices) {
    if (held_values == 0 || indices.size() < 2) return;
    for (int position : positions_before_deletions(indices)) {
        // A position outside the list is refused by the deletion itself.
        REFUSABLE<OBJECT*> element = values->at(position);
        if (!element.refused()) refuse_removal_of_held(element.value);
    }
}

}  // namespace

void delete_elements(const METHOD_CALL& call, DIRECTION direction) {
    VALUE_LIST* values = structure_target(call);
    call.check(check_arg_count_range(call.args, 1, -1));
    std::vector<int> indices(static_cast<std::size_t>(call.args->count));
    call.check(get_delete_indices_args(call.args, values->count, direction == DIRECTION::BACKWARD, TYPE_LETTER::LIST,
                                       indices.data()));
    refuse_held_among(values, indices);
    for (int index : indices) call.check(values->remove_at(index));
}

void sort_plain(const METHOD_CALL& call, bool ascending) {
    OBJECT* target = call.changeable_target();
    VALUE_LIST* values = target->data.list;
    if (values->count < 2) return;
    std::vector<OBJECT*> objects;
    std::vector<VALUE_LIST_NODE*> nodes;
    objects.reserve(static_cast<std::size_t>(values->count));
    nodes.reserve(static_cast<std::size_t>(values->count));
    for (VALUE_LIST_NODE& node : *values) {
        objects.push_back(&node.value);
        nodes.push_back(&node);
    }
    const char* failure;
    {
        // The operator `<` of a user type runs program code; the hold
        // keeps the nodes where they are meanwhile.
        WALK_HOLD hold(call, target, &values->iteration_count);
        failure = values->sort(objects.data(), ascending, nodes.data());
        hold.check_intact();
    }
    call.check(failure);
}

void sort_by_code(const METHOD_CALL& call, const CALL_ARG& context, LIST_TYPE list, bool ascending) {
    OBJECT* target = call.changeable_target();
    call.check_code_args();
    VALUE_LIST* values = target->data.list;
    if (values->count < 2) return;
    SORT_KEYS keys;
    const char* failure;
    {
        CODE_WALK walk(call, context, target, &values->iteration_count,
                       loop_mode(call.receiver, receiver_kind(call.receiver, list)));
        for (VALUE_LIST_NODE& node : *values) {
            walk.check_intact();
            keys.keys.push_back(walk.key_of(&node.value));
        }
        walk.check_intact();
        // Code that assigned the whole list anew may have changed its length.
        if (static_cast<int>(keys.keys.size()) != values->count) call.fail_message("unzwaeite");
        failure = values->sort(keys.keys.data(), ascending);
        walk.check_intact();
    }
    call.check(failure);
}

void set_run(const LIST_CALL& how) { set_elements(how.call, how.list, how.direction); }
void insert_run(const LIST_CALL& how) { insert_elements(how.call, how.list, how.direction); }
void append_run(const LIST_CALL& how) { add_elements(how.call, how.list, false); }
void delete_run(const LIST_CALL& how) { delete_elements(how.call, how.direction); }
void sort_plain_run(const LIST_CALL& how) { sort_plain(how.call, how.direction == DIRECTION::FORWARD); }
void sort_by_code_run(const LIST_CALL& how) {
    sort_by_code(how.call, how.context, how.list, how.direction == DIRECTION::FORWARD);
}

// `del` without arguments is no method of a list; the rows of one name are
// tried in their order, so the plain sorts come before those by a code.
const METHOD_TABLE<LIST_METHOD> list_procedures{
    {{"set"}, set_run},
    {{"Set"}, set_run, DIRECTION::BACKWARD},
    {{"ins"}, insert_run},
    {{"Ins"}, insert_run, DIRECTION::BACKWARD},
    {{""}, append_run},
    {{"Ins0"}, append_run},
    {{"ins0"}, [](const LIST_CALL& how) { add_elements(how.call, how.list, true); }},
    {{"del0", ARGUMENTS::NONE}, [](const LIST_CALL& how) { structure_target(how.call, true)->remove_first(); }},
    {{"Del0", ARGUMENTS::NONE}, [](const LIST_CALL& how) { structure_target(how.call, true)->remove_last(); }},
    {{"del", ARGUMENTS::SOME}, delete_run},
    {{"Del"}, delete_run, DIRECTION::BACKWARD},
    {{"flip", ARGUMENTS::NONE}, [](const LIST_CALL& how) { structure_target(how.call)->reverse(); }},
    {{"sort", ARGUMENTS::NONE}, sort_plain_run},
    {{"Sort", ARGUMENTS::NONE}, sort_plain_run, DIRECTION::BACKWARD},
    {{"sort"}, sort_by_code_run},
    {{"Sort"}, sort_by_code_run, DIRECTION::BACKWARD},
};

}  // namespace

bool builtin_list_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context, LIST_TYPE list) {
    METHOD_CALL call(node, args, receiver, list == LIST_TYPE::LIST ? "list" : "args", HANDLER::PROCEDURES,
                     procedure_name);
    return run_list_method(list_procedures, call, nullptr, context, list);
}

namespace {

// A method of list that runs in place: a read of the size or of an end
// element, or the removal of an end element. The handler notes nothing of
// a call that succeeds, so neither do these.
struct LIST_IN_PLACE : IN_PLACE_METHOD {
    const char* name;
    DIRECTION direction;
};

// The list that target() passes for a reading method, and that is not
// empty when `not_empty`; null where it would refuse.
VALUE_LIST* readable_list(const CALL_ARG& receiver, bool not_empty) {
    OBJECT* value = receiver.object->follow_alias_chain_then_reference();
    if (lower_letter(value->type) != TYPE_LETTER::LIST || value->data.word == nullptr) return nullptr;
    VALUE_LIST* values = value->data.list;
    return not_empty && values->count == 0 ? nullptr : values;
}

bool size_in_place(const IN_PLACE_METHOD&, CALL_ARG receiver, bool&, RESULT_LIST* results) {
    VALUE_LIST* values = readable_list(receiver, false);
    if (values == nullptr) return false;
    hand_out_int(results, values->count);
    return true;
}

// A list receiver hands its elements out as a plain reading method does;
// a refused element leaves the results as they were.
bool end_element_in_place(const IN_PLACE_METHOD& method, CALL_ARG receiver, bool&, RESULT_LIST* results) {
    VALUE_LIST* values = readable_list(receiver, true);
    if (values == nullptr) return false;
    bool from_end = static_cast<const LIST_IN_PLACE&>(method).direction == DIRECTION::BACKWARD;
    OBJECT* element = from_end ? values->last() : values->first();
    return results->append(element, ASSIGN::REFERENCE_OR_VALUE, false, false) == nullptr;
}

// What plain_changeable passes of a receiver that holds a list with
// elements: the list's own walk count is its hold count, read here without
// the call that asks every payload's kind. Null where it would decline.
OBJECT* changeable_list_with_elements(const CALL_ARG& receiver) {
    OBJECT* object = receiver.object;
    if (!fast_paths_on || object == nullptr || receiver.mode <= PASS::CONSTANT_OBJECT ||
        receiver.mode == PASS::VARIABLE_INPUT)
        return nullptr;
    if (lower_letter(object->type) != TYPE_LETTER::LIST || object->data.word == nullptr || object->hash_key != 0)
        return nullptr;
    const VALUE_LIST* values = object->data.list;
    return values->iteration_count == 0 && values->count != 0 ? object : nullptr;
}

bool remove_end_in_place(const IN_PLACE_METHOD& method, CALL_ARG receiver, bool&, RESULT_LIST*) {
    OBJECT* object = changeable_list_with_elements(receiver);
    if (object == nullptr) return false;
    if (static_cast<const LIST_IN_PLACE&>(method).direction == DIRECTION::BACKWARD) {
        object->data.list->remove_last();
    } else {
        object->data.list->remove_first();
    }
    return true;
}

const LIST_IN_PLACE list_in_place_rows[] = {
    {{IN_PLACE_FORM::VALUE, size_in_place}, "size", DIRECTION::FORWARD},
    {{IN_PLACE_FORM::VALUE, end_element_in_place}, "get0", DIRECTION::FORWARD},
    {{IN_PLACE_FORM::VALUE, end_element_in_place}, "Get0", DIRECTION::BACKWARD},
    {{IN_PLACE_FORM::PROCEDURE, remove_end_in_place}, "del0", DIRECTION::FORWARD},
    {{IN_PLACE_FORM::PROCEDURE, remove_end_in_place}, "Del0", DIRECTION::BACKWARD},
};

}  // namespace

const IN_PLACE_METHOD* list_in_place_method(const char* name, IN_PLACE_FORM form) {
    return in_place_row(list_in_place_rows, name, form);
}
