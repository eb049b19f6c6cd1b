#include "eval/parameter_binding.h"

#include <cstring>
#include <utility>

#include "base/error.h"
#include "base/fast_paths.h"
#include "base/messages.h"
#include "base/run_scoped.h"
#include "base/str_data.h"
#include "storage/value_list.h"
#include "eval/call_args.h"
#include "eval/read_only_routines.h"
#include "eval/result_takeover.h"
#include "front/node_list.h"
#include "front/routine_definitions.h"
#include "front/tree_node.h"
#include "eval/activation_frames.h"
#include "front/block_variables.h"
#include "object/code_context.h"
#include "object/instance.h"
#include "object/held_value.h"
#include "object/object.h"
#include "object/type_id.h"
#include "object/code_value.h"

SMALL_TYPE_ANSWER latest_small_type;

bool small_instance_looked_up(OBJECT* instance) {
    latest_small_type = SMALL_TYPE_ANSWER{instance->data.instance->type, is_simple_type(instance, true)};
    return latest_small_type.small;
}

namespace {

[[noreturn]] void refuse(TREE_NODE* node, const char* text) {
    raise_error(node, ROUTINE_KIND::NONE, nullptr, text, ERROR_KIND::SYSTEM);
}

// Asked of parameters not bound yet: their objects, fresh from the
// allocation of the routine's variables, carry their declared type's letter.
bool is_args_parameter(TREE_NODE* name) {
    OBJECT* variable = current_variable_object(name);
    if (variable != nullptr) return variable->type == TYPE_LETTER::ARGS;
    return std::strcmp(name->declared_type_name(), "args") == 0;
}

bool is_variable_parameter(const TREE_NODE* name) { return is_variable_argument(name->argument_kind); }

bool is_code(const OBJECT* object) { return lower_letter(object->type) == TYPE_LETTER::CODE; }

// A code value reaches the routine as a copy of its own, tied to the
// caller's context: the caller's code value keeps its context. A variable
// parameter is the caller's code variable itself and is left alone.
void tie_code_to_context(OBJECT* code, const CALL_ARG& context) {
    OBJECT* value = code->follow_alias_chain_then_reference();
    if (!is_code(value) || value->data.code == nullptr) return;
    set_code_context(value->data.code, context);
}

void forget_small_type() { latest_small_type = SMALL_TYPE_ANSWER{}; }

RUN_RESET small_type_at_end_of_run(forget_small_type);

// is_simple_type of a held value; an instance of a user type, the usual
// value that the answer matters for, is asked by its type as above.
[[gnu::always_inline]] inline bool is_simple_source(OBJECT* source) {
    TYPE_LETTER letter = source->type;
    if ((letter == TYPE_LETTER::INSTANCE || letter == held_letter(TYPE_LETTER::INSTANCE)) &&
        source->data.instance != nullptr && source->data.instance->type != nullptr)
        return is_small_instance(source);
    return is_simple_type(source, true);
}

// A read-only parameter of a routine that changes nothing but its own local
// variables may refer to its argument's source instead of copying it: the
// source cannot change while the routine runs, so the parameter reads as
// its copy would. Values of simple type stay copies; they cost little.
// Asked of a target and a source of the same type.
bool shares_source(TREE_NODE* definition, OBJECT* target, OBJECT* source, ASSIGN mode) {
    return mode == ASSIGN::VALUE && !is_link_letter(target->type) && !is_link_letter(source->type) &&
           is_typed_letter(target->type) && routine_is_read_only(definition) && !is_simple_source(source);
}

// A parameter of a user type that starts unbuilt holds no value yet:
// nothing links to it or is held in it and no chain passes through it, so
// the reference to an argument of its very type is made without the checks
// that a link to a value in use needs. False, with nothing done, for any
// other parameter.
bool linked_unbuilt(OBJECT* variable, OBJECT* source) {
    if (variable->type != TYPE_LETTER::INSTANCE || variable->has_referrers()) return false;
    const INSTANCE_HEADER* header = variable->data.instance;
    if (!header->unbuilt || header->members != nullptr || header->hold_count != 0) return false;
    OBJECT* target = is_link_letter(source->type) ? source->data.target : source;
    if (target == variable) return false;
    variable->link_to(target, TYPE_LETTER::REFERENCE);
    return true;
}

// A parameter of a built-in type that its entry just made holds an empty
// value that nothing links to, holds or reaches through a chain: the
// reference to an argument of its very type is made as the general link
// would make it, the value released first, without the checks that a link
// to a value in use needs. False, with nothing done, for any other
// parameter.
bool linked_fresh_value(OBJECT* variable, OBJECT* source) {
    if (letter_kind(variable->type) != LETTER_KIND::PAYLOAD || variable->links != nullptr ||
        held_value_refusal(variable) != nullptr)
        return false;
    OBJECT* target = is_link_letter(source->type) ? source->data.target : source;
    if (target == variable) return false;
    variable->release(REFERRERS::KEEP);
    variable->link_to(target, TYPE_LETTER::REFERENCE);
    return true;
}

// An instance of the big type `type` (also held by an `any`, as every
// element of a list is) that the argument hands on without being a
// function's result (a variable, an element, a walk's variable, the other
// side of a user operator): a parameter of that type that starts unbuilt
// becomes a reference to it wherever the general binding below makes one
// (a variable's value, or a constant one for a routine that changes
// nothing else). The instance; null for every other argument. `listing`:
// unlisted for the constant value of such a routine.
OBJECT* linkable_instance(const CALL_ARG& item, const TREE_NODE* type, TREE_NODE* definition, LINK_LISTING& listing) {
    if (item.owned) return nullptr;
    OBJECT* source = item.object->follow_alias_chain();
    // A parameter that refers to an instance, handed on (a recursion's
    // usual value), is bound as its instance: the general binding links
    // to what a reference refers to.
    if (source->type == TYPE_LETTER::REFERENCE) source = source->data.target;
    if (!is_linkable_instance_of(source, type)) return nullptr;
    bool by_value = is_alias_letter(item.object->type) || is_constant_mode(item.mode);
    if (by_value && !routine_is_read_only(definition)) return nullptr;
    listing = by_value ? LINK_LISTING::UNLISTED : LINK_LISTING::LISTED;
    return source;
}

// The general binding's reference to such an argument, made without its
// questions. False, with nothing done, for every other argument.
bool linked_instance_argument(const CALL_ARG& item, OBJECT* variable, TREE_NODE* definition) {
    LINK_LISTING listing;
    OBJECT* source = linkable_instance(item, variable->data.instance->type, definition, listing);
    return source != nullptr && linked_unbuilt(variable, source);
}

// A str for a str parameter, the usual value of a routine over texts: the
// text is copied as the general binding copies it (the str row's copy), or
// taken over from a function's result that dies with the call, where the
// general binding would move it (result_moves_as_copy). The parameter was
// just made: nothing links to it, holds it or reads it. False, with nothing
// done, for every other value.
bool bound_str_value(CALL_ARGS* args, int i, OBJECT* variable) {
    const CALL_ARG& item = args->items[i];
    OBJECT* end = item.object->follow_alias_chain();
    if (lower_letter(end->type) != TYPE_LETTER::STR || end == variable || end->data.str == nullptr ||
        variable->data.str == nullptr || variable->has_referrers())
        return false;
    variable->note_proof_change();
    if (end == item.object && result_moves_as_copy(args, i, end, ASSIGN::VALUE)) {
        end->note_proof_change();
        variable->data.str->text = std::move(end->data.str->text);
    } else {
        variable->data.str->text.assign(end->data.str->text);
    }
    variable->data.str->restart_reading();
    return true;
}

[[gnu::always_inline]] inline void bind_one(TREE_NODE* call, CALL_ARGS* args, int i, TREE_NODE* parameter,
                                            const CALL_ARG& context, TREE_NODE* definition) {
    OBJECT* variable = current_variable_object(parameter);
    if (variable == nullptr) refuse(call, message_text("insexinic"));
    bool variable_parameter = is_variable_parameter(parameter);
    if (!variable_parameter && variable->type == TYPE_LETTER::INSTANCE && fast_paths_on &&
        linked_instance_argument(args->items[i], variable, definition))
        return;
    if (!variable_parameter && variable->type == TYPE_LETTER::INT) {
        // An int for an int parameter, the usual call: whatever way the
        // argument came, the general binding below copies its value.
        OBJECT* end = args->items[i].object->follow_alias_chain();
        if (end->type == TYPE_LETTER::INT) {
            if (const char* refusal = variable->assign_value(end)) refuse(call, refusal);
            return;
        }
    } else if (!variable_parameter && variable->type == TYPE_LETTER::ANY) {
        // An int for an `any` parameter, which takes no reference to an int
        // and no int that a function's result hands over: the general
        // binding below copies its value too.
        OBJECT* end = args->items[i].object->follow_alias_chain();
        if (lower_letter(end->type) == TYPE_LETTER::INT) {
            if (const char* refusal = variable->assign_value(end)) refuse(call, refusal);
            return;
        }
    }
    if (!variable_parameter && variable->type == TYPE_LETTER::STR && fast_paths_on &&
        bound_str_value(args, i, variable))
        return;
    OBJECT* source = nullptr;
    ASSIGN mode = ASSIGN::VALUE;
    resolve_call_arg(args, call, i, variable_parameter, true, source, mode);
    build_if_unbuilt(source);  // a walk's loop variable handed to a user routine
    bool code_copy = !variable_parameter && is_code(source->final_target());
    if (code_copy) mode = ASSIGN::VALUE;
    OBJECT* target = is_link_letter(variable->type) ? variable->data.target : variable;
    // A function's result dies with the call: a parameter of its very type
    // takes the value over instead of a copy.
    bool same = !code_copy && same_type(target, source);
    if (same && result_moves_as_copy(args, i, source, mode)) {
        mode = ASSIGN::MOVE;
    } else if (same && !variable_parameter && shares_source(definition, target, source, mode)) {
        mode = ASSIGN::REFERENCE;
    }
    if (same && mode == ASSIGN::REFERENCE && target == variable &&
        (linked_unbuilt(variable, source) || linked_fresh_value(variable, source)))
        return;
    // A call-alias parameter links the argument object itself, also when
    // that is an alias.
    const char* refusal = target->assign(source, mode, ALIAS_OF_LINK::ITSELF);
    if (refusal != nullptr) refuse(call, refusal);
    if (code_copy) tie_code_to_context(target, context);
}

// One argument for an `args` parameter, at the end or at the front of its
// list.
void store_variadic(TREE_NODE* call, CALL_ARGS* args, int i, TREE_NODE* parameter, const CALL_ARG& context,
                    bool at_front) {
    OBJECT* variable = current_variable_object(parameter);
    if (variable == nullptr) refuse(call, message_text("insexinic"));
    OBJECT* list_object = variable->follow_alias_chain_then_reference();
    bool variable_parameter = is_variable_parameter(parameter);
    OBJECT* source = nullptr;
    ASSIGN mode = ASSIGN::VALUE;
    resolve_call_arg(args, call, i, variable_parameter, true, source, mode);
    build_if_unbuilt(source);
    bool code_copy = !variable_parameter && is_code(source->final_target());
    if (code_copy) mode = ASSIGN::VALUE;
    VALUE_LIST* list = list_object->data.list;
    if (at_front)
        list->prepend(source, mode);
    else
        list->append(source, mode);
    if (code_copy) tie_code_to_context(at_front ? &list->head->value : &list->tail->value, context);
}

NODE_LIST_CELL* cell_at(FIXED_NODE_LIST& list, int index) {
    NODE_LIST_CELL* cell = list.head;
    for (int i = 0; i < index; i++) cell = cell->next;
    return cell;
}

}  // namespace

