// The methods of `int`: an int from a text, factorial, binomial coefficient,
// greatest common divisor and least common multiple, primality, absolute
// value, sign, the real of equal value and a pseudo-random number between
// two bounds; and setting an int from another int, i.(j).
#include <cstdlib>
#include <new>

#include "base/messages.h"
#include "base/str_data.h"
#include "base/run_scoped.h"
#include "eval/object_checks.h"
#include "front/tree_node.h"
#include "number/big_int_theory.h"
#include "number/big_real.h"
#include "types/method_frame.h"
#include "types/type_methods.h"
#include "object/signature.h"
#include "types/latest_call_name.h"

namespace {

// The display names of the latest function and procedure calls.
RUN_SCOPED<LATEST_CALL_NAME> function_name("int");
RUN_SCOPED<LATEST_CALL_NAME> procedure_name("int");

void raise_if(TREE_NODE* node, const char* failure) { raise_failure(node, FUNCTION_ERROR, function_name, failure); }

// The receiver's integer after the checks of a method that needs one; a
// number kept in the word is read into `scratch`.
const BIG_INT& receiver_int(TREE_NODE* node, CALL_ARG receiver, BIG_INT& scratch) {
    raise_if(node, check_object_exists(node, receiver));
    OBJECT* value = designated_value(receiver);
    raise_if(node, check_object_not_empty(node, value));
    return value->int_number(scratch);
}

// Argument i's integer after the check that it holds one, read as
// receiver_int reads it.
const BIG_INT& argument_int(TREE_NODE* node, CALL_ARGS* args, int i, BIG_INT& scratch) {
    raise_if(node, check_arg_not_empty(args, i));
    return argument_value(args, i)->int_number(scratch);
}

void int_from_text(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results) {
    raise_if(node, check_arg_not_empty(args, 0));
    const STRING& text = argument_value(args, 0)->data.str->text;
    if (!text.is_integer()) raise_if(node, message_text("zeiketkeiint"));
    results->append(CALL_ARG::of_int(BIG_INT(text.text()), PASS::LITERAL));
}

BIG_INT absolute(const BIG_INT& n) { return n.is_negative() ? n.negate() : n; }

long sign_of(const BIG_INT& n) {
    if (n.is_zero()) return 0;
    return n.is_negative() ? -1 : 1;
}

// lo + ((hi - lo) * r) / 2147483647 with r the next pseudo-random number:
// between the bounds, both included, whichever is the larger.
BIG_INT random_between(const BIG_INT& lo, const BIG_INT& hi) {
    BIG_INT r(static_cast<long>(random()));
    return lo.add(hi.subtract(lo).multiply(r).divide(BIG_INT(2147483647L)));
}

// A result that memory cannot hold is an error of the method, not a failure
// of the interpreter: the same as one beyond the feasible range.
template <class COMPUTE>
BIG_INT holdable(TREE_NODE* node, COMPUTE compute) {
    try {
        return compute();
    } catch (const std::bad_alloc&) {
        raise_if(node, message_text("werlieauszulber"));
    }
    return BIG_INT();
}

void factorial(const TYPE_CALL& how) {
    BIG_INT scratch;
    const BIG_INT& n = receiver_int(how.node, how.receiver, scratch);
    raise_if(how.node, check_int_factorial(n));
    how.results->append(CALL_ARG::of_int(holdable(how.node, [&] { return big_int_factorial(n); }), PASS::LITERAL));
}

void binomial(const TYPE_CALL& how) {
    BIG_INT n_scratch;
    BIG_INT k_scratch;
    const BIG_INT& n = receiver_int(how.node, how.receiver, n_scratch);
    const BIG_INT& k = argument_int(how.node, how.args, 0, k_scratch);
    raise_if(how.node, check_int_binomial(n, k));
    how.results->append(CALL_ARG::of_int(holdable(how.node, [&] { return big_int_binomial(n, k); }), PASS::LITERAL));
}

void gcd(const TYPE_CALL& how) {
    BIG_INT a_scratch;
    BIG_INT b_scratch;
    const BIG_INT& a = receiver_int(how.node, how.receiver, a_scratch);
    how.results->append(
        CALL_ARG::of_int(big_int_gcd(a, argument_int(how.node, how.args, 0, b_scratch)), PASS::LITERAL));
}

void lcm(const TYPE_CALL& how) {
    BIG_INT a_scratch;
    BIG_INT b_scratch;
    const BIG_INT& a = receiver_int(how.node, how.receiver, a_scratch);
    how.results->append(
        CALL_ARG::of_int(big_int_lcm(a, argument_int(how.node, how.args, 0, b_scratch)), PASS::LITERAL));
}

void random_int(const TYPE_CALL& how) {
    BIG_INT lo_scratch;
    BIG_INT hi_scratch;
    const BIG_INT& lo = argument_int(how.node, how.args, 0, lo_scratch);
    const BIG_INT& hi = argument_int(how.node, how.args, 1, hi_scratch);
    how.results->append(CALL_ARG::of_int(random_between(lo, hi), PASS::CONSTANT_RESULT));
}

const TYPE_METHOD_TABLE int_functions{
    {{"", ARGUMENTS::EXACTLY, "str;"}, [](const TYPE_CALL& how) { int_from_text(how.node, how.args, how.results); }},
    {{"fac", ARGUMENTS::NONE}, factorial},
    {{"binom", ARGUMENTS::EXACTLY, "int;"}, binomial},
    {{"gcd", ARGUMENTS::EXACTLY, "int;"}, gcd},
    {{"lcm", ARGUMENTS::EXACTLY, "int;"}, lcm},
    {{"prime", ARGUMENTS::NONE},
     [](const TYPE_CALL& how) {
         BIG_INT scratch;
         bool prime = big_int_is_prime(receiver_int(how.node, how.receiver, scratch));
         how.results->append(CALL_ARG::of_bool(prime ? 1 : 0, PASS::LITERAL));
     }},
    {{"abs", ARGUMENTS::NONE},
     [](const TYPE_CALL& how) {
         BIG_INT scratch;
         how.results->append(CALL_ARG::of_int(absolute(receiver_int(how.node, how.receiver, scratch)), PASS::LITERAL));
     }},
    {{"sgn", ARGUMENTS::NONE},
     [](const TYPE_CALL& how) {
         BIG_INT scratch;
         how.results->append(CALL_ARG::of_int(sign_of(receiver_int(how.node, how.receiver, scratch))));
     }},
    {{"real", ARGUMENTS::NONE},
     [](const TYPE_CALL& how) {
         BIG_INT scratch;
         how.results->append(CALL_ARG::of_real(BIG_REAL(receiver_int(how.node, how.receiver, scratch), 0)));
     }},
    {{"random", ARGUMENTS::EXACTLY, "int;int;"}, random_int},
};

}  // namespace

bool builtin_int_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver) {
    function_name.note(*args);
    return run_type_method(int_functions, TYPE_CALL{node, args, results, receiver});
}

bool builtin_int_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    procedure_name.note(*args);
    if (!key_is(args, SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT)) return false;
    // An empty argument empties the receiver.
    OBJECT* value = replaced_receiver(node, args, receiver, procedure_name.text(), "int");
    // A refusal of the assignment leaves the receiver as it was.
    (void)value->assign_value(argument_value(args, 0));
    return true;
}
