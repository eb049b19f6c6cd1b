// The arithmetic operators - + * / % ^ and the unary signs: each copies its
// left (or only) operand into a new object and applies the matching compound
// operator to that copy, the object model's for built-in types, the type's
// own operator routine for instances of user-defined types.
#include <memory>
#include <utility>

#include "base/error.h"
#include "base/fast_paths.h"
#include "base/str_data.h"
#include "eval/arg_cache.h"
#include "eval/direct_operands.h"
#include "eval/eval_args.h"
#include "eval/operand_presence.h"
#include "eval/operator_cores.h"
#include "eval/owned_values.h"
#include "eval/value_watches.h"
#include "exec/user_operator.h"
#include "front/tree_node.h"
#include "front/block_variables.h"
#include "object/object.h"
#include "number/big_int.h"
#include "object/object_operators.h"

namespace {

using OBJECT_OPERATOR = const char* (*)(OBJECT*, OBJECT*);
using CORE = void (*)(TREE_NODE*, const CALL_ARG&, const CALL_ARG&, RESULT_LIST*);

TYPE_LETTER value_letter(const CALL_ARG& operand) {
    return lower_letter(operand.object->follow_alias_chain_then_reference()->type);
}

[[noreturn]] void raise_operator(TREE_NODE* node, const char* name, const char* text) {
    raise_error(node, ROUTINE_KIND::OPERATOR, name, text, ERROR_KIND::SYSTEM);
}

void raise_if(TREE_NODE* node, const char* name, const char* text) {
    if (text != nullptr && *text != 0) raise_operator(node, name, text);
}

// The user type's compound operator on the result r, with the operand.
void run_user_operator(TREE_NODE* node, const char* user_operator, const char* name, const CALL_ARG& r,
                       const CALL_ARG& operand) {
    CALL_OUTCOME outcome = call_user_operator(node, user_operator, r, operand, nullptr);
    if (!outcome.answered) raise_operator(node, name, outcome.unanswered.text());
}

// minus, divide, modulo and caret: no second attempt.
void plain_core(TREE_NODE* node, const CALL_ARG& left, const CALL_ARG& right, RESULT_LIST* values, const char* name,
                const char* user_operator, OBJECT_OPERATOR apply) {
    CALL_ARG r = copy_operand(node, left, true, ROUTINE_KIND::OPERATOR, name);
    values->append(r);
    if (value_letter(left) == TYPE_LETTER::INSTANCE) {
        run_user_operator(node, user_operator, name, r, right);
        return;
    }
    raise_if(node, name, apply(r.object, right.object->follow_alias_chain()));
}

// Whether the object is a str, or a char, with a value: what a str's `+`
// appends without a check that could refuse it.
bool is_text_part(const OBJECT* object) {
    TYPE_LETTER letter = lower_letter(object->type);
    return (letter == TYPE_LETTER::STR || letter == TYPE_LETTER::CHAR) && object->data.word != nullptr;
}

// The sum of a str that an operator or a call computed (`a + " " + b` on its
// second `+`) and a text part: the temporary dies with the operator, so its
// text becomes the sum's instead of being copied into it. False, and nothing
// done, for every other pair of operands.
bool text_sum_of_temporary(const CALL_ARG& left, OBJECT* right_object, RESULT_LIST* values) {
    OBJECT* text = left.object;
    if (!fast_paths_on || !left.owned || left.mode == PASS::LITERAL || text->type != TYPE_LETTER::STR ||
        text->data.word == nullptr || text->has_referrers() || text == right_object || !is_text_part(right_object))
        return false;
    OBJECT* sum = new OBJECT(TYPE_LETTER::STR);
    values->append(CALL_ARG(sum, PASS::CONSTANT_EXPRESSION, true));
    sum->data.str->text = std::move(text->data.str->text);
    (void)op_plus_assign(sum, right_object);  // a text part is never refused
    return true;
}

// plus and times: when the left type refuses, the result is built from the
// right operand instead.
// A defined int before a defined real: the int's own operator refuses the
// real, after a copy of the int and a message made for nothing, and the
// real's operator takes the int.
bool int_before_real(const CALL_ARG& left, OBJECT* right_object) {
    OBJECT* l = left.object->follow_alias_chain_then_reference();
    OBJECT* r = right_object->follow_one_link();
    return lower_letter(l->type) == TYPE_LETTER::INT && lower_letter(r->type) == TYPE_LETTER::REAL && l->is_defined() &&
           r->is_defined();
}

void exchanging_core(TREE_NODE* node, const CALL_ARG& left, const CALL_ARG& right, RESULT_LIST* values,
                     EXCHANGING_OP op, const char* name, const char* user_operator, OBJECT_OPERATOR apply) {
    if (op == EXCHANGING_OP::PLUS && text_sum_of_temporary(left, right.object->follow_alias_chain(), values)) return;
    OBJECT* right_object = right.object->follow_alias_chain();
    if (!(fast_paths_on && int_before_real(left, right_object))) {
        CALL_ARG r = copy_operand(node, left, true, ROUTINE_KIND::OPERATOR, name);
        if (value_letter(left) == TYPE_LETTER::INSTANCE) {
            values->append(r);
            run_user_operator(node, user_operator, name, r, right);
            return;
        }
        std::unique_ptr<OBJECT> first(r.object);
        if (apply(first.get(), right_object) == nullptr) {
            values->append(CALL_ARG(first.release(), r.mode, true));
            return;
        }
    }
    OBJECT* right_value = right.object->follow_alias_chain_then_reference();
    OBJECT* n = new OBJECT(lower_letter(right_value->type));
    values->append(CALL_ARG(n, PASS::CONSTANT_RESULT, true));
    if (lower_letter(right_value->type) == TYPE_LETTER::INSTANCE) init_instance_from_prototype(n, right_value);
    raise_if(node, name, n->assign_value(right_object));
    raise_if(node, name, op_exchanged_assign(op, n, left.object->follow_alias_chain()));
}

[[noreturn, gnu::noinline, gnu::cold]] void refuse_operand_count(TREE_NODE* node, const TREE_NODE* operand, int count,
                                                                 const char* name) {
    raise_operator(node, name, check_operand_count(operand, count, 1));
}

// The number of a new int value appended as the arithmetic operators
// append theirs: a new owned object, a constant expression.
BIG_INT& appended_int(RESULT_LIST& values) {
    OBJECT* result = new OBJECT(TYPE_LETTER::INT);
    values.append(CALL_ARG(result, PASS::CONSTANT_EXPRESSION, true));
    return *result->int_payload();
}

// A machine word appended so, kept in the new object's word where it fits.
void append_int_word(RESULT_LIST& values, long long word) {
    OBJECT* result = new OBJECT(TYPE_LETTER::INT);
    values.append(CALL_ARG(result, PASS::CONSTANT_EXPRESSION, true));
    result->set_int_value(word);
}

// Whether the object of an operand that the operator owns is an int that
// nothing but the operand's item knows: no link, no watch on its death, no
// mark, as a new object starts. It dies with the operator, so it can hold
// the result instead of a new object.
bool spare_int_object(const OBJECT* object) {
    return object->type == TYPE_LETTER::INT && object->has_int_payload() && object->in_fresh_state();
}

// a op b of two machine words into the object of the value in `owned`,
// the cell of `operands` whose object the operator owns (a literal, a
// call's result), when that is spare: the cell moves to the end of
// `values`, its object the result. False, and nothing done, where a new
// object takes the result. Out of line: operands that the operator does
// not own pay a test.
[[gnu::noinline]] bool word_result_in_operand(NODE_OP op, const OBJECT* a, const OBJECT* b, RESULT_LIST* operands,
                                              RESULT_LIST::CELL* owned, RESULT_LIST& values) {
    long long x;
    long long y;
    long long word;
    OBJECT* result = owned->item.object;
    if (!spare_int_object(result) || !a->int_word_value(x) || !b->int_word_value(y) || !small_operation(op, x, y, word))
        return false;
    result->set_int_value(word);
    owned->item.mode = PASS::CONSTANT_EXPRESSION;
    operands->move_cell_to_tail(owned, values);
    return true;
}

// a op b appended as the general path makes it, the operands untouched;
// false, and nothing appended, where the general path refuses. Operands and
// a result of machine words are computed there, as the integers would
// compute them.
bool append_int_result(NODE_OP op, const BIG_INT& a, const BIG_INT& b, RESULT_LIST& values) {
    long long x;
    long long y;
    long long word;
    if (a.word_value(x) && b.word_value(y) && small_operation(op, x, y, word)) {
        append_int_word(values, word);
        return true;
    }
    if (!int_operator_applies(op, a, b)) return false;
    BIG_INT& value = appended_int(values);
    // A sum is made in the result's own limbs, without a copy of a first.
    if ((op == NODE_OP::PLUS || op == NODE_OP::MINUS) && value.set_sum(a, b, op == NODE_OP::MINUS)) return true;
    value.copy_from(a);
    return apply_int_operator(op, value, b);
}

// The same for two ints with values, read without a number made for one
// that its word holds.
bool append_int_result_of(NODE_OP op, const OBJECT* a, const OBJECT* b, RESULT_LIST& values) {
    long long x;
    long long y;
    long long word;
    if (a->int_word_value(x) && b->int_word_value(y) && small_operation(op, x, y, word)) {
        append_int_word(values, word);
        return true;
    }
    BIG_INT a_scratch, b_scratch;
    return append_int_result(op, a->int_number(a_scratch), b->int_number(b_scratch), values);
}

// The same for evaluated operands that both hold an int with a value. Out
// of line, so that it adds nothing to the frame of an operator whose
// operand calls a routine.
[[gnu::noinline]] bool plain_int_operation(NODE_OP op, const CALL_ARG& left, const CALL_ARG& right,
                                           RESULT_LIST& values) {
    const OBJECT* a = left.object->follow_alias_chain_then_reference();
    const OBJECT* b = right.object->follow_alias_chain_then_reference();
    return holds_plain_int(a) && holds_plain_int(b) && append_int_result_of(op, a, b, values);
}

// plain_int_operation on the two values of `operands`, one of which the
// operator owns: a result of machine words goes into that operand's object
// where it is spare. Out of line, like plain_int_operation.
[[gnu::noinline]] bool owned_int_operation(NODE_OP op, RESULT_LIST* operands, RESULT_LIST& values) {
    CALL_ARG& left = operands->head->item;
    CALL_ARG& right = operands->tail->item;
    const OBJECT* a = left.object->follow_alias_chain_then_reference();
    const OBJECT* b = right.object->follow_alias_chain_then_reference();
    if (!holds_plain_int(a) || !holds_plain_int(b)) return false;
    if (word_result_in_operand(op, a, b, operands, right.owned ? operands->tail : operands->head, values)) return true;
    return append_int_result_of(op, a, b, values);
}

// The same for int arithmetic of literals and variables, read in place
// before anything is evaluated: two such operands straight into the result,
// nested arithmetic through a number of its own. Asked only with the fast
// paths on.
[[gnu::noinline]] bool direct_int_operation(TREE_NODE* node, NODE_OP op, const CALL_ARG& context, RESULT_LIST& values) {
    long long x = 0;
    long long y = 0;
    LEAF_READ left = direct_int_operand_word(node->left, context, x);
    LEAF_READ right = left != LEAF_READ::NONE ? direct_int_operand_word(node->right, context, y) : LEAF_READ::NONE;
    if (right != LEAF_READ::NONE) {
        long long word;
        if (left == LEAF_READ::WORD && right == LEAF_READ::WORD && small_operation(op, x, y, word)) {
            append_int_word(values, word);
            return true;
        }
        // A number past a word, where a kept number is read without one
        // made for it.
        BIG_INT a_scratch;
        BIG_INT b_scratch;
        return append_int_result(op, *direct_int_operand(node->left, context, a_scratch),
                                 *direct_int_operand(node->right, context, b_scratch), values);
    }
    // Nested arithmetic whose every value fits a machine word is computed
    // there, straight into the result's number.
    if (int_operator_of(node) == op && argument_cache_depth(node) == 0) {
        long long word;
        SMALL_READ read = small_arithmetic(node, op, word, context);
        if (read == SMALL_READ::WORD) {
            append_int_word(values, word);
            return true;
        }
        // An operand that no way reads in place (a call): the integers would
        // meet it as well.
        if (read == SMALL_READ::NOT_IN_PLACE) return false;
    }
    BIG_INT value;
    if (!direct_int_value(node, value, context)) return false;
    appended_int(values) = std::move(value);
    return true;
}

// Whether the object of an operand that the operator owns is a real that
// nothing but the operand's item knows, which may hold the result instead of
// a new object, as spare_int_object says for ints.
bool spare_real_object(const OBJECT* object) {
    return object->type == TYPE_LETTER::REAL && object->data.real_value != nullptr && object->in_fresh_state();
}

// Arithmetic with a real whose values machine words hold, read in place
// from the two values of `operands`, into an owned operand's object where
// it is spare, else into a new real: the value, the mode and the place in
// `values` that the general way gives its result (a copy of a real on the
// left, a real made from the right operand for an int on the left), without
// a copy of the left operand. False, with nothing done, where
// op_word_real_result declines. Out of line, like plain_int_operation.
[[gnu::noinline]] bool word_real_operation(NODE_OP op, RESULT_LIST* operands, RESULT_LIST& values) {
    CALL_ARG& left = operands->head->item;
    CALL_ARG& right = operands->tail->item;
    const OBJECT* a = left.object->follow_alias_chain_then_reference();
    const OBJECT* b = right.object->follow_alias_chain_then_reference();
    PASS mode = lower_letter(a->type) == TYPE_LETTER::REAL ? PASS::CONSTANT_EXPRESSION : PASS::CONSTANT_RESULT;
    RESULT_LIST::CELL* owned = right.owned ? operands->tail : left.owned ? operands->head : nullptr;
    if (owned != nullptr && spare_real_object(owned->item.object)) {
        if (!op_word_real_result(number_op_of(op), owned->item.object, a, b)) return false;
        owned->item.mode = mode;
        operands->move_cell_to_tail(owned, values);
        return true;
    }
    std::unique_ptr<OBJECT> result(new OBJECT(TYPE_LETTER::REAL));
    if (!op_word_real_result(number_op_of(op), result.get(), a, b)) return false;
    values.append(CALL_ARG(result.release(), mode, true));
    return true;
}

// Arithmetic with a real whose operands direct_word_number reads in place,
// into a new real appended as the general way appends its result (see
// word_real_operation). False, with nothing done, otherwise. Asked only with
// the fast paths on.
[[gnu::noinline]] bool direct_real_operation(TREE_NODE* node, NODE_OP op, const CALL_ARG& context,
                                             RESULT_LIST& values) {
    WORD_NUMBER a;
    WORD_NUMBER b;
    WORD_NUMBER result;
    if (!direct_word_number(node->left, a, context) || !direct_word_number(node->right, b, context) ||
        !word_real_result(number_op_of(op), a, b, result))
        return false;
    OBJECT* object = new OBJECT(TYPE_LETTER::REAL);
    values.append(CALL_ARG(object, a.real ? PASS::CONSTANT_EXPRESSION : PASS::CONSTANT_RESULT, true));
    object->data.real_value->set_word(result.digits, result.scale);
    return true;
}

[[gnu::noinline]] RESULT_LIST* new_operand_list() { return new RESULT_LIST; }

// The operation on the left value and the right operand's values, which
// follow it in `operands`. Out of line, like the evaluation of the operands
// that fail to be computed in place.
[[gnu::noinline]] void apply_binary(TREE_NODE* node, RESULT_LIST* operands, RESULT_LIST& values, NODE_OP op,
                                    CORE core) {
    if (operands->count != 2) refuse_operand_count(node, node->right, operands->count - 1, node_op_spelling(op));
    const CALL_ARG& left = operands->head->item;
    const CALL_ARG& right = operands->tail->item;
    if (left.owned || right.owned ? owned_int_operation(op, operands, values)
                                  : plain_int_operation(op, left, right, values))
        return;
    if (fast_paths_on && word_real_operation(op, operands, values)) return;
    core(node, left, right, &values);
}

// The values of an operand of several argument nodes or with a frame
// cached. Out of line: the frame of the operator keeps none of this work.
[[gnu::noinline]] void evaluate_operand_nodes(OWNED_VALUES& values, TREE_NODE* operand, const CALL_ARG& context) {
    values.evaluate(operand, context, ARGUMENTS_OF::OPERATOR);
}

// The same, with the values moved to the end of `operands`.
[[gnu::noinline]] void append_operand_nodes(RESULT_LIST* operands, TREE_NODE* operand, const CALL_ARG& context) {
    OWNED_VALUES own;
    own.evaluate(operand, context, ARGUMENTS_OF::OPERATOR);
    for (CALL_ARG& value : *own.list) {
        operands->append(value);
        value.owned = false;
    }
}

// The values of an operand, as OWNED_VALUES evaluates them for an
// operator; a single node with nothing cached is evaluated straight into
// the list, which keeps the frame of the operator small.
[[gnu::always_inline]] inline void evaluate_operand(OWNED_VALUES& values, TREE_NODE* operand, const CALL_ARG& context) {
    if (argument_cache_depth(operand) == 0) {
        FIXED_NODE_LIST* nodes = argument_nodes_of(operand);
        if (nodes->count == 1) {
            values.list = new_operand_list();
            nodes->head->node->evaluate(context, *values.list);
            return;
        }
    }
    evaluate_operand_nodes(values, operand, context);
}

// The values of the right operand appended to the left operand's list, as
// evaluate_operand gets them: a single node with nothing cached is
// evaluated straight into it; otherwise its own values are moved over.
// Both operands' values then live in one list, released with it.
[[gnu::always_inline]] inline void evaluate_right_operand(RESULT_LIST* operands, TREE_NODE* operand,
                                                          const CALL_ARG& context) {
    if (argument_cache_depth(operand) == 0) {
        FIXED_NODE_LIST* nodes = argument_nodes_of(operand);
        if (nodes->count == 1) {
            nodes->head->node->evaluate(context, *operands);
            return;
        }
    }
    append_operand_nodes(operands, operand, context);
}

// evaluate_right_operand while the left value, found first, is watched: a
// right operand that runs code may destroy it. Out of line, so that the
// usual operator, whose left value is its own or whose right operand runs
// no code, keeps no watch in its frame.
[[gnu::noinline]] void evaluate_right_operand_watched(TREE_NODE* node, RESULT_LIST* operands, TREE_NODE* operand,
                                                      const CALL_ARG& context) {
    EVALUATION_WATCH watch;
    watch.before(operand, *operands);
    evaluate_right_operand(operands, operand, context);
    watch.check(node);
}

// An operator and the operation on its values, in one word.
struct BINARY_KIND {
    NODE_OP op;
    CORE core;
};

// A recursion of the program passes through here on every level that
// computes with a call's result, so the operands are held without an
// EVAL_ARGS, the rare work is out of line, and the frame holds the node,
// the context, the list of values, the kind and the left operand's values.
[[gnu::noinline]] void general_binary(TREE_NODE* node, const CALL_ARG& context, RESULT_LIST& values,
                                      const BINARY_KIND& kind) {
    OWNED_VALUES left;
    evaluate_operand(left, node->left, context);
    if (left.list->count != 1) refuse_operand_count(node, node->left, left.list->count, node_op_spelling(kind.op));
    const CALL_ARG& found = left.list->head->item;
    if (found.owned || !may_die_while_code_runs(found.object) || !may_run_code(node->right)) {
        evaluate_right_operand(left.list, node->right, context);
    } else {
        evaluate_right_operand_watched(node, left.list, node->right, context);
    }
    apply_binary(node, left.list, values, kind.op, kind.core);
}

// Ints computed in place where the fast paths may, otherwise the general
// way as the last act, so that a recursion keeps no frame of this on the
// stack.
[[gnu::always_inline]] inline void binary_operator(TREE_NODE* node, const CALL_ARG& context, RESULT_LIST& values,
                                                   const BINARY_KIND& kind) {
    // With the fast paths off the general way is taken without a call.
    if (fast_paths_on &&
        (direct_int_operation(node, kind.op, context, values) || direct_real_operation(node, kind.op, context, values)))
        return;
    general_binary(node, context, values, kind);
}

void unary_operator(TREE_NODE* node, const CALL_ARG& context, RESULT_LIST& values, const char* name,
                    void (*core)(TREE_NODE*, const CALL_ARG&, RESULT_LIST*)) {
    require_operands(node, false);
    OPERAND_VALUES operand(node->right, context);
    if (operand.list->count != 1) refuse_operand_count(node, node->right, operand.list->count, name);
    core(node, operand.list->head->item, &values);
}

void unary_core(TREE_NODE* node, const CALL_ARG& operand, RESULT_LIST* values, const char* name,
                const char* user_operator, const char* (*apply)(OBJECT*)) {
    if (value_letter(operand) == TYPE_LETTER::INSTANCE) {
        CALL_ARG r = copy_operand(node, operand, false, ROUTINE_KIND::OPERATOR, name);
        values->append(r);
        run_user_operator(node, user_operator, name, r, operand);
        return;
    }
    CALL_ARG r = copy_operand(node, operand, true, ROUTINE_KIND::OPERATOR, name);
    values->append(r);
    raise_if(node, name, apply(r.object));
}

}  // namespace

