// The logical operators !, || and &&. The two-operand ones read their right
// operand only when the left one leaves the outcome open.
#include "eval/logic_operators.h"

#include "base/error.h"
#include "base/fast_paths.h"
#include "eval/arg_cache.h"
#include "eval/comparisons.h"
#include "eval/direct_operands.h"
#include "eval/eval_args.h"
#include "eval/eval_dispatch.h"
#include "eval/owned_values.h"
#include "front/tree_node.h"
#include "object/object.h"

namespace {

// The bool of an operand's values through the checks, which refuse any
// values but one defined bool. Out of line: the frame of an operator whose
// operand calls a routine keeps none of this work.
[[gnu::noinline]] bool checked_operand(TREE_NODE* node, TREE_NODE* operand, RESULT_LIST* values, const char* name) {
    EVAL_ARGS value(operand, values, false);
    const char* failure = value.check_count(1);
    if (failure == nullptr) failure = value.check_type(0, TYPE_LETTER::BOOL, true);
    if (failure != nullptr) raise_error(node, ROUTINE_KIND::OPERATOR, name, failure, ERROR_KIND::SYSTEM);
    return value.value(0)->bool_value() != 0;
}

bool logic_in_place(TREE_NODE* node, bool& truth, const CALL_ARG& context) {
    TREE_NODE::EVAL_HANDLER handler = node->eval_handler;
    bool either = handler == EVAL_HANDLER::eval_or;
    if (either || handler == EVAL_HANDLER::eval_and) {
        if (node->left == nullptr || node->right == nullptr || argument_cache_depth(node) != 0) return false;
        if (!logic_in_place(node->left, truth, context)) return false;
        // || is settled by a true left operand, && by a false one.
        return truth == either || logic_in_place(node->right, truth, context);
    }
    if (handler == EVAL_HANDLER::eval_not) {
        if (node->right == nullptr || argument_cache_depth(node) != 0 || !logic_in_place(node->right, truth, context))
            return false;
        truth = !truth;
        return true;
    }
    return direct_comparison(node, truth, context) || direct_truth(node, truth, context);
}

// The operand's truth read in place: 1 or 0, and -1 where direct_logic
// declines. Out of line: the frame of an operator whose operand calls a
// routine keeps none of this work.
[[gnu::noinline]] int operand_truth_in_place(TREE_NODE* operand, const CALL_ARG& context) {
    bool truth;
    if (!direct_logic(operand, truth, context)) return -1;
    return truth ? 1 : 0;
}

// The one defined bool that the operand child yields.
bool read_operand(TREE_NODE* node, TREE_NODE* operand, const CALL_ARG& context, const char* name) {
    int in_place = operand_truth_in_place(operand, context);
    if (in_place >= 0) return in_place != 0;
    // A comparison, the usual operand, gives its one bool without a list,
    // unless a running call holds frames on it.
    bool outcome;
    if (is_comparison_handler(operand->eval_handler) && argument_cache_depth(operand) == 0 &&
        comparison_outcome(operand, outcome, context))
        return outcome;
    OPERAND_VALUES values(operand, context);
    if (values.list->count == 1) {
        // The usual value, which the checks pass at their first test.
        const OBJECT* value = values.list->head->item.object->follow_alias_chain_then_reference();
        if (value->type == TYPE_LETTER::BOOL && value->data.word != nullptr && value->bool_value() != -1)
            return value->bool_value() != 0;
    }
    return checked_operand(node, operand, values.list, name);
}

void append_bool(RESULT_LIST& values, bool truth) {
    values.append(CALL_ARG::of_bool(truth ? 1 : 0, PASS::CONSTANT_RESULT));
}

}  // namespace

bool direct_logic(TREE_NODE* node, bool& truth, const CALL_ARG& context) {
    return fast_paths_on && node != nullptr && logic_in_place(node, truth, context);
}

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

bool is_word_logic(const TREE_NODE* node) {
    if (node == nullptr) return false;
    TREE_NODE::EVAL_HANDLER handler = settled_eval_handler(node);
    if (handler == EVAL_HANDLER::eval_or || handler == EVAL_HANDLER::eval_and)
        return is_word_logic(node->left) && is_word_logic(node->right);
    if (handler == EVAL_HANDLER::eval_not) return is_word_logic(node->right);
    if (comparison_of(handler) == COMPARISON::NONE) return false;
    const TREE_NODE* l = node->left;
    const TREE_NODE* r = node->right;
    if (is_member_side(l) && is_member_side(r)) return true;
    // Chars, where a side tells them from ints by its form.
    return is_char_side(l) && is_char_side(r) && (has_char_form(l) || has_char_form(r));
}

