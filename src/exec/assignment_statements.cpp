// The assignment statements = @ $ ~ ? += -= *= /= %= ^=. Both sides may be
// ','-lists: their values are paired one by one in order, across operand
// boundaries, and values left over on either side are dropped.
#include <climits>

#include "base/error.h"
#include "base/fast_paths.h"
#include "base/messages.h"
#include "eval/activation_frames.h"
#include "eval/arg_cache.h"
#include "eval/direct_methods.h"
#include "eval/direct_operands.h"
#include "eval/element_access.h"
#include "eval/logic_operators.h"
#include "eval/member_operator.h"
#include "eval/eval_dispatch.h"
#include "eval/owned_values.h"
#include "eval/result_takeover.h"
#include "eval/user_routine.h"
#include "eval/value_watches.h"
#include "exec/assignment.h"
#include "exec/direct_assignments.h"
#include "exec/user_operator.h"
#include "front/display.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/held_value.h"
#include "object/object.h"
#include "object/object_operators.h"
#include "object/type_id.h"

namespace {

using OPERATION = ASSIGN_OPERATION;

const char* assign_value(OBJECT* target, OBJECT* source) { return target->assign_value(source); }
const char* make_reference(OBJECT* target, OBJECT* source) { return target->make_link(source, TYPE_LETTER::REFERENCE); }
const char* make_alias(OBJECT* target, OBJECT* source) { return target->make_link(source, TYPE_LETTER::ALIAS); }
const char* move_from(OBJECT* target, OBJECT* source) { return target->move_from(source); }
const char* reference_or_value(OBJECT* target, OBJECT* source) {
    return target->assign(source, ASSIGN::REFERENCE_OR_VALUE);
}

// The type letter that counts for the restrictions: of the object, or of the
// object a reference refers to; an `any` counts as what it holds.
TYPE_LETTER effective_letter(OBJECT* resolved) {
    if (is_reference_letter(resolved->type)) resolved = resolved->follow_one_link();
    return lower_letter(resolved->type);
}

// Marks the target while its operation runs.
class IN_ASSIGNMENT {
public:
    explicit IN_ASSIGNMENT(OBJECT* target) : target_(target) {
        target_->note_proof_change();
        target_->in_assignment = 1;
    }
    ~IN_ASSIGNMENT() { target_->in_assignment = 0; }
    IN_ASSIGNMENT(const IN_ASSIGNMENT&) = delete;
    IN_ASSIGNMENT& operator=(const IN_ASSIGNMENT&) = delete;

private:
    OBJECT* target_;
};

// A function's result is handed over instead of copied (`t = build(10)`
// with a tree as its value, `h[k] = build(10)`), where nothing could tell
// the two apart: into a target of its very type, or into an `any` (a new
// element, as a rule) that is empty or holds a value of that type, which a
// copy would give the same value. A typed link to the `any` refuses a value
// of another type: such a target keeps the general way.
// A value of a simple type costs no more to copy than to check.
bool takes_over_result(OBJECT* target, const CALL_ARG& source) {
    TYPE_LETTER letter = source.object->type;
    if (letter != TYPE_LETTER::INSTANCE && letter != TYPE_LETTER::LIST && letter != TYPE_LETTER::ARRAY &&
        letter != TYPE_LETTER::ARRAY2 && letter != TYPE_LETTER::GRAPH)
        return false;
    if (target->type == TYPE_LETTER::ANY || target->type == TYPE_LETTER::RELEASED_ANY) {
        if (target->has_typed_referrer()) return false;
    } else if (target->type != letter && target->type != held_letter(letter)) {
        return false;
    } else if (!same_type(target, source.object)) {
        return false;
    }
    return result_moves_as_copy(source);
}

// The variable that an expression's chain of members and elements starts
// from, when it is a variable's own object; null otherwise.
OBJECT* chain_root(const TREE_NODE* expression) {
    while (expression != nullptr && expression->op == NODE_OP::MEMBER) expression = expression->left;
    if (expression == nullptr || !expression->is_plain_name()) return nullptr;
    OBJECT* root = current_variable_object(expression);
    return root != nullptr && !is_link_letter(root->type) ? root : nullptr;
}

// A movement of the statement: a variable lies inside no value, but a target
// reached through an element, a member or a link may be a part of its own
// source.
const char* move_by_statement(const TREE_NODE* node, const CALL_ARG& target, OBJECT* resolved_target,
                              OBJECT* resolved_source) {
    OBJECT* root = chain_root(node->left);
    if (root == resolved_target && target.object == resolved_target)
        return resolved_target->move_into_variable(resolved_source);
    return resolved_target->move_into_part(resolved_source, root);
}

[[noreturn]] void refuse(TREE_NODE* node, const char* text) {
    raise_error(node, ROUTINE_KIND::NONE, nullptr, text, ERROR_KIND::SYSTEM);
}

// One side of the statement: its operand nodes and the values of the
// current operand. A recursion of the program passes through an assignment
// on every level that stores a call's result, so a side is kept to a few
// words.
class SIDE {
public:
    explicit SIDE(TREE_NODE* side) : cell_(argument_nodes_of(side)->head) {}