FIXED_NODE_LIST* routine_parameters(TREE_NODE* bracket, ARGUMENT_BRACKET kind) {
    if (bracket->argument_nodes() != nullptr) return bracket->argument_nodes();
    NODE_LIST names;
    parse_routine_arguments(bracket, kind, names);
    bracket->set_argument_nodes(FIXED_NODE_LIST::make(names));
    return bracket->argument_nodes();
}

void bind_parameters(TREE_NODE* call, CALL_ARGS* args, const CALL_ARG& context, TREE_NODE* input,
                     TREE_NODE* definition) {
    bind_parameter_list(call, args, context, *routine_parameters(input, ARGUMENT_BRACKET::INPUT), definition, 0);
}

OBJECT* first_parameter_link(const CALL_ARGS* args, const TREE_NODE* type, TREE_NODE* definition,
                             LINK_LISTING& listing) {
    if (args->count == 0 || !fast_paths_on) return nullptr;
    return linkable_instance(args->items[0], type, definition, listing);
}

bool is_linked_container_letter(TYPE_LETTER letter) {
    switch (letter) {
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::HASH:
    case TYPE_LETTER::SET:
    case TYPE_LETTER::ARRAY:
    case TYPE_LETTER::ARRAY2: return true;
    default: return false;
    }
}