void watch_word_logic(const TREE_NODE* node) {
    if (node == nullptr) return;
    watch_argument_cache(node);
    watch_word_logic(node->left);
    watch_word_logic(node->right);
    // The index of `s.get(i)`, should the call's argument node not be it.
    if (node->is_call() && node->left != nullptr && !is_lone_argument(node->left))
        watch_word_logic(first_argument_node(const_cast<TREE_NODE*>(node->left)));
}

namespace {

bool logic_of_words(const TREE_NODE* node, const MEMBER_SIDES& sides, bool& truth);

// Two chars of a word logic read in place, as signed bytes into `a` and
// `b`; false where a side declines and, for an order, where either is the
// empty char, which the general way refuses there.
[[gnu::always_inline]] inline bool chars_of_words(const TREE_NODE* node, TREE_NODE::EVAL_HANDLER handler,
                                                  const MEMBER_SIDES& sides, long long& a, long long& b) {
    char x;
    char y;
    if (!sides.char_of(node->left, x) || !sides.char_of(node->right, y)) return false;
    if ((x == 0 || y == 0) && handler != EVAL_HANDLER::eval_eq && handler != EVAL_HANDLER::eval_ne) return false;
    a = static_cast<signed char>(x);
    b = static_cast<signed char>(y);
    return true;
}

// has_char_form of a side, where a member of an instance read by its name,
// the usual member side, is told by its handler without a look at its name.
[[gnu::always_inline]] inline bool side_of_chars(const TREE_NODE* node) {
    if (node->op != NODE_OP::MEMBER) return node->op == NODE_OP::CHAR_LITERAL;
    return node->eval_handler != EVAL_HANDLER::eval_member_named && has_char_form(node);
}

// A comparison of a word logic read in place; false where a side declines
// or the node is no comparison.
[[gnu::always_inline]] inline bool comparison_of_words(const TREE_NODE* node, const MEMBER_SIDES& sides, bool& truth) {
    long long a;
    long long b;
    TREE_NODE::EVAL_HANDLER handler = node->eval_handler;
    if (!is_comparison_handler(handler)) return false;
    if (side_of_chars(node->left) || side_of_chars(node->right)) {
        if (!chars_of_words(node, handler, sides, a, b)) return false;
    } else if (!sides.word(node->left, a) || !sides.word(node->right, b)) {
        return false;
    }
    switch (handler) {
    case EVAL_HANDLER::eval_lt: truth = a < b; return true;
    case EVAL_HANDLER::eval_gt: truth = a > b; return true;
    case EVAL_HANDLER::eval_le: truth = a <= b; return true;
    case EVAL_HANDLER::eval_ge: truth = a >= b; return true;
    case EVAL_HANDLER::eval_eq: truth = a == b; return true;
    case EVAL_HANDLER::eval_ne: truth = a != b; return true;
    default: return false;
    }
}

// An operand of a logic operator: a comparison, the usual one, is read
// without a call.
[[gnu::always_inline]] inline bool operand_of_words(const TREE_NODE* node, const MEMBER_SIDES& sides, bool& truth) {
    if (is_comparison_handler(node->eval_handler)) return comparison_of_words(node, sides, truth);
    return logic_of_words(node, sides, truth);
}

bool logic_of_words(const TREE_NODE* node, const MEMBER_SIDES& sides, bool& truth) {
    switch (node->eval_handler) {
    case EVAL_HANDLER::eval_or:
        if (!operand_of_words(node->left, sides, truth)) return false;
        return truth || operand_of_words(node->right, sides, truth);
    case EVAL_HANDLER::eval_and:
        if (!operand_of_words(node->left, sides, truth)) return false;
        return !truth || operand_of_words(node->right, sides, truth);
    case EVAL_HANDLER::eval_not:
        if (!operand_of_words(node->right, sides, truth)) return false;
        truth = !truth;
        return true;
    default: return comparison_of_words(node, sides, truth);
    }
}

}  // namespace

bool word_logic_truth(const TREE_NODE* node, const CALL_ARG& context, bool& truth) {
    return watched_frames_held == 0 && logic_of_words(node, MEMBER_SIDES(context), truth);
}