    // Evaluates the next operand; false when there is none.
    bool next(const CALL_ARG& context) {
        values_.reset();
        value_ = nullptr;
        if (cell_ == nullptr) return false;
        TREE_NODE* operand = cell_->node;
        cell_ = cell_->next;
        values_.evaluate(operand, context);
        value_ = values_.list->head;
        return true;
    }
    bool has_value() const { return value_ != nullptr; }
    const CALL_ARG& take() {
        const CALL_ARG& item = value_->item;
        value_ = value_->next;
        return item;
    }

private:
    NODE_LIST_CELL* cell_;
    OWNED_VALUES values_;
    RESULT_LIST::CELL* value_ = nullptr;  // the next value to take
};

// An assignment's operation, its operator, and whether the operation
// merely reads its source (= and the compound operators), which each
// statement's handler knows from its operator alone.
struct ASSIGNMENT_KIND {
    OPERATION operation;
    NODE_OP op;  // its spelling is the text that messages show
    bool reads_source_only;
};

// Whether the operation is one of the compound arithmetic ones.
bool is_arithmetic(OPERATION operation) {
    return operation == op_plus_assign || operation == op_minus_assign || operation == op_times_assign ||
           operation == op_divide_assign || operation == op_modulo_assign || operation == op_power_assign;
}

// Whether an int (no link) may go to an element as the operation at once:
// an element that is no key and holds an int, or an `any` without value
// that `=` gives its first one.
bool element_takes_int(const OBJECT* element, const OBJECT* source, OPERATION operation) {
    if (source->type != TYPE_LETTER::INT || element->hash_key != 0) return false;
    if (is_either_case_of(element->type, TYPE_LETTER::INT))
        return operation == assign_value || is_arithmetic(operation);
    return element->type == TYPE_LETTER::ANY && operation == assign_value;
}

// The arithmetic operator of a compound assignment operator.
NODE_OP arithmetic_of(NODE_OP op) {
    switch (op) {
    case NODE_OP::PLUS_ASSIGN: return NODE_OP::PLUS;
    case NODE_OP::MINUS_ASSIGN: return NODE_OP::MINUS;
    case NODE_OP::TIMES_ASSIGN: return NODE_OP::TIMES;
    case NODE_OP::DIVIDE_ASSIGN: return NODE_OP::DIVIDE;
    case NODE_OP::MODULO_ASSIGN: return NODE_OP::MODULO;
    default: return NODE_OP::POWER;
    }
}

// The word `value` into the number of an int variable with a number, as
// assign_value copies it or as the compound arithmetic computes it; false,
// with nothing done, where the operation needs more than words (a variable
// that is a hash key or has no value, a zero divisor, a result beyond
// SMALL_INT_LIMIT).
[[gnu::always_inline]] inline bool word_stored(OBJECT* variable, const ASSIGNMENT_KIND& kind, long long value) {
    if (kind.operation == assign_value) {
        variable->set_int_value(value);
        return true;
    }
    long long current;
    long long result;
    if (variable->hash_key != 0 || !variable->int_word_value(current) ||
        !small_operation(arithmetic_of(kind.op), current, value, result))
        return false;
    variable->set_int_value(result);
    return true;
}

// A target beyond a word was, as a rule, last given a result beyond a word:
// the arithmetic of big numbers (`t = a + b` in a long sum) goes the general
// way without reading its operands as words first. A target without a value
// (a function's result) may take one.
inline bool may_take_word(const OBJECT* variable) {
    long long current;
    return variable->int_is_empty() || variable->int_word_value(current);
}

// Whether a word may go into the int target read in place as word_stored
// stores it, once nothing holds it: a plain variable, or a member of a
// modifiable receiver, which takes the same checks but that of a hash key.
[[gnu::always_inline]] inline bool plain_word_target(const CALL_ARG& target) {
    OBJECT* variable = target.object;
    bool plain = target.mode == PASS::VARIABLE || (target.mode == PASS::VARIABLE_MEMBER && variable->hash_key == 0);
    return plain && variable->has_int_payload() && fast_paths_on;
}
// The same for a word yet to be computed: the target holds a number that
// takes words (may_take_word).
[[gnu::always_inline]] inline bool word_target(const CALL_ARG& target) {
    return plain_word_target(target) && may_take_word(target.object);
}

// Arithmetic computed in a machine word into an int target that word_target
// lets take it and that nothing holds, without an object standing for the
// value; false, with nothing done, where assign_one must take it. Out of
// line: see assigned_in_place.
[[gnu::noinline]] bool word_into_target(TREE_NODE* node, const CALL_ARG& target, const CALL_ARG& context,
                                        const ASSIGNMENT_KIND& kind) {
    long long value;
    return word_target(target) && direct_int_word(node->right, value, context) && !holds_held_value(target.object) &&
           word_stored(target.object, kind, value);
}

// The int of a method call read in place as a word, `v = s.int()`, read
// as small_int_value reads such a call, into an int target that
// word_target lets take it and that nothing holds: what the computed
// number would give it, without the number. False, with nothing stored,
// where the computed number must take its place. Out of line, like
// word_into_target.
[[gnu::noinline]] bool method_word_into_target(TREE_NODE* node, const CALL_ARG& target, const CALL_ARG& context,
                                               const ASSIGNMENT_KIND& kind) {
    TREE_NODE* source = node->right;
    long long value;
    // The handler is no element read's: member_element_int would decline.
    return source->eval_handler == EVAL_HANDLER::eval_member_general && target.object->type == TYPE_LETTER::INT &&
           word_target(target) && direct_method_word(source, value, context) && !holds_held_value(target.object) &&
           word_stored(target.object, kind, value);
}

// The number of an int that dies with the statement, which nothing links
// to, into an int variable: a number kept in a word or one that takes a
// word is copied, no text nor limbs to hand over; a number of the
// variable's own is traded with it, texts included, without a copy.
void int_number_taken(OBJECT* variable, OBJECT* source) {
    if (source->int_in_word() || (variable->int_in_word() && !source->int_has_kept_text()))
        variable->copy_int_number(source);
    else
        variable->int_payload()->exchange(*source->int_payload());
}

// The int that assigned_in_place computed into its scratch object, to a
// plain int target that nothing holds. `=` exchanges the two numbers, so
// that the target takes the result's limbs and the scratch the old value's,
// which its next computation overwrites: a long result is not copied.
// Compound arithmetic of machine words (`total += h.get(v)`) is done on the
// target's number, as word_stored does it.
bool computed_int_taken(const CALL_ARG& target, OBJECT* computed, const ASSIGNMENT_KIND& kind) {
    OBJECT* variable = target.object;
    bool plain = target.mode == PASS::VARIABLE || target.mode == PASS::VARIABLE_MEMBER;
    if (!plain || variable->type != TYPE_LETTER::INT || variable->hash_key != 0 || !variable->has_int_payload() ||
        holds_held_value(variable))
        return false;
    if (kind.operation != assign_value) {
        long long value;
        return fast_paths_on && computed->int_word_value(value) && word_stored(variable, kind, value);
    }
    int_number_taken(variable, computed);
    return true;
}

// Real arithmetic that direct_word_number reads in place into a plain real
// target (a variable, or a member of a modifiable receiver, no hash key)
// that nothing holds: `=` of a real sets the target's number, compound
// arithmetic computes on it, as the general way's value copy and operators
// would. False, with nothing done, where assign_one must take it. Out of
// line, like word_into_target.
[[gnu::noinline]] bool real_into_target(TREE_NODE* node, const CALL_ARG& target, const CALL_ARG& context,
                                        const ASSIGNMENT_KIND& kind) {
    OBJECT* variable = target.object;
    bool plain = target.mode == PASS::VARIABLE || target.mode == PASS::VARIABLE_MEMBER;
    WORD_NUMBER value;
    if (!fast_paths_on || !plain || variable->type != TYPE_LETTER::REAL || variable->hash_key != 0 ||
        variable->data.real_value == nullptr || holds_held_value(variable) ||
        !direct_word_number(node->right, value, context))
        return false;
    if (kind.operation == assign_value) {
        if (!value.real) return false;
        variable->data.real_value->set_word(value.digits, value.scale);
        return true;
    }
    WORD_NUMBER current;
    WORD_NUMBER result;
    if (!is_arithmetic(kind.operation) || !word_number_of(variable, current) ||
        !word_real_result(number_op_of(arithmetic_of(kind.op)), current, value, result))
        return false;
    variable->data.real_value->set_word(result.digits, result.scale);
    return true;
}

// Whether `=` of an int may go into the int target read in place as
// assign_one's first way copies it, once nothing holds it: a plain variable,
// or a member of a modifiable receiver that is no hash key.
[[gnu::always_inline]] inline bool plain_int_copy_target(const CALL_ARG& target, const ASSIGNMENT_KIND& kind) {
    OBJECT* variable = target.object;
    return kind.operation == assign_value && variable->type == TYPE_LETTER::INT &&
           (target.mode == PASS::VARIABLE || (target.mode == PASS::VARIABLE_MEMBER && variable->hash_key == 0)) &&
           variable->has_int_payload();
}

// `=` of an int read in place (a variable, a member) into a plain int
// variable or member: what assign_one and the value copy do with it,
// without their calls and tests of modes and links. False, with nothing
// done, otherwise.
[[gnu::always_inline]] inline bool int_copied_in_place(const CALL_ARG& target, const OBJECT* source,
                                                       const ASSIGNMENT_KIND& kind) {
    OBJECT* variable = target.object;
    if (source->type != TYPE_LETTER::INT || !plain_int_copy_target(target, kind) || !source->has_int_payload() ||
        holds_held_value(variable))
        return false;
    variable->copy_int_number(source);
    return true;
}

// `=` of an int literal into a target that int_copied_in_place takes: the
// literal's number, its text included, copied as the value copy of the
// object made for it would copy it. Out of line, like word_into_target.
[[gnu::noinline]] bool literal_copied_in_place(const CALL_ARG& target, const BIG_INT& literal,
                                               const ASSIGNMENT_KIND& kind) {
    OBJECT* variable = target.object;
    if (!plain_int_copy_target(target, kind) || holds_held_value(variable)) return false;
    variable->copy_int_number(literal);
    return true;
}

// Compound arithmetic of an int read in place (a variable, a member) in a
// machine word on an int target that word_target lets take one and that
// nothing holds (`c.n += k`, `h[s].qty -= q`), as word_into_target does it
// with a computed word. False, with nothing done, where assign_one must
// take it.
[[gnu::always_inline]] inline bool word_leaf_stored(const CALL_ARG& target, const OBJECT* source,
                                                    const ASSIGNMENT_KIND& kind) {
    long long value;
    return is_arithmetic(kind.operation) && source->type == TYPE_LETTER::INT &&
           target.object->type == TYPE_LETTER::INT && source->has_int_payload() && plain_word_target(target) &&
           source->int_word_value(value) && !holds_held_value(target.object) && word_stored(target.object, kind, value);
}

// An int into a plain `any` variable without a value (a function's `any`
// output, say) that nothing links to and that is no hash key, as assign_one
// takes it: no check of the general way can refuse it, and the copy of the
// number is the whole of it. Such an `any` holds nothing a walk holds
// (holds_held_value): no walk's hold to ask. A temporary goes the general
// way, which may take its number over. False, with nothing done, for every
// other pair.
[[gnu::always_inline]] inline bool int_copied_into_empty_any(TREE_NODE* node, const CALL_ARG& target,
                                                             const CALL_ARG& source, OPERATION operation) {
    if (!fast_paths_on || operation != assign_value || target.mode != PASS::VARIABLE ||
        target.object->type != TYPE_LETTER::ANY || target.object->links != nullptr || target.object->hash_key != 0 ||
        source.owned || lower_letter(source.object->type) != TYPE_LETTER::INT)
        return false;
    if (const char* failure = target.object->assign_value(source.object)) refuse(node, failure);
    return true;
}

// Whether assigned_from_direct_read serves the target at all: a variable
// that holds a char, a str or a bool (no `any`, no link).
bool read_directly_into(const OBJECT* target) {
    TYPE_LETTER letter = target->type;
    return letter == TYPE_LETTER::CHAR || letter == TYPE_LETTER::STR || letter == TYPE_LETTER::BOOL;
}

// A variable, or an int value computed in place, to a variable or a member
// of one: both sides are read in place, without value lists; so are the other sources and
// targets of direct_assignments.h. Out of line, so that the frame of
// an assignment whose right side calls a routine, which stays on the stack
// while the routine runs, does not grow.
[[gnu::noinline]] bool assigned_in_place(TREE_NODE* node, const CALL_ARG& context, const ASSIGNMENT_KIND& kind) {
    OPERATION operation = kind.operation;
    const char* operator_text = node_op_spelling(kind.op);
    CALL_ARG target;
    if (!variable_or_member_in_place(node->left, context, target))
        return assigned_to_direct_entry(node, context, operation, kind.op);
    CALL_ARG source;
    if (!variable_or_member_in_place(node->right, context, source)) {
        // An `any` without a value (a function's result) loses nothing that
        // the element could be part of: it takes the element's value as it
        // would take the copy that the method hands out.
        if (target.object->type == TYPE_LETTER::ANY && operation == assign_value) {
            if (OBJECT* element = end_element_in_place(node->right, context)) {
                CALL_ARG value(element, PASS::CONSTANT_RESULT, false);
                if (!int_copied_into_empty_any(node, target, value, operation))
                    assign_one(node, target, value, operation, operator_text);
                return true;
            }
        }
        if (target.object->type == TYPE_LETTER::REAL && kind.reads_source_only &&
            real_into_target(node, target, context, kind))
            return true;
        if (target.object->type != TYPE_LETTER::INT || !kind.reads_source_only) {
            return kind.reads_source_only && read_directly_into(target.object) &&
                   assigned_from_direct_read(node, target, context, operation, kind.op);
        }
        // A call of a routine of the program (`total += f(x)`) is neither a
        // literal nor arithmetic nor an int read in place.
        if (node->right->eval_handler == EVAL_HANDLER::eval_call) return false;
        if (node->right->op == NODE_OP::MEMBER && method_word_into_target(node, target, context, kind)) return true;
        const BIG_INT* literal = direct_int_literal(node->right);
        if (literal != nullptr && literal_copied_in_place(target, *literal, kind)) return true;
        if (literal == nullptr && int_operator_of(node->right) != NODE_OP::NONE &&
            word_into_target(node, target, context, kind))
            return true;
        OBJECT* computed = computed_int_source();
        if (literal != nullptr) {
            computed->int_payload()->copy_from(*literal);
        } else if (!direct_int_value(node->right, *computed->int_payload(), context)) {
            return false;
        } else if (computed_int_taken(target, computed, kind)) {
            return true;
        }
        source = CALL_ARG(computed, literal != nullptr ? PASS::LITERAL : PASS::CONSTANT_EXPRESSION, true);
    } else if (int_copied_in_place(target, source.object, kind) ||
               text_assigned_directly(target, source.object, kind.op) ||
               word_leaf_stored(target, source.object, kind)) {
        return true;
    }
    assign_one(node, target, source, operation, operator_text);
    return true;
}

// Runs the source of an assignment into `values` when it is a call that
// runs directly: a call of values read in place (see run_direct_int_call),
// which leaves no frame on the call's nodes and needs no mark, or a call on
// a variable (member_call_on_variable); false, with nothing done, otherwise.
bool ran_direct_source(TREE_NODE* call, const CALL_ARG& context, RESULT_LIST* values, WORD_RESULT* word) {
    if (call->eval_handler == EVAL_HANDLER::eval_member_general)
        return member_call_on_variable(call, context, values, call, word);
    return run_direct_int_call(call, context, false, context, values, word);
}

// The word that a call left as its result into an int target that
// word_target lets take it and that nothing holds; false, with nothing
// done, where assign_one must take it. The word is there already: a target
// beyond a word takes it as well, and only compound arithmetic on such a
// target goes the general way (word_stored). Out of line: the frame of an
// assignment whose source calls a routine stays on the stack while the
// routine runs.
[[gnu::noinline]] bool word_result_stored(const CALL_ARG& target, const ASSIGNMENT_KIND& kind, long long word) {
    // An int holds no payload that a walk or a call could hold: no guard of
    // held values to ask.
    return target.object->type == TYPE_LETTER::INT && plain_word_target(target) &&
           word_stored(target.object, kind, word);
}

// `=` of a call's result that is an `any` holding an int (a function whose
// result parameter is `any`) into an int target read in place that
// plain_word_target lets take a number and that nothing holds: the result
// dies with the statement, so the target takes its number, as the general
// way's takeover of a temporary does, without the type checks of a value
// copy, which an int into an int always passes. False, with nothing done,
// otherwise.
[[gnu::noinline]] bool any_int_result_taken(TREE_NODE* node, const CALL_ARG& target, const CALL_ARG& result,
                                            const ASSIGNMENT_KIND& kind) {
    OBJECT* variable = target.object;
    OBJECT* source = result.object;
    if (kind.operation != assign_value || variable->type != TYPE_LETTER::INT || !plain_word_target(target) ||
        variable->hash_key != 0 || !result.owned || result.mode == PASS::LITERAL ||
        source->type != held_letter(TYPE_LETTER::INT) || source->links != nullptr || !source->has_int_payload() ||
        holds_held_value(variable))
        return false;
    check_not_iterated_value(node, variable, "", message_text("zuw"));
    variable->note_proof_change();
    int_number_taken(variable, source);
    return true;
}

// A source that is a call of a routine of the program, as it stands now: a
// call node, or a call on a variable that holds an instance.
bool calls_program_routine(TREE_NODE* source, const CALL_ARG& context) {
    if (source->eval_handler == EVAL_HANDLER::eval_call) return true;
    if (source->eval_handler != EVAL_HANDLER::eval_member_general || source->right == nullptr ||
        !source->right->is_call())
        return false;
    OBJECT* holder = direct_variable_object(source->left, context);
    return holder != nullptr &&
           lower_letter(holder->follow_alias_chain()->final_target()->type) == TYPE_LETTER::INSTANCE;
}

// Whether assigned_from_direct_call may take a source of member nodes: a
// member node `x.f(args)` is the only shape of them that
// member_call_on_variable runs (a conversion `list:(...)` is none). Asked
// by the settled statements alone: a source that calls a routine of the
// program has that shape, and its statements do not ask.
bool may_run_as_direct_call(const TREE_NODE* source) {
    if (source == nullptr || source->eval_handler != EVAL_HANDLER::eval_member_general) return true;
    return source->op == NODE_OP::MEMBER && source->right != nullptr && source->right->is_call();
}

// The value of a call that runs directly to a variable or a member of one:
// the value list of the source side is the call's own; the rest is the
// general pairing of a single target. A result that the call left as a
// word goes into an int target that takes one without an object standing
// for it. Out of line, like assigned_in_place.
[[gnu::noinline]] bool assigned_from_direct_call(TREE_NODE* node, const CALL_ARG& context,
                                                 const ASSIGNMENT_KIND& kind) {
    TREE_NODE* call = node->right;
    // A frame that a running call left on the node would be taken as its
    // values.
    if (call == nullptr ||
        (call->eval_handler != EVAL_HANDLER::eval_call && call->eval_handler != EVAL_HANDLER::eval_member_general) ||
        // a call that ran_direct_source would decline at once
        (call->eval_handler == EVAL_HANDLER::eval_call && !may_run_directly(call)) || argument_cache_depth(call) != 0 ||
        (direct_variable_object(node->left, context) == nullptr &&
         node->left->eval_handler != EVAL_HANDLER::eval_member_named)) {
        return false;
    }
    // In this frame: a result that comes as a word needs no list on the heap.
    LOCAL_VALUES values;
    WORD_RESULT word;
    PENDING_THROW* before = execution.pending_throw;
    if (!ran_direct_source(call, context, &values.list, &word)) return false;
    // An exception that the call left pending ends the statement, nothing
    // of it done (evaluate_side).
    if (execution.pending_throw != before) return true;
    CALL_ARG target;
    if (variable_or_member_in_place(node->left, context, target)) {
        if (word.taken && word_result_stored(target, kind, word.value)) return true;
        if (word.taken) append_word_result(values.list, word.value, word.held);
        if (values.list.head == nullptr) return true;
        const CALL_ARG& result = values.list.head->item;
        if (result.object->type == held_letter(TYPE_LETTER::INT) && any_int_result_taken(node, target, result, kind))
            return true;
        assign_one(node, target, result, kind.operation, node_op_spelling(kind.op));
        return true;
    }
    if (word.taken) append_word_result(values.list, word.value, word.held);
    // The call changed the receiver whose member the target was: the target
    // is evaluated the general way, with its messages.
    OWNED_VALUES targets(node->left, context);
    if (values.list.head != nullptr && targets.list->head != nullptr)
        assign_one(node, targets.list->head->item, values.list.head->item, kind.operation, node_op_spelling(kind.op));
    return true;
}

[[gnu::noinline]] RESULT_LIST* new_side_list() { return new RESULT_LIST; }

// The values of a side's operand of several argument nodes or with a frame
// cached. Out of line: the frame of the assignment keeps none of this work.
[[gnu::noinline]] void evaluate_side_nodes(OWNED_VALUES& values, TREE_NODE* operand, const CALL_ARG& context) {
    values.evaluate(operand, context);
}

// The values of one side's operand, as SIDE evaluates them; a single node
// with nothing cached is evaluated straight into the list. False where the
// evaluation left an exception pending: the statement then ends at once,
// as a throw statement ends, with nothing of it done (unwinding the native
// stack to say so would cost more than the rest of the statement).
[[gnu::always_inline]] inline bool evaluate_side(OWNED_VALUES& values, TREE_NODE* side, const CALL_ARG& context) {
    TREE_NODE* operand = first_argument_node(side);
    if (argument_cache_depth(operand) == 0) {
        if (argument_node_count(operand) == 1) {
            values.list = new_side_list();
            PENDING_THROW* before = execution.pending_throw;
            first_argument_node(operand)->evaluate(context, *values.list);
            return execution.pending_throw == before;
        }
    }
    evaluate_side_nodes(values, operand, context);
    return true;
}

[[gnu::noinline]] void assign_pairs(TREE_NODE* node, RESULT_LIST* targets, RESULT_LIST* sources, OPERATION operation,
                                    const char* operator_text) {
    RESULT_LIST::CELL* source = sources->head;
    for (RESULT_LIST::CELL* target = targets->head; target != nullptr && source != nullptr;
         target = target->next, source = source->next) {
        assign_one(node, target->item, source->item, operation, operator_text);
    }
}

// The values of the target side appended to the sources' list, when the
// side is a single node with nothing cached: one list for both sides.
// False, with nothing evaluated, otherwise.
[[gnu::always_inline]] inline bool evaluate_side_after(RESULT_LIST* list, TREE_NODE* side, const CALL_ARG& context) {
    TREE_NODE* operand = first_argument_node(side);
    if (argument_cache_depth(operand) != 0) return false;
    if (argument_node_count(operand) != 1) return false;
    PENDING_THROW* before = execution.pending_throw;
    first_argument_node(operand)->evaluate(context, *list);
    if (execution.pending_throw != before) leave_for_pending_exception();
    return true;
}

// The value that evaluating the target side would append when the side is
// a lone variable name with nothing cached, as eval_variable makes it: a
// variable of the running code, or a member of the receiver where its site
// kept the member's place. False, with nothing done, for every other side
// and where eval_variable would raise or search. The pairing then needs no
// cell of the list for the target.
[[gnu::always_inline]] inline bool variable_target(TREE_NODE* side, const CALL_ARG& context, CALL_ARG& target) {
    if (side->eval_handler != EVAL_HANDLER::eval_variable || !is_lone_argument(side) || argument_cache_depth(side) != 0)
        return false;
    TREE_NODE* declaration = side->definition;
    if (declaration == nullptr) return false;
    if (declaration->member_index() >= 0 && context.object != nullptr) {
        OBJECT* member = kept_declared_member(context.object->follow_alias_chain(), side);
        if (member == nullptr) return false;
        target = CALL_ARG(member, member_mode(context.mode), false);
        return true;
    }
    OBJECT* object = declared_variable_object(declaration);
    if (object == nullptr) return false;
    if (!side->walk_variable) build_if_unbuilt(object);
    target = CALL_ARG(object, variable_pass_mode(declaration, object), false);
    return true;
}

// The targets of an assignment of one operand on each side, evaluated
// after the sources, paired with them; `watch`, when given, raises before
// anything is assigned if a source died while the targets were found.
[[gnu::always_inline]] inline void assign_to_found_targets(TREE_NODE* node, RESULT_LIST* sources,
                                                           const CALL_ARG& context, const ASSIGNMENT_KIND& kind,
                                                           const EVALUATION_WATCH* watch) {
    int source_count = sources->count;
    CALL_ARG variable;
    if (watch == nullptr && variable_target(node->left, context, variable)) {
        if (source_count != 0)
            assign_one(node, variable, sources->head->item, kind.operation, node_op_spelling(kind.op));
        return;
    }
    if (!evaluate_side_after(sources, node->left, context)) {
        OWNED_VALUES targets;
        evaluate_side_nodes(targets, first_argument_node(node->left), context);
        if (watch != nullptr) watch->check(node);
        assign_pairs(node, targets.list, sources, kind.operation, node_op_spelling(kind.op));
        return;
    }
    if (watch != nullptr) watch->check(node);
    RESULT_LIST::CELL* target = sources->head;
    for (int i = 0; i < source_count; i++) target = target->next;
    RESULT_LIST::CELL* source = sources->head;
    for (int i = 0; target != nullptr && i < source_count; target = target->next, source = source->next, i++)
        assign_one(node, target->item, source->item, kind.operation, node_op_spelling(kind.op));
}

// The same with the sources watched while targets that run code are found:
// such code may destroy a source. Out of line, so that the usual
// assignment, whose targets run no code, keeps no watch in its frame.
[[gnu::noinline]] void assign_to_targets_watched(TREE_NODE* node, TREE_NODE* target, RESULT_LIST* sources,
                                                 const CALL_ARG& context, const ASSIGNMENT_KIND& kind) {
    EVALUATION_WATCH watch;
    watch.before(target, *sources);
    assign_to_found_targets(node, sources, context, kind, &watch);
}

// The targets of an assignment of one operand on each side, as
// assign_to_found_targets finds them. Out of line: the frame of the
// assignment, which a recursion through its source keeps on the stack,
// holds the sources alone.
[[gnu::noinline]] void assign_to_targets(TREE_NODE* node, RESULT_LIST* sources, const CALL_ARG& context,
                                         const ASSIGNMENT_KIND& kind) {
    TREE_NODE* operand = first_argument_node(node->left);
    TREE_NODE* target = argument_node_count(operand) == 1 ? first_argument_node(operand) : operand;
    if (may_run_code(target)) {
        assign_to_targets_watched(node, target, sources, context, kind);
        return;
    }
    assign_to_found_targets(node, sources, context, kind, nullptr);
}

// One operand on each side, the common form: the general pairing without
// the bookkeeping of further operands. A recursion of the program passes
// through here on every level that stores a computed result, so the frame
// holds the value list and little more.
[[gnu::noinline]] void assign_operands(TREE_NODE* node, const CALL_ARG& context, const ASSIGNMENT_KIND& kind) {
    OWNED_VALUES sources;
    if (!evaluate_side(sources, node->right, context)) return;
    assign_to_targets(node, sources.list, context, kind);
}

// Operands in any number on either side.
[[gnu::noinline]] void assign_sides(TREE_NODE* node, const CALL_ARG& context, OPERATION operation,
                                    const char* operator_text) {
    SIDE sources(node->right);
    SIDE targets(node->left);
    if (!sources.next(context) || !targets.next(context)) return;
    for (;;) {
        while (sources.has_value() && targets.has_value()) {
            const CALL_ARG& target = targets.take();
            assign_one(node, target, sources.take(), operation, operator_text);
        }
        if (!sources.has_value()) {
            if (!sources.next(context)) return;
            if (!targets.has_value() && !targets.next(context)) return;
        } else if (!targets.next(context)) {
            return;
        }
    }
}

// The kind of each assignment operator.
constexpr ASSIGNMENT_KIND plain_kind{assign_value, NODE_OP::ASSIGN, true};
constexpr ASSIGNMENT_KIND reference_kind{make_reference, NODE_OP::REFERENCE_ASSIGN, false};
constexpr ASSIGNMENT_KIND alias_kind{make_alias, NODE_OP::ALIAS_ASSIGN, false};
constexpr ASSIGNMENT_KIND move_kind{move_from, NODE_OP::MOVE, false};
constexpr ASSIGNMENT_KIND reference_or_value_kind{reference_or_value, NODE_OP::REF_OR_VALUE_ASSIGN, false};
constexpr ASSIGNMENT_KIND plus_kind{op_plus_assign, NODE_OP::PLUS_ASSIGN, true};
constexpr ASSIGNMENT_KIND minus_kind{op_minus_assign, NODE_OP::MINUS_ASSIGN, true};
constexpr ASSIGNMENT_KIND times_kind{op_times_assign, NODE_OP::TIMES_ASSIGN, true};
constexpr ASSIGNMENT_KIND divide_kind{op_divide_assign, NODE_OP::DIVIDE_ASSIGN, true};
constexpr ASSIGNMENT_KIND modulo_kind{op_modulo_assign, NODE_OP::MODULO_ASSIGN, true};
constexpr ASSIGNMENT_KIND power_kind{op_power_assign, NODE_OP::POWER_ASSIGN, true};

// The kind of the statement's operator; the shape handlers, which every
// operator shares, read it from the node.
const ASSIGNMENT_KIND& kind_of(const TREE_NODE* node) {
    switch (node->op) {
    case NODE_OP::ASSIGN: return plain_kind;
    case NODE_OP::REFERENCE_ASSIGN: return reference_kind;
    case NODE_OP::ALIAS_ASSIGN: return alias_kind;
    case NODE_OP::MOVE: return move_kind;
    case NODE_OP::REF_OR_VALUE_ASSIGN: return reference_or_value_kind;
    case NODE_OP::PLUS_ASSIGN: return plus_kind;
    case NODE_OP::MINUS_ASSIGN: return minus_kind;
    case NODE_OP::TIMES_ASSIGN: return times_kind;
    case NODE_OP::DIVIDE_ASSIGN: return divide_kind;
    case NODE_OP::MODULO_ASSIGN: return modulo_kind;
    default: return power_kind;
    }
}

// The side's only operand, when it has exactly one and that is the side's
// node itself; null otherwise.
TREE_NODE* lone_operand(TREE_NODE* side) { return is_lone_argument(side) ? side : nullptr; }

// A name that evaluates to a variable of a body (not a member of a
// receiver), as its handler settles it.
bool is_plain_variable(const TREE_NODE* node) {
    return node != nullptr && settled_eval_handler(node) == EVAL_HANDLER::eval_variable &&
           node->definition != nullptr && node->definition->member_index() < 0;
}

// Whether the target is a variable declared int, whose letter no run
// changes: the word shape serves no other (a str, an `any`), whose runs
// are the general way's. Asked while the assignment binds its handler, in
// the target's activation.
bool is_declared_int(const TREE_NODE* target) {
    OBJECT* object = declared_variable_object(target->definition);
    return object != nullptr && object->type == TYPE_LETTER::INT;
}

// An int computed in a machine word, an int literal, a plain variable or an
// element read by names into a plain variable declared int by = or a
// compound operator: the tree and the target's declared type decide it. A
// plain copy of a leaf or an element keeps the text of its value ("05"),
// which a word does not carry: the number is copied whole.
bool is_word_assignment(TREE_NODE* node) {
    if (!kind_of(node).reads_source_only) return false;
    TREE_NODE* target = lone_operand(node->left);
    TREE_NODE* source = lone_operand(node->right);
    if (!is_plain_variable(target) || source == nullptr || !is_declared_int(target)) return false;
    if (is_word_operand(source)) return true;
    return is_named_element_read(source) && may_read_sequence_element(source);
}

// The word shape in a routine of a type: int arithmetic with members of the
// receiver among its variables (`n = n + k`, `r = n * 2`, `n += 1`) into a
// variable or a member. `=` of a leaf copies what its number holds beyond
// the value, and is left to the general way.
bool is_member_word_assignment(TREE_NODE* node) {
    if (!kind_of(node).reads_source_only) return false;
    TREE_NODE* target = lone_operand(node->left);
    TREE_NODE* source = lone_operand(node->right);
    if (target == nullptr || source == nullptr || settled_eval_handler(target) != EVAL_HANDLER::eval_variable ||
        target->definition == nullptr || (node->op == NODE_OP::ASSIGN && is_word_leaf(source)))
        return false;
    return is_member_word_operand(source, target->definition->member_index() >= 0);
}

// The truth shape: `=` of comparisons of int sides, members among them, and
// their logic (`r = key < o.key || key == o.key && n < o.n`) into a plain
// variable declared bool.
bool is_truth_assignment(TREE_NODE* node) {
    if (node->op != NODE_OP::ASSIGN) return false;
    TREE_NODE* target = lone_operand(node->left);
    TREE_NODE* source = lone_operand(node->right);
    if (!is_plain_variable(target) || source == nullptr || !mode_follows_object(target->definition)) return false;
    OBJECT* object = declared_variable_object(target->definition);
    return object != nullptr && object->type == TYPE_LETTER::BOOL && is_word_logic(source);
}

// The shape of `=` of a text or a sum of texts, or of `+=` of a text, into
// a plain variable declared str, whose letter no run changes.
TEXT_SHAPE text_assignment_shape(TREE_NODE* node) {
    if ((node->op != NODE_OP::ASSIGN && node->op != NODE_OP::PLUS_ASSIGN) || lone_operand(node->right) == nullptr)
        return TEXT_SHAPE::NONE;
    TREE_NODE* target = lone_operand(node->left);
    if (!is_plain_variable(target)) return TEXT_SHAPE::NONE;
    OBJECT* object = declared_variable_object(target->definition);
    if (object == nullptr || object->type != TYPE_LETTER::STR) return TEXT_SHAPE::NONE;
    return text_shape_of(node);
}

/*
 * The handler of an assignment's shape, chosen from the tree on the first
 * run: the shape handlers check only what depends on the values and go the
 * general way of their shape for a run whose values they cannot take. With
 * the fast paths off every assignment takes the general way.
 */
TREE_NODE::STMT_HANDLER assignment_handler(TREE_NODE* node) {
    if (argument_node_count(node->right) != 1 || argument_node_count(node->left) != 1)
        return STMT_HANDLER::stmt_assign_sides;
    if (!fast_paths_on) return STMT_HANDLER::stmt_assign_operands;
    switch (text_assignment_shape(node)) {
    case TEXT_SHAPE::MADE: return STMT_HANDLER::stmt_assign_text;
    case TEXT_SHAPE::APPENDED: return STMT_HANDLER::stmt_assign_appended;
    case TEXT_SHAPE::NONE: break;
    }
    if (is_member_word_assignment(node)) {
        // Watched from now on, as the word shape's source.
        watch_argument_cache(node->right);
        return STMT_HANDLER::stmt_assign_member_word;
    }
    if (is_truth_assignment(node)) {
        // Watched from now on: see truth_assigned_in_place.
        watch_argument_cache(node->left);
        watch_word_logic(node->right);
        return STMT_HANDLER::stmt_assign_truth;
    }
    if (!is_word_assignment(node)) return STMT_HANDLER::stmt_assign_single;
    // Watched from now on: see computed_word.
    watch_argument_cache(node->right);
    TREE_NODE* source = node->right;
    if (node->op == NODE_OP::ASSIGN && (is_word_leaf(source) || source->op == NODE_OP::MEMBER))
        return STMT_HANDLER::stmt_assign_copy;
    if (!is_word_leaf(source) || !mode_follows_object(node->left->definition)) return STMT_HANDLER::stmt_assign_word;
    // The counters' operators have handlers of their own, which need not
    // ask for the operator on each run.
    switch (node->op) {
    case NODE_OP::PLUS_ASSIGN: return STMT_HANDLER::stmt_assign_word_leaf_plus;
    case NODE_OP::MINUS_ASSIGN: return STMT_HANDLER::stmt_assign_word_leaf_minus;
    default: return STMT_HANDLER::stmt_assign_word_leaf;
    }
}

void bind_assignment(TREE_NODE* node, const CALL_ARG& context) {
    node->stmt_handler = assignment_handler(node);
    node->execute(context);
}

// The value of a source of the word shape that is computed, arithmetic or an
// element read by names, in a machine word; false where it gives none. The
// source is watched from the statement's binding on (arg_cache.h), the only
// node of it below the statement on which a running call leaves values,
// and is asked for frames only while a watched node holds one.
bool computed_word(TREE_NODE* right, long long& value) {
    if (watched_frames_held != 0 && argument_cache_depth(right) != 0) return false;
    return word_inner_comparand_value(right, value);
}

// A leaf source of an assignment of the word shape as the general way pairs
// it: a literal's number in the object that stands for it, a variable as
// itself; null where the variable has no activation.
OBJECT* leaf_word_source(TREE_NODE* right, PASS& mode) {
    if (right->number() != nullptr) {
        OBJECT* computed = computed_int_source();
        computed->copy_int_number(right->number()->digits());
        mode = PASS::LITERAL;
        return computed;
    }
    TREE_NODE* declaration = right->definition;
    OBJECT* variable = declared_variable_object(declaration);
    if (variable == nullptr) return nullptr;
    if (!right->walk_variable) build_if_unbuilt(variable);
    mode = variable_pass_mode(declaration, variable);
    return variable;
}

// The compound arithmetic (`op`) of two ints whose values and result are
// machine words, into the target's number as the operation computes it
// (a zero with the sign +1, no text kept); false, and nothing done, for
// other values, a zero divisor and powers, which the operation takes.
bool word_arithmetic_applied(NODE_OP op, OBJECT* target, OBJECT* source) {
    long long a;
    long long b;
    long long result;
    if (!holds_plain_int(target) || !holds_plain_int(source) || !target->int_word_value(a) ||
        !source->int_word_value(b) || !small_operation(arithmetic_of(op), a, b, result))
        return false;
    target->set_int_value(result);
    return true;
}

// The word `value` that a computed source of the word shape gave, into a
// plain int variable (a number is never held by a walk, so the guard of
// held values has nothing to refuse there): the variable's number is set
// as assign_value copies it or as the arithmetic computes it, without an
// object standing for the value. False, with nothing done, where the
// variable takes the general checks or the operation needs more than words
// (a zero divisor, a result beyond SMALL_INT_LIMIT). Out of line: the
// leaves, which the caller tells apart at once, keep its code short.
[[gnu::noinline]] bool stored_as_word(TREE_NODE* node, OBJECT* variable, const ASSIGNMENT_KIND& kind, long long value) {
    if (!variable->has_int_payload() || variable_pass_mode(node->left->definition, variable) != PASS::VARIABLE)
        return false;
    return word_stored(variable, kind, value);
}

// The word `value` of a call compounded (`+=`, `-=`, `*=`) into the int
// variable that word_call_assigned found before the call ran. The call may
// have changed the variable (through a global or a reference): it is read
// now, as the general way reads it once the call returned, and assign_one
// takes what words do not compute. Out of line: the frame of the statement
// stays on the stack while the call runs.
[[gnu::noinline]] void word_call_compounded(TREE_NODE* node, OBJECT* variable, const ASSIGNMENT_KIND& kind,
                                            long long value) {
    PASS mode = variable_pass_mode(node->left->definition, variable);
    if (variable->type == TYPE_LETTER::INT && variable->has_int_payload() && mode == PASS::VARIABLE &&
        word_stored(variable, kind, value))
        return;
    OBJECT* result = computed_int_source();
    result->set_int_value(value);
    assign_one(node, CALL_ARG(variable, mode, false), CALL_ARG(result, PASS::CONSTANT_RESULT, true), kind.operation,
               node_op_spelling(kind.op));
}

// A function call (a node of eval_call) that runs on machine words at once
// (ran_direct_int_word_call) assigned (`=`, `+=`, `-=`, `*=`) to a plain int
// variable of the running code while no value is held: its word is stored
// as stored_as_word stores it, without an object standing for the result.
// The variable is asked first, so that a call is never run twice; false,
// with nothing done, for every other assignment.
[[gnu::noinline]] bool word_call_assigned(TREE_NODE* node, const CALL_ARG& context, const ASSIGNMENT_KIND& kind) {
    if (held_values != 0) return false;
    bool compound = kind.operation != assign_value;
    if (compound && kind.op != NODE_OP::PLUS_ASSIGN && kind.op != NODE_OP::MINUS_ASSIGN &&
        kind.op != NODE_OP::TIMES_ASSIGN)
        return false;
    TREE_NODE* call = node->right;
    if (!fast_paths_on || argument_cache_depth(call) != 0) return false;
    OBJECT* variable = direct_variable_object(node->left, context);
    if (variable == nullptr || variable != current_variable_object(node->left) || variable->type != TYPE_LETTER::INT ||
        !variable->has_int_payload() || variable_pass_mode(node->left->definition, variable) != PASS::VARIABLE)
        return false;
    long long value;
    if (!ran_direct_int_word_call(call, context, value)) return false;
    if (compound) {
        word_call_compounded(node, variable, kind, value);
    } else {
        variable->set_int_value(value);
    }
    return true;
}

// Compound arithmetic of a leaf source (a literal or a variable, read as
// word_leaf_value reads it) into a plain int variable, as
// word_arithmetic_applied computes it, without an object standing
// for the leaf; false, with nothing done, where the values need more.
[[gnu::always_inline]] inline bool leaf_arithmetic_applied(TREE_NODE* node, OBJECT* variable,
                                                           const ASSIGNMENT_KIND& kind, const TREE_NODE* right) {
    long long value;
    if (!variable->has_int_payload() || !is_word_leaf(right) || !word_leaf_value(right, value) ||
        variable_pass_mode(node->left->definition, variable) != PASS::VARIABLE)
        return false;
    return word_stored(variable, kind, value);
}

// The run of an assignment of the word shape whose values allow it: the
// variable is an int and the source gives a machine word or is a leaf;
// the target and the source are the ones the general way would pair, and
// assign_one does the rest. False, and nothing done, otherwise.
bool word_assigned(TREE_NODE* node) {
    TREE_NODE* name = node->left;
    TREE_NODE* declaration = name->definition;
    OBJECT* variable = declared_variable_object(declaration);
    if (variable == nullptr) return false;
    if (!name->walk_variable) build_if_unbuilt(variable);
    if (variable->type != TYPE_LETTER::INT) return false;
    const ASSIGNMENT_KIND& kind = kind_of(node);
    PASS mode;
    OBJECT* source;
    TREE_NODE* right = node->right;
    if (right->number() == nullptr && right->text == nullptr) {
        // A copy of an element keeps what its number holds beyond the
        // value, which a word does not carry.
        if (kind.operation == assign_value && right->op == NODE_OP::MEMBER) return false;
        long long value;
        if (!computed_word(right, value)) return false;
        if (stored_as_word(node, variable, kind, value)) return true;
        source = computed_int_source();
        source->set_int_value(value);
        mode = PASS::CONSTANT_EXPRESSION;
    } else {
        // Compound arithmetic with a literal or an int variable (`j += i`,
        // `i += 1`) is word arithmetic on the variable's number; the copy
        // of a leaf's number that `=` makes keeps what the number holds
        // beyond its value, and takes the way below.
        if (kind.operation != assign_value && leaf_arithmetic_applied(node, variable, kind, right)) return true;
        source = leaf_word_source(right, mode);
        if (source == nullptr) return false;
    }
    PASS target_mode = variable_pass_mode(declaration, variable);
    // What assign_one does with an int into a plain int variable, without
    // its tests of the operation and the mode (an int holds no held value).
    if (target_mode == PASS::VARIABLE && source->type == TYPE_LETTER::INT &&
        (kind.operation == assign_value || variable->hash_key == 0)) {
        if (kind.operation != assign_value && word_arithmetic_applied(kind.op, variable, source)) return true;
        if (const char* failure = kind.operation(variable, source)) refuse(node, failure);
        return true;
    }
    assign_one(node, CALL_ARG(variable, target_mode, false), CALL_ARG(source, mode, node->right->text == nullptr),
               kind.operation, node_op_spelling(kind.op));
    return true;
}

// An int computed for the statement alone (owned, no literal, nothing
// linked to it, no text kept), given to an int by `=`, when it is longer
// than an int holds in place: the target takes its number and leaves its
// own to die with it, instead of a copy of every limb. False, with nothing
// done, otherwise. The usual int is short, and its assignment asks no more
// than that.
bool long_number_taken(OBJECT* target, const CALL_ARG& source) {
    OBJECT* computed = source.object;
    if (!source.owned || source.mode == PASS::LITERAL || computed == target) return false;
    BIG_INT* number = computed->int_payload();
    if (!target->has_int_payload() || number->has_text() || computed->has_referrers()) return false;
    target->int_payload()->exchange(*number);
    return true;
}

[[gnu::always_inline]] inline bool computed_number_taken(OBJECT* target, const CALL_ARG& source) {
    // A number kept in the word is short.
    const OBJECT* computed = source.object;
    return computed->has_int_payload() && !computed->int_in_word() && computed->int_payload()->limb_count() > 2 &&
           long_number_taken(target, source);
}

}  // namespace

