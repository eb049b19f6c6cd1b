#include "types/real_functions.h"

#include <new>

#include "base/messages.h"
#include "base/real_settings.h"
#include "base/run_scoped.h"
#include "eval/object_checks.h"
#include "front/tree_node.h"
#include "number/arith.h"
#include "number/big_real.h"
#include "number/real_hyperbolic.h"
#include "number/real_powers.h"
#include "number/real_trig.h"
#include "types/method_frame.h"

namespace {

// The text of the latest refusal "Infeasible function argument '%s'".
RUN_SCOPED<STRING> refusal_text;

enum class OPERANDS { NONE, RECEIVER, RECEIVER_AND_ARGUMENT };

using KERNEL_1 = BIG_REAL (*)(const BIG_REAL&);
using KERNEL_2 = BIG_REAL (*)(const BIG_REAL&, const BIG_REAL&);

BIG_REAL real_ld(const BIG_REAL& x) { return real_log(x, BIG_REAL(2)); }
BIG_REAL real_lg(const BIG_REAL& x) { return real_log(x, BIG_REAL(10)); }
BIG_REAL real_crt(const BIG_REAL& x) { return real_root(x, BIG_REAL(3)); }

// What a function of real computes: a kernel's value, or the exact
// absolute value or sign, or pi.
enum class REAL_FUNCTION { KERNEL, ABSOLUTE, SIGN, PI };

struct FUNCTION_ENTRY {
    METHOD_PATTERN pattern;
    KERNEL_1 one;  // of the receiver
    KERNEL_2 two;  // of the receiver and argument 1
    REAL_FUNCTION kind = REAL_FUNCTION::KERNEL;
};

const METHOD_TABLE<FUNCTION_ENTRY> real_functions{
    {{"sqrt", ARGUMENTS::NONE}, real_sqrt, nullptr},
    {{"sin", ARGUMENTS::NONE}, real_sin, nullptr},
    {{"cos", ARGUMENTS::NONE}, real_cos, nullptr},
    {{"tan", ARGUMENTS::NONE}, real_tan, nullptr},
    {{"cot", ARGUMENTS::NONE}, real_cot, nullptr},
    {{"exp", ARGUMENTS::NONE}, real_exp, nullptr},
    {{"ln", ARGUMENTS::NONE}, real_ln, nullptr},
    {{"ld", ARGUMENTS::NONE}, real_ld, nullptr},
    {{"lg", ARGUMENTS::NONE}, real_lg, nullptr},
    {{"log", ARGUMENTS::EXACTLY, "real;"}, nullptr, real_log},
    {{"pot", ARGUMENTS::EXACTLY, "real;"}, nullptr, real_pot},
    {{"crt", ARGUMENTS::NONE}, real_crt, nullptr},
    {{"root", ARGUMENTS::EXACTLY, "real;"}, nullptr, real_root},
    {{"sinh", ARGUMENTS::NONE}, real_sinh, nullptr},
    {{"cosh", ARGUMENTS::NONE}, real_cosh, nullptr},
    {{"tanh", ARGUMENTS::NONE}, real_tanh, nullptr},
    {{"coth", ARGUMENTS::NONE}, real_coth, nullptr},
    {{"arcsin", ARGUMENTS::NONE}, real_arcsin, nullptr},
    {{"arccos", ARGUMENTS::NONE}, real_arccos, nullptr},
    {{"arctan", ARGUMENTS::NONE}, real_arctan, nullptr},
    {{"arccot", ARGUMENTS::NONE}, real_arccot, nullptr},
    {{"arsinh", ARGUMENTS::NONE}, real_arsinh, nullptr},
    {{"arcosh", ARGUMENTS::NONE}, real_arcosh, nullptr},
    {{"artanh", ARGUMENTS::NONE}, real_artanh, nullptr},
    {{"arcoth", ARGUMENTS::NONE}, real_arcoth, nullptr},
    {{"abs", ARGUMENTS::NONE}, nullptr, nullptr, REAL_FUNCTION::ABSOLUTE},
    {{"sgn", ARGUMENTS::NONE}, nullptr, nullptr, REAL_FUNCTION::SIGN},
    {{"pi", ARGUMENTS::NONE}, nullptr, nullptr, REAL_FUNCTION::PI},
};

// The absolute value and the sign are exact: no digit is cut and none
// rounded; a shorter fraction is padded to the precision.
BIG_REAL exact_result(BIG_REAL value, int precision) {
    if (value.scale < precision) value.set_scale(precision);
    return value;
}

BIG_REAL absolute(const BIG_REAL& x) { return x.greater(BIG_REAL(0)) ? x : x.multiply(BIG_REAL(-1)); }

BIG_REAL sign_of(const BIG_REAL& x) {
    if (x.is_zero()) return BIG_REAL(0);
    return BIG_REAL(x.greater(BIG_REAL(0)) ? 1 : -1);
}

// The kernel's result brought to the precision: cut, and a fraction of
// nines only lifted to the next whole number away from zero.
BIG_REAL kernel_result(BIG_REAL value, int precision) {
    value.set_scale(precision);
    value.round_up_nines();
    return value;
}

class FUNCTION_CALL {
public:
    FUNCTION_CALL(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, const STRING& name)
        : node_(node), args_(args), receiver_(receiver), name_(name) {}

