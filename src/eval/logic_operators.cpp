// The logical operators !, || and &&. The two-operand ones read their right
// operand only when the left one leaves the outcome open.
#include "eval/logic_operators.h"

#include <algorithm>
#include <cstdint>

#include "base/error.h"
#include "base/fast_paths.h"
#include "eval/arg_cache.h"
#include "eval/comparisons.h"
#include "eval/direct_operands.h"
#include "eval/eval_args.h"
#include "eval/eval_dispatch.h"
#include "eval/owned_values.h"
#include "front/logic_rows.h"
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

namespace {

void watch_word_logic_nodes(const TREE_NODE* node) {
    if (node == nullptr) return;
    watch_argument_cache(node);
    watch_word_logic_nodes(node->left);
    watch_word_logic_nodes(node->right);
    // The index of `s.get(i)`, should the call's argument node not be it.
    if (node->is_call() && node->left != nullptr && !is_lone_argument(node->left))
        watch_word_logic_nodes(first_argument_node(const_cast<TREE_NODE*>(node->left)));
}

bool is_logic_handler(TREE_NODE::EVAL_HANDLER handler) {
    return handler == EVAL_HANDLER::eval_or || handler == EVAL_HANDLER::eval_and;
}

// The number of comparisons of a word logic, each a row of its layout.
int comparison_rows(const TREE_NODE* node) {
    TREE_NODE::EVAL_HANDLER handler = settled_eval_handler(node);
    if (is_logic_handler(handler)) return comparison_rows(node->left) + comparison_rows(node->right);
    if (handler == EVAL_HANDLER::eval_not) return comparison_rows(node->right);
    return 1;
}

// The outcomes for which the comparison holds, as LOGIC_ROW::holds marks
// them; 0 for no comparison.
uint8_t holding_orders(COMPARISON comparison) {
    auto less = static_cast<uint8_t>(LOGIC_ORDER::LESS);
    auto equal = static_cast<uint8_t>(LOGIC_ORDER::EQUAL);
    auto greater = static_cast<uint8_t>(LOGIC_ORDER::GREATER);
    switch (comparison) {
    case COMPARISON::LESS: return less;
    case COMPARISON::GREATER: return greater;
    case COMPARISON::LESS_EQUAL: return less | equal;
    case COMPARISON::GREATER_EQUAL: return greater | equal;
    case COMPARISON::EQUAL: return equal;
    case COMPARISON::NOT_EQUAL: return less | greater;
    default: return 0;
    }
}

// The same marks with the sides exchanged.
uint8_t turned_round(uint8_t holds) {
    auto less = static_cast<uint8_t>(LOGIC_ORDER::LESS);
    auto greater = static_cast<uint8_t>(LOGIC_ORDER::GREATER);
    auto kept = static_cast<uint8_t>(holds & ~(less | greater));
    return static_cast<uint8_t>(kept | ((holds & less) != 0 ? greater : 0) | ((holds & greater) != 0 ? less : 0));
}

// The constant that a side of a row gives at once, as comparison_of_words
// reads it through MEMBER_SIDES: a char literal among chars, an int
// literal of a machine word among ints.
bool side_constant(const TREE_NODE* side, bool chars, long long& value) {
    if (chars) {
        if (side->op != NODE_OP::CHAR_LITERAL) return false;
        value = static_cast<signed char>(side->text[0]);
        return true;
    }
    return side->number_node && side->number_value->digits().word_value(value);
}

// The slot of a side that gives no constant. A variable of the running
// code is read by its declaration; every side that reads a variable or a
// member `v.name` shares the slot of the others that read it the same way,
// as MEMBER_SIDES reads a member once for the comparisons of a logic.
int side_slot(LOGIC_ROWS& layout, const TREE_NODE* side, bool chars) {
    bool named =
        !side->number_node && side->text != nullptr && side->op != NODE_OP::CHAR_LITERAL && side->definition != nullptr;
    if (named && side->definition->member_index() < 0)
        return layout.slot_of(LOGIC_SLOT_READ::VARIABLE, chars, side->definition, side->definition, nullptr);
    if (named) return layout.slot_of(LOGIC_SLOT_READ::GENERAL, chars, side, side->definition, nullptr);
    const TREE_NODE* holder = side->left;
    const TREE_NODE* name = side->right;
    bool member = side->op == NODE_OP::MEMBER && !chars && holder != nullptr && holder->text != nullptr &&
                  holder->definition != nullptr && name != nullptr && name->text != nullptr && !name->is_call();
    if (member) return layout.slot_of(LOGIC_SLOT_READ::GENERAL, chars, side, holder->definition, name->text);
    return layout.slot_of(LOGIC_SLOT_READ::GENERAL, chars, side, nullptr, nullptr);
}

// Gives the sides of a row their slots, or the right one its constant, a
// literal on the left going right; false where the slots run out and
// where both sides are literals.
bool lay_out_sides(LOGIC_ROWS& layout, LOGIC_ROW& row) {
    const TREE_NODE* left = row.comparison->left;
    const TREE_NODE* right = row.comparison->right;
    bool chars = has_char_form(left) || has_char_form(right);
    long long value;
    if (side_constant(left, chars, value)) {
        std::swap(left, right);
        row.holds = turned_round(row.holds);
    }
    row.right_constant = side_constant(right, chars, row.constant);
    if (side_constant(left, chars, value)) return false;
    int left_slot = side_slot(layout, left, chars);
    int right_slot = row.right_constant ? left_slot : side_slot(layout, right, chars);
    if (left_slot < 0 || right_slot < 0) return false;
    row.left = static_cast<int8_t>(left_slot);
    row.right = static_cast<int8_t>(right_slot);
    row.reads = std::uint64_t{1} << left_slot | std::uint64_t{1} << right_slot;
    return true;
}

// Lays out the rows of the node from row `at` on, the outcome of the node
// leading to `if_true` or `if_false`; false where a row cannot be laid out.
bool lay_out_rows(const TREE_NODE* node, int8_t if_true, int8_t if_false, LOGIC_ROWS& layout, int& at) {
    TREE_NODE::EVAL_HANDLER handler = settled_eval_handler(node);
    if (is_logic_handler(handler)) {
        auto right_start = static_cast<int8_t>(at + comparison_rows(node->left));
        bool either = handler == EVAL_HANDLER::eval_or;
        return lay_out_rows(node->left, either ? if_true : right_start, either ? right_start : if_false, layout, at) &&
               lay_out_rows(node->right, if_true, if_false, layout, at);
    }
    if (handler == EVAL_HANDLER::eval_not) return lay_out_rows(node->right, if_false, if_true, layout, at);
    LOGIC_ROW& row = layout.rows[static_cast<std::size_t>(at++)];
    row.comparison = node;
    COMPARISON comparison = comparison_of(handler);
    row.holds = holding_orders(comparison);
    row.orders_chars = (has_char_form(node->left) || has_char_form(node->right)) && comparison != COMPARISON::EQUAL &&
                       comparison != COMPARISON::NOT_EQUAL;
    row.next[0] = if_false;
    row.next[1] = if_true;
    return row.holds != 0 && lay_out_sides(layout, row);
}

// Leaves each row the marks of the slots that some way to it has not read
// yet: the rows lead forward only, so a row's ways are known before it.
void drop_reads_made_before(LOGIC_ROWS& layout) {
    std::size_t count = layout.rows.size();
    // The slots read on every way to each row; every slot where no way
    // reaches it yet.
    std::vector<std::uint64_t> read_before(count, ~std::uint64_t{0});
    read_before[0] = 0;
    for (std::size_t at = 0; at < count; at++) {
        LOGIC_ROW& row = layout.rows[at];
        std::uint64_t read_after = read_before[at] | row.reads;
        for (int8_t next : row.next) {
            if (next >= 0) read_before[static_cast<std::size_t>(next)] &= read_after;
        }
        row.reads &= ~read_before[at];
    }
}

// The rows of a word logic; null where it has too many comparisons or
// sides, which the reader then reads over the tree. So is a lone comparison
// with a side read the general way (`a.get(i) == b.get(j)`): rows save it
// nothing, as no other comparison shares its reads, and its general sides
// cost more through the rows than through the tree's reader.
LOGIC_ROWS* laid_out_rows(const TREE_NODE* node) {
    int count = comparison_rows(node);
    if (count > LOGIC_ROWS::MAX_ROWS) return nullptr;
    auto* layout = new LOGIC_ROWS;
    layout->rows.resize(static_cast<std::size_t>(count));
    int at = 0;
    if (!lay_out_rows(node, logic_end(true), logic_end(false), *layout, at) || (count == 1 && layout->general_slots)) {
        delete layout;
        return nullptr;
    }
    drop_reads_made_before(*layout);
    return layout;
}

}  // namespace