void assign_one(TREE_NODE* node, const CALL_ARG& target, const CALL_ARG& source, OPERATION operation,
                const char* operator_text) {
    // An int to a plain int variable, the commonest assignment: no link to
    // resolve, no restriction of the modes can refuse it, and the value copy
    // or the arithmetic is the whole of it. Arithmetic on a variable that is
    // a hash key takes the general checks. A member of a modifiable receiver
    // (`n = 1` in a type's routine) passes the same checks but that of a
    // hash key, which it takes whatever the operation. Neither is an element
    // of a list, the only object that a copy proof marks.
    if (target.object->type == TYPE_LETTER::INT && source.object->type == TYPE_LETTER::INT &&
        ((target.mode == PASS::VARIABLE && (operation == assign_value || target.object->hash_key == 0)) ||
         (target.mode == PASS::VARIABLE_MEMBER && target.object->hash_key == 0)) &&
        (operation == assign_value || is_arithmetic(operation))) {
        check_not_iterated_value(node, target.object, "", message_text("zuw"));
        if (operation == assign_value && computed_number_taken(target.object, source)) return;
        if (const char* failure = operation(target.object, source.object)) refuse(node, failure);
        return;
    }
    if (int_copied_into_empty_any(node, target, source, operation)) return;
    // The same into an element that `[]` hands out (`h[k] = n`, `c[i] += n`),
    // which no link leads to: its operation is the whole of it as well, with
    // the mark that the operation's target carries.
    if (target.mode == PASS::LINK_RESULT && element_takes_int(target.object, source.object, operation)) {
        target.object->note_proof_change();
        check_not_iterated_value(node, target.object, "", message_text("zuw"));
        if (const char* failure = operation(target.object, source.object)) refuse(node, failure);
        return;
    }
    OBJECT* resolved_target = target.object;
    if (target.mode == PASS::VARIABLE_INPUT) {
        if (resolved_target->type == TYPE_LETTER::CALL_ALIAS ||
            resolved_target->type == held_letter(TYPE_LETTER::CALL_ALIAS)) {
            resolved_target = resolved_target->follow_one_link();
        }
    } else {
        resolved_target = resolved_target->follow_alias_chain();
    }
    OBJECT* resolved_source = source.object->follow_alias_chain();
    bool compound = spells_compound_assignment(operator_text);
    TYPE_LETTER target_letter = effective_letter(resolved_target);
    if (compound && target_letter == TYPE_LETTER::INSTANCE) {
        if (call_user_operator(node, operator_text, target, source, nullptr).answered) return;
    }
    if (target.mode == PASS::VARIABLE_OUTPUT) {
        if (target_letter == TYPE_LETTER::ARGS) refuse(node, message_text("fuelokoutobjtypargkeizuwerl"));
        if (operation != make_alias) refuse(node, message_text("fuelokoutobjnurrefzuwerl"));
    } else {
        if (target.mode == PASS::VARIABLE_INPUT && target_letter == TYPE_LETTER::ARGS)
            refuse(node, message_text("fuelokinpobjtypargkeizuwerl"));
        // Plain variables (the common case) pass without the message lookup.
        if (is_constant_mode(target.mode) || target.mode == PASS::VARIABLE_INPUT)
            check_mutable(node, target, "", message_text("zuw"), true);
    }
    // A key changed in place would sit in the bucket of its old value; a
    // compound assignment writes through a reference as well.
    if (resolved_target->hash_key != 0 || (compound && is_reference_letter(resolved_target->type)))
        check_not_hash_key(node, resolved_target, "", message_text("zuw"));
    if (operation == make_reference) check_mutable(node, source, "", message_text("ref"), false);
    // A temporary dies with the statement: a link to it would be left
    // without its value.
    if ((operation == make_reference || operation == make_alias) && source.owned &&
        !is_link_letter(source.object->type)) {
        if (operation == make_alias) refuse(node, message_text("alikonobjnicerl"));
        check_mutable(node, CALL_ARG(source.object, PASS::CONSTANT_EXPRESSION, true), "", message_text("ref"), false);
    }
    if (operation == move_from) check_mutable(node, source, "", message_text("versch"), true);
    if (effective_letter(resolved_source) == TYPE_LETTER::ARGS) {
        if (source.mode == PASS::VARIABLE_INPUT) refuse(node, message_text("keizuwinpobjtypargerl"));
        if (source.mode == PASS::VARIABLE_OUTPUT) refuse(node, message_text("keizuwoutobjtypargerl"));
    }
    // No assignment may free a value that a running iteration walks.
    check_not_iterated_value(node, resolved_target, "", message_text("zuw"));
    if (operation == move_from) check_not_iterated_value(node, resolved_source, "", message_text("versch"));
    const char* failure = nullptr;
    {
        IN_ASSIGNMENT mark(resolved_target);
        // A computed value dies with the statement: its text moves over
        // instead of being copied (`t = t + "ab"` copies the text once).
        // Literals are left alone, whatever they may come to share.
        bool temporary = source.owned && source.mode != PASS::LITERAL;
        if (operation == assign_value && temporary && takes_over_result(resolved_target, source)) {
            // The target carries the mark of this assignment, which the
            // takeover check finds in no part of the source: the source
            // does not contain it. The check found no held part in the
            // source either, and nothing ran since the target passed its
            // own: what is left of a move is the handing over.
            resolved_target->steal_payload(resolved_source);
        } else if (operation == move_from) {
            failure = move_by_statement(node, target, resolved_target, resolved_source);
        } else if (operation != assign_value || !temporary || !resolved_target->take_text_of_temporary(source.object)) {
            failure = operation(resolved_target, resolved_source);
        }
    }
    if (failure != nullptr) refuse(node, failure);
}

