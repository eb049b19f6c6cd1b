// The ten comparisons == != @@ !@ ?? !? < > <= >=, whose operands may be
// chains of alternatives: `x == 1 | 2` holds when one alternative satisfies
// the comparison, `a & b < c` when every one does.
//
// Every operand node (every alternative) gets a frame of its own on its
// argument cache for one run of the comparison, so that it is evaluated at
// most once however many pairs it takes part in, and not at all when the
// outcome is known before its turn.
#include "eval/comparisons.h"

#include <cstring>

#include "base/error.h"
#include "base/str_data.h"
#include "base/messages.h"
#include "eval/arg_cache.h"
#include "eval/direct_operands.h"
#include "eval/eval_args.h"
#include "eval/owned_values.h"
#include "eval/value_watches.h"
#include "exec/user_operator.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "object/element_services.h"
#include "object/object.h"
#include "object/object_compare.h"
#include "number/big_int.h"
#include "object/object_operators.h"
#include "object/object_order.h"
#include "object/type_id.h"

namespace {

using COMPARATOR = bool (*)(TREE_NODE* node, const CALL_ARG& context, TREE_NODE* left, TREE_NODE* right);

// The operator as its name in messages.
struct OPERATOR_NAME {
    const char* text;
    explicit OPERATOR_NAME(const TREE_NODE* node) : text(node_op_spelling(node->op)) {}
};

bool is_alternative_chain(const TREE_NODE* node) {
    return (node->op == NODE_OP::EVERY_OF || node->op == NODE_OP::ANY_OF) && node->text == nullptr &&
           node->number() == nullptr;
}

bool compare_alternatives(TREE_NODE* node, const CALL_ARG& context, TREE_NODE* left, TREE_NODE* right,
                          COMPARATOR comparator) {
    TREE_NODE* chain = is_alternative_chain(left) ? left : is_alternative_chain(right) ? right : nullptr;
    if (chain == nullptr) return comparator(node, context, left, right);
    bool every = chain->op == NODE_OP::EVERY_OF;
    NODE_LIST alternatives;
    collect_operands(chain, chain->op, alternatives);
    for (TREE_NODE* alternative : alternatives) {
        bool outcome = chain == left ? compare_alternatives(node, context, alternative, right, comparator)
                                     : compare_alternatives(node, context, left, alternative, comparator);
        if (outcome != every) return outcome;
    }
    return every;
}

// The single value of one operand. While no run of the comparison holds a
// frame on the operand it is evaluated straight into a list in this
// record's frame; otherwise into the operand's top cache frame, once per run
// of the comparison, and that frame keeps it.
class OPERAND_VALUE {
public:
    OPERAND_VALUE(TREE_NODE* node, TREE_NODE* operand, const CALL_ARG& context) {
        RESULT_LIST* values = &local_.list;
        if (argument_cache_depth(operand) == 0) {
            evaluate_operand_values(operand, context, *values);
        } else {
            values = values_of_cache_frame(operand, context, ARGUMENTS_OF::OPERATOR);
        }
        if (const char* failure = check_operand_count(operand, values->count, 1)) {
            raise_error(node, ROUTINE_KIND::OPERATOR, OPERATOR_NAME(node).text, failure, ERROR_KIND::SYSTEM);
        }
        item = values->head->item.object;
    }

    OBJECT* item;  // as evaluated, before its alias chain is followed

private:
    LOCAL_VALUES local_;
};

// The values of the two operands, the left one checked before the right
// one is evaluated; alias chains are followed once both are there, and
// references are not.
class OPERAND_PAIR {
public:
    [[gnu::always_inline]] OPERAND_PAIR(TREE_NODE* node, const CALL_ARG& context, TREE_NODE* left_node,
                                        TREE_NODE* right_node)
        : left_(node, left_node, context),
          left_watch_(may_run_code(right_node) && may_die_while_code_runs(left_.item) ? left_.item : nullptr),
          right_(node, right_node, context) {
        if (left_watch_.died()) raise_value_gone(node);
        left = left_.item->follow_alias_chain();
        right = right_.item->follow_alias_chain();
    }

private:
    OPERAND_VALUE left_;
    // The left value while the right one is evaluated: a right operand
    // that runs code may destroy it.
    DEATH_WATCH left_watch_;
    OPERAND_VALUE right_;

public:
    OBJECT* left;
    OBJECT* right;
};

// Two int operands read in place, with the room their arithmetic needs.
struct DIRECT_INT_PAIR {
    BIG_INT a_storage;
    BIG_INT b_storage;
    const BIG_INT* a = nullptr;
    const BIG_INT* b = nullptr;

