// The operators that yield many values or a pair: `n ** v` repeats a value,
// `a .. b`, `a .: b` and `a :. b` count between two ints or two chars, and
// `a -> b` makes an any2 pair.
#include <climits>
#include <cstdlib>
#include <new>

#include "base/error.h"
#include "base/messages.h"
#include "base/run_state.h"
#include "base/storage_limit.h"
#include "base/fast_paths.h"
#include "eval/arg_cache.h"
#include "eval/direct_operands.h"
#include "eval/eval_args.h"
#include "eval/operand_presence.h"
#include "eval/operator_cores.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/object.h"

namespace {

void check_single(TREE_NODE* node, EVAL_ARGS& operand, const char* name) {
    if (const char* failure = operand.check_count(1))
        raise_error(node, ROUTINE_KIND::OPERATOR, name, failure, ERROR_KIND::SYSTEM);
}

const char* range_name(const TREE_NODE* node) {
    if (node->has_op(NODE_OP::RANGE_UP)) return ".:";
    if (node->has_op(NODE_OP::RANGE_DOWN)) return ":.";
    return "..";
}

void range_operator(TREE_NODE* node, const CALL_ARG& context, RESULT_LIST& values) {
    EVAL_ARGS left(node->left, context, true, ARGUMENTS_OF::OPERATOR);
    check_single(node, left, range_name(node));
    EVAL_ARGS right(node->right, context, true, ARGUMENTS_OF::OPERATOR);
    check_single(node, right, range_name(node));
    range_values(node, left.items[0], right.items[0], range_direction(node), &values);
}

// Two ints with a value each: the bounds of an int range.
bool holds_int_bounds(OBJECT* a, OBJECT* b) {
    return lower_letter(a->type) == TYPE_LETTER::INT && lower_letter(b->type) == TYPE_LETTER::INT && a->is_defined() &&
           b->is_defined() && !a->int_is_empty() && !b->int_is_empty();
}

}  // namespace

namespace {

// At least this much storage goes to every value a range or `**` yields:
// its cell in the result list and its object.
constexpr std::size_t result_bytes = sizeof(RESULT_LIST::CELL) + sizeof(OBJECT);

// Whether `count` more values may join a list that holds `keep`.
bool values_within_reach(long long count, int keep) {
    return storage_within_reach(count, result_bytes) && count <= INT_MAX - keep;
}

// The number of values from one bound to the other, both included.
BIG_INT range_count(const BIG_INT& from, const BIG_INT& to, bool up) {
    BIG_INT count = up ? to.subtract(from) : from.subtract(to);
    count.pre_increment();
    return count;
}

// A count in a machine word; past 64 bits the largest one.
long long machine_count(const BIG_INT& count) {
    long long value;
    return count.machine_value(value) ? value : LLONG_MAX;
}

void count_range(const BIG_INT& from, const BIG_INT& to, bool up, RESULT_LIST* values) {
    BIG_INT i(from);
    for (;;) {
        values->append(CALL_ARG::of_int(i, PASS::LITERAL));
        if (i.equals(to)) return;
        if (up) {
            i.pre_increment();
        } else {
            i.pre_decrement();
        }
    }
}

}  // namespace

void int_range_values(TREE_NODE* node, const BIG_INT& from, const BIG_INT& to, int direction, RESULT_LIST* values) {
    if (from.equals(to)) {
        values->append(CALL_ARG::of_int(from, PASS::LITERAL));
        return;
    }
    bool up = from.less(to);
    if ((up && direction < 0) || (!up && direction > 0)) return;
    BIG_INT count = range_count(from, to, up);
    int keep = values->count;
    if (!values_within_reach(machine_count(count), keep))
        refuse_values_storage(node, range_name(node), values, keep, count);
    try {
        count_range(from, to, up, values);
    } catch (const std::bad_alloc&) {
        refuse_values_storage(node, range_name(node), values, keep, count);
    }
}

namespace {

// Characters count as signed bytes: 0x80 .. 0xFF lie below 0x00.
void char_range(signed char from, signed char to, int direction, RESULT_LIST* values) {
    int step = from < to ? 1 : -1;
    if (from != to && ((step > 0 && direction < 0) || (step < 0 && direction > 0))) return;
    for (int c = from;; c += step) {
        values->append(CALL_ARG::of_char(static_cast<char>(c)));
        if (c == to) return;
    }
}

}  // namespace

void range_values(TREE_NODE* node, const CALL_ARG& left, const CALL_ARG& right, int direction, RESULT_LIST* values) {
    OBJECT* a = left.object->follow_alias_chain_then_reference();
    OBJECT* b = right.object->follow_alias_chain_then_reference();
    // An int without a value has no place to count from or to.
    if (holds_int_bounds(a, b)) {
        BIG_INT a_scratch, b_scratch;
        int_range_values(node, a->int_number(a_scratch), b->int_number(b_scratch), direction, values);
        return;
    }
    if (lower_letter(a->type) == TYPE_LETTER::CHAR && lower_letter(b->type) == TYPE_LETTER::CHAR && a->is_defined() &&
        b->is_defined()) {
        char_range(static_cast<signed char>(a->char_value()), static_cast<signed char>(b->char_value()), direction,
                   values);
        return;
    }
    raise_error(node, ROUTINE_KIND::NONE, nullptr, message_text("erwintchalinrecpunpunope"), ERROR_KIND::SYSTEM);
}