ASSIGN_OPERATION assignment_operation(char first, char second) {
    if (second == 0) {
        switch (first) {
        case '=': return assign_value;
        case '@': return make_reference;
        case '$': return make_alias;
        case '?': return reference_or_value;
        case '~': return move_from;
        default: return nullptr;
        }
    }
    if (second != '=') return nullptr;
    switch (first) {
    case '+': return op_plus_assign;
    case '-': return op_minus_assign;
    case '*': return op_times_assign;
    case '/': return op_divide_assign;
    case '%': return op_modulo_assign;
    case '^': return op_power_assign;
    default: return nullptr;
    }
}

bool runs_plain_assignment(const TREE_NODE* node, TREE_NODE::STMT_HANDLER handler) {
    if (handler == STMT_HANDLER::stmt_assign) return true;
    return node->op == NODE_OP::ASSIGN &&
           (handler == STMT_HANDLER::stmt_assign_word || handler == STMT_HANDLER::stmt_assign_big_sum ||
            handler == STMT_HANDLER::stmt_assign_copy || handler == STMT_HANDLER::stmt_assign_text ||
            handler == STMT_HANDLER::stmt_assign_appended || handler == STMT_HANDLER::stmt_assign_single ||
            handler == STMT_HANDLER::stmt_assign_settled || handler == STMT_HANDLER::stmt_assign_call ||
            handler == STMT_HANDLER::stmt_assign_operands || handler == STMT_HANDLER::stmt_assign_sides ||
            handler == STMT_HANDLER::stmt_assign_member_word || handler == STMT_HANDLER::stmt_assign_truth);
}