CALL_ARG copy_operand(TREE_NODE* node, const CALL_ARG& operand, bool assign, ROUTINE_KIND routine_kind,
                      const char* routine_name) {
    OBJECT* value = operand.object->follow_alias_chain_then_reference();
    TYPE_LETTER letter = lower_letter(value->type);
    std::unique_ptr<OBJECT> result(new OBJECT(letter));
    if (letter == TYPE_LETTER::INSTANCE) init_instance_from_prototype(result.get(), value);
    if (assign) {
        if (const char* failure = result->assign_value(operand.object->follow_alias_chain())) {
            STRING text(failure);
            result.reset();
            raise_error(node, routine_kind, routine_name, text.text(), ERROR_KIND::SYSTEM);
        }
    }
    return CALL_ARG(result.release(), PASS::CONSTANT_EXPRESSION, true);
}

void plus_values(TREE_NODE* node, const CALL_ARG& left, const CALL_ARG& right, RESULT_LIST* values) {
    exchanging_core(node, left, right, values, EXCHANGING_OP::PLUS, "+", "+=", op_plus_assign);
}

void times_values(TREE_NODE* node, const CALL_ARG& left, const CALL_ARG& right, RESULT_LIST* values) {
    exchanging_core(node, left, right, values, EXCHANGING_OP::TIMES, "*", "*=", op_times_assign);
}

