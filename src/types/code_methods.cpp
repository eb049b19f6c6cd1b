// The methods of `code`: evaluating a code value as an expression (`eval`),
// running it as a block of statements (`exec`), and setting a code value
// from another, c.(k), which takes over both its code and its context.
#include "base/run_scoped.h"
#include "eval/eval_args.h"
#include "eval/object_checks.h"
#include "exec/block.h"
#include "front/tree_node.h"
#include "object/code_context.h"
#include "object/code_value.h"
#include "types/method_frame.h"
#include "types/type_methods.h"
#include "object/signature.h"
#include "types/latest_call_name.h"

namespace {

// The display names of the latest function and procedure calls.
RUN_SCOPED<LATEST_CALL_NAME> function_name("code");
RUN_SCOPED<LATEST_CALL_NAME> procedure_name("code");

void evaluate(TREE_NODE* node, RESULT_LIST* results, CALL_ARG receiver) {
    raise_failure(node, FUNCTION_ERROR, function_name, check_object_exists(node, receiver));
    OBJECT* value = designated_value(receiver);
    raise_failure(node, FUNCTION_ERROR, function_name, check_object_not_empty(node, value));
    // A code value that evaluates itself recurses without a statement in
    // between: the depth check ends it in "Stack overflow".
    check_stack_depth(node);
    TREE_NODE* code = value->data.code->code;
    CALL_ARG context = value->data.code->context;
    CODE_RUNNING running(code);
    EVAL_ARGS values(code, context, true);
    for (int i = 0; i < values.count; i++) {
        OBJECT* source = values.items[i].object->follow_alias_chain();
        raise_failure(node, FUNCTION_ERROR, function_name,
                      results->append(source, ASSIGN::REFERENCE_OR_VALUE, false, false));
    }
}

void run(TREE_NODE* node, CALL_ARG receiver) {
    raise_failure(node, PROCEDURE_ERROR, procedure_name, check_object_exists(node, receiver));
    OBJECT* value = designated_value(receiver);
    raise_failure(node, PROCEDURE_ERROR, procedure_name, check_object_defined(node, value));
    TREE_NODE* code = value->data.code->code;
    // An empty code value runs nothing.
    if (code == nullptr) return;
    CALL_ARG context = value->data.code->context;
    execute_statements(code, context, true);
}

void set_from_code(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    OBJECT* value = replaced_receiver(node, args, receiver, procedure_name.text(), "code");
    CODE_VALUE* source = argument_value(args, 0)->data.code;
    CODE_VALUE* target = value->data.code;
    if (source == target) return;
    target->code = source->code;
    set_code_context(target, source->context);
}

}  // namespace

bool builtin_code_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver) {
    function_name.note(*args);
    if (!key_is(args, "eval" SIGNATURE_SEPARATOR_TEXT)) return false;
    evaluate(node, results, receiver);
    return true;
}

bool builtin_code_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    procedure_name.note(*args);
    if (key_is(args, SIGNATURE_SEPARATOR_TEXT "code;" SIGNATURE_SEPARATOR_TEXT)) {
        set_from_code(node, args, receiver);
    } else if (key_is(args, "exec" SIGNATURE_SEPARATOR_TEXT)) {
        run(node, receiver);
    } else {
        return false;
    }
    return true;
}
