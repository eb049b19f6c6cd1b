// The methods of `any`, which every value answers when nothing more specific
// does: a copy of a value as a new value of its own type, the tests `def`
// and `empty`, the name of a value's type, the release and the reset of a
// value, and the calls of a routine whose type and name are texts computed
// at run time (`func`, `proc`). A key these handlers do not know is answered
// false, so that the caller's search goes on.
#include "base/error.h"
#include "base/messages.h"
#include "base/str_data.h"
#include "base/string.h"
#include "base/run_scoped.h"
#include "eval/arg_cache.h"
#include "eval/call_args.h"
#include "eval/object_checks.h"
#include "eval/perform_call.h"
#include "eval/method_table.h"
#include "front/name_lookup.h"
#include "front/tree_node.h"
#include "front/block_variables.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/type_id.h"
#include "types/method_frame.h"
#include "types/type_methods.h"
#include "object/signature.h"
#include "types/latest_call_name.h"

namespace {

// The display names of the latest function and procedure calls.
RUN_SCOPED<LATEST_CALL_NAME> function_name("any");
RUN_SCOPED<LATEST_CALL_NAME> procedure_name("any");

// The length of the prefix of the keys of the calls by name, "func" or
// "proc", the separator and "str;str;"; what follows it are the called
// routine's own argument types.
constexpr int BY_NAME_PREFIX = 13;

template <class NAME>
void raise_if(TREE_NODE* node, ROUTINE_KIND kind, NAME& name, const char* failure) {
    raise_failure(node, kind, name, failure);
}

OBJECT* designated(CALL_ARG argument) { return designated_value(argument); }

// A new object of the value's own type (an `any` without a value for an
// `any` without one), appended owned with the mode at once, then given a
// deep copy of the value. The cell is handed back so its mode can change.
RESULT_LIST::CELL* append_copy(TREE_NODE* node, const STRING& name, OBJECT* value, PASS mode, RESULT_LIST* results) {
    TYPE_LETTER letter = lower_letter(value->type);
    OBJECT* copy = new OBJECT(letter);
    RESULT_LIST::CELL* cell = results->append(CALL_ARG(copy, mode, true));
    if (letter == TYPE_LETTER::INSTANCE && value->data.instance != nullptr && value->data.instance->type != nullptr) {
        init_instance_from_prototype(copy, value);
    }
    raise_if(node, ROUTINE_KIND::FUNCTION, name, copy->assign_value(value));
    return cell;
}

// Frees a local result list and the objects it owns, however the call ends.
class LOCAL_RESULTS {
public:
    LOCAL_RESULTS() : list(new RESULT_LIST) {}
    ~LOCAL_RESULTS() { release_values(list); }
    LOCAL_RESULTS(const LOCAL_RESULTS&) = delete;
    LOCAL_RESULTS& operator=(const LOCAL_RESULTS&) = delete;
    RESULT_LIST* list;
};

// The call of `func` and `proc`: the first argument names the type (empty
// for none), the second the routine; the remaining arguments are its own.
// Errors are raised under `name`, kept by the caller before anything can
// overwrite the display-name buffers, as a routine of kind `kind`.
void call_by_name(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver, int member_call,
                  CALL_ARG context, const STRING& name, ROUTINE_KIND kind) {
    raise_if(node, kind, name, check_arg_defined(args, 0));
    raise_if(node, kind, name, check_arg_defined(args, 1));
    STRING type_text(argument_value(args, 0)->data.str->text);
    STRING routine(argument_value(args, 1)->data.str->text);

    STRING key(routine);
    key.append_char(SIGNATURE_SEPARATOR);
    const char* rest = args->key.text() + BY_NAME_PREFIX;
    if (!(rest[0] == SIGNATURE_SEPARATOR && rest[1] == '\0')) key.append(rest);

    TYPE_ID qualifier{};
    bool qualified = !type_text.empty();
    if (qualified) {
        STRING lookup(type_text);
        lookup.replace("::", MODULE_SEPARATOR_TEXT, true);
        TREE_NODE* definition = lookup_definition(node, lookup, DEFINITION_KIND::TYPE, nullptr, false, node, nullptr);
        if (definition != nullptr) {
            qualifier.builtin = false;
            qualifier.id.definition = definition;
        } else {
            qualifier.builtin = true;
            qualifier.id.builtin_name = type_text.text();
        }
    }

    // The routine's own arguments move up in place: the item array may live
    // inside its holder, which frees it by its original address.
    for (int i = 2; i < args->count; i++) args->items[i - 2] = args->items[i];
    args->count -= 2;
    args->key = key;
    // The new key is known by no serial.
    args->key_serial = 0;

    CALL_OUTCOME outcome =
        perform_call(node, receiver, qualified ? &qualifier : nullptr, member_call != 0, results, args, context, false);
    if (!outcome.answered) raise_error(node, kind, name.text(), outcome.unanswered.text(), ERROR_KIND::SYSTEM);
}

void copy_of_argument(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results) {
    raise_if(node, ROUTINE_KIND::FUNCTION, function_name, check_arg_count_range(args, 1, 1));
    append_copy(node, function_name.text(), designated(args->items[0]), PASS::CONSTANT_RESULT, results);
}

void proc_as_function(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver, int member_call,
                      CALL_ARG context) {
    STRING name(function_name.text());
    raise_if(node, ROUTINE_KIND::FUNCTION, name, check_object_exists(node, receiver));
    RESULT_LIST::CELL* cell = append_copy(node, name, designated(receiver), PASS::LINK_RESULT, results);
    call_by_name(node, args, nullptr, CALL_ARG(cell->item.object, PASS::LINK_RESULT, true), member_call, context, name,
                 ROUTINE_KIND::FUNCTION);
    cell->item.mode = PASS::CONSTANT_RESULT;
}

// A statement `r.func(...)`: the single result moves into the receiver.
void func_as_procedure(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, int member_call, CALL_ARG context) {
    STRING name(procedure_name.text());
    // Without a receiver the result would have nowhere to go: refused
    // before the function runs.
    raise_if(node, ROUTINE_KIND::FUNCTION, name, check_object_exists(node, receiver));
    LOCAL_RESULTS local;
    call_by_name(node, args, local.list, receiver, member_call, context, name, ROUTINE_KIND::FUNCTION);
    if (local.list->count != 1)
        raise_error(node, ROUTINE_KIND::FUNCTION, name.text(), message_text("erwgen1erg"), ERROR_KIND::SYSTEM);
    OBJECT* value = local.list->head->item.object->follow_alias_chain();
    raise_if(node, ROUTINE_KIND::FUNCTION, name, designated(receiver)->move_from(value));
}

void check_changeable(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, OBJECT* value) {
    STRING type_name(type_name_of(value, 0));
    check_mutable(node, receiver, type_name.text(), args->key.text(), true);
    // The whole value goes: nothing in it may be held.
    check_not_iterated_value(node, value, type_name.text(), args->key.text());
}

void refuse_typed_referrer(TREE_NODE* node, OBJECT* value, MESSAGE_KEY key) {
    if (is_any_letter(value->type) && value->has_typed_referrer()) {
        raise_error(node, ROUTINE_KIND::PROCEDURE, procedure_name.text(), message_text(key), ERROR_KIND::SYSTEM);
    }
}

void delete_value(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    raise_if(node, ROUTINE_KIND::PROCEDURE, procedure_name, check_object_exists(node, receiver));
    OBJECT* value = designated(receiver);
    check_changeable(node, args, receiver, value);
    refuse_typed_referrer(node, value, "desobjtypvoinicherl");
    value->release(REFERRERS::KEEP);
}

void clear_value(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    raise_if(node, ROUTINE_KIND::PROCEDURE, procedure_name, check_object_exists(node, receiver));
    OBJECT* value = designated(receiver);
    raise_if(node, ROUTINE_KIND::PROCEDURE, procedure_name, check_object_defined(node, value));
    check_changeable(node, args, receiver, value);
    refuse_typed_referrer(node, value, "loeobjtypvoinicherl");
    value->reset();
}

// What a method of `any` is given.
struct ANY_CALL {
    TREE_NODE* node;
    CALL_ARGS* args;
    RESULT_LIST* results;  // null for a procedure
    CALL_ARG receiver;
    bool explicit_receiver;
    CALL_ARG context;
};

struct ANY_METHOD {
    METHOD_PATTERN pattern;
    void (*run)(const ANY_CALL& how);
};

bool run_any_method(const METHOD_TABLE<ANY_METHOD>& table, const ANY_CALL& how) {
    const ANY_METHOD* method = table.find(*how.args, how.node);
    if (method == nullptr) return false;
    method->run(how);
    return true;
}

void defined(const ANY_CALL& how) {
    raise_if(how.node, ROUTINE_KIND::FUNCTION, function_name, check_object_exists(how.node, how.receiver));
    how.results->append(CALL_ARG::of_bool(designated(how.receiver)->is_defined() ? 1 : 0, PASS::LITERAL));
}

void empty(const ANY_CALL& how) {
    raise_if(how.node, ROUTINE_KIND::FUNCTION, function_name, check_object_exists(how.node, how.receiver));
    OBJECT* value = designated(how.receiver);
    raise_if(how.node, ROUTINE_KIND::FUNCTION, function_name, check_object_defined(how.node, value));
    how.results->append(CALL_ARG::of_bool(value->is_empty() ? 1 : 0, PASS::LITERAL));
}

void type_of(const ANY_CALL& how) {
    raise_if(how.node, ROUTINE_KIND::FUNCTION, function_name, check_object_exists(how.node, how.receiver));
    how.results->append(CALL_ARG::of_str(type_name_of(how.receiver.object->follow_alias_chain(), 0)));
}

void function_by_name(const ANY_CALL& how) {
    STRING name(function_name.text());
    call_by_name(how.node, how.args, how.results, how.receiver, how.explicit_receiver, how.context, name,
                 ROUTINE_KIND::FUNCTION);
}

void procedure_by_name(const ANY_CALL& how) {
    STRING name(procedure_name.text());
    call_by_name(how.node, how.args, nullptr, how.receiver, how.explicit_receiver, how.context, name,
                 ROUTINE_KIND::PROCEDURE);
}

// `func` and `proc` take the type and the routine's name first.
const METHOD_TABLE<ANY_METHOD> any_functions{
    {{""}, [](const ANY_CALL& how) { copy_of_argument(how.node, how.args, how.results); }},
    {{"def", ARGUMENTS::NONE}, defined},
    {{"empty", ARGUMENTS::NONE}, empty},
    {{"type", ARGUMENTS::NONE}, type_of},
    {{"func", ARGUMENTS::LEADING, "str;str;"}, function_by_name},
    {{"proc", ARGUMENTS::LEADING, "str;str;"},
     [](const ANY_CALL& how) {
         proc_as_function(how.node, how.args, how.results, how.receiver, how.explicit_receiver, how.context);
     }},
};

const METHOD_TABLE<ANY_METHOD> any_procedures{
    {{"del", ARGUMENTS::NONE}, [](const ANY_CALL& how) { delete_value(how.node, how.args, how.receiver); }},
    {{"clear", ARGUMENTS::NONE}, [](const ANY_CALL& how) { clear_value(how.node, how.args, how.receiver); }},
    {{"proc", ARGUMENTS::LEADING, "str;str;"}, procedure_by_name},
    {{"func", ARGUMENTS::LEADING, "str;str;"},
     [](const ANY_CALL& how) {
         func_as_procedure(how.node, how.args, how.receiver, how.explicit_receiver, how.context);
     }},
};

}  // namespace

bool builtin_any_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                           bool explicit_receiver, CALL_ARG context) {
    function_name.note(*args);
    return run_any_method(any_functions, ANY_CALL{node, args, results, receiver, explicit_receiver, context});
}

bool builtin_any_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, bool explicit_receiver,
                            CALL_ARG context) {
    procedure_name.note(*args);
    return run_any_method(any_procedures, ANY_CALL{node, args, nullptr, receiver, explicit_receiver, context});
}
