// The control statements while, for (endless, four codes, a variable and its
// values), if and switch. Their blocks are code values: bodies and branches
// run as blocks with variables of their own, conditions are evaluated in
// place. The loops consume pending counts; if and switch let them pass.
#include "exec/control_statements.h"
#include "exec/execution_state.h"

#include <cstring>
#include <memory>

#include "base/fast_paths.h"
#include "base/messages.h"
#include "base/run_state.h"
#include "eval/arg_cache.h"
#include "eval/builtin_error.h"
#include "eval/comparisons.h"
#include "eval/logic_operators.h"
#include "eval/direct_methods.h"
#include "eval/direct_operands.h"
#include "eval/eval_args.h"
#include "eval/element_access.h"
#include "eval/eval_dispatch.h"
#include "eval/operator_cores.h"
#include "eval/owned_values.h"
#include "eval/value_watches.h"
#include "exec/block.h"
#include "exec/loop_protocol.h"
#include "exec/pending_exception.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/element_services.h"
#include "object/object.h"
#include "object/code_value.h"

namespace {

// Defined with the readers of the condition of if, below.
[[gnu::always_inline]] inline bool word_comparison(const TREE_NODE* node, bool& outcome);
void watch_word_comparison(const TREE_NODE* node);
bool word_comparison_idle(const TREE_NODE* node);

bool is_code(OBJECT* value) { return lower_letter(value->type) == TYPE_LETTER::CODE; }

// The tree of the code value i; a code value that holds no code cannot run.
TREE_NODE* code_tree(TREE_NODE* node, const EVAL_ARGS& values, int i) {
    TREE_NODE* tree = values.value(i)->data.code->code;
    if (tree == nullptr) raise_builtin_statement(node, message_text("leeargtypcodniceva"));
    return tree;
}

void run_endless(TREE_NODE* body, const CALL_ARG& context) {
    LOOP_BODY passes(body, true);
    do {
        passes.run(context);
    } while (loop_goes_on_after_body());
    loop_ended();
}

void run_four_codes(TREE_NODE* node, const EVAL_ARGS& values, const CALL_ARG& context) {
    TREE_NODE* init = code_tree(node, values, 0);
    TREE_NODE* condition = code_tree(node, values, 1);
    TREE_NODE* step = code_tree(node, values, 2);
    TREE_NODE* body = code_tree(node, values, 3);
    execute_statements(init, context, false);
    // A continue count of exactly 1 stays pending into the first body run,
    // which runs nothing, and is consumed after it.
    const PENDING_JUMP& jump = execution.jump;
    bool stopped = execution.pending_throw != nullptr || (jump.pending() && !jump.is(JUMP_KIND::CONTINUE)) ||
                   (jump.is(JUMP_KIND::CONTINUE) && jump.count_above_one());
    LOOP_BODY passes(body, true);
    LOOP_BODY steps(step, false);
    while (!stopped && eval_code_condition(condition, context, "sys:for")) {
        passes.run(context);
        if (!loop_goes_on_after_body()) break;
        steps.run(context);
        if (!loop_goes_on_after_body()) break;
    }
    loop_ended();
}

// The variable of a for with values, watched while the body runs: the body
// may destroy it (a member of an instance that the body replaces, a value
// in an entry that it deletes). Destroying it turns the watching alias into
// an `any` without value; the loop then ends with "infeasible during
// iteration" instead of writing into freed memory.
class VARIABLE_WATCH {
public:
    explicit VARIABLE_WATCH(OBJECT* variable) : variable_(variable) { watch_.link_to(variable, TYPE_LETTER::ALIAS); }
    // The watch leaves the variable's list as any link that dies does;
    // asked directly, as it has no referrers of its own.
    ~VARIABLE_WATCH() { watch_.unlink_from_target(); }
    VARIABLE_WATCH(const VARIABLE_WATCH&) = delete;
    VARIABLE_WATCH& operator=(const VARIABLE_WATCH&) = delete;

    // Ends the loop with the refusal when the body destroyed the variable.
    void check_intact(TREE_NODE* node) const {
        if (watch_.type == held_letter(TYPE_LETTER::ALIAS) && watch_.data.target == variable_) return;
        loop_ended();
        raise_builtin_error(node, ROUTINE_KIND::PROCEDURE, "for", message_text("unzwaeite"));
    }

private:
    OBJECT* variable_;
    OBJECT watch_{OBJECT::EMPTY_ANY{}};
};

// The passes of a for with a variable: each value given to the variable,
// then the body run, the variable watched throughout.
class FOR_PASSES {
public:
    FOR_PASSES(TREE_NODE* node, OBJECT* variable, TREE_NODE* body)
        : node_(node), variable_(variable), watch_(variable), passes_(body, true) {}

    // One pass with the value; false once the loop has ended.
    bool run(OBJECT* value, const CALL_ARG& context) {
        if (const char* failure = variable_->assign(value, ASSIGN::LOOP_VALUE)) {
            STRING text(failure);
            loop_ended();
            raise_builtin_error(node_, ROUTINE_KIND::PROCEDURE, "for", text.text());
        }
        passes_.run(context);
        if (!loop_goes_on_after_body()) return false;
        watch_.check_intact(node_);
        return true;
    }

private:
    TREE_NODE* node_;
    OBJECT* variable_;
    VARIABLE_WATCH watch_;
    LOOP_BODY passes_;
};

void run_with_variable(TREE_NODE* node, const EVAL_ARGS& values, const CALL_ARG& context) {
    check_builtin_statement(node, const_cast<EVAL_ARGS&>(values).check_is_variable(0, false));
    check_builtin_statement(node,
                            const_cast<EVAL_ARGS&>(values).check_type(values.count - 1, TYPE_LETTER::CODE, false));
    TREE_NODE* body = code_tree(node, values, values.count - 1);
    FOR_PASSES passes(node, values.items[0].object->follow_alias_chain(), body);
    for (int i = 1; i < values.count - 1; i++) {
        if (!passes.run(values.items[i].object->follow_alias_chain(), context)) break;
    }
    loop_ended();
}

void run_for_values(TREE_NODE* node, EVAL_ARGS& values, const CALL_ARG& context) {
    check_builtin_statement(node, values.check_count_range(1, -1));
    if (values.count == 1) {
        check_builtin_statement(node, values.check_type(0, TYPE_LETTER::CODE, false));
        run_endless(code_tree(node, values, 0), context);
        return;
    }
    if (values.count == 4 && is_constant_mode(values.items[0].mode) && is_code(values.value(0)) &&
        is_code(values.value(1)) && is_code(values.value(2)) && is_code(values.value(3))) {
        run_four_codes(node, values, context);
        return;
    }
    run_with_variable(node, values, context);
}

void run_general_for(TREE_NODE* node, const CALL_ARG& context) {
    EVAL_ARGS values(node->left, context, true);
    run_for_values(node, values, context);
}

// A list of evaluated values, released with what it owns on every way out.
class HELD_VALUES {
public:
    RESULT_LIST* list = new RESULT_LIST;
    HELD_VALUES() = default;
    ~HELD_VALUES() { release_values(list); }
    HELD_VALUES(const HELD_VALUES&) = delete;
    HELD_VALUES& operator=(const HELD_VALUES&) = delete;