// The first run of each assignment operator binds the statement to the
// handler of its shape.
void TREE_NODE::stmt_assign(const CALL_ARG& context) { bind_assignment(this, context); }
void TREE_NODE::stmt_reference_assign(const CALL_ARG& context) { bind_assignment(this, context); }
void TREE_NODE::stmt_alias_assign(const CALL_ARG& context) { bind_assignment(this, context); }
void TREE_NODE::stmt_move(const CALL_ARG& context) { bind_assignment(this, context); }
void TREE_NODE::stmt_ref_or_value_assign(const CALL_ARG& context) { bind_assignment(this, context); }
void TREE_NODE::stmt_plus_assign(const CALL_ARG& context) { bind_assignment(this, context); }
void TREE_NODE::stmt_minus_assign(const CALL_ARG& context) { bind_assignment(this, context); }
void TREE_NODE::stmt_times_assign(const CALL_ARG& context) { bind_assignment(this, context); }
void TREE_NODE::stmt_divide_assign(const CALL_ARG& context) { bind_assignment(this, context); }
void TREE_NODE::stmt_modulo_assign(const CALL_ARG& context) { bind_assignment(this, context); }
void TREE_NODE::stmt_power_assign(const CALL_ARG& context) { bind_assignment(this, context); }

namespace {

// The target of the usual run of the word shape: a plain int variable of
// the running code (word_variable); null for every other.
[[gnu::always_inline]] inline OBJECT* usual_int_target(TREE_NODE* node) {
    TREE_NODE* declaration = node->left->definition;
    return mode_follows_object(declaration) ? word_variable(declaration) : nullptr;
}

/*
 * The usual run of the word shape made whole: a plain int variable of the
 * running code with a number (which no walk holds), and a source that
 * gives a machine word (a leaf only under compound arithmetic: `=` of a
 * leaf copies what its number holds beyond the value, see
 * stmt_assign_copy). The variable is asked first, the operator of the node
 * is read once. False, with nothing done, where any part differs, for
 * word_assigned to decide as if this had not looked: reading the source
 * runs nothing of the program.
 */
[[gnu::always_inline]] inline bool usual_word_assigned(TREE_NODE* node) {
    OBJECT* target = usual_int_target(node);
    if (target == nullptr) return false;
    TREE_NODE* right = node->right;
    NODE_OP op = node->op;
    long long value;
    if (is_word_leaf(right)) {
        if (op == NODE_OP::ASSIGN || !word_leaf_value(right, value)) return false;
    } else if (!computed_word(right, value)) {
        return false;
    }
    if (op == NODE_OP::ASSIGN) {
        target->set_int_value(value);
        return true;
    }
    long long current;
    long long result;
    if (!target->int_word_value(current) || !small_operation(arithmetic_of(op), current, value, result)) return false;
    target->set_int_value(result);
    return true;
}

// `t = a + b` or `t = a - b` of two leaves, by the tree alone.
bool is_leaf_sum_assignment(const TREE_NODE* node) {
    const TREE_NODE* right = node->right;
    return node->op == NODE_OP::ASSIGN && (right->op == NODE_OP::PLUS || right->op == NODE_OP::MINUS) &&
           is_word_leaf(right->left) && is_word_leaf(right->right);
}

/*
 * A run of an assignment of the word shape that is_leaf_sum_assignment
 * takes, whose leaves (plain_leaf_number) are past a machine word, one at
 * least, into a target of the usual run: the sum is made straight in the
 * target's own limbs, which it reuses while they suffice, as the general way
 * makes it in the number that it then hands over (BIG_INT::set_sum). False,
 * with nothing done, where any part differs: operands within a word (the
 * word shape's), an operand that is the target itself, frames held on the
 * source.
 */
// usual_big_sum_assigned where an operand is kept in a variable's word:
// read into a scratch number, which is a copy the sum may overwrite when
// the operand is the target. Out of line, so that the usual big sum makes
// no scratch numbers.
[[gnu::noinline]] bool big_sum_of_word_leaf(OBJECT* target, TREE_NODE* right) {
    BIG_INT a_scratch;
    BIG_INT b_scratch;
    const BIG_INT* a = plain_leaf_number(right->left, a_scratch);
    const BIG_INT* b = a != nullptr ? plain_leaf_number(right->right, b_scratch) : nullptr;
    if (b == nullptr || (a->limb_count() <= 2 && b->limb_count() <= 2)) return false;
    return target->int_payload()->set_sum(*a, *b, right->op == NODE_OP::MINUS);
}

[[gnu::always_inline]] inline bool usual_big_sum_assigned(TREE_NODE* node) {
    TREE_NODE* right = node->right;
    OBJECT* target = usual_int_target(node);
    if (target == nullptr || (watched_frames_held != 0 && argument_cache_depth(right) != 0)) return false;
    const BIG_INT* a = plain_leaf_record(right->left);
    const BIG_INT* b = a != nullptr ? plain_leaf_record(right->right) : nullptr;
    if (b == nullptr) return big_sum_of_word_leaf(target, right);
    if (a->limb_count() <= 2 && b->limb_count() <= 2) return false;
    // The sum is past a word, as a rule: it is made in a number of the
    // target's own.
    return target->int_payload()->set_sum(*a, *b, right->op == NODE_OP::MINUS);
}

/*
 * The usual compound arithmetic of a leaf made whole (`j += i`, `i += 1`):
 * the target's number, one limb held in place, and a literal or an int
 * variable read as machine words, and a result of one limb written over
 * the target's. False, with nothing done, where any part differs, for
 * word_assigned to decide; the usual run makes no call.
 */
template <NODE_OP op>
[[gnu::always_inline]] inline bool usual_leaf_arithmetic(TREE_NODE* node) {
    OBJECT* target = word_variable(node->left->definition);
    if (target == nullptr) return false;
    long long value;
    long long result;
    if (target->holds_int_word()) {
        if (!plain_word_leaf_value(node->right, value)) return false;
        if constexpr (op == NODE_OP::PLUS || op == NODE_OP::MINUS) {
            // The target's word lies below INT_WORD_LIMIT and the value read
            // within SMALL_INT_LIMIT: the sum or difference cannot leave the
            // machine word, and one that fits the target's word lies within
            // SMALL_INT_LIMIT, where small_operation would have kept it.
            static_assert(OBJECT::INT_WORD_LIMIT <= SMALL_INT_LIMIT &&
                          OBJECT::INT_WORD_LIMIT <= LLONG_MAX - SMALL_INT_LIMIT);
            result = op == NODE_OP::PLUS ? target->int_word() + value : target->int_word() - value;
        } else if (!small_operation(op, target->int_word(), value, result)) {
            return false;
        }
        if (!OBJECT::fits_int_word(result)) return false;
        target->set_int_word(result);
        return true;
    }
    // A number of its own, which someone may hold: written in place.
    if (target->int_in_word()) return false;
    BIG_INT* number = target->int_payload();
    long long current;
    return number->in_place_word(current) && plain_word_leaf_value(node->right, value) &&
           small_operation(op, current, value, result) && number->replace_in_place(result);
}

// The same with the operator of the node: each operator's run is made
// whole, without asking for the operator again.
[[gnu::always_inline]] inline bool usual_leaf_arithmetic(TREE_NODE* node) {
    switch (node->op) {
    case NODE_OP::PLUS_ASSIGN: return usual_leaf_arithmetic<NODE_OP::PLUS>(node);
    case NODE_OP::MINUS_ASSIGN: return usual_leaf_arithmetic<NODE_OP::MINUS>(node);
    case NODE_OP::TIMES_ASSIGN: return usual_leaf_arithmetic<NODE_OP::TIMES>(node);
    case NODE_OP::DIVIDE_ASSIGN: return usual_leaf_arithmetic<NODE_OP::DIVIDE>(node);
    case NODE_OP::MODULO_ASSIGN: return usual_leaf_arithmetic<NODE_OP::MODULO>(node);
    default: return false;
    }
}

/*
 * Compound arithmetic `t += n`, `t -= n`, `t *= n` of a leaf within a word
 * into a plain int variable whose number is past one limb (a sum or a
 * product that grows, `f *= i`): in a machine word while the values fit
 * one, else the integer operation of the general way on the variable's
 * number in place, without word_assigned's search for the statement's
 * shape and its object for the leaf. False, with nothing done, otherwise.
 */
bool big_leaf_arithmetic(TREE_NODE* node) {
    NODE_OP op = node->op;
    if (op != NODE_OP::PLUS_ASSIGN && op != NODE_OP::MINUS_ASSIGN && op != NODE_OP::TIMES_ASSIGN) return false;
    OBJECT* variable = word_variable(node->left->definition);
    long long value;
    // A number kept in the word that the usual run declined is past the
    // word after the operation: the number made for it takes it.
    if (variable == nullptr || variable->int_is_empty() ||
        (!variable->int_in_word() && variable->int_payload()->limb_count() <= 1) ||
        !plain_word_leaf_value(node->right, value))
        return false;
    long long current;
    long long result;
    if (variable->int_word_value(current) && small_operation(arithmetic_of(op), current, value, result)) {
        variable->set_int_value(result);
        return true;
    }
    BIG_INT* target = variable->int_payload();
    if (op == NODE_OP::TIMES_ASSIGN) {
        target->multiply_by_word(value);
        return true;
    }
    return apply_int_operator(arithmetic_of(op), *target, BIG_INT(static_cast<long>(value)));
}

// A run of the word shapes that the usual run declined. Out of line, so
// that the usual run keeps a frame of its own.
[[gnu::noinline]] void word_shape_declined(TREE_NODE* node, const CALL_ARG& context) {
    if (!big_leaf_arithmetic(node) && !word_assigned(node)) node->stmt_assign_settled(context);
}

/*
 * The number that a copy of the word shape takes whole, with whatever it
 * holds beyond its value: an int literal's, a plain int variable's or an
 * int element's read by names. Null where the general way must copy it (a
 * link, an `any`, a number without a value, no element in place, frames
 * held on the source).
 */
[[gnu::always_inline]] inline const BIG_INT* copied_number(TREE_NODE* right) {
    if (watched_frames_held != 0 && argument_cache_depth(right) != 0) return nullptr;
    if (right->number_node) return &right->number_value->digits();
    return named_element_int(right);
}

// The usual run of a copy of the word shape made whole, as
// usual_word_assigned runs the arithmetic: the number copied into a plain
// int variable of the running code. A variable source is copied from its
// object, a number kept in its word as it is.
[[gnu::always_inline]] inline bool usual_copy_assigned(TREE_NODE* node) {
    OBJECT* target = usual_int_target(node);
    if (target == nullptr) return false;
    TREE_NODE* right = node->right;
    if (!right->number_node && right->op != NODE_OP::MEMBER) {
        if (watched_frames_held != 0 && argument_cache_depth(right) != 0) return false;
        OBJECT* object = declared_variable_object(right->definition);
        if (object == nullptr || object->type != TYPE_LETTER::INT || !holds_plain_int(object)) return false;
        target->copy_int_number(object);
        return true;
    }
    const BIG_INT* copied = copied_number(right);
    if (copied == nullptr) return false;
    target->copy_int_number(*copied);
    return true;
}

// A run of the word shape past a word: a sum that usual_big_sum_assigned
// makes binds the statement to stmt_assign_big_sum, which no longer reads
// the operands as words first while they stay large. Out of line, like
// word_shape_declined.
[[gnu::noinline]] bool big_sum_taken(TREE_NODE* node) {
    if (!is_leaf_sum_assignment(node) || !usual_big_sum_assigned(node)) return false;
    node->stmt_handler = STMT_HANDLER::stmt_assign_big_sum;
    return true;
}

}  // namespace