    // False when an operand cannot be read in place.
    bool read(TREE_NODE* l, TREE_NODE* r, const CALL_ARG& context) {
        a = direct_int_ref(l, a_storage, context);
        b = a != nullptr ? direct_int_ref(r, b_storage, context) : nullptr;
        return b != nullptr;
    }
};

// Whether two int operands that direct_int_ref reads are equal, in
// `equal`. Out of line: the room for the numbers is made only where a
// machine word does not take them.
[[gnu::noinline]] bool direct_int_equality(TREE_NODE* l, TREE_NODE* r, bool& equal, const CALL_ARG& context) {
    DIRECT_INT_PAIR pair;
    if (!pair.read(l, r, context)) return false;
    equal = pair.a->equals(*pair.b);
    return true;
}

// Two ints read in place as machine words, the usual operands: `left`
// says what the left one read as, and the pair is read only where both are
// words. The read is inline in each comparison: its leaves, which are
// inline themselves, are most of its work.
struct DIRECT_WORD_PAIR {
    long long a;
    long long b;
    SMALL_READ left;

    [[gnu::always_inline]] bool read(TREE_NODE* l, TREE_NODE* r, const CALL_ARG& context) {
        left = small_int_value(l, a, context);
        return left == SMALL_READ::WORD && small_int_value(r, b, context) == SMALL_READ::WORD;
    }
};

// Whether the node is a char literal: a comparison with one is one of
// chars, which an int never reads as, so the ints need not be asked.
bool is_char_literal(const TREE_NODE* node) { return node->eval_handler == EVAL_HANDLER::eval_char_literal; }

// The chars of both operands read in place, into `x` and `y`; false where
// either is no char read in place.
bool chars_in_place(TREE_NODE* l, TREE_NODE* r, char& x, char& y, const CALL_ARG& context) {
    return direct_char_operand(l, x, context) && direct_char_operand(r, y, context);
}

// Whether the two texts are equal up to their ends, as strcmp finds
// them: read in line, since a literal is short and most texts differ from
// it at their first byte or two.
[[gnu::always_inline]] inline bool same_text(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (*a != *b) return false;
        if (*a == '\0') return true;
    }
}

bool is_str_literal(const TREE_NODE* node) {
    return node->eval_handler == EVAL_HANDLER::eval_str_literal && argument_cache_depth(node) == 0;
}

// A str literal and a variable (or a second literal) read in place:
// whether they are equal, in `equal`, as the general comparison of two strs
// decides it (a str without a value equals no literal); false where the
// variable holds no str, whose comparison the general way decides. Inline
// in its one caller: a comparison with a literal is the usual one.
[[gnu::always_inline]] inline bool str_literal_equality(const TREE_NODE* literal, TREE_NODE* other, bool& equal,
                                                        const CALL_ARG& context) {
    if (is_str_literal(other)) {
        equal = std::strcmp(literal->text, other->text) == 0;
        return true;
    }
    OBJECT* object = direct_variable_object(other, context);
    if (object == nullptr) return false;
    object = object->follow_alias_chain_then_reference();
    if (lower_letter(object->type) != TYPE_LETTER::STR) return false;
    // A str has a value exactly when it holds its text.
    if (object->data.word == nullptr) {
        equal = false;
        return true;
    }
    equal = same_text(object->data.str->text.text(), literal->text);
    return true;
}