    // Moves the items (and their ownership) to the end of `target`.
    void move_to(RESULT_LIST* target) {
        for (CALL_ARG& item : *list) target->append(item);
        list->clear();
    }
};

// The count given to a loop variable that is a plain int with a value:
// what assigning the count's object copies, set in place; false, with
// nothing done, for any other variable (an `any`, a link), which the
// assignment takes.
inline bool count_set_in_place(OBJECT* variable, long long count) {
    if (variable->type != TYPE_LETTER::INT || !variable->has_int_payload()) return false;
    variable->set_int_value(count);
    return true;
}

// The count's object given to the loop variable as the assignment gives
// it; a refusal ends the loop with its message.
void assign_count(TREE_NODE* node, OBJECT* variable, OBJECT* count) {
    if (const char* failure = variable->assign(count, ASSIGN::LOOP_VALUE)) {
        STRING text(failure);
        loop_ended();
        raise_builtin_error(node, ROUTINE_KIND::PROCEDURE, "for", text.text());
    }
}

// The count given to the loop variable by copy, made first where none was.
[[gnu::noinline]] void give_count(TREE_NODE* node, OBJECT* variable, std::unique_ptr<OBJECT>& value, long long count) {
    if (count_set_in_place(variable, count)) return;
    if (value == nullptr) value.reset(new OBJECT(TYPE_LETTER::INT));
    value->int_payload()->set_machine_value(count);
    assign_count(node, variable, value.get());
}

// The passes of a count in machine words from `at` to `end`, one `step`
// apart: each pass asks no more than it must. The usual variable, an int
// whose number its word keeps, takes the count there; every other one
// out of the loop.
[[gnu::always_inline]] inline void count_in_words(TREE_NODE* node, OBJECT* variable, const LOOP_BODY& passes,
                                                  const VARIABLE_WATCH& watch, std::unique_ptr<OBJECT>& value,
                                                  long long at, long long end, long long step,
                                                  const CALL_ARG& context) {
    for (;;) {
        if (variable->type == TYPE_LETTER::INT && variable->int_in_word() && OBJECT::fits_int_word(at))
            variable->set_int_word(at);
        else
            give_count(node, variable, value, at);
        passes.run(context);
        if (!loop_goes_on_after_body()) break;
        watch.check_intact(node);
        if (at == end) break;
        at += step;
    }
}

// Whether a range of that direction from `from` to `to` yields nothing.
bool yields_nothing(bool up, bool equal, int direction) {
    return !equal && ((up && direction < 0) || (!up && direction > 0));
}

// The int values from `from` to `to` one at a time, as the range of that
// direction yields them, given to the variable before each run of the body.
void run_counted(TREE_NODE* node, OBJECT* variable, TREE_NODE* body, const BIG_INT& from, const BIG_INT& to,
                 int direction, const CALL_ARG& context) {
    bool up = from.less(to);
    bool none = yields_nothing(up, from.equals(to), direction);
    LOOP_BODY passes(body, true);
    // The object whose copies the variable gets, made where a count is not
    // set in place: the usual short loop over a plain int makes none.
    std::unique_ptr<OBJECT> value;
    // The variable gets copies, so nothing changes the count but the loop:
    // bounds that fit a machine word are counted there.
    long long at = 0;
    long long end = 0;
    bool in_words = from.machine_value(at) && to.machine_value(end);
    // A first value of "-0" is copied as written; every later one is a word.
    bool word_counts = fast_paths_on && in_words && from.word_value(at);
    if (!word_counts) {
        value.reset(new OBJECT(TYPE_LETTER::INT));
        value->int_payload()->copy_from(from);
    }
    VARIABLE_WATCH watch(variable);
    while (!none) {
        if (word_counts) {
            // The usual count, in a machine word from here on.
            count_in_words(node, variable, passes, watch, value, at, end, up ? 1 : -1, context);
            break;
        }
        assign_count(node, variable, value.get());
        passes.run(context);
        if (!loop_goes_on_after_body()) break;
        watch.check_intact(node);
        if (in_words) {
            if (at == end) break;
            at += up ? 1 : -1;
            word_counts = fast_paths_on;
            if (!word_counts) value->int_payload()->set_machine_value(at);
            continue;
        }
        BIG_INT& current = *value->int_payload();
        if (current.equals(to)) break;
        if (up) {
            current.pre_increment();
        } else {
            current.pre_decrement();
        }
    }
    loop_ended();
}

// run_counted of bounds read as machine words.
void run_counted_words(TREE_NODE* node, OBJECT* variable, TREE_NODE* body, long long at, long long end, int direction,
                       const CALL_ARG& context) {
    bool up = at < end;
    if (!yields_nothing(up, at == end, direction)) {
        LOOP_BODY passes(body, true);
        std::unique_ptr<OBJECT> value;
        VARIABLE_WATCH watch(variable);
        count_in_words(node, variable, passes, watch, value, at, end, up ? 1 : -1, context);
    }
    loop_ended();
}

/*
 * An int range among the values of a for, between its variable and its
 * body, is counted out as the loop reaches it rather than listed first:
 * the loop then needs no memory for its values, however many there are.
 * Its bounds are taken where the general form would evaluate the range, so
 * everything runs in the same order. The first counted_stretch_room such
 * ranges are kept this way; any further one is listed.
 */
struct COUNTED_STRETCH {
    TREE_NODE* range = nullptr;
    int before = 0;  // the count of listed values before it
    BIG_INT from;
    BIG_INT to;
};
constexpr int counted_stretch_room = 2;

// The evaluated arguments of a for with an inner range.
struct FOR_ARGUMENTS {
    HELD_VALUES listed;
    COUNTED_STRETCH stretches[counted_stretch_room];
    int stretch_count = 0;
    // The last argument when it is a block written in place, left
    // unevaluated: its code value would only hand back the block itself.
    TREE_NODE* block = nullptr;
};

// Whether the node is a block written in place, whose evaluation only
// makes a code value of the block's own tree.
bool is_block_in_place(const TREE_NODE* node) {
    return node->bracket_kind == BRACKET_KIND::CURLY && node->eval_handler == EVAL_HANDLER::eval_dispatch;
}

bool has_inner_range(const FIXED_NODE_LIST* nodes) {
    if (nodes->count < 3) return false;
    for (const NODE_LIST_CELL* cell = nodes->head->next; cell->next != nullptr; cell = cell->next) {
        if (is_range_node(cell->node)) return true;
    }
    return false;
}

// Evaluates the arguments in order, as the general form does, the loop
// variable and what follows watched while the rest runs; false when, on
// the first run, an argument left an exception pending.
bool evaluate_for_arguments(TREE_NODE* arguments, const CALL_ARG& context, bool first_run, FOR_ARGUMENTS& into) {
    const FIXED_NODE_LIST* nodes = argument_nodes_of(arguments);
    PENDING_THROW* noted = execution.pending_throw;
    RESULT_LIST& listed = *into.listed.list;
    EVALUATION_WATCH watch;
    for (const NODE_LIST_CELL* cell = nodes->head; cell != nullptr; cell = cell->next) {
        TREE_NODE* argument = cell->node;
        if (cell->next == nullptr && cell != nodes->head && fast_paths_on && is_block_in_place(argument)) {
            into.block = argument;
            break;
        }
        watch.before(argument, listed);
        bool inner = cell != nodes->head && cell->next != nullptr;
        if (inner && is_range_node(argument) && into.stretch_count < counted_stretch_room) {
            COUNTED_STRETCH& stretch = into.stretches[into.stretch_count];
            if (range_bounds(argument, context, stretch.from, stretch.to, listed)) {
                stretch.range = argument;
                stretch.before = listed.count;
                ++into.stretch_count;
            }
        } else {
            argument->evaluate(context, listed);
        }
        if (first_run && execution.pending_throw != noted) return false;
    }
    watch.check(arguments);
    return true;
}

// Whether the general form would pass its checks on these values, with the
// counted ranges between the variable and the code, and run them one by one.
bool plain_variable_shape(const FOR_ARGUMENTS& evaluated) {
    const RESULT_LIST& listed = *evaluated.listed.list;
    if (listed.count < 2 || is_constant_mode(listed.head->item.mode)) return false;
    for (int i = 0; i < evaluated.stretch_count; i++) {
        if (evaluated.stretches[i].before < 1 || evaluated.stretches[i].before > listed.count - 1) return false;
    }
    OBJECT* code = listed.tail->item.object->follow_alias_chain_then_reference();
    return code->is_defined() && is_code(code);
}

/*
 * The body of the usual counted for, a variable, one range and the code,
 * which run_counted runs: a block written in place as it is, or the tree of
 * a code value. Null for every other shape, whose values then hold the
 * block's code value too, made last as the evaluation in order makes it.
 */
TREE_NODE* usual_counted_body(TREE_NODE* node, FOR_ARGUMENTS& evaluated, const CALL_ARG& context) {
    RESULT_LIST* listed = evaluated.listed.list;
    if (evaluated.block != nullptr) {
        if (listed->count == 1 && evaluated.stretch_count == 1 && evaluated.stretches[0].before == 1 &&
            !is_constant_mode(listed->head->item.mode))
            return evaluated.block;
        evaluated.block->evaluate(context, *listed);
        return nullptr;
    }
    if (!fast_paths_on || listed->count != 2 || evaluated.stretch_count != 1 || !plain_variable_shape(evaluated))
        return nullptr;
    TREE_NODE* body = listed->tail->item.object->follow_alias_chain_then_reference()->data.code->code;
    if (body == nullptr) raise_builtin_statement(node, message_text("leeargtypcodniceva"));
    return body;
}

// The passes over the ints of the stretch; false once the loop has ended.
bool count_out(const COUNTED_STRETCH& stretch, OBJECT* counted, FOR_PASSES& passes, const CALL_ARG& context) {
    int direction = range_direction(stretch.range);
    bool up = stretch.from.less(stretch.to);
    if (!stretch.from.equals(stretch.to) && ((up && direction < 0) || (!up && direction > 0))) return true;
    BIG_INT& current = *counted->int_payload();
    current.copy_from(stretch.from);
    // The variable gets copies, so nothing changes the count but the loop:
    // bounds that fit a machine word are counted there, as run_counted
    // counts them.
    long long at = 0;
    long long end = 0;
    bool in_words = stretch.from.machine_value(at) && stretch.to.machine_value(end);
    for (;;) {
        if (!passes.run(counted, context)) return false;
        if (in_words) {
            if (at == end) return true;
            at += up ? 1 : -1;
            current.set_machine_value(at);
            continue;
        }
        if (current.equals(stretch.to)) return true;
        if (up) {
            current.pre_increment();
        } else {
            current.pre_decrement();
        }
    }
}

// run_with_variable over the listed values and the counted stretches among
// them, in their order, for values that pass its checks.
void run_with_stretches(TREE_NODE* node, const EVAL_ARGS& values, const FOR_ARGUMENTS& evaluated,
                        const CALL_ARG& context) {
    FOR_PASSES passes(node, values.items[0].object->follow_alias_chain(), code_tree(node, values, values.count - 1));
    std::unique_ptr<OBJECT> counted(new OBJECT(TYPE_LETTER::INT));
    int stretch = 0;
    bool going = true;
    for (int i = 1; going && i < values.count; i++) {
        for (; going && stretch < evaluated.stretch_count && evaluated.stretches[stretch].before == i; ++stretch)
            going = count_out(evaluated.stretches[stretch], counted.get(), passes, context);
        if (going && i < values.count - 1) going = passes.run(values.items[i].object->follow_alias_chain(), context);
    }
    loop_ended();
}

// The values of the for listed whole, the counted ranges among them too.
RESULT_LIST* all_values_listed(FOR_ARGUMENTS& evaluated) {
    HELD_VALUES all;
    int stretch = 0;
    int listed = 0;
    auto list_stretches = [&] {
        for (; stretch < evaluated.stretch_count && evaluated.stretches[stretch].before == listed; ++stretch) {
            const COUNTED_STRETCH& counted = evaluated.stretches[stretch];
            int_range_values(counted.range, counted.from, counted.to, range_direction(counted.range), all.list);
        }
    };
    for (CALL_ARG& item : *evaluated.listed.list) {
        list_stretches();
        all.list->append(item);
        ++listed;
    }
    evaluated.listed.list->clear();
    list_stretches();
    RESULT_LIST* values = all.list;
    all.list = nullptr;
    return values;
}

bool is_named_call(const TREE_NODE* node, const char* name) {
    return node->is_call() && std::strcmp(node->text, name) == 0;
}

// Whether the case item matches: a default item (its code alone), or one of
// its values true (conditional form) or equal to the switch value.
bool case_matches(TREE_NODE* node, EVAL_ARGS& values, OBJECT* switch_value) {
    if (values.count == 1) return true;
    for (int i = 0; i < values.count - 1; i++) {
        if (switch_value == nullptr) {
            if (values.value(i)->bool_value() != 0) return true;
        } else if (objects_equal(switch_value, values.items[i].object->follow_alias_chain(), true)) {
            return true;
        }
    }
    (void)node;
    return false;
}

}  // namespace