void TREE_NODE::stmt_assign_word(const CALL_ARG& context) {
    if (!usual_word_assigned(this) && !big_sum_taken(this) && !word_assigned(this)) stmt_assign_settled(context);
}

void TREE_NODE::stmt_assign_big_sum(const CALL_ARG& context) {
    if (usual_big_sum_assigned(this)) return;
    // Operands back within a word, or a run that needs more: the word shape
    // decides again.
    stmt_handler = STMT_HANDLER::stmt_assign_word;
    stmt_assign_word(context);
}

void TREE_NODE::stmt_assign_word_leaf(const CALL_ARG& context) {
    if (!usual_leaf_arithmetic(this)) word_shape_declined(this, context);
}

void TREE_NODE::stmt_assign_word_leaf_plus(const CALL_ARG& context) {
    if (!usual_leaf_arithmetic<NODE_OP::PLUS>(this)) word_shape_declined(this, context);
}

void TREE_NODE::stmt_assign_word_leaf_minus(const CALL_ARG& context) {
    if (!usual_leaf_arithmetic<NODE_OP::MINUS>(this)) word_shape_declined(this, context);
}

void TREE_NODE::stmt_assign_copy(const CALL_ARG& context) {
    if (!usual_copy_assigned(this) && !word_assigned(this)) stmt_assign_settled(context);
}

