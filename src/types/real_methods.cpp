// The methods of `real` that are no mathematical function: a real from a
// text, the whole-number part as an int, reading and setting the two real
// settings (calculation and output precision), and setting a real from a
// real, r.(s). The mathematical functions take the function handler's
// remaining keys (real_functions.cpp).
#include "base/messages.h"
#include "base/real_settings.h"
#include "base/str_data.h"
#include "base/run_scoped.h"
#include "eval/object_checks.h"
#include "front/tree_node.h"
#include "number/big_real.h"
#include "types/method_frame.h"
#include "types/real_functions.h"
#include "types/type_methods.h"
#include "types/latest_call_name.h"

namespace {

// The display names of the latest function and procedure calls.
RUN_SCOPED<LATEST_CALL_NAME> function_name("real");
RUN_SCOPED<LATEST_CALL_NAME> procedure_name("real");

void raise_function(TREE_NODE* node, const char* failure) {
    raise_failure(node, FUNCTION_ERROR, function_name, failure);
}

void raise_procedure(TREE_NODE* node, const char* failure) {
    raise_failure(node, PROCEDURE_ERROR, procedure_name, failure);
}

void real_from_text(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results) {
    raise_function(node, check_arg_not_empty(args, 0));
    const STRING& text = argument_value(args, 0)->data.str->text;
    // An exponent beyond the bound would ask for more digits than can be
    // held: such a text is no real value that can be made.
    if (!text.is_real() || !real_text_exponent_fits(text.text())) {
        raise_function(node, message_text("zeiketkeirea"));
    }
    results->append(CALL_ARG::of_real(BIG_REAL(text.text())));
}

void whole_number_part(TREE_NODE* node, CALL_ARG receiver, RESULT_LIST* results) {
    raise_function(node, check_object_exists(node, receiver));
    OBJECT* value = designated_value(receiver);
    raise_function(node, check_object_not_empty(node, value));
    BIG_REAL whole(*value->data.real_value);
    whole.set_scale(0);
    // A zero whole-number part is the int 0, never a negative zero.
    results->append(CALL_ARG::of_int(whole.is_zero() ? BIG_INT(0) : BIG_INT(whole.digits()), PASS::LITERAL));
}

void out_precision(RESULT_LIST* results) {
    int digits = get_real_out_precision();
    // All digits (-1) is answered by an int without a value.
    results->append(digits >= 0 ? CALL_ARG::of_int(long(digits))
                                : CALL_ARG(new OBJECT(TYPE_LETTER::INT), PASS::LITERAL, true));
}

// The value of a precision argument: an int from 0 to the precision bound.
int precision_argument(TREE_NODE* node, CALL_ARGS* args) {
    raise_procedure(node, check_arg_not_empty(args, 0));
    BIG_INT scratch;
    const BIG_INT& value = argument_value(args, 0)->int_number(scratch);
    if (value.is_negative()) raise_procedure(node, message_text("erwintarggro0"));
    if (value.greater(BIG_INT(long(real_precision_limit)))) {
        STRING text(0, message_text("erwintargkle"), real_precision_limit);
        raise_procedure(node, text.text());
    }
    return int_value_32(argument_value(args, 0));
}

void set_from_real(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    // An empty argument empties the receiver.
    OBJECT* value = replaced_receiver(node, args, receiver, procedure_name.text(), "real");
    raise_procedure(node, value->assign_value(argument_value(args, 0)));
}

const TYPE_METHOD_TABLE real_functions{
    {{"", ARGUMENTS::EXACTLY, "str;"}, [](const TYPE_CALL& how) { real_from_text(how.node, how.args, how.results); }},
    {{"int", ARGUMENTS::NONE}, [](const TYPE_CALL& how) { whole_number_part(how.node, how.receiver, how.results); }},
    {{"get_prec", ARGUMENTS::NONE},
     [](const TYPE_CALL& how) { how.results->append(CALL_ARG::of_int(long(get_real_precision()))); }},
    {{"get_out_prec", ARGUMENTS::NONE}, [](const TYPE_CALL& how) { out_precision(how.results); }},
};

const TYPE_METHOD_TABLE real_procedures{
    {{"", ARGUMENTS::EXACTLY, "real;"}, [](const TYPE_CALL& how) { set_from_real(how.node, how.args, how.receiver); }},
    {{"set_prec", ARGUMENTS::EXACTLY, "int;"},
     [](const TYPE_CALL& how) { set_real_precision(precision_argument(how.node, how.args)); }},
    {{"set_out_prec", ARGUMENTS::EXACTLY, "int;"},
     [](const TYPE_CALL& how) { set_real_out_precision(precision_argument(how.node, how.args)); }},
    {{"set_out_prec", ARGUMENTS::NONE}, [](const TYPE_CALL&) { set_real_out_precision(-1); }},
};

}  // namespace

bool builtin_real_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver) {
    function_name.note(*args);
    if (run_type_method(real_functions, TYPE_CALL{node, args, results, receiver})) return true;
    return real_mathematical_function(node, args, results, receiver, function_name.text());
}

bool builtin_real_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    procedure_name.note(*args);
    return run_type_method(real_procedures, TYPE_CALL{node, args, nullptr, receiver});
}