namespace {

bool is_comparison_operator(NODE_OP op) {
    return op == NODE_OP::LESS || op == NODE_OP::GREATER || op == NODE_OP::LESS_EQUAL || op == NODE_OP::GREATER_EQUAL ||
           op == NODE_OP::EQUAL || op == NODE_OP::NOT_EQUAL;
}

// The condition of `while` when it is written in place as a comparison of
// ints computed in machine words; null for every other while.
TREE_NODE* word_condition_of_while(TREE_NODE* node) {
    if (!fast_paths_on || node->left == nullptr) return nullptr;
    FIXED_NODE_LIST* nodes = argument_nodes_of(node->left);
    if (nodes->count != 2) return nullptr;
    TREE_NODE* condition = nodes->head->node;
    if (condition->bracket_kind != BRACKET_KIND::CURLY || condition->text != nullptr ||
        condition->number() != nullptr || !is_comparison_operator(condition->op) ||
        !is_word_comparand(condition->left) || !is_word_comparand(condition->right))
        return nullptr;
    return condition;
}

/*
 * The word comparison of a while's condition as its passes read it. A side
 * written as a literal is read once, before the first pass: a literal's
 * number never changes. A side that is a variable of the running code is
 * found once as well, its object in the innermost running activation of
 * its body: activations begin and end in nested order, so every pass finds
 * that very activation innermost again, and a variable keeps its place
 * while its activation lives; the object's value is read on each pass. The
 * operator becomes the outcomes that it gives for each order of the two
 * sides, one bit each, so that a pass asks no switch.
 */
class WHILE_WORD_TEST {
public:
    explicit WHILE_WORD_TEST(const TREE_NODE* node) : node_(node) {
        if (node == nullptr) return;
        outcomes_ = comparison_outcomes(node->op);
        left_object_ = variable_found_once(node->left);
        if (node->right->number_node)
            right_read_ = node->right->number_value->digits().word_value(right_);
        else
            right_object_ = variable_found_once(node->right);
    }
    WHILE_WORD_TEST(const WHILE_WORD_TEST&) = delete;
    WHILE_WORD_TEST& operator=(const WHILE_WORD_TEST&) = delete;