namespace {

// The run of the member word shape (is_member_word_assignment) whose values
// allow it: the target read in place as assigned_in_place reads it, an int
// that word_target lets take a word and that nothing holds, and the source
// computed in a machine word, stored as word_into_target stores it. False,
// with nothing done, otherwise.
bool member_word_assigned(TREE_NODE* node, const CALL_ARG& context) {
    if (watched_frames_held != 0 && argument_cache_depth(node->right) != 0) return false;
    CALL_ARG target;
    if (!direct_variable_arg(node->left, target, context) || target.object->type != TYPE_LETTER::INT ||
        !word_target(target))
        return false;
    long long value;
    return member_word_value(node->right, context, value, node->left->definition, target.object) &&
           !holds_held_value(target.object) && word_stored(target.object, kind_of(node), value);
}

// The run of the truth shape (is_truth_assignment) whose values allow it:
// the target read in place, a plain bool variable, given the truth read in
// place, as truth_assigned gives it (a bool holds nothing that a walk or a
// call could hold). False, with nothing done, otherwise; word_logic_truth
// declines while a running call left values on a watched node, the target
// among them.
bool truth_assigned_in_place(TREE_NODE* node, const CALL_ARG& context) {
    OBJECT* variable = declared_variable_object(node->left->definition);
    if (variable == nullptr || variable->type != TYPE_LETTER::BOOL || variable->mode != PASS::VARIABLE ||
        variable->hash_key != 0)
        return false;
    bool truth;
    if (!word_logic_truth(node->right, context, truth)) return false;
    variable->set_bool_value(truth ? 1 : 0);
    return true;
}

}  // namespace