bool is_range_node(const TREE_NODE* node) {
    bool range_op =
        node->has_op(NODE_OP::RANGE) || node->has_op(NODE_OP::RANGE_UP) || node->has_op(NODE_OP::RANGE_DOWN);
    return range_op && node->bracket_kind != BRACKET_KIND::CURLY && node->number() == nullptr &&
           (node->text != nullptr || node->left != nullptr || node->right != nullptr);
}

int range_direction(const TREE_NODE* node) {
    if (node->has_op(NODE_OP::RANGE_UP)) return 1;
    if (node->has_op(NODE_OP::RANGE_DOWN)) return -1;
    return 0;
}

bool range_bounds(TREE_NODE* node, const CALL_ARG& context, BIG_INT& from, BIG_INT& to, RESULT_LIST& values) {
    // Bounds that are int literals or int variables (`for(j, 1 .. n, ...)`)
    // are read where they stand: each yields its one int, and evaluating
    // them would only make objects for the copies below.
    BIG_INT low_scratch;
    BIG_INT high_scratch;
    if (const BIG_INT* low = direct_int_operand(node->left, context, low_scratch)) {
        if (const BIG_INT* high = direct_int_operand(node->right, context, high_scratch)) {
            from.copy_from(*low);
            to.copy_from(*high);
            return true;
        }
    }
    EVAL_ARGS left(node->left, context, true, ARGUMENTS_OF::OPERATOR);
    check_single(node, left, range_name(node));
    EVAL_ARGS right(node->right, context, true, ARGUMENTS_OF::OPERATOR);
    check_single(node, right, range_name(node));
    OBJECT* a = left.items[0].object->follow_alias_chain_then_reference();
    OBJECT* b = right.items[0].object->follow_alias_chain_then_reference();
    if (!holds_int_bounds(a, b)) {
        range_values(node, left.items[0], right.items[0], range_direction(node), &values);
        return false;
    }
    BIG_INT scratch;
    from.copy_from(a->int_number(scratch));
    to.copy_from(b->int_number(scratch));
    return true;
}

namespace {

void append_times(TREE_NODE* node, OBJECT* source, ASSIGN mode, long long times, RESULT_LIST* values) {
    for (long long i = 0; i < times; i++) {
        if (const char* failure = values->append(source, mode, false, false)) {
            raise_error(node, ROUTINE_KIND::OPERATOR, "**", failure, ERROR_KIND::SYSTEM);
        }
    }
}

}  // namespace

void repeat_value(TREE_NODE* node, const CALL_ARG& count, const CALL_ARG& value, RESULT_LIST* values) {
    BIG_INT scratch;
    const BIG_INT& n = count.object->follow_alias_chain_then_reference()->int_number(scratch);
    OBJECT* source = value.object->follow_alias_chain();
    ASSIGN mode = (!is_simple_type(source, true) && !is_constant_mode(value.mode)) ? ASSIGN::REFERENCE : ASSIGN::VALUE;
    if (n.is_negative() || n.is_empty()) return;
    long long times = machine_count(n);
    int keep = values->count;
    if (!values_within_reach(times, keep)) refuse_values_storage(node, "**", values, keep, n);
    try {
        append_times(node, source, mode, times, values);
    } catch (const std::bad_alloc&) {
        refuse_values_storage(node, "**", values, keep, n);
    }
}

void TREE_NODE::eval_repeat(const CALL_ARG& context, RESULT_LIST& values) {
    EVAL_ARGS left(this->left, context, true, ARGUMENTS_OF::OPERATOR);
    check_single(this, left, "**");
    if (const char* failure = left.check_type(0, TYPE_LETTER::INT, true))
        raise_error(this, ROUTINE_KIND::OPERATOR, "**", failure, ERROR_KIND::SYSTEM);
    EVAL_ARGS right(this->right, context, true, ARGUMENTS_OF::OPERATOR);
    check_single(this, right, "**");
    repeat_value(this, left.items[0], right.items[0], &values);
}

void TREE_NODE::eval_range(const CALL_ARG& context, RESULT_LIST& values) { range_operator(this, context, values); }

void TREE_NODE::eval_range_up(const CALL_ARG& context, RESULT_LIST& values) { range_operator(this, context, values); }

void TREE_NODE::eval_range_down(const CALL_ARG& context, RESULT_LIST& values) { range_operator(this, context, values); }

namespace {

// Two sides that are ints read in place (eval/direct_operands.h) make their
// pair without the lists and objects of the operands' evaluation: an edge
// address `i -> j` is written in every graph insert of a loop.
bool arrow_of_ints(TREE_NODE* node, const CALL_ARG& context, RESULT_LIST& values) {
    if (!fast_paths_on) return false;
    BIG_INT first_storage;
    const BIG_INT* first = direct_int_ref(node->left, first_storage, context);
    if (first == nullptr) return false;
    BIG_INT second_storage;
    const BIG_INT* second = direct_int_ref(node->right, second_storage, context);
    if (second == nullptr) return false;
    values.append(CALL_ARG::of_int_pair(*first, *second));
    return true;
}

}  // namespace

void TREE_NODE::eval_arrow(const CALL_ARG& context, RESULT_LIST& values) {
    require_operands(this, true);
    if (arrow_of_ints(this, context, values)) return;
    EVAL_ARGS left(this->left, context, true, ARGUMENTS_OF::OPERATOR);
    check_single(this, left, "->");
    EVAL_ARGS right(this->right, context, true, ARGUMENTS_OF::OPERATOR);
    check_single(this, right, "->");
    values.append(CALL_ARG::of_pair(left.items[0].object->follow_alias_chain(), ASSIGN::REFERENCE_OR_VALUE,
                                    right.items[0].object->follow_alias_chain(), ASSIGN::REFERENCE_OR_VALUE));
}