    // Whether the right side is a literal read once.
    bool right_read() const { return right_read_; }
    // word_comparison of the condition whose right side is read once.
    [[gnu::always_inline]] bool read(bool& outcome) const {
        long long left;
        if (watched_frames_held != 0 && !word_comparison_idle(node_)) return false;
        if (!side_value(node_->left, left_object_, left)) return false;
        outcome = outcome_of(left, right_);
        return true;
    }
    // word_comparison of the condition whose sides are both read on each
    // pass.
    [[gnu::always_inline]] bool read_both(bool& outcome) const {
        long long left;
        long long right;
        if (watched_frames_held != 0 && !word_comparison_idle(node_)) return false;
        if (!side_value(node_->left, left_object_, left) || !side_value(node_->right, right_object_, right))
            return false;
        outcome = outcome_of(left, right);
        return true;
    }

private:
    // Bit 0: the outcome where the left side is below the right one; bit
    // 1: where they are equal; bit 2: where it is above.
    static unsigned comparison_outcomes(NODE_OP op) {
        switch (op) {
        case NODE_OP::LESS: return 0b001;
        case NODE_OP::GREATER: return 0b100;
        case NODE_OP::LESS_EQUAL: return 0b011;
        case NODE_OP::GREATER_EQUAL: return 0b110;
        case NODE_OP::EQUAL: return 0b010;
        default: return 0b101;
        }
    }
    [[gnu::always_inline]] bool outcome_of(long long left, long long right) const {
        unsigned order = 1u + static_cast<unsigned>(left > right) - static_cast<unsigned>(left < right);
        return ((outcomes_ >> order) & 1u) != 0;
    }
    // The object of a side that is a variable, as word_side_value finds it
    // now; null for every other side, which is read by its node.
    static OBJECT* variable_found_once(const TREE_NODE* side) {
        if (side->number_node || side->text == nullptr) return nullptr;
        return declared_variable_object(side->definition);
    }
    // word_side_value of the side, through its object where one was found.
    [[gnu::always_inline]] static bool side_value(const TREE_NODE* side, OBJECT* object, long long& value) {
        if (object != nullptr) return word_object_value(object, value);
        return word_side_value(side, value);
    }

    const TREE_NODE* node_;
    bool right_read_ = false;
    long long right_ = 0;
    unsigned outcomes_ = 0;
    OBJECT* left_object_ = nullptr;
    OBJECT* right_object_ = nullptr;
};

// The passes of a while while its condition holds: `read_in_place` reads
// the condition, or declines, and the condition is then evaluated.
template <typename READER>
[[gnu::always_inline]] inline void run_while_passes(TREE_NODE* condition, const CALL_ARG& context,
                                                    const LOOP_BODY& passes, READER read_in_place) {
    for (;;) {
        bool outcome;
        if (!read_in_place(outcome)) outcome = eval_code_condition(condition, context, "sys:while");
        if (!outcome) break;
        passes.run(context);
        if (!loop_goes_on_after_body()) break;
    }
}

// `while` with the condition `word_condition` (null: none) compared in
// machine words on each run that its values allow. Inlined into each
// handler also in an unoptimised build, like run_if_choice.
[[gnu::always_inline]] inline void run_while(TREE_NODE* node, const CALL_ARG& context,
                                             const TREE_NODE* word_condition) {
    EVAL_ARGS values(node->left, context, true);
    check_builtin_statement(node, values.check_count(2));
    check_builtin_statement(node, values.check_type(0, TYPE_LETTER::CODE, false));
    check_builtin_statement(node, values.check_type(1, TYPE_LETTER::CODE, false));
    TREE_NODE* condition = code_tree(node, values, 0);
    TREE_NODE* body = code_tree(node, values, 1);
    if (condition != word_condition) word_condition = nullptr;
    WHILE_WORD_TEST test(word_condition);
    LOOP_BODY passes(body, true);
    // Each way of reading the condition has a loop of its own, so that a
    // pass asks nothing about the way.
    if (test.right_read()) {
        run_while_passes(condition, context, passes, [&](bool& outcome) { return test.read(outcome); });
    } else if (word_condition != nullptr) {
        run_while_passes(condition, context, passes, [&](bool& outcome) { return test.read_both(outcome); });
    } else {
        run_while_passes(condition, context, passes, [](bool&) { return false; });
    }
    loop_ended();
}

}  // namespace

// The first run binds while to the handler of its condition's form.
void TREE_NODE::stmt_while(const CALL_ARG& context) {
    TREE_NODE* word_condition = word_condition_of_while(this);
    if (word_condition != nullptr) watch_word_comparison(word_condition);
    stmt_handler =
        word_condition != nullptr ? STMT_HANDLER::stmt_while_word_condition : STMT_HANDLER::stmt_while_general;
    execute(context);
}

void TREE_NODE::stmt_while_word_condition(const CALL_ARG& context) {
    run_while(this, context, argument_nodes_of(left)->head->node);
}

void TREE_NODE::stmt_while_general(const CALL_ARG& context) { run_while(this, context, nullptr); }

void TREE_NODE::stmt_for(const CALL_ARG& context) {
    if (run_counted_for(this, context, false) != COUNTED_FOR::NOT_TAKEN) return;
    run_general_for(this, context);
}

namespace {

/*
 * The usual counted for, `for(v, a .. b, {...})`: one range whose bounds
 * are word operands (a literal, a variable, word arithmetic of such), and a
 * block written in place. The tree alone decides it: the statement asks
 * once, when it binds its handler.
 */
bool is_word_counted_for(TREE_NODE* node) {
    if (!fast_paths_on || node->left == nullptr) return false;
    const FIXED_NODE_LIST* nodes = argument_nodes_of(node->left);
    if (nodes->count != 3) return false;
    TREE_NODE* range = nodes->head->next->node;
    return is_block_in_place(nodes->head->next->next->node) && is_range_node(range) && is_word_operand(range->left) &&
           is_word_operand(range->right);
}

/*
 * Runs a for of that shape when its variable is a plain variable found as
 * its evaluation finds it and its bounds are machine words. Reading such
 * bounds runs nothing of the program, so they are read in place, in no
 * particular order, with neither a list of values nor numbers to copy.
 * False, with nothing evaluated, for every other run (a frame left by a
 * call, a variable that is no such variable, a bound past a word or a
 * written "-0"), which the general way then takes.
 */
bool run_word_counted_for(TREE_NODE* node, const CALL_ARG& context) {
    TREE_NODE* arguments = node->left;
    const NODE_LIST_CELL* cell = argument_nodes_of(arguments)->head;
    TREE_NODE* range = cell->next->node;
    long long at;
    long long end;
    // While no call holds frames anywhere, no node asks further; the usual
    // bound, a leaf, is read without a call.
    if (!fast_paths_on ||
        (argument_frames_held != 0 &&
         (argument_cache_depth(arguments) != 0 || argument_cache_depth(range) != 0 ||
          argument_cache_depth(range->left) != 0 || argument_cache_depth(range->right) != 0)) ||
        !word_side_value(range->left, at) || !word_side_value(range->right, end))
        return false;
    CALL_ARG variable;
    if (!direct_variable_arg(cell->node, variable, context) || is_constant_mode(variable.mode)) return false;
    run_counted_words(node, variable.object->follow_alias_chain(), cell->next->next->node, at, end,
                      range_direction(range), context);
    return true;
}

// The handler that a run of the for statement leaves bound.
TREE_NODE::STMT_HANDLER bound_for_handler(TREE_NODE* node) {
    return is_word_counted_for(node) ? STMT_HANDLER::stmt_for_word_range : STMT_HANDLER::stmt_for;
}

}  // namespace