OBJECT* first_parameter_container(const CALL_ARGS* args, TYPE_LETTER letter) {
    if (args->count == 0) return nullptr;
    return container_link_of(args->items[0], letter);
}

OBJECT* container_link_of(const CALL_ARG& item, TYPE_LETTER letter) {
    if (!fast_paths_on) return nullptr;
    // As resolve_call_arg resolves a variable that is neither an alias nor
    // constant: its value, not simple, by reference; no function result,
    // which the binding may take over instead.
    if (item.owned || is_alias_letter(item.object->type) || is_constant_mode(item.mode)) return nullptr;
    OBJECT* end = item.object->follow_alias_chain();
    // make_link links to what a reference refers to.
    OBJECT* target = is_link_letter(end->type) ? end->data.target : end;
    return target->type == letter ? target : nullptr;
}

OBJECT* parameter_link_of(const CALL_ARG& value, const TREE_NODE* type, TREE_NODE* definition, LINK_LISTING& listing) {
    return fast_paths_on ? linkable_instance(value, type, definition, listing) : nullptr;
}

void bind_parameter_value(TREE_NODE* call, CALL_ARGS* args, int i, TREE_NODE* parameter, const CALL_ARG& context,
                          TREE_NODE* definition) {
    bind_one(call, args, i, parameter, context, definition);
}

