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
#include "eval/arg_cache.h"
#include "eval/call_args.h"
#include "eval/object_checks.h"
#include "eval/perform_call.h"
#include "front/display.h"
#include "front/name_lookup.h"
#include "front/tree_node.h"
#include "front/block_variables.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/type_id.h"
#include "types/clear_statics.h"
#include "types/method_frame.h"
#include "types/type_methods.h"
#include "object/signature.h"

namespace {

// The display names of the latest function and procedure calls.
STRING function_name;
STRING procedure_name;

// The prefix of the keys of the calls by name; what follows it are the
// called routine's own argument types.
const char FUNC_KEY[] = "func" SIGNATURE_SEPARATOR_TEXT "str;str;";
const char PROC_KEY[] = "proc" SIGNATURE_SEPARATOR_TEXT "str;str;";
constexpr int BY_NAME_PREFIX = 13;

bool exact(const CALL_ARGS* args, const char* key) { return key_is(args, key); }

bool prefix(const CALL_ARGS* args, const char* key) { return key_starts(args, key); }

void raise_if(TREE_NODE* node, ROUTINE_KIND kind, const STRING& name, const char* failure) {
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
        TREE_NODE* definition = lookup_definition(node, lookup, 't', nullptr, false, node, nullptr);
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

    STRING refusal =
        perform_call(node, receiver, qualified ? &qualifier : nullptr, member_call != 0, results, args, context, false);
    if (!refusal.empty()) raise_error(node, kind, name.text(), refusal.text(), ERROR_KIND::SYSTEM);
}

void copy_of_argument(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results) {
    raise_if(node, ROUTINE_KIND::FUNCTION, function_name, check_arg_count_range(args, 1, 1));
    append_copy(node, function_name, designated(args->items[0]), PASS::CONSTANT_RESULT, results);
}

void proc_as_function(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver, int member_call,
                      CALL_ARG context) {
    STRING name(function_name);
    raise_if(node, ROUTINE_KIND::FUNCTION, name, check_object_exists(node, receiver));
    RESULT_LIST::CELL* cell = append_copy(node, name, designated(receiver), PASS::LINK_RESULT, results);
    call_by_name(node, args, nullptr, CALL_ARG(cell->item.object, PASS::LINK_RESULT, true), member_call, context, name,
                 ROUTINE_KIND::FUNCTION);
    cell->item.mode = PASS::CONSTANT_RESULT;
}

// A statement `r.func(...)`: the single result moves into the receiver.
void func_as_procedure(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, int member_call, CALL_ARG context) {
    STRING name(procedure_name);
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
    value->release_and_forget();
}

void clear_value(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    raise_if(node, ROUTINE_KIND::PROCEDURE, procedure_name, check_object_exists(node, receiver));
    OBJECT* value = designated(receiver);
    raise_if(node, ROUTINE_KIND::PROCEDURE, procedure_name, check_object_defined(node, value));
    check_changeable(node, args, receiver, value);
    refuse_typed_referrer(node, value, "loeobjtypvoinicherl");
    value->reset();
}

}  // namespace

bool builtin_any_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                           int explicit_receiver, CALL_ARG context) {
    function_name = display_name("any", args->key.text(), false);
    if (prefix(args, SIGNATURE_SEPARATOR_TEXT)) {
        copy_of_argument(node, args, results);
    } else if (exact(args, "def" SIGNATURE_SEPARATOR_TEXT)) {
        raise_if(node, ROUTINE_KIND::FUNCTION, function_name, check_object_exists(node, receiver));
        results->append(CALL_ARG::of_bool(designated(receiver)->is_defined() ? 1 : 0, PASS::LITERAL));
    } else if (exact(args, "empty" SIGNATURE_SEPARATOR_TEXT)) {
        raise_if(node, ROUTINE_KIND::FUNCTION, function_name, check_object_exists(node, receiver));
        OBJECT* value = designated(receiver);
        raise_if(node, ROUTINE_KIND::FUNCTION, function_name, check_object_defined(node, value));
        results->append(CALL_ARG::of_bool(value->is_empty() ? 1 : 0, PASS::LITERAL));
    } else if (exact(args, "type" SIGNATURE_SEPARATOR_TEXT)) {
        raise_if(node, ROUTINE_KIND::FUNCTION, function_name, check_object_exists(node, receiver));
        results->append(CALL_ARG::of_str(type_name_of(receiver.object->follow_alias_chain(), 0)));
    } else if (prefix(args, FUNC_KEY)) {
        STRING name(function_name);
        call_by_name(node, args, results, receiver, explicit_receiver, context, name, ROUTINE_KIND::FUNCTION);
    } else if (prefix(args, PROC_KEY)) {
        proc_as_function(node, args, results, receiver, explicit_receiver, context);
    } else {
        return false;
    }
    return true;
}

bool builtin_any_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, int explicit_receiver,
                            CALL_ARG context) {
    procedure_name = display_name("any", args->key.text(), false);
    if (exact(args, "del" SIGNATURE_SEPARATOR_TEXT)) {
        delete_value(node, args, receiver);
    } else if (exact(args, "clear" SIGNATURE_SEPARATOR_TEXT)) {
        clear_value(node, args, receiver);
    } else if (prefix(args, PROC_KEY)) {
        STRING name(procedure_name);
        call_by_name(node, args, nullptr, receiver, explicit_receiver, context, name, ROUTINE_KIND::PROCEDURE);
    } else if (prefix(args, FUNC_KEY)) {
        func_as_procedure(node, args, receiver, explicit_receiver, context);
    } else {
        return false;
    }
    return true;
}

void any_clear_statics() {
    function_name.clear();
    procedure_name.clear();
    object_checks_clear_statics();
}