void TREE_NODE::stmt_assign_truth(const CALL_ARG& context) {
    if (!truth_assigned_in_place(this, context)) stmt_assign_settled(context);
}

void TREE_NODE::stmt_assign_member_word(const CALL_ARG& context) {
    if (!member_word_assigned(this, context)) stmt_assign_settled(context);
}

void TREE_NODE::stmt_assign_text(const CALL_ARG& context) {
    if (!text_shape_made(this, context)) stmt_assign_settled(context);
}

void TREE_NODE::stmt_assign_appended(const CALL_ARG& context) {
    if (!text_shape_appended(this, context)) stmt_assign_settled(context);
}

// One operand on each side: the ways in place first, then the general
// pairing. The first run that no way in place takes, once the source's
// handler is bound (the first evaluation of `x.get(k)` binds an element
// read, which a receiver declared of another type rebinds), settles the
// statement:
// a source that calls a routine of the program binds it to stmt_assign_call,
// which runs the call first (no way in place reads such a source, and
// trying them on every run costs more than the statement's own work); any
// other source to stmt_assign_settled, which asks no more (and which the
// word shape falls back to).
void TREE_NODE::stmt_assign_single(const CALL_ARG& context) {
    const ASSIGNMENT_KIND& kind = kind_of(this);
    if (assigned_in_place(this, context, kind)) return;
    if (right != nullptr && right->eval_handler != TREE_NODE::first_eval_handler)
        stmt_handler =
            calls_program_routine(right, context) ? STMT_HANDLER::stmt_assign_call : STMT_HANDLER::stmt_assign_settled;
    if (assigned_from_direct_call(this, context, kind)) return;
    assign_operands(this, context, kind);
}

void TREE_NODE::stmt_assign_settled(const CALL_ARG& context) {
    const ASSIGNMENT_KIND& kind = kind_of(this);
    if (assigned_in_place(this, context, kind)) return;
    if (may_run_as_direct_call(right) && assigned_from_direct_call(this, context, kind)) return;
    assign_operands(this, context, kind);
}

// The ways of stmt_assign_single with the call first. A receiver that holds
// a built-in value on a later run is still served right by the call's own
// way, which answers as the general one does.
void TREE_NODE::stmt_assign_call(const CALL_ARG& context) {
    const ASSIGNMENT_KIND& kind = kind_of(this);
    if (right != nullptr && right->eval_handler == EVAL_HANDLER::eval_call && word_call_assigned(this, context, kind))
        return;
    if (assigned_from_direct_call(this, context, kind)) return;
    if (assigned_in_place(this, context, kind)) return;
    assign_operands(this, context, kind);
}

void TREE_NODE::stmt_assign_operands(const CALL_ARG& context) { assign_operands(this, context, kind_of(this)); }

void TREE_NODE::stmt_assign_sides(const CALL_ARG& context) {
    const ASSIGNMENT_KIND& kind = kind_of(this);
    assign_sides(this, context, kind.operation, node_op_spelling(kind.op));
}