void minus_values(TREE_NODE* node, const CALL_ARG& left, const CALL_ARG& right, RESULT_LIST* values) {
    plain_core(node, left, right, values, "-", "-=", op_minus_assign);
}

void divide_values(TREE_NODE* node, const CALL_ARG& left, const CALL_ARG& right, RESULT_LIST* values) {
    plain_core(node, left, right, values, "/", "/=", op_divide_assign);
}

void modulo_values(TREE_NODE* node, const CALL_ARG& left, const CALL_ARG& right, RESULT_LIST* values) {
    plain_core(node, left, right, values, "%", "%=", op_modulo_assign);
}

void caret_values(TREE_NODE* node, const CALL_ARG& left, const CALL_ARG& right, RESULT_LIST* values) {
    plain_core(node, left, right, values, "^", "^=", op_power_assign);
}

void unary_plus_value(TREE_NODE* node, const CALL_ARG& operand, RESULT_LIST* values) {
    unary_core(node, operand, values, "+", "+=", op_unary_plus);
}

void unary_minus_value(TREE_NODE* node, const CALL_ARG& operand, RESULT_LIST* values) {
    unary_core(node, operand, values, "-", "-=", op_unary_minus);
}

void TREE_NODE::eval_plus(const CALL_ARG& context, RESULT_LIST& values) {
    static constexpr BINARY_KIND kind{NODE_OP::PLUS, plus_values};
    binary_operator(this, context, values, kind);
}

