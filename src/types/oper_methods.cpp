// The methods of `oper`: an operator value made from or set from a text,
// the operator applied to one or two values (`eval`) through the very cores
// and comparisons behind the written operators, and an assignment operator
// carried out on two values (`exec`) through the assignment of the
// statements.
#include "base/messages.h"
#include "base/str_data.h"
#include "base/run_scoped.h"
#include "eval/object_checks.h"
#include "eval/operator_cores.h"
#include "exec/assignment.h"
#include "exec/block.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/code_value.h"
#include "object/element_services.h"
#include "object/object_compare.h"
#include "object/object_operators.h"
#include "object/object_order.h"
#include "object/oper_value.h"
#include "types/method_frame.h"
#include "types/type_methods.h"
#include "object/signature.h"
#include "types/latest_call_name.h"

namespace {

// The display names of the latest function and procedure calls.
RUN_SCOPED<LATEST_CALL_NAME> function_name("oper");
// Kept apart from function_name, so that an oper function called while a procedure's arguments or
// code run does not rename the procedure's errors.
RUN_SCOPED<LATEST_CALL_NAME> procedure_name("oper");

// Returns when the failure is null, so checks can stand one after another; with a text it does not
// return, and the lines after a call may rely on the check having passed.
void raise_function(TREE_NODE* node, const char* failure) {
    raise_failure(node, FUNCTION_ERROR, function_name, failure);
}

void raise_procedure(TREE_NODE* node, const char* failure) {
    raise_failure(node, PROCEDURE_ERROR, procedure_name, failure);
}

// Both characters must match. An operator of one character has 0 as its second, so '*' with 0 does
// not also catch "**".
bool is(const OBJECT* oper, char first, char second) {
    return oper->oper_first() == first && oper->oper_second() == second;
}

// Argument i as the operations take it: after its alias chain and at most
// one reference, a constant input object that the call does not own.
CALL_ARG operand(CALL_ARGS* args, int i) {
    return CALL_ARG(args->items[i].object->follow_alias_chain_then_reference(), PASS::CONSTANT_INPUT, false);
}

// The operator value of the receiver, after the checks that it has one.
OBJECT* receiver_operator(TREE_NODE* node, CALL_ARG receiver, ROUTINE_KIND kind, LATEST_CALL_NAME& name) {
    // The object must be known to exist before designated_value follows its chain, and the
    // emptiness check then looks at the value reached, not at the link that led to it.
    raise_failure(node, kind, name, check_object_exists(node, receiver));
    OBJECT* value = designated_value(receiver);
    raise_failure(node, kind, name, check_object_not_empty(node, value));
    return value;
}

void apply_unary(TREE_NODE* node, OBJECT* oper, const CALL_ARG& a, RESULT_LIST* results) {
    if (is(oper, '!', 0)) {
        bool truth = false;
        // op_not returns the text of a refusal and hands its answer back through truth, so the
        // text is raised before truth is used.
        raise_function(node, op_not(a.object, truth));
        results->append(CALL_ARG::of_bool(truth ? 1 : 0, PASS::LITERAL));
    } else if (is(oper, '+', 0)) {
        unary_plus_value(node, a, results);
    } else if (is(oper, '-', 0)) {
        unary_minus_value(node, a, results);
    } else {
        raise_function(node, message_text("unaopenicausfue"));
    }
}

using TRUTH_OPERATION = const char* (*)(OBJECT*, OBJECT*, bool&);
using EQUALITY = bool (*)(OBJECT*, OBJECT*);

// Fixes the third argument of objects_equal so that the function fits the two-operand pointer type
// of the equality table.
bool equal_at_top(OBJECT* a, OBJECT* b) { return objects_equal(a, b, true); }

// An operation that can refuse its operands: it returns a failure text, or null with the answer in
// its bool parameter. Those of EQUALITY_ENTRY have no way to refuse and return the answer itself.
struct TRUTH_ENTRY {
    char first, second;
    TRUTH_OPERATION operation;
};

struct EQUALITY_ENTRY {
    char first, second;
    EQUALITY operation;
};

// The order of the rows does not matter, since a row is taken only when both characters agree:
// "<=" passes over the row of '<' because its second character is '=' and not 0.
const TRUTH_ENTRY truth_operators[] = {
    {'<', 0, op_less}, {'>', 0, op_greater}, {'<', '=', op_less_equal}, {'>', '=', op_greater_equal},
    {'|', '|', op_or}, {'&', '&', op_and},
};

const EQUALITY_ENTRY equality_operators[] = {
    {'=', '=', equal_at_top},
    {'!', '=', objects_not_equal},
    {'@', '@', objects_identical},
    {'!', '@', objects_not_identical},
    {'?', '?', objects_identical_or_equal},
    {'!', '?', objects_not_identical_or_equal},
};

// The comparisons and logical operators: one bool, or false for another
// operator.
bool apply_truth(TREE_NODE* node, OBJECT* oper, const CALL_ARG& a, const CALL_ARG& b, RESULT_LIST* results) {
    for (const TRUTH_ENTRY& entry : truth_operators) {
        if (!is(oper, entry.first, entry.second)) continue;
        bool truth = false;
        raise_function(node, entry.operation(a.object, b.object, truth));
        results->append(CALL_ARG::of_bool(truth ? 1 : 0, PASS::LITERAL));
        return true;
    }
    for (const EQUALITY_ENTRY& entry : equality_operators) {
        if (!is(oper, entry.first, entry.second)) continue;
        results->append(CALL_ARG::of_bool(entry.operation(a.object, b.object) ? 1 : 0, PASS::LITERAL));
        return true;
    }
    // Nothing has been appended here, so the caller can still raise its own error for the
    // operator.
    return false;
}

// Needs exactly two arguments, which evaluate has checked, because items 0 and 1 are read without
// a look at the count.
void apply_binary(TREE_NODE* node, CALL_ARGS* args, OBJECT* oper, RESULT_LIST* results) {
    CALL_ARG a = operand(args, 0);
    CALL_ARG b = operand(args, 1);
    if (is(oper, '+', 0)) {
        plus_values(node, a, b, results);
    } else if (is(oper, '-', 0)) {
        minus_values(node, a, b, results);
    } else if (is(oper, '*', 0)) {
        times_values(node, a, b, results);
    } else if (is(oper, '/', 0)) {
        divide_values(node, a, b, results);
    } else if (is(oper, '%', 0)) {
        modulo_values(node, a, b, results);
    } else if (is(oper, '^', 0)) {
        caret_values(node, a, b, results);
    } else if (is(oper, '*', '*')) {
        // The repetition reads its count as an int without looking.
        raise_function(node, check_arg_type(args, 0, TYPE_LETTER::INT, false));
        repeat_value(node, a, b, results);
    } else if (is(oper, '.', '.')) {
        // The three range operators share one core and differ only in the number handed to it: 0,
        // 1 or -1.
        range_values(node, a, b, 0, results);
    } else if (is(oper, '.', ':')) {
        range_values(node, a, b, 1, results);
    } else if (is(oper, ':', '.')) {
        range_values(node, a, b, -1, results);
    } else if (!apply_truth(node, oper, a, b, results)) {
        // Also reached by operators that are valid elsewhere: "!" takes one operand only, and ";;"
        // is carried out by exec.
        raise_function(node, message_text("binopenicausfue"));
    }
}

void evaluate(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver) {
    OBJECT* oper = receiver_operator(node, receiver, FUNCTION_ERROR, function_name);
    raise_function(node, check_all_args_not_empty(args));
    // Emptiness is checked before the count, so a call with three arguments of which one is empty
    // reports the empty one.
    raise_function(node, check_arg_count_range(args, 1, 2));
    // The range check leaves a count of 1 or 2, so the other branch has exactly two arguments. The
    // count alone decides between the readings of a sign: "-" with one argument negates it, with
    // two it subtracts.
    if (args->count == 1) {
        apply_unary(node, oper, operand(args, 0), results);
    } else {
        apply_binary(node, args, oper, results);
    }
}

// ";;": the code of argument 2 run as a block of its own as many times as
// argument 1 says, with the operator value as its context object.
void run_code_repeatedly(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    raise_procedure(node, check_arg_type(args, 0, TYPE_LETTER::INT, true));
    raise_procedure(node, check_arg_type(args, 1, TYPE_LETTER::CODE, false));
    BIG_INT scratch;
    // The count is read once into a number of its own, so code that changes the argument's
    // variable while it runs does not change the number of rounds.
    const BIG_INT count(argument_value(args, 0)->int_number(scratch));
    TREE_NODE* code = argument_value(args, 1)->data.code->code;
    // A code value without code has nothing to run.
    if (code == nullptr) return;
    // A count of 3 runs the code for i = 0, 1 and 2; zero or a negative count runs it not at all.
    // The counter is a BIG_INT like the count, so it cannot overflow before reaching it.
    for (BIG_INT i(0); i.less(count); i.pre_increment()) execute_statements(code, receiver, true);
}

void execute(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    OBJECT* oper = receiver_operator(node, receiver, PROCEDURE_ERROR, procedure_name);
    // Arguments need only be defined here, whereas evaluate refuses empty ones too.
    raise_procedure(node, check_all_args_defined(args));
    raise_procedure(node, check_arg_count(args, 2));
    // Closed by a 0 so that it can be passed on as a text; for an operator of one character the
    // second 0 already ends it.
    char text[3] = {oper->oper_first(), oper->oper_second(), 0};
    if (ASSIGN_OPERATION operation = assignment_operation(text[0], text[1])) {
        // Both arguments go over as the call passed them, not through operand(), which would turn
        // them into constant inputs.
        assign_one(node, args->items[0], args->items[1], operation, text);
    } else if (is(oper, ';', ';')) {
        run_code_repeatedly(node, args, receiver);
    } else {
        raise_procedure(node, message_text("binopenicausfue"));
    }
}

void oper_from_argument(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results) {
    raise_function(node, check_arg_not_empty(args, 0));
    char first = 0;
    char second = 0;
    // The argument's type needs no check before its string is read, because the table row asks for
    // exactly one str.
    raise_function(node, oper_from_text(first, second, argument_value(args, 0)->data.str->text.text(), true));
    CALL_ARG made = CALL_ARG::of_oper(first, second);
    made.mode = PASS::CONSTANT_RESULT;
    results->append(made);
}

void set_from_text(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    raise_procedure(node, check_object_exists(node, receiver));
    OBJECT* value = designated_value(receiver);
    raise_procedure(node, check_object_defined(node, value));
    // Unlike replaced_receiver, this looks at the receiver's mutability before the argument, so a
    // receiver that may not change is reported first even when the argument is released too.
    check_mutable(node, receiver, "oper", args->key.text(), true);
    // A released argument has no text to take.
    raise_procedure(node, check_arg_defined(args, 0));
    // The new characters are worked out in locals that start from the present operator. The
    // receiver is written only after the text has been accepted, so a refused text leaves it as it
    // was.
    char first = value->oper_first();
    char second = value->oper_second();
    raise_procedure(node, oper_from_text(first, second, argument_value(args, 0)->data.str->text.text(), true));
    value->set_oper(first, second);
}

// The row of eval states no argument list, which is why evaluate checks the count itself.
const TYPE_METHOD_TABLE oper_functions{
    {{"", ARGUMENTS::EXACTLY, "str;"},
     [](const TYPE_CALL& how) { oper_from_argument(how.node, how.args, how.results); }},
    {{"eval"}, [](const TYPE_CALL& how) { evaluate(how.node, how.args, how.results, how.receiver); }},
};

// These rows run with a null result list, so a method added here must not touch how.results.
const TYPE_METHOD_TABLE oper_procedures{
    {{"", ARGUMENTS::EXACTLY, "str;"}, [](const TYPE_CALL& how) { set_from_text(how.node, how.args, how.receiver); }},
    {{"exec"}, [](const TYPE_CALL& how) { execute(how.node, how.args, how.receiver); }},
};

}  // namespace

// The key is noted before the table is searched, because an error raised by the method reads its
// display name from function_name. False means that no row answers the key.
bool builtin_oper_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver) {
    function_name.note(*args);
    return run_type_method(oper_functions, TYPE_CALL{node, args, results, receiver});
}

bool builtin_oper_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    procedure_name.note(*args);
    return run_type_method(oper_procedures, TYPE_CALL{node, args, nullptr, receiver});
}