bool has_variadic_parameter(FIXED_NODE_LIST& parameters) {
    for (TREE_NODE* parameter : parameters) {
        if (is_args_parameter(parameter)) return true;
    }
    return false;
}

void bind_fixed_parameters(TREE_NODE* call, CALL_ARGS* args, const CALL_ARG& context, FIXED_NODE_LIST& parameters,
                           TREE_NODE* definition, int bound) {
    int count = args->count;
    int i = bound;
    for (NODE_LIST_CELL* cell = bound == 0 ? parameters.head : cell_at(parameters, bound); cell != nullptr && i < count;
         cell = cell->next) {
        bind_one(call, args, i++, cell->node, context, definition);
    }
}

void bind_parameter_list(TREE_NODE* call, CALL_ARGS* args, const CALL_ARG& context, FIXED_NODE_LIST& parameters,
                         TREE_NODE* definition, int bound) {
    int count = args->count;
    if (count == 0) return;
    // Forward, up to the first args parameter.
    int i = bound;
    TREE_NODE* front = nullptr;
    int front_index = bound;
    for (NODE_LIST_CELL* cell = bound == 0 ? parameters.head : cell_at(parameters, bound); cell != nullptr && i < count;
         cell = cell->next, front_index++) {
        if (is_args_parameter(cell->node)) {
            front = cell->node;
            break;
        }
        bind_one(call, args, i++, cell->node, context, definition);
    }
    if (front == nullptr) return;
    // Backward, down to the last args parameter; parameters are few, so the
    // list is walked from the head for each.
    int j = count - 1;
    TREE_NODE* back = nullptr;
    for (int index = parameters.count - 1; index >= front_index && j >= 0; index--) {
        TREE_NODE* parameter = cell_at(parameters, index)->node;
        if (is_args_parameter(parameter)) {
            back = parameter;
            break;
        }
        bind_one(call, args, j--, parameter, context, definition);
    }
    if (back == nullptr) back = front;
    if (j < i) return;
    if (back == front) {
        for (int k = i; k <= j; k++) store_variadic(call, args, k, front, context, false);
    } else if (is_variable_parameter(front)) {
        int k = i;
        for (; k <= j && !is_constant_mode(args->items[k].mode); k++)
            store_variadic(call, args, k, front, context, false);
        for (; k <= j; k++) store_variadic(call, args, k, back, context, false);
    } else {
        int k = j;
        for (; k >= i && !is_constant_mode(args->items[k].mode); k--)
            store_variadic(call, args, k, back, context, true);
        for (; k >= i; k--) store_variadic(call, args, k, front, context, true);
    }
}