// equality_in_place of operands neither of which is a str literal. Out of
// line: the comparison with a literal is read in its caller's frame.
[[gnu::noinline]] bool equality_without_str_literal(TREE_NODE* l, TREE_NODE* r, bool& equal, const CALL_ARG& context) {
    char x;
    char y;
    if (is_char_literal(l) || is_char_literal(r)) {
        if (!chars_in_place(l, r, x, y, context)) return false;
        equal = x == y;
        return true;
    }
    // Ints first, the usual operands, in machine words before the numbers;
    // an operand that reads as an int never reads as a char, so the order
    // decides nothing else.
    DIRECT_WORD_PAIR words;
    if (words.read(l, r, context)) {
        equal = words.a == words.b;
        return true;
    }
    if (words.left != SMALL_READ::NOT_IN_PLACE && direct_int_equality(l, r, equal, context)) return true;
    if (!chars_in_place(l, r, x, y, context)) return false;
    equal = x == y;
    return true;
}

// A str literal and a str, two chars (literals or variables), or two int
// literals, variables with values or their arithmetic, read in place:
// whether they are equal, in `equal`; false when the operands are of
// another kind. Inline in its callers.
[[gnu::always_inline]] inline bool equality_in_place(TREE_NODE* l, TREE_NODE* r, bool& equal, const CALL_ARG& context) {
    // The literal is asked for on the right first, where it is written as a
    // rule.
    bool literal_right = is_str_literal(r);
    if (literal_right || is_str_literal(l))
        return literal_right ? str_literal_equality(r, l, equal, context) : str_literal_equality(l, r, equal, context);
    return equality_without_str_literal(l, r, equal, context);
}

// Inline: with the fast paths off, the general way pays one test.
[[gnu::always_inline]] inline bool direct_equality(TREE_NODE* l, TREE_NODE* r, bool& equal, const CALL_ARG& context) {
    return fast_paths_on && equality_in_place(l, r, equal, context);
}

// Whether both values are chars with values, the usual values of a
// comparison of chars, and then whether they are equal, in `equal`: by
// their bytes, as objects_equal finds them, without its walk of pairs.
bool chars_equal(const OBJECT* left, const OBJECT* right, bool& equal) {
    if (left->type != TYPE_LETTER::CHAR || right->type != TYPE_LETTER::CHAR || left->data.word == nullptr ||
        right->data.word == nullptr)
        return false;
    equal = left->char_value() == right->char_value();
    return true;
}

// The same for two ints with values, the usual values of a comparison in a
// loop: by their numbers, as objects_equal compares two defined ints.
bool ints_equal(const OBJECT* left, const OBJECT* right, bool& equal) {
    if (!holds_plain_int(left) || !holds_plain_int(right)) return false;
    equal = left->int_equals(right);
    return true;
}

// Either of the two, whose values objects_equal would compare by their
// payloads alone.
bool scalars_equal(const OBJECT* left, const OBJECT* right, bool& equal) {
    return ints_equal(left, right, equal) || chars_equal(left, right, equal);
}

bool compare_eq(TREE_NODE* node, const CALL_ARG& context, TREE_NODE* l, TREE_NODE* r) {
    bool equal;
    if (direct_equality(l, r, equal, context)) return equal;
    OPERAND_PAIR pair(node, context, l, r);
    if (scalars_equal(pair.left, pair.right, equal)) return equal;
    return objects_equal(pair.left, pair.right, true);
}

bool compare_ne(TREE_NODE* node, const CALL_ARG& context, TREE_NODE* l, TREE_NODE* r) {
    bool equal;
    if (direct_equality(l, r, equal, context)) return !equal;
    OPERAND_PAIR pair(node, context, l, r);
    if (scalars_equal(pair.left, pair.right, equal)) return !equal;
    return objects_not_equal(pair.left, pair.right);
}

bool compare_same(TREE_NODE* node, const CALL_ARG& context, TREE_NODE* l, TREE_NODE* r) {
    OPERAND_PAIR pair(node, context, l, r);
    return objects_identical(pair.left, pair.right);
}