void TREE_NODE::stmt_for_word_range(const CALL_ARG& context) {
    if (run_word_counted_for(this, context)) return;
    stmt_for(context);
}

COUNTED_FOR run_counted_for(TREE_NODE* node, const CALL_ARG& context, bool first_run) {
    TREE_NODE* arguments = node->left;
    if (arguments == nullptr || !has_inner_range(argument_nodes_of(arguments))) return COUNTED_FOR::NOT_TAKEN;
    // A frame left by a call is taken over by the general form.
    if (argument_cache_depth(arguments) > 0) return COUNTED_FOR::NOT_TAKEN;
    if (first_run && is_word_counted_for(node) && run_word_counted_for(node, context)) {
        node->stmt_handler = STMT_HANDLER::stmt_for_word_range;
        return COUNTED_FOR::RAN;
    }
    FOR_ARGUMENTS evaluated;
    if (!evaluate_for_arguments(arguments, context, first_run, evaluated)) return COUNTED_FOR::STOPPED;
    if (first_run) node->stmt_handler = bound_for_handler(node);
    if (TREE_NODE* body = usual_counted_body(node, evaluated, context)) {
        const COUNTED_STRETCH& counted = evaluated.stretches[0];
        run_counted(node, evaluated.listed.list->head->item.object->follow_alias_chain(), body, counted.from,
                    counted.to, range_direction(counted.range), context);
        return COUNTED_FOR::RAN;
    }
    if (plain_variable_shape(evaluated)) {
        RESULT_LIST* listed = evaluated.listed.list;
        evaluated.listed.list = nullptr;
        EVAL_ARGS values(arguments, listed);
        run_with_stretches(node, values, evaluated, context);
        return COUNTED_FOR::RAN;
    }
    RESULT_LIST* all = all_values_listed(evaluated);
    if (first_run && all->count == 0) {
        // Nothing was left for the statement to take over: it evaluates
        // its arguments again, as after any call without values.
        release_values(all);
        run_general_for(node, context);
        return COUNTED_FOR::RAN;
    }
    EVAL_ARGS values(arguments, all);
    run_for_values(node, values, context);
    return COUNTED_FOR::RAN;
}