namespace {

// An instance that nothing links to or holds, the result of every function
// that makes a record: its header with the members moves into the result,
// which the general movement would give a header of its own only to fill
// it with the same type and members. The output variable, which dies with
// the call's variables at once, is left without a value. False, with
// nothing done, for every other instance.
[[gnu::always_inline]] inline bool moved_instance_result(OBJECT* value, PASS mode, RESULT_LIST* results) {
    INSTANCE_HEADER* header = value->data.instance;
    if (value->has_referrers() || header->hold_count != 0 || header->unbuilt) return false;
    if (held_value_refusal(value) != nullptr) return false;
    OBJECT* result = new OBJECT(TYPE_LETTER::RELEASED_ANY);
    results->append(CALL_ARG(result, mode, true));
    value->note_proof_change();
    result->type = TYPE_LETTER::INSTANCE;
    result->data.instance = header;
    value->type = TYPE_LETTER::RELEASED_ANY;
    value->data.word = nullptr;
    return true;
}

// A value of a built-in type, also held by an `any`, that holds no held
// value: the movement below would make the result with an empty value of
// that type only to free it for the value's payload, after checks that
// such a value passes. The result takes the payload and the value's letter
// at once; the output variable is left without a payload, as the movement
// leaves it. False, with nothing done, for a value that holds a held one.
[[gnu::always_inline]] inline bool moved_payload_result(OBJECT* value, PASS mode, RESULT_LIST* results) {
    if (held_value_refusal(value) != nullptr) return false;
    OBJECT* result = new OBJECT(TYPE_LETTER::RELEASED_ANY);
    results->append(CALL_ARG(result, mode, true));
    value->note_proof_change();
    result->type = value->type;
    result->data = value->data;
    value->data.word = nullptr;
    return true;
}

// The general movement of a result value that is neither a plain int nor a
// plain bool into a new owned object at the list's end. Out of line: the
// usual results take the paths above it.
[[gnu::noinline]] void collect_moved(TREE_NODE* call, TREE_NODE* name, TREE_NODE* routine, OBJECT* value, PASS mode,
                                     RESULT_LIST* results) {
    TYPE_LETTER c = value->type;
    if (c == TYPE_LETTER::INSTANCE && moved_instance_result(value, mode, results)) return;
    if (letter_kind(lower_letter(c)) == LETTER_KIND::PAYLOAD && moved_payload_result(value, mode, results)) return;
    if ((is_reference_letter(c) || c == TYPE_LETTER::ALIAS || c == held_letter(TYPE_LETTER::ALIAS)) &&
        symbol_table_reaches(routine, value->data.target)) {
        refuse(name, message_text("funergdarnicrefalilokvarsei"));
    }
    OBJECT* typed = (c == TYPE_LETTER::ALIAS || c == held_letter(TYPE_LETTER::ALIAS)) ? value->data.target : value;
    if (is_link_letter(typed->type)) typed = typed->data.target;
    TYPE_LETTER letter = is_upper_letter(typed->type) ? TYPE_LETTER::ANY : typed->type;
    OBJECT* result = new OBJECT(letter);
    results->append(CALL_ARG(result, mode, true));
    if (letter == TYPE_LETTER::INSTANCE) result->data.instance->type = typed->data.instance->type;
    result->scope_variable = 1;
    // The new result is in no value yet: a value moved into it can not
    // contain it.
    const char* refusal =
        is_link_letter(value->type) ? result->assign(value, ASSIGN::LINK_OR_MOVE) : result->move_into_new(value);
    result->scope_variable = 0;
    if (refusal != nullptr) refuse(call, refusal);
}

// The checks of one result value V (an output variable or an element of an
// `args` result) and its move into a new owned object at the list's end.
[[gnu::always_inline]] inline void collect_one(TREE_NODE* call, TREE_NODE* name, const CALL_ARG& receiver,
                                               TREE_NODE* routine, OBJECT* value, bool variable_result,
                                               RESULT_LIST* results) {
    if (variable_result) {
        if (!value->is_defined()) refuse(name, message_text("varfunergmusdefsei"));
        if (value->is_empty()) refuse(name, message_text("varfunergdarnicleesei"));
        if ((value->type == TYPE_LETTER::ALIAS || value->type == held_letter(TYPE_LETTER::ALIAS)) &&
            is_constant_mode(receiver.mode) && receiver.object != nullptr) {
            OBJECT* holder = receiver.object->follow_alias_chain_then_reference();
            OBJECT* target = value->data.target;
            if (holder == target) refuse(name, message_text("alikonobjnicerl"));
            if (object_reaches(holder, target)) refuse(name, message_text("aliattkonobjnicherl"));
        }
    }
    TYPE_LETTER c = value->type;
    if (c == TYPE_LETTER::INT && value->has_int_payload() && !value->has_referrers()) {
        // An int that nothing links to, the usual result: its number moves
        // into the result, as the general movement below would move it,
        // leaving the variable without one. The result is made without a
        // number of its own, which it would only hand over.
        OBJECT* result = new OBJECT(TYPE_LETTER::RELEASED_ANY);
        result->type = TYPE_LETTER::INT;
        results->append(CALL_ARG(result, variable_result ? PASS::LINK_RESULT : PASS::CONSTANT_RESULT, true));
        result->data.word = value->data.word;
        value->data.word = nullptr;
        return;
    }
    if (c == TYPE_LETTER::BOOL && !value->has_referrers()) {
        // A bool, the result of every comparison a user type defines: its
        // word moves into the result as the general movement moves it.
        OBJECT* result = new OBJECT(TYPE_LETTER::BOOL);
        results->append(CALL_ARG(result, variable_result ? PASS::LINK_RESULT : PASS::CONSTANT_RESULT, true));
        result->data = value->data;
        value->data.word = nullptr;
        return;
    }
    collect_moved(call, name, routine, value, variable_result ? PASS::LINK_RESULT : PASS::CONSTANT_RESULT, results);
}

}  // namespace

void collect_results(TREE_NODE* call, const CALL_ARG& receiver, TREE_NODE* routine, FIXED_NODE_LIST& outputs,
                     RESULT_LIST* results) {
    for (TREE_NODE* name : outputs) {
        OBJECT* value = current_variable_object(name);
        if (value == nullptr) refuse(name, message_text("insexinic"));
        bool variable_result = is_variable_parameter(name);
        OBJECT* effective = is_link_letter(value->type) ? value->data.target : value;
        if (lower_letter(effective->type) != TYPE_LETTER::ARGS) {
            collect_one(call, name, receiver, routine, value, variable_result, results);
            continue;
        }
        if (!value->is_defined()) refuse(name, message_text("outobjargmusdefsei"));
        for (VALUE_LIST_NODE& node : *effective->data.list) {
            collect_one(call, name, receiver, routine, &node.value, variable_result, results);
        }
    }
}