bool compare_not_same(TREE_NODE* node, const CALL_ARG& context, TREE_NODE* l, TREE_NODE* r) {
    OPERAND_PAIR pair(node, context, l, r);
    return objects_not_identical(pair.left, pair.right);
}

bool compare_same_or_eq(TREE_NODE* node, const CALL_ARG& context, TREE_NODE* l, TREE_NODE* r) {
    OPERAND_PAIR pair(node, context, l, r);
    return objects_identical_or_equal(pair.left, pair.right);
}

bool compare_not_same_or_eq(TREE_NODE* node, const CALL_ARG& context, TREE_NODE* l, TREE_NODE* r) {
    OPERAND_PAIR pair(node, context, l, r);
    return objects_not_identical_or_equal(pair.left, pair.right);
}

// The outcome of the user type's operator `<` on the pair.
bool user_less(TREE_NODE* node, OBJECT* left, OBJECT* right) {
    REFUSABLE<bool> less = user_less_outcome(node, CALL_ARG(left, PASS::CONSTANT_INPUT, false),
                                             CALL_ARG(right, PASS::CONSTANT_INPUT, false), left);
    if (less.refused()) {
        // The operator's name is built before the message buffer is read.
        STRING text(less.refusal);
        const OPERATOR_NAME name(node);
        raise_error(node, ROUTINE_KIND::OPERATOR, name.text, text.text(), ERROR_KIND::SYSTEM);
    }
    return less.value;
}

using ORDER = const char* (*)(OBJECT*, OBJECT*, bool&);

// The outcome of an order comparison of two machine words.
bool words_ordered(long long a, long long b, COMPARISON kind) {
    switch (kind) {
    case COMPARISON::LESS: return a < b;
    case COMPARISON::GREATER: return a > b;
    case COMPARISON::LESS_EQUAL: return a <= b;
    default: return a >= b;
    }
}

// The order (<, >, <= or >=) of two int literals,
// variables with values or their arithmetic, read in place as the order
// operators would compare them, into `outcome`; false when the operands are
// of another kind.
[[gnu::noinline]] bool direct_int_order(TREE_NODE* l, TREE_NODE* r, COMPARISON kind, bool& outcome,
                                        const CALL_ARG& context) {
    DIRECT_INT_PAIR pair;
    if (!pair.read(l, r, context)) return false;
    const BIG_INT* a = pair.a;
    const BIG_INT* b = pair.b;
    switch (kind) {
    case COMPARISON::LESS: outcome = a->less(*b); break;
    case COMPARISON::GREATER: outcome = !a->less(*b) && !a->equals(*b); break;
    case COMPARISON::LESS_EQUAL: outcome = a->less(*b) || a->equals(*b); break;
    default: outcome = !a->less(*b); break;
    }
    return true;
}

// The order (<, >, <= or >=) of two reals, or real arithmetic, that
// direct_word_number reads in place, as the order operators compare their
// values, into `outcome`; false when the operands are of another kind (an
// int against a real is refused the general way).
[[gnu::noinline]] bool direct_real_order(TREE_NODE* l, TREE_NODE* r, COMPARISON kind, bool& outcome,
                                         const CALL_ARG& context) {
    WORD_NUMBER a;
    WORD_NUMBER b;
    if (!direct_word_number(l, a, context) || !a.real || !direct_word_number(r, b, context) || !b.real) return false;
    outcome = words_ordered(word_number_order(a, b), 0, kind);
    return true;
}

