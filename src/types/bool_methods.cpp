// The methods of bool. Its function handler knows no key, so every function
// call on a bool goes to the methods of `any`; its procedure handler knows
// the call of the value itself with one bool, b.(true), which also gives a
// declared bool its initial value.
#include "base/string.h"
#include "base/run_scoped.h"
#include "eval/call_args.h"
#include "eval/object_checks.h"
#include "front/display.h"
#include "types/latest_call_name.h"
#include "front/tree_node.h"
#include "object/object.h"
#include "types/type_methods.h"
#include "object/signature.h"

namespace {

// The display name of the latest procedure call, the name of its errors.
RUN_SCOPED<LATEST_CALL_NAME> procedure_name("bool");

}  // namespace

bool builtin_bool_functions(TREE_NODE*, CALL_ARGS*, RESULT_LIST*, CALL_ARG) { return false; }

bool builtin_bool_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    procedure_name.note(*args);
    if (!args->key.equals(SIGNATURE_SEPARATOR_TEXT "bool;" SIGNATURE_SEPARATOR_TEXT, 7)) return false;
    if (const char* failure = check_object_exists(node, receiver)) {
        raise_error(node, ROUTINE_KIND::PROCEDURE, procedure_name.text(), failure, ERROR_KIND::SYSTEM);
    }
    OBJECT* value = receiver.object->follow_alias_chain_then_reference();
    if (const char* failure = check_object_defined(node, value)) {
        raise_error(node, ROUTINE_KIND::PROCEDURE, procedure_name.text(), failure, ERROR_KIND::SYSTEM);
    }
    // A released argument has no value to copy.
    if (const char* failure = check_arg_defined(args, 0))
        raise_error(node, ROUTINE_KIND::PROCEDURE, procedure_name.text(), failure, ERROR_KIND::SYSTEM);
    check_mutable(node, receiver, "bool", args->key.text(), true);
    value->set_bool_value(argument_value(args, 0)->bool_value());
    return true;
}