void watch_word_logic(TREE_NODE* node) {
    watch_word_logic_nodes(node);
    if (node != nullptr) node->set_logic_rows(laid_out_rows(node));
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

// A slot read into `value`, a char as a signed byte, as
// comparison_of_words reads the side through MEMBER_SIDES; false where the
// side declines. Without `general`, the rows have no general slot.
template <bool general>
[[gnu::always_inline]] inline bool read_slot(const LOGIC_SLOT& slot, const MEMBER_SIDES* sides, long long& value) {
    char c;
    if (!general || slot.read == LOGIC_SLOT_READ::VARIABLE) {
        OBJECT* object = declared_variable_object(slot.node);
        if (!slot.chars) return MEMBER_SIDES::number_word(object, value);
        if (!MEMBER_SIDES::variable_char(object, c)) return false;
    } else if constexpr (general) {
        if (!slot.chars) return sides->word(slot.node, value);
        if (!sides->char_of(slot.node, c)) return false;
    }
    value = static_cast<signed char>(c);
    return true;
}

/*
 * The truth of a word logic read over its rows, as logic_of_words reads it
 * over the tree: the same sides read, each comparison only where the rows
 * before leave the outcome open, and the same refusals. A variable is read
 * once per reading: nothing runs between the rows that could change it.
 * `sides` reads the general sides; rows of variables and literals alone
 * have none, and their reading, made without one, reads no general slot.
 */
template <bool general>
bool truth_of_rows(const LOGIC_ROWS& layout, const MEMBER_SIDES* sides, bool& truth) {
    long long values[LOGIC_ROWS::MAX_SLOTS];
    std::uint64_t read = 0;
    const LOGIC_ROW* rows = layout.rows.data();
    const LOGIC_ROW* row = rows;
    for (;;) {
        // A row reads the slots that some way to it leaves unread.
        if (row->reads != 0) {
            for (std::uint64_t wanted = row->reads & ~read; wanted != 0; wanted &= wanted - 1) {
                int number = __builtin_ctzll(wanted);
                const LOGIC_SLOT& slot = layout.slots[static_cast<std::size_t>(number)];
                if (!read_slot<general>(slot, sides, values[number])) return false;
            }
            read |= row->reads;
        }
        long long a = values[row->left];
        long long b = row->right_constant ? row->constant : values[row->right];
        // The general way refuses to order the empty char.
        if (row->orders_chars && (a == 0 || b == 0)) return false;
        auto order = static_cast<unsigned>(a < b    ? LOGIC_ORDER::LESS
                                           : a == b ? LOGIC_ORDER::EQUAL
                                                    : LOGIC_ORDER::GREATER);
        int8_t next = row->next[(row->holds & order) != 0 ? 1 : 0];
        if (next < 0) {
            truth = next == logic_end(true);
            return true;
        }
        row = rows + next;
    }
}

}  // namespace

bool word_logic_truth(const TREE_NODE* node, const CALL_ARG& context, bool& truth) {
    if (watched_frames_held != 0) return false;
    const LOGIC_ROWS* layout = node->logic_rows();
    if (layout != nullptr && !layout->general_slots) return truth_of_rows<false>(*layout, nullptr, truth);
    MEMBER_SIDES sides(context);
    if (layout != nullptr) return truth_of_rows<true>(*layout, &sides, truth);
    return logic_of_words(node, sides, truth);
}