// The order (<, >, <= or >=) of two operands read in place, in machine
// words or else as numbers, into `outcome`; false when the operands are of
// another kind.
bool words_in_order(TREE_NODE* l, TREE_NODE* r, COMPARISON kind, bool& outcome, const CALL_ARG& context) {
    long long a;
    long long b;
    if (is_char_literal(l) || is_char_literal(r)) {
        // Chars order as signed bytes; the empty char (0) is refused by the
        // general way.
        char x;
        char y;
        if (!chars_in_place(l, r, x, y, context) || x == 0 || y == 0) return false;
        a = static_cast<signed char>(x);
        b = static_cast<signed char>(y);
    } else {
        DIRECT_WORD_PAIR words;
        if (!words.read(l, r, context)) {
            if (words.left != SMALL_READ::NOT_IN_PLACE && direct_int_order(l, r, kind, outcome, context)) return true;
            return direct_real_order(l, r, kind, outcome, context);
        }
        a = words.a;
        b = words.b;
    }
    outcome = words_ordered(a, b, kind);
    return true;
}

// Inline: with the fast paths off, the general way pays one test.
[[gnu::always_inline]] inline bool direct_order(TREE_NODE* l, TREE_NODE* r, COMPARISON kind, bool& outcome,
                                                const CALL_ARG& context) {
    return fast_paths_on && words_in_order(l, r, kind, outcome, context);
}

// The order of two values that are ints with values one link away, the
// usual values of a comparison in a loop, into `outcome`: every operand
// check of the order operators passes for them, and they compare the
// numbers. False for every other pair.
bool ints_in_order(OBJECT* left, OBJECT* right, COMPARISON kind, bool& outcome) {
    const OBJECT* a = left->follow_one_link();
    const OBJECT* b = right->follow_one_link();
    if (!holds_plain_int(a) || !holds_plain_int(b)) return false;
    if (a->holds_int_word() && b->holds_int_word()) {
        outcome = words_ordered(a->int_word(), b->int_word(), kind);
        return true;
    }
    BIG_INT x_scratch, y_scratch;
    const BIG_INT& x = a->int_number(x_scratch);
    const BIG_INT& y = b->int_number(y_scratch);
    switch (kind) {
    case COMPARISON::LESS: outcome = x.less(y); break;
    case COMPARISON::GREATER: outcome = x.greater(y); break;
    case COMPARISON::LESS_EQUAL: outcome = x.less(y) || x.equals(y); break;
    default: outcome = !x.less(y); break;
    }
    return true;
}

// `kind` says how <, >, <= and >= follow from the user type's `<`.
bool compare_order(TREE_NODE* node, const CALL_ARG& context, TREE_NODE* l, TREE_NODE* r, ORDER order, COMPARISON kind) {
    bool outcome;
    if (direct_order(l, r, kind, outcome, context)) return outcome;
    OPERAND_PAIR pair(node, context, l, r);
    if (ints_in_order(pair.left, pair.right, kind, outcome)) return outcome;
    if (lower_letter(pair.left->follow_alias_chain_then_reference()->type) != TYPE_LETTER::INSTANCE) {
        bool outcome = false;
        if (const char* failure = order(pair.left, pair.right, outcome)) {
            raise_error(node, ROUTINE_KIND::OPERATOR, OPERATOR_NAME(node).text, failure, ERROR_KIND::SYSTEM);
        }
        return outcome;
    }
    bool less = user_less(node, pair.left, pair.right);
    switch (kind) {
    case COMPARISON::LESS: return less;
    case COMPARISON::GREATER: return !less && objects_not_equal(pair.left, pair.right);
    case COMPARISON::LESS_EQUAL: return less || objects_equal(pair.left, pair.right, true);
    default: return !less;
    }
}

bool compare_lt(TREE_NODE* node, const CALL_ARG& context, TREE_NODE* l, TREE_NODE* r) {
    return compare_order(node, context, l, r, op_less, COMPARISON::LESS);
}

bool compare_gt(TREE_NODE* node, const CALL_ARG& context, TREE_NODE* l, TREE_NODE* r) {
    return compare_order(node, context, l, r, op_greater, COMPARISON::GREATER);
}

bool compare_le(TREE_NODE* node, const CALL_ARG& context, TREE_NODE* l, TREE_NODE* r) {
    return compare_order(node, context, l, r, op_less_equal, COMPARISON::LESS_EQUAL);
}