namespace {

// The object of one of if's values as its checks read it, when it is of
// exactly that type and has a payload; null otherwise.
OBJECT* plain_if_value(const CALL_ARG& item, TYPE_LETTER letter) {
    OBJECT* object = item.object->follow_alias_chain_then_reference();
    return object->type == letter && object->data.word != nullptr ? object : nullptr;
}

// The choice of if whose values pass every check in their usual form, a set
// bool and code values, read off the list; false, with nothing chosen, for
// any other values, which the checks then refuse or accept with the record
// their messages need.
bool plain_if_branch(TREE_NODE* node, const RESULT_LIST* evaluated, TREE_NODE*& branch) {
    if (evaluated->count < 2 || evaluated->count > 3) return false;
    const RESULT_LIST::CELL* cell = evaluated->head;
    OBJECT* condition = plain_if_value(cell->item, TYPE_LETTER::BOOL);
    if (condition == nullptr || condition->bool_value() == -1) return false;
    OBJECT* codes[2] = {nullptr, nullptr};
    int i = 0;
    for (cell = cell->next; cell != nullptr; cell = cell->next) {
        codes[i] = plain_if_value(cell->item, TYPE_LETTER::CODE);
        if (codes[i++] == nullptr) return false;
    }
    OBJECT* chosen = codes[condition->bool_value() != 0 ? 0 : 1];
    branch = chosen != nullptr ? chosen->data.code->code : nullptr;
    if (chosen != nullptr && branch == nullptr) raise_builtin_statement(node, message_text("leeargtypcodniceva"));
    return true;
}

// The checks of if and its choice: the tree of the branch to run, null when
// there is none.
TREE_NODE* if_branch(TREE_NODE* node, RESULT_LIST* evaluated) {
    TREE_NODE* branch;
    if (plain_if_branch(node, evaluated, branch)) return branch;
    EVAL_ARGS values(node->left, evaluated, false);
    check_builtin_statement(node, values.check_count_range(2, 3));
    check_builtin_statement(node, values.check_type(0, TYPE_LETTER::BOOL, true));
    check_builtin_statement(node, values.check_type(1, TYPE_LETTER::CODE, false));
    if (values.count == 3) check_builtin_statement(node, values.check_type(2, TYPE_LETTER::CODE, false));
    if (values.value(0)->bool_value() != 0) return code_tree(node, values, 1);
    if (values.count == 3) return code_tree(node, values, 2);
    return nullptr;
}

bool blocks_written_in_place(const NODE_LIST_CELL* first_block) {
    for (const NODE_LIST_CELL* cell = first_block; cell != nullptr; cell = cell->next) {
        if (cell->node->bracket_kind != BRACKET_KIND::CURLY) return false;
    }
    return true;
}

// Whether `if` has its blocks written in place, the common form: the
// choice follows from the condition alone, since a block's code value would
// only hand back the block's own tree. Decided from the tree once.
bool if_written_in_place(TREE_NODE* node) {
    FIXED_NODE_LIST* nodes = argument_nodes_of(node->left);
    return (nodes->count == 2 || nodes->count == 3) && blocks_written_in_place(nodes->head->next);
}

// How a condition is read in place, by its form; each reader declines a
// run whose values it cannot read, and the condition is then evaluated.
enum class CONDITION_READER : char {
    WORD_COMPARISON,  // a comparison of ints computed in machine words
    WORD_LOGIC,       // comparisons of int sides with members, and their logic
    COMPARISON,       // any other comparison
    MEMBER,           // a method or an element read in place
    MEMBER_TRUTH,     // the same, of a form that no keyed test (`h.def(k)`) has
    NEGATION,         // `!` of an element read in place
    LOGIC,            // ||, && and ! of comparisons and truths read in place
    NONE,
};

bool is_word_comparison(const TREE_NODE* node) {
    return comparison_of(settled_eval_handler(node)) != COMPARISON::NONE && is_word_comparand(node->left) &&
           is_word_comparand(node->right);
}

CONDITION_READER condition_reader(const TREE_NODE* condition) {
    TREE_NODE::EVAL_HANDLER handler = settled_eval_handler(condition);
    if (comparison_of(handler) != COMPARISON::NONE) {
        if (is_word_comparison(condition)) return CONDITION_READER::WORD_COMPARISON;
        return is_word_logic(condition) ? CONDITION_READER::WORD_LOGIC : CONDITION_READER::COMPARISON;
    }
    if ((handler == EVAL_HANDLER::eval_or || handler == EVAL_HANDLER::eval_and || handler == EVAL_HANDLER::eval_not) &&
        is_word_logic(condition))
        return CONDITION_READER::WORD_LOGIC;
    if (handler == EVAL_HANDLER::eval_not) return CONDITION_READER::NEGATION;
    if (handler == EVAL_HANDLER::eval_or || handler == EVAL_HANDLER::eval_and) return CONDITION_READER::LOGIC;
    if (condition->op == NODE_OP::MEMBER)
        return may_be_keyed_test(condition) ? CONDITION_READER::MEMBER : CONDITION_READER::MEMBER_TRUTH;
    return CONDITION_READER::NONE;
}

/*
 * A comparison bound to be read in machine words is watched from its
 * binding on: the comparison and its two sides, the only nodes of it on
 * which a running call leaves values (an element read among them watches
 * its own), count their frames in watched_frames_held, so that a program
 * run inside a call's arguments asks each of them only while one of the
 * watched nodes holds a frame.
 */
void watch_word_comparison(const TREE_NODE* node) {
    watch_argument_cache(node);
    watch_argument_cache(node->left);
    watch_argument_cache(node->right);
}

// Whether no running call left values on the watched nodes of a word
// comparison.
[[gnu::noinline]] bool word_comparison_idle(const TREE_NODE* node) {
    return argument_cache_depth(node) == 0 && argument_cache_depth(node->left) == 0 &&
           argument_cache_depth(node->right) == 0;
}

// The comparison of two ints computed in machine words (a node for which
// is_word_comparison holds and that is watched), into `outcome`; false
// where an operand has no such value.
[[gnu::always_inline]] inline bool word_comparison(const TREE_NODE* node, bool& outcome) {
    long long a;
    long long b;
    if (watched_frames_held != 0 && !word_comparison_idle(node)) return false;
    if (!word_side_value(node->left, a) || !word_side_value(node->right, b)) return false;
    switch (node->op) {
    case NODE_OP::LESS: outcome = a < b; break;
    case NODE_OP::GREATER: outcome = a > b; break;
    case NODE_OP::LESS_EQUAL: outcome = a <= b; break;
    case NODE_OP::GREATER_EQUAL: outcome = a >= b; break;
    case NODE_OP::EQUAL: outcome = a == b; break;
    default: outcome = a != b; break;
    }
    return true;
}

// `!` of an element read in place, as direct_truth reads it, where the `!`
// node is watched (watch_in_place_if).
bool negation_truth(TREE_NODE* condition, bool& outcome, const CALL_ARG& context) {
    if (condition->eval_handler != EVAL_HANDLER::eval_not) return direct_truth(condition, outcome, context);
    if (watched_frames_held != 0 && argument_cache_depth(condition) != 0) return false;
    // The usual operand, an element read, is read at once; a method's
    // truth that runs in place (`!s.isint()`) the way direct_truth reads it.
    TREE_NODE* operand = condition->right;
    bool read = operand == nullptr || operand->eval_handler == EVAL_HANDLER::eval_not ||
                        operand->eval_handler == EVAL_HANDLER::eval_member_general
                    ? direct_truth(operand, outcome, context)
                    : member_element_truth(operand, context, outcome);
    if (!read) return false;
    outcome = !outcome;
    return true;
}

// The condition read in place by the reader of its form; false when the
// reader declines.
template <CONDITION_READER reader>
bool condition_read(TREE_NODE* condition, bool& outcome, const CALL_ARG& context) {
    switch (reader) {
    case CONDITION_READER::WORD_COMPARISON:
        return word_comparison(condition, outcome) || direct_code_condition(condition, outcome, context);
    case CONDITION_READER::WORD_LOGIC:
        return word_logic_truth(condition, context, outcome) || direct_logic(condition, outcome, context);
    case CONDITION_READER::COMPARISON: return direct_code_condition(condition, outcome, context);
    case CONDITION_READER::MEMBER:
        return direct_method_bool(condition, outcome, context) || direct_truth(condition, outcome, context);
    case CONDITION_READER::MEMBER_TRUTH: return direct_truth(condition, outcome, context);
    case CONDITION_READER::NEGATION: return negation_truth(condition, outcome, context);
    case CONDITION_READER::LOGIC: return direct_logic(condition, outcome, context);
    default: return false;
    }
}

// The branch that the outcome chooses, written in place.
TREE_NODE* branch_of(FIXED_NODE_LIST* nodes, bool outcome) {
    NODE_LIST_CELL* cell = nodes->head->next;
    if (outcome) return cell->node;
    return nodes->count == 3 ? cell->next->node : nullptr;
}

// The rest of an `if` whose condition gave no single bool that is set, or
// left an exception pending: its other arguments are evaluated after the
// condition's values, and the general checks with their messages follow.
TREE_NODE* rest_of_if_branch(TREE_NODE* node, NODE_LIST_CELL* cell, const CALL_ARG& context, OWNED_VALUES& values,
                             PENDING_THROW* before) {
    for (cell = cell->next; cell != nullptr; cell = cell->next) cell->node->evaluate(context, *values.list);
    if (execution.pending_throw != before) leave_for_pending_exception();
    return if_branch(node, values.list);
}

// The same for a condition that is a comparison, the usual one, which
// gives its bool without a list. Out of line: an if of another condition
// keeps none of this work.
[[gnu::noinline]] TREE_NODE* compared_if_branch(TREE_NODE* node, FIXED_NODE_LIST* nodes, const CALL_ARG& context,
                                                OWNED_VALUES& values) {
    PENDING_THROW* before = execution.pending_throw;
    bool outcome = false;
    comparison_outcome(nodes->head->node, outcome, context);
    if (execution.pending_throw == before) return branch_of(nodes, outcome);
    values.list = new RESULT_LIST;
    values.list->append(CALL_ARG::of_bool(outcome ? 1 : 0, PASS::CONSTANT_RESULT));
    return rest_of_if_branch(node, nodes->head, context, values, before);
}

// `if` with its blocks written in place whose condition no reader read:
// the condition's value, when exactly one bool that is set, chooses the
// branch; any other outcome evaluates the rest as well and goes through
// the general checks, with their messages.
TREE_NODE* evaluated_if_branch(TREE_NODE* node, FIXED_NODE_LIST* nodes, const CALL_ARG& context, OWNED_VALUES& values) {
    NODE_LIST_CELL* cell = nodes->head;
    if (is_comparison_handler(cell->node->eval_handler)) return compared_if_branch(node, nodes, context, values);
    values.list = new RESULT_LIST;
    PENDING_THROW* before = execution.pending_throw;
    cell->node->evaluate(context, *values.list);
    if (execution.pending_throw == before && values.list->count == 1) {
        OBJECT* condition = values.list->head->item.object->follow_alias_chain_then_reference();
        if (condition->type == TYPE_LETTER::BOOL && condition->data.word != nullptr && condition->bool_value() != -1) {
            bool taken = condition->bool_value() != 0;
            // The branch is a tree of the statement, not one of the values.
            values.reset();
            return branch_of(nodes, taken);
        }
    }
    return rest_of_if_branch(node, cell, context, values, before);
}

// The branch of if to run, null when there is none, the general way; its
// values stay with the caller until the branch has run.
TREE_NODE* general_if_branch(TREE_NODE* node, const CALL_ARG& context, OWNED_VALUES& values) {
    values.evaluate(node->left, context);
    return if_branch(node, values.list);
}

// The branch of if to run, and the values that must live while it runs
// (null for a branch written in place).
struct IF_CHOICE {
    TREE_NODE* branch;
    RESULT_LIST* values;
};

// The choice for blocks written in place whose condition is evaluated: a
// frame that a running call left on the arguments is taken over by the
// general way. Out of line, as every choice, so that the frame of if, which
// stays on the stack while the branch runs, holds nothing.
[[gnu::noinline]] IF_CHOICE choose_evaluated_if_branch(TREE_NODE* node, const CALL_ARG& context) {
    OWNED_VALUES values;
    TREE_NODE* branch = argument_cache_depth(node->left) != 0
                            ? general_if_branch(node, context, values)
                            : evaluated_if_branch(node, argument_nodes_of(node->left), context, values);
    return IF_CHOICE{branch, values.release()};
}

// An if whose blocks are not all written in place: their code values are
// evaluated with the condition.
[[gnu::noinline]] IF_CHOICE choose_general_if_branch(TREE_NODE* node, const CALL_ARG& context) {
    OWNED_VALUES values;
    TREE_NODE* branch = general_if_branch(node, context, values);
    return IF_CHOICE{branch, values.release()};
}

// An if whose condition a reader reads in place is watched from its
// binding on, as word comparisons are: its argument node, which the choice
// asks for frames, the `!` of a negation and the nodes of a word
// comparison.
void watch_in_place_if(TREE_NODE* node, TREE_NODE* condition, CONDITION_READER reader) {
    watch_argument_cache(node->left);
    if (reader == CONDITION_READER::NEGATION) watch_argument_cache(condition);
    if (reader == CONDITION_READER::WORD_COMPARISON) watch_word_comparison(condition);
    if (reader == CONDITION_READER::WORD_LOGIC) watch_word_logic(condition);
}

[[gnu::noinline]] void run_branch_of_values(const IF_CHOICE& choice, const CALL_ARG& context) {
    OWNED_VALUES values;
    values.list = choice.values;
    if (choice.branch != nullptr) execute_statements(choice.branch, context, true);
}

// The branch that the condition read in place chooses, in `branch` (null
// for none); false where the reader declines. The outcome lives no longer
// than the reading, so that the handler can run the branch as its last act.
template <CONDITION_READER reader>
[[gnu::always_inline]] inline bool branch_read_in_place(TREE_NODE* node, const CALL_ARG& context, TREE_NODE*& branch) {
    if (watched_frames_held != 0 && argument_cache_depth(node->left) != 0) return false;
    FIXED_NODE_LIST* nodes = argument_nodes_of(node->left);
    bool outcome;
    if (!condition_read<reader>(nodes->head->node, outcome, context)) return false;
    branch = branch_of(nodes, outcome);
    return true;
}

/*
 * The run of an if whose blocks are written in place and whose condition
 * `reader` reads: the branch runs as the handler's last act, so that a
 * recursion through if keeps only the handler's small frame on the stack;
 * where the reader declines, the condition is evaluated.
 */
template <CONDITION_READER reader>
[[gnu::always_inline]] inline void run_if_read_in_place(TREE_NODE* node, const CALL_ARG& context) {
    TREE_NODE* branch = nullptr;
    if (!branch_read_in_place<reader>(node, context, branch)) {
        IF_CHOICE choice = choose_evaluated_if_branch(node, context);
        if (choice.values != nullptr) return run_branch_of_values(choice, context);
        branch = choice.branch;
    }
    if (branch != nullptr) execute_statements(branch, context, true);
}

// Whether a side of a word comparison is an element read, which the
// leaves' reading without a call never reads: such an if is bound to its
// own handler, which reads its sides with the element reader at once.
bool has_element_side(const TREE_NODE* condition) {
    return condition->left->op == NODE_OP::MEMBER || condition->right->op == NODE_OP::MEMBER;
}

/*
 * The handler of an if's shape, chosen from the tree on its first run:
 * blocks written in place and the reader of the condition's form; a run
 * whose values the reader cannot read evaluates the condition. Blocks
 * written in place need no code values when the condition alone decides:
 * their values would only hand back the blocks' own trees and can have no
 * effect. With the fast paths off no reader is bound and every condition
 * is evaluated.
 */
TREE_NODE::STMT_HANDLER if_handler(TREE_NODE* node) {
    if (!if_written_in_place(node)) return STMT_HANDLER::stmt_if_general;
    if (!fast_paths_on) return STMT_HANDLER::stmt_if_evaluated;
    TREE_NODE* condition = argument_nodes_of(node->left)->head->node;
    CONDITION_READER reader = condition_reader(condition);
    if (reader != CONDITION_READER::NONE) watch_in_place_if(node, condition, reader);
    switch (reader) {
    case CONDITION_READER::WORD_COMPARISON:
        return has_element_side(condition) ? STMT_HANDLER::stmt_if_element_comparison
                                           : STMT_HANDLER::stmt_if_word_comparison;
    case CONDITION_READER::WORD_LOGIC: return STMT_HANDLER::stmt_if_word_logic;
    case CONDITION_READER::COMPARISON: return STMT_HANDLER::stmt_if_comparison;
    case CONDITION_READER::MEMBER: return STMT_HANDLER::stmt_if_member;
    case CONDITION_READER::MEMBER_TRUTH: return STMT_HANDLER::stmt_if_member_truth;
    case CONDITION_READER::NEGATION: return STMT_HANDLER::stmt_if_negation;
    case CONDITION_READER::LOGIC: return STMT_HANDLER::stmt_if_logic;
    default: return STMT_HANDLER::stmt_if_evaluated;
    }
}

}  // namespace