void TREE_NODE::eval_minus(const CALL_ARG& context, RESULT_LIST& values) {
    static constexpr BINARY_KIND kind{NODE_OP::MINUS, minus_values};
    binary_operator(this, context, values, kind);
}

void TREE_NODE::eval_times(const CALL_ARG& context, RESULT_LIST& values) {
    static constexpr BINARY_KIND kind{NODE_OP::TIMES, times_values};
    binary_operator(this, context, values, kind);
}

void TREE_NODE::eval_divide(const CALL_ARG& context, RESULT_LIST& values) {
    static constexpr BINARY_KIND kind{NODE_OP::DIVIDE, divide_values};
    binary_operator(this, context, values, kind);
}

void TREE_NODE::eval_modulo(const CALL_ARG& context, RESULT_LIST& values) {
    static constexpr BINARY_KIND kind{NODE_OP::MODULO, modulo_values};
    binary_operator(this, context, values, kind);
}

void TREE_NODE::eval_power(const CALL_ARG& context, RESULT_LIST& values) {
    static constexpr BINARY_KIND kind{NODE_OP::POWER, caret_values};
    binary_operator(this, context, values, kind);
}

void TREE_NODE::eval_unary_plus(const CALL_ARG& context, RESULT_LIST& values) {
    unary_operator(this, context, values, "+", unary_plus_value);
}

void TREE_NODE::eval_unary_minus(const CALL_ARG& context, RESULT_LIST& values) {
    unary_operator(this, context, values, "-", unary_minus_value);
}