bool compare_ge(TREE_NODE* node, const CALL_ARG& context, TREE_NODE* l, TREE_NODE* r) {
    return compare_order(node, context, l, r, op_greater_equal, COMPARISON::GREATER_EQUAL);
}

// The cache frames of both operands for one run of the comparison.
class OPERAND_FRAMES {
public:
    explicit OPERAND_FRAMES(TREE_NODE* node) : node_(node) {
        push_arg_cache_frame(node_->left);
        try {
            push_arg_cache_frame(node_->right);
        } catch (...) {
            pop_arg_cache_frame(node_->left);
            throw;
        }
    }
    ~OPERAND_FRAMES() {
        pop_arg_cache_frame(node_->left);
        pop_arg_cache_frame(node_->right);
    }
    OPERAND_FRAMES(const OPERAND_FRAMES&) = delete;
    OPERAND_FRAMES& operator=(const OPERAND_FRAMES&) = delete;

private:
    TREE_NODE* node_;
};

// Two plain operands are evaluated once each anyway: while no run of the
// comparison (a recursive one) holds frames on them, they need none.
bool needs_frames(const TREE_NODE* node) {
    return is_alternative_chain(node->left) || is_alternative_chain(node->right) ||
           argument_cache_depth(node->left) > 0 || argument_cache_depth(node->right) > 0;
}

bool comparison_run(TREE_NODE* node, const CALL_ARG& context, COMPARATOR comparator) {
    if (!needs_frames(node)) return comparator(node, context, node->left, node->right);
    OPERAND_FRAMES frames(node);
    return compare_alternatives(node, context, node->left, node->right, comparator);
}

void run_comparison(TREE_NODE* node, const CALL_ARG& context, RESULT_LIST& values, COMPARATOR comparator) {
    values.append(CALL_ARG::of_bool(comparison_run(node, context, comparator) ? 1 : 0, PASS::CONSTANT_RESULT));
}

static_assert(static_cast<int>(EVAL_HANDLER::eval_ge) - static_cast<int>(EVAL_HANDLER::eval_eq) == 9,
              "the ten comparison handlers are listed together");

// The comparator that the node's handler runs; null for every other handler.
COMPARATOR comparator_of(TREE_NODE::EVAL_HANDLER handler) {
    switch (handler) {
    case EVAL_HANDLER::eval_eq: return compare_eq;
    case EVAL_HANDLER::eval_ne: return compare_ne;
    case EVAL_HANDLER::eval_same: return compare_same;
    case EVAL_HANDLER::eval_not_same: return compare_not_same;
    case EVAL_HANDLER::eval_same_or_eq: return compare_same_or_eq;
    case EVAL_HANDLER::eval_not_same_or_eq: return compare_not_same_or_eq;
    case EVAL_HANDLER::eval_lt: return compare_lt;
    case EVAL_HANDLER::eval_gt: return compare_gt;
    case EVAL_HANDLER::eval_le: return compare_le;
    case EVAL_HANDLER::eval_ge: return compare_ge;
    default: return nullptr;
    }
}

}  // namespace

void TREE_NODE::eval_eq(const CALL_ARG& context, RESULT_LIST& values) {
    run_comparison(this, context, values, compare_eq);
}
void TREE_NODE::eval_ne(const CALL_ARG& context, RESULT_LIST& values) {
    run_comparison(this, context, values, compare_ne);
}
void TREE_NODE::eval_same(const CALL_ARG& context, RESULT_LIST& values) {
    run_comparison(this, context, values, compare_same);
}
void TREE_NODE::eval_not_same(const CALL_ARG& context, RESULT_LIST& values) {
    run_comparison(this, context, values, compare_not_same);
}
void TREE_NODE::eval_same_or_eq(const CALL_ARG& context, RESULT_LIST& values) {
    run_comparison(this, context, values, compare_same_or_eq);
}
void TREE_NODE::eval_not_same_or_eq(const CALL_ARG& context, RESULT_LIST& values) {
    run_comparison(this, context, values, compare_not_same_or_eq);
}
void TREE_NODE::eval_lt(const CALL_ARG& context, RESULT_LIST& values) {
    run_comparison(this, context, values, compare_lt);
}
void TREE_NODE::eval_gt(const CALL_ARG& context, RESULT_LIST& values) {
    run_comparison(this, context, values, compare_gt);
}
void TREE_NODE::eval_le(const CALL_ARG& context, RESULT_LIST& values) {
    run_comparison(this, context, values, compare_le);
}
void TREE_NODE::eval_ge(const CALL_ARG& context, RESULT_LIST& values) {
    run_comparison(this, context, values, compare_ge);
}