bool runs_if(TREE_NODE::STMT_HANDLER handler) {
    return handler == STMT_HANDLER::stmt_if || handler == STMT_HANDLER::stmt_if_word_comparison ||
           handler == STMT_HANDLER::stmt_if_element_comparison || handler == STMT_HANDLER::stmt_if_word_logic ||
           handler == STMT_HANDLER::stmt_if_comparison || handler == STMT_HANDLER::stmt_if_member ||
           handler == STMT_HANDLER::stmt_if_member_truth || handler == STMT_HANDLER::stmt_if_negation ||
           handler == STMT_HANDLER::stmt_if_logic || handler == STMT_HANDLER::stmt_if_evaluated ||
           handler == STMT_HANDLER::stmt_if_general;
}

void TREE_NODE::stmt_if(const CALL_ARG& context) {
    stmt_handler = if_handler(this);
    execute(context);
}

namespace {

// A side of a word comparison that is a literal, or a variable of the
// running code holding its number in the object's word (an int, or the
// alias of a walk's element), read as word_side_value reads it, without a
// call; false, with nothing read, for every other side and value, which the
// full reading then takes.
[[gnu::always_inline]] inline bool leaf_word_at_once(const TREE_NODE* node, long long& value) {
    if (node->number_node) return node->number_value->digits().word_value(value);
    if (node->text == nullptr) return false;
    const OBJECT* object = declared_variable_object(node->definition);
    if (object == nullptr) return false;
    if (object->type != TYPE_LETTER::INT) {
        if (!is_alias_letter(object->type)) return false;
        object = object->data.target;
        if (!is_either_case_of(object->type, TYPE_LETTER::INT)) return false;
    }
    if (!object->holds_int_word()) return false;
    value = object->int_word();
    return true;
}

// The outcome of the comparison operator of a word comparison.
[[gnu::always_inline]] inline bool words_compared(NODE_OP op, long long a, long long b) {
    switch (op) {
    case NODE_OP::LESS: return a < b;
    case NODE_OP::GREATER: return a > b;
    case NODE_OP::LESS_EQUAL: return a <= b;
    case NODE_OP::GREATER_EQUAL: return a >= b;
    case NODE_OP::EQUAL: return a == b;
    default: return a != b;
    }
}

// A side of a word comparison read as word_side_value reads it, where it
// is a leaf that leaf_word_at_once reads or an element read by names,
// which reads at once what it can; false, with nothing read, for every
// other side, which the reader of the whole comparison takes.
[[gnu::always_inline]] inline bool side_word_at_once(const TREE_NODE* node, long long& value) {
    if (node->number_node || node->text != nullptr) return leaf_word_at_once(node, value);
    return node->op == NODE_OP::MEMBER && named_element_word(const_cast<TREE_NODE*>(node), value);
}

// The branch (null: none) that the word comparison of an if chooses in its
// usual run, no watched node holding a frame and both sides read by `read`
// without the reader's way; the if's own node, never a branch of it, where
// a side declines, which that way then reads again, as reading a side
// changes nothing.
template <bool (*read)(const TREE_NODE*, long long&)>
[[gnu::always_inline]] inline TREE_NODE* branch_read_at_once(TREE_NODE* node) {
    FIXED_NODE_LIST* nodes = node->left->argument_nodes();
    if (watched_frames_held != 0 || nodes == nullptr) return node;
    const TREE_NODE* condition = nodes->head->node;
    long long a;
    long long b;
    if (!read(condition->left, a) || !read(condition->right, b)) return node;
    return branch_of(nodes, words_compared(condition->op, a, b));
}

// The branch of a word comparison with a side that is an element read
// (`if(d.get(v) < 0)`). Apart from the run of the branch, so that the sides
// read live no longer than the reading and the branch runs as the last act
// of the caller.
[[gnu::always_inline]] inline TREE_NODE* element_branch_at_once(TREE_NODE* node) {
    return branch_read_at_once<side_word_at_once>(node);
}

[[gnu::noinline]] void run_word_comparison_if(TREE_NODE* node, const CALL_ARG& context) {
    TREE_NODE* branch = element_branch_at_once(node);
    if (branch == node) return run_if_read_in_place<CONDITION_READER::WORD_COMPARISON>(node, context);
    if (branch != nullptr) execute_statements(branch, context, true);
}

// The branch of a word comparison whose sides are both leaves that hold
// words, read without a call. Called once: an optimised build makes it part
// of the handler, an unoptimised one keeps its room out of the handler's
// frame, which a recursion through if keeps on the stack at every level.
TREE_NODE* word_branch_at_once(TREE_NODE* node) { return branch_read_at_once<leaf_word_at_once>(node); }

}  // namespace