    void raise_if(const char* failure) { raise_failure(node_, FUNCTION_ERROR, name_, failure); }

    // The receiver's value, and argument 1's when the key has one, after
    // their checks.
    const BIG_REAL& receiver_value() {
        raise_if(check_object_exists(node_, receiver_));
        OBJECT* value = designated_value(receiver_);
        raise_if(check_object_not_empty(node_, value));
        return *value->data.real_value;
    }
    const BIG_REAL& argument() {
        raise_if(check_arg_not_empty(args_, 0));
        return *argument_value(args_, 0)->data.real_value;
    }

    [[noreturn]] void refuse(const ARITH& refusal) {
        refusal_text = STRING(0, message_text("unzfunarg"), refusal.message.text());
        raise_error(node_, FUNCTION_ERROR, name_.text(), refusal_text.text(), ERROR_KIND::SYSTEM);
    }

private:
    TREE_NODE* node_;
    CALL_ARGS* args_;
    CALL_ARG receiver_;
    const STRING& name_;
};

// A kernel function's value at the raised precision; a refusal of the
// kernel becomes the language's error.
BIG_REAL kernel_value(FUNCTION_CALL& call, const FUNCTION_ENTRY& entry) {
    const BIG_REAL& x = call.receiver_value();
    const BIG_REAL* a = entry.two != nullptr ? &call.argument() : nullptr;
    try {
        return a != nullptr ? entry.two(x, *a) : entry.one(x);
    } catch (const ARITH& refusal) {
        call.refuse(refusal);
    } catch (const REAL_RANGE_EXCEEDED&) {
        call.raise_if(message_text("werlieauszulber"));
        throw;
    } catch (const std::bad_alloc&) {
        // A result that could not be held, such as an exact power whose
        // digits leave the int range.
        call.raise_if(message_text("werlieauszulber"));
        throw;
    }
}

}  // namespace

bool real_mathematical_function(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                                const STRING& name) {
    int precision = get_real_precision();
    FUNCTION_CALL call(node, args, receiver, name);
    BIG_REAL result;
    const FUNCTION_ENTRY* found = real_functions.find(*args, node);
    if (found == nullptr) return false;
    switch (found->kind) {
    // The kernels decide the true digits at the precision themselves, with
    // as many guard digits as each value needs.
    case REAL_FUNCTION::KERNEL: result = kernel_result(kernel_value(call, *found), precision); break;
    case REAL_FUNCTION::ABSOLUTE: result = exact_result(absolute(call.receiver_value()), precision); break;
    case REAL_FUNCTION::SIGN: result = exact_result(sign_of(call.receiver_value()), precision); break;
    case REAL_FUNCTION::PI: result = kernel_result(real_pi(), precision); break;
    }
    results->append(CALL_ARG::of_real(result));
    return true;
}
