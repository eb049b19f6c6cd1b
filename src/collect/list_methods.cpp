// The methods of list and args. Both store a VALUE_LIST and share every
// method. An args value that a routine received as a variable input or
// output object stands for the caller's variables: its elements are handed
// out and taken in as links instead of copies.
#include <vector>

#include "base/fast_paths.h"
#include "base/str_data.h"
#include "base/string.h"
#include "collect/clear_statics.h"
#include "collect/collection_methods.h"
#include "collect/collection_rules.h"
#include "eval/call_args.h"
#include "eval/element_lookups.h"
#include "eval/result_takeover.h"
#include "number/big_int.h"
#include "object/held_value.h"
#include "object/object.h"
#include "object/payload.h"
#include "storage/value_list.h"
#include "object/signature.h"

namespace {

STRING function_name;
STRING procedure_name;

// How the receiver came: a list or an ordinary args value, or an args
// parameter that is a variable input or output object.
enum class RECEIVER_KIND { PLAIN, ARGS_IN, ARGS_OUT };

RECEIVER_KIND receiver_kind(const CALL_ARG& receiver, int list) {
    if (list) return RECEIVER_KIND::PLAIN;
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
bool transfers(const CALL_ARG& receiver, int list) {
    return !list && (receiver.mode == PASS::VARIABLE_INPUT || receiver.mode == PASS::VARIABLE_OUTPUT);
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

// Takeovers look for a repeat of the argument among the others, a scan per
// argument; beyond this many arguments a copy costs less.
constexpr int takeover_argument_limit = 8;

// An element of a flat list that a copy would reproduce exactly: an `any`
// holding a plain scalar.
bool copies_as_itself(const OBJECT* element) { return is_upper_letter(element->type) && holds_plain_scalar(element); }

// Argument i is a scalar temporary (a literal, a computed value) that dies
// with the call and appears nowhere else among the arguments: a new element
// may take its payload over instead of copying it.
bool takes_over_scalar(const CALL_ARGS* args, int i, const OBJECT* source, ASSIGN mode) {
    const CALL_ARG& item = args->items[i];
    if (!fast_paths_on || mode != ASSIGN::VALUE || !item.owned || item.object != source ||
        args->count > takeover_argument_limit || !holds_plain_scalar(source))
        return false;
    for (int j = 0; j < args->count; j++) {
        if (j != i && args->items[j].object == source) return false;
    }
    return true;
}

void construct(const METHOD_CALL& call, RESULT_LIST* results, int list) {
    OBJECT* made = new OBJECT(list ? TYPE_LETTER::LIST : TYPE_LETTER::ARGS);
    // Added first, so that a failure below frees it.
    results->append(CALL_ARG(made, PASS::CONSTANT_RESULT, true));
    bool transfer = transfers(call.receiver, list);
    build_within_storage(call, results, call.args->count, [&] {
        for (int i = 0; i < call.args->count; i++) {
            OBJECT* source;
            ASSIGN mode;
            stored_form(call, i, transfer, source, mode);
            if (!transfer && takes_over_scalar(call.args, i, source, mode)) mode = ASSIGN::MOVE;
            made->data.list->append(source, mode);
        }
    });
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

void find(const METHOD_CALL& call, RESULT_LIST* results, const CALL_ARG& context, RECEIVER_KIND kind) {
    OBJECT* target = call.target();
    call.check_code_args();
    VALUE_LIST* list = target->data.list;
    bool backwards = find_from_end(call);
    bool all = find_all(call);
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

}  // namespace

bool builtin_list_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver, CALL_ARG context,
                            int list) {
    METHOD_CALL call(node, args, receiver, list ? "list" : "args", HANDLER::FUNCTIONS, function_name);
    RECEIVER_KIND kind = receiver_kind(receiver, list);
    if (call.key_starts(SIGNATURE_SEPARATOR_TEXT)) {
        construct(call, results, list);
    } else if (call.key_is("size" SIGNATURE_SEPARATOR_TEXT)) {
        hand_out_int(results, call.target()->data.list->count);
    } else if (call.key_starts("get" SIGNATURE_SEPARATOR_TEXT) || call.key_starts("Get" SIGNATURE_SEPARATOR_TEXT)) {
        get_elements(call, results, kind, call.key_first() == 'G', false);
    } else if (call.key_starts("[]" SIGNATURE_SEPARATOR_TEXT)) {
        call.target();
        if (kind != RECEIVER_KIND::ARGS_IN) call.check_mutable();
        get_elements(call, results, kind, false, true);
    } else if (call.key_starts("list" SIGNATURE_SEPARATOR_TEXT)) {
        sublist(call, results, kind);
    } else if (call.key_is("get0" SIGNATURE_SEPARATOR_TEXT) || call.key_is("Get0" SIGNATURE_SEPARATOR_TEXT)) {
        VALUE_LIST* values = call.target(true)->data.list;
        hand_out_element(call, results, call.key_first() == 'G' ? values->last() : values->first(), kind);
    } else if (is_find_key(call)) {
        find(call, results, context, kind);
    } else if (call.key_is("args" SIGNATURE_SEPARATOR_TEXT)) {
        all_elements(call, results, kind);
    } else {
        return false;
    }
    return true;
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

void set_elements(const METHOD_CALL& call, int list) {
    call.target();
    call.check_mutable();
    call.check_pairs();
    bool from_end = call.key_first() == 'S';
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

void insert_elements(const METHOD_CALL& call, int list) {
    VALUE_LIST* values = structure_target(call);
    call.check_pairs();
    std::vector<int> positions(static_cast<std::size_t>(call.args->count / 2));
    call.check(get_insert_positions_args(call.args, values->count, call.key_first() == 'I', TYPE_LETTER::LIST,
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
bool takes_over_temporary(const CALL_ARGS* args, int i, const OBJECT* source, ASSIGN mode) {
    const CALL_ARG& item = args->items[i];
    if (!fast_paths_on || mode != ASSIGN::VALUE || !item.owned || item.mode == PASS::LITERAL || item.object != source ||
        source->type != TYPE_LETTER::LIST || source->data.list == nullptr || source->is_linked() ||
        args->count > takeover_argument_limit)
        return false;
    for (int j = 0; j < args->count; j++) {
        if (j != i && args->items[j].object == source) return false;
    }
    const VALUE_LIST* values = source->data.list;
    if (values->iteration_count != 0) return false;
    for (const VALUE_LIST_NODE& node : *values) {
        if (!copies_as_itself(&node.value)) return false;
    }
    return true;
}

void add_elements(const METHOD_CALL& call, int list, bool at_front) {
    VALUE_LIST* values = structure_target(call);
    bool transfer = transfers(call.receiver, list);
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* source;
        ASSIGN mode;
        stored_form(call, i, transfer, source, mode);
        if (!transfer &&
            (takes_over_temporary(call.args, i, source, mode) || result_moves_as_copy(call.args, i, source, mode)))
            mode = ASSIGN::MOVE;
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

void delete_elements(const METHOD_CALL& call) {
    VALUE_LIST* values = structure_target(call);
    call.check(check_arg_count_range(call.args, 1, -1));
    std::vector<int> indices(static_cast<std::size_t>(call.args->count));
    call.check(
        get_delete_indices_args(call.args, values->count, call.key_first() == 'D', TYPE_LETTER::LIST, indices.data()));
    refuse_held_among(values, indices);
    for (int index : indices) call.check(values->remove_at(index));
}

void sort_plain(const METHOD_CALL& call, bool ascending) {
    OBJECT* target = call.changeable_target();
    VALUE_LIST* values = target->data.list;
    if (values->count < 2) return;
    std::vector<OBJECT*> objects;
    objects.reserve(static_cast<std::size_t>(values->count));
    for (VALUE_LIST_NODE& node : *values) objects.push_back(&node.value);
    const char* failure;
    {
        // The operator `<` of a user type runs program code.
        WALK_HOLD hold(call, target, &values->iteration_count);
        failure = values->sort(objects.data(), ascending);
        hold.check_intact();
    }
    call.check(failure);
}

void sort_by_code(const METHOD_CALL& call, const CALL_ARG& context, int list) {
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
        failure = values->sort(keys.keys.data(), call.key_first() == 's');
        walk.check_intact();
    }
    call.check(failure);
}

}  // namespace

bool builtin_list_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context, int list) {
    METHOD_CALL call(node, args, receiver, list ? "list" : "args", HANDLER::PROCEDURES, procedure_name);
    if (call.key_starts("set" SIGNATURE_SEPARATOR_TEXT) || call.key_starts("Set" SIGNATURE_SEPARATOR_TEXT)) {
        set_elements(call, list);
    } else if (call.key_starts("ins" SIGNATURE_SEPARATOR_TEXT) || call.key_starts("Ins" SIGNATURE_SEPARATOR_TEXT)) {
        insert_elements(call, list);
    } else if (call.key_starts(SIGNATURE_SEPARATOR_TEXT) || call.key_starts("Ins0" SIGNATURE_SEPARATOR_TEXT)) {
        add_elements(call, list, false);
    } else if (call.key_starts("ins0" SIGNATURE_SEPARATOR_TEXT)) {
        add_elements(call, list, true);
    } else if (call.key_is("del0" SIGNATURE_SEPARATOR_TEXT)) {
        structure_target(call, true)->remove_first();
    } else if (call.key_is("Del0" SIGNATURE_SEPARATOR_TEXT)) {
        structure_target(call, true)->remove_last();
    } else if ((call.key_starts("del" SIGNATURE_SEPARATOR_TEXT) && !call.key_is("del" SIGNATURE_SEPARATOR_TEXT)) ||
               call.key_starts("Del" SIGNATURE_SEPARATOR_TEXT)) {
        delete_elements(call);
    } else if (call.key_is("flip" SIGNATURE_SEPARATOR_TEXT)) {
        structure_target(call)->reverse();
    } else if (call.key_is("sort" SIGNATURE_SEPARATOR_TEXT) || call.key_is("Sort" SIGNATURE_SEPARATOR_TEXT)) {
        sort_plain(call, call.key_first() == 's');
    } else if (call.key_starts("sort" SIGNATURE_SEPARATOR_TEXT) || call.key_starts("Sort" SIGNATURE_SEPARATOR_TEXT)) {
        sort_by_code(call, context, list);
    } else {
        return false;
    }
    return true;
}

void list_clear_statics() {
    function_name.clear();
    procedure_name.clear();
}