// One handler per reader, written out, so that each binds its reader. The
// usual run of a word comparison is read first without a call, so that it
// keeps nothing of the machine's registers to restore; every other run is
// read as the reader reads it.
void TREE_NODE::stmt_if_word_comparison(const CALL_ARG& context) {
    TREE_NODE* branch = word_branch_at_once(this);
    if (branch == this) return run_word_comparison_if(this, context);
    if (branch != nullptr) execute_statements(branch, context, true);
}
void TREE_NODE::stmt_if_element_comparison(const CALL_ARG& context) { run_word_comparison_if(this, context); }
void TREE_NODE::stmt_if_word_logic(const CALL_ARG& context) {
    run_if_read_in_place<CONDITION_READER::WORD_LOGIC>(this, context);
}
void TREE_NODE::stmt_if_comparison(const CALL_ARG& context) {
    run_if_read_in_place<CONDITION_READER::COMPARISON>(this, context);
}
void TREE_NODE::stmt_if_member(const CALL_ARG& context) {
    run_if_read_in_place<CONDITION_READER::MEMBER>(this, context);
}
void TREE_NODE::stmt_if_member_truth(const CALL_ARG& context) {
    run_if_read_in_place<CONDITION_READER::MEMBER_TRUTH>(this, context);
}
void TREE_NODE::stmt_if_negation(const CALL_ARG& context) {
    run_if_read_in_place<CONDITION_READER::NEGATION>(this, context);
}
void TREE_NODE::stmt_if_logic(const CALL_ARG& context) { run_if_read_in_place<CONDITION_READER::LOGIC>(this, context); }
// The handlers that evaluate choose out of line and run a branch written in
// place as their last act, so that a recursion through if keeps no frame
// of the choice on the stack and one small frame of if.
void TREE_NODE::stmt_if_evaluated(const CALL_ARG& context) {
    IF_CHOICE choice = choose_evaluated_if_branch(this, context);
    if (choice.values != nullptr) return run_branch_of_values(choice, context);
    if (choice.branch != nullptr) execute_statements(choice.branch, context, true);
}
void TREE_NODE::stmt_if_general(const CALL_ARG& context) {
    IF_CHOICE choice = choose_general_if_branch(this, context);
    if (choice.values != nullptr) return run_branch_of_values(choice, context);
    if (choice.branch != nullptr) execute_statements(choice.branch, context, true);
}

void TREE_NODE::stmt_switch(const CALL_ARG& context) {
    EVAL_ARGS values(left, context, true);
    check_builtin_statement(this, values.check_count_range(1, 2));
    int block_index = values.count - 1;
    check_builtin_statement(this, values.check_type(block_index, TYPE_LETTER::CODE, true));
    OBJECT* switch_value = values.count == 2 ? values.items[0].object->follow_alias_chain() : nullptr;
    NODE_LIST items(code_tree(this, values, block_index), NODE_OP::SEQUENCE);
    for (TREE_NODE* item : items) {
        if (!is_named_call(item, "case"))
            raise_builtin_error(item, ROUTINE_KIND::PROCEDURE, text, message_text("keicasanwswi"));
        EVAL_ARGS case_values(item->left, context, true);
        const char* failure = case_values.check_count_range(1, -1);
        for (int i = 0; failure == nullptr && switch_value == nullptr && i < case_values.count - 1; i++) {
            failure = case_values.check_type(i, TYPE_LETTER::BOOL, true);
        }
        if (failure == nullptr) failure = case_values.check_type(case_values.count - 1, TYPE_LETTER::CODE, false);
        if (failure != nullptr) raise_builtin_error(this, ROUTINE_KIND::PROCEDURE, "case", failure);
        if (case_matches(this, case_values, switch_value)) {
            execute_statements(code_tree(this, case_values, case_values.count - 1), context, true);
            return;
        }
    }
}