bool comparison_outcome(TREE_NODE* node, bool& outcome, const CALL_ARG& context) {
    COMPARATOR comparator = comparator_of(node->eval_handler);
    if (comparator == nullptr) return false;
    outcome = comparison_run(node, context, comparator);
    return true;
}

COMPARISON comparison_of(TREE_NODE::EVAL_HANDLER handler) {
    if (handler == EVAL_HANDLER::eval_lt) return COMPARISON::LESS;
    if (handler == EVAL_HANDLER::eval_gt) return COMPARISON::GREATER;
    if (handler == EVAL_HANDLER::eval_le) return COMPARISON::LESS_EQUAL;
    if (handler == EVAL_HANDLER::eval_ge) return COMPARISON::GREATER_EQUAL;
    if (handler == EVAL_HANDLER::eval_eq) return COMPARISON::EQUAL;
    if (handler == EVAL_HANDLER::eval_ne) return COMPARISON::NOT_EQUAL;
    return COMPARISON::NONE;
}

namespace {

// The comparison operator that a node without a bound handler runs, as the
// evaluation chooses it from the operator (a code node keeps no handler of
// its own: its tree is chosen anew at each run); NONE for any other node.
COMPARISON comparison_by_operator(const TREE_NODE* node) {
    if (node->text != nullptr || node->number() != nullptr) return COMPARISON::NONE;
    switch (node->op) {
    case NODE_OP::LESS: return COMPARISON::LESS;
    case NODE_OP::LESS_EQUAL: return COMPARISON::LESS_EQUAL;
    case NODE_OP::GREATER: return COMPARISON::GREATER;
    case NODE_OP::GREATER_EQUAL: return COMPARISON::GREATER_EQUAL;
    case NODE_OP::EQUAL: return COMPARISON::EQUAL;
    case NODE_OP::NOT_EQUAL: return COMPARISON::NOT_EQUAL;
    default: return COMPARISON::NONE;
    }
}

// The comparison of the kind given read in place: its outcome, in
// `outcome`; false, with nothing done, where its operands are not read in
// place. Inline in its two callers: a condition is read in its own frame.
[[gnu::always_inline]] inline bool compare_in_place(TREE_NODE* node, COMPARISON kind, bool& outcome,
                                                    const CALL_ARG& context) {
    if (!fast_paths_on || argument_cache_depth(node) != 0 || node->left == nullptr || node->right == nullptr)
        return false;
    if (kind != COMPARISON::EQUAL && kind != COMPARISON::NOT_EQUAL)
        return words_in_order(node->left, node->right, kind, outcome, context);
    bool equal;
    if (!equality_in_place(node->left, node->right, equal, context)) return false;
    outcome = kind == COMPARISON::EQUAL ? equal : !equal;
    return true;
}

}  // namespace

bool direct_comparison(TREE_NODE* node, bool& outcome, const CALL_ARG& context) {
    if (node == nullptr) return false;
    COMPARISON kind = comparison_of(node->eval_handler);
    return kind != COMPARISON::NONE && compare_in_place(node, kind, outcome, context);
}

bool direct_code_condition(TREE_NODE* code, bool& outcome, const CALL_ARG& context) {
    COMPARISON kind = comparison_by_operator(code);
    return kind != COMPARISON::NONE && compare_in_place(code, kind, outcome, context);
}
