// The logical operators !, || and &&. The two-operand ones read their right
// operand only when the left one leaves the outcome open.
#include "base/error.h"
#include "eval/direct_operands.h"
#include "eval/eval_args.h"
#include "front/tree_node.h"
#include "object/object.h"

namespace {

// The one defined bool that the operand child yields.
bool read_operand(TREE_NODE* node, TREE_NODE* operand, const CALL_ARG& context, const char* name) {
    EVAL_ARGS value(operand, context, true, ARGUMENTS_OF::OPERATOR);
    const char* failure = value.check_count(1);
    if (failure == nullptr) failure = value.check_type(0, TYPE_LETTER::BOOL, true);
    if (failure != nullptr) raise_error(node, ROUTINE_KIND::OPERATOR, name, failure, ERROR_KIND::SYSTEM);
    return value.value(0)->bool_value() != 0;
}

void append_bool(RESULT_LIST& values, bool truth) {
    values.append(CALL_ARG::of_bool(truth ? 1 : 0, PASS::CONSTANT_RESULT));
}

}  // namespace

void TREE_NODE::eval_not(const CALL_ARG& context, RESULT_LIST& values) {
    bool truth;
    if (direct_truth(right, truth, context)) {
        append_bool(values, !truth);
        return;
    }
    append_bool(values, !read_operand(this, right, context, "!"));
}

void TREE_NODE::eval_or(const CALL_ARG& context, RESULT_LIST& values) {
    append_bool(values, read_operand(this, left, context, "||") || read_operand(this, right, context, "||"));
}

void TREE_NODE::eval_and(const CALL_ARG& context, RESULT_LIST& values) {
    append_bool(values, read_operand(this, left, context, "&&") && read_operand(this, right, context, "&&"));
}
