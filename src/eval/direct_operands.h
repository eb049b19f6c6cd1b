// Operands read in place. A plain variable or an int literal yields exactly
// one value and has no effect when evaluated, and so does int arithmetic of
// such operands; an operator or an assignment whose operands are of these
// kinds reads their numbers where they stand instead of building a value
// list, and a temporary object, for each.
#pragma once

#include "base/fast_paths.h"
#include "eval/arg_cache.h"
#include "eval/activation_frames.h"
#include "eval/member_access.h"
#include "front/block_variables.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "object/call_arg.h"
#include "object/object.h"
#include "object/object_operators.h"

class BIG_INT;

// The mode in which a variable's name hands its object on: a parameter's
// by its kind, any other by the object's own.
inline PASS variable_pass_mode(const TREE_NODE* declaration, const OBJECT* object) {
    // Most variables are no parameters: one test, not a jump table.
    ARGUMENT_KIND kind = declaration->argument_kind;
    if (kind == ARGUMENT_KIND::NONE) return object->mode;
    switch (kind) {
    case ARGUMENT_KIND::INPUT: return PASS::CONSTANT_INPUT;
    case ARGUMENT_KIND::VARIABLE_INPUT: return PASS::VARIABLE_INPUT;
    case ARGUMENT_KIND::VARIABLE_OUTPUT: return PASS::VARIABLE_OUTPUT;
    default: return object->mode;
    }
}

// The name node of the type in whose body a member variable is declared,
// found once per type body.
TREE_NODE* member_type_of(TREE_NODE* declaration);

// Every reading below takes the context in which the node is evaluated:
// a member variable of the running code's receiver is read from it.

// The member variable of the context's object that evaluating the name
// node yields, and the same as the value it appends; null or false when
// there is no such object or member. Out of line: plain variables are the
// usual operands.
[[gnu::noinline]] OBJECT* direct_member_object(TREE_NODE* node, const CALL_ARG& context);
[[gnu::noinline]] bool direct_member_arg(TREE_NODE* node, CALL_ARG& arg, const CALL_ARG& context);

// What direct_member_object finds when the context's object is the
// instance itself, no link, and the site kept the member's place for its
// type; null otherwise, where direct_member_object decides. Inline: the
// readers of a member by its plain name, in the bodies of member
// routines, ask it first.
inline OBJECT* kept_receiver_member(TREE_NODE* node, const CALL_ARG& context) {
    OBJECT* owner = context.object;
    return owner != nullptr && owner->type == TYPE_LETTER::INSTANCE ? kept_declared_member(owner, node) : nullptr;
}

// The declaration of a variable node whose handler is bound and on which no
// running call left values; null for every other node.
inline TREE_NODE* direct_variable_declaration(TREE_NODE* node) {
    if (!fast_paths_on || node == nullptr || node->eval_handler != EVAL_HANDLER::eval_variable ||
        argument_cache_depth(node) != 0)
        return nullptr;
    return node->definition;
}

// The object of a variable of the running code (no member of a type) named
// by a node whose handler is bound, without the look for frames that a
// caller watching the node asks once for all; null for every other node
// and while no activation of the declaring body runs.
inline OBJECT* running_code_variable(const TREE_NODE* node) {
    const TREE_NODE* declaration = node->definition;
    if (node->eval_handler != EVAL_HANDLER::eval_variable || declaration == nullptr || declaration->member_index() >= 0)
        return nullptr;
    return declared_variable_object(declaration);
}

// The object of a variable node whose declaration is known: a member of
// the context's object, or the running code's variable (built first, unless
// a walk binds it).
inline OBJECT* declared_node_object(TREE_NODE* node, TREE_NODE* declaration, const CALL_ARG& context) {
    if (declaration->member_index() >= 0) {
        // A member of the body's receiver by its plain name, the usual read
        // in a type's routines, is taken where its site kept it without a
        // call.
        if (context.object != nullptr) {
            if (OBJECT* kept = kept_declared_member(context.object->follow_alias_chain(), node)) return kept;
        }
        return direct_member_object(node, context);
    }
    OBJECT* object = declared_variable_object(declaration);
    if (object != nullptr && !node->walk_variable) build_if_unbuilt(object);
    return object;
}

// The object that evaluating the node would yield as its only value, when
// the node is a variable whose handler is bound: a plain variable, or a
// member variable of the context's object; null otherwise.
inline OBJECT* direct_variable_object(TREE_NODE* node, const CALL_ARG& context) {
    TREE_NODE* declaration = direct_variable_declaration(node);
    return declaration != nullptr ? declared_node_object(node, declaration, context) : nullptr;
}

// The same as the value that evaluating such a node appends, in `arg`;
// false, and `arg` untouched, for every other node.
inline bool direct_variable_arg(TREE_NODE* node, CALL_ARG& arg, const CALL_ARG& context) {
    TREE_NODE* declaration = direct_variable_declaration(node);
    if (declaration == nullptr) return false;
    if (declaration->member_index() >= 0) return direct_member_arg(node, arg, context);
    OBJECT* object = declared_variable_object(declaration);
    if (object == nullptr) return false;
    if (!node->walk_variable) build_if_unbuilt(object);
    arg = CALL_ARG(object, variable_pass_mode(declaration, object), false);
    return true;
}

// The number of an int literal node whose handler is bound; null for every
// other node.
inline const BIG_INT* direct_int_literal(TREE_NODE* node) {
    if (!fast_paths_on || node == nullptr || node->eval_handler != EVAL_HANDLER::eval_int_literal ||
        argument_cache_depth(node) != 0)
        return nullptr;
    return &node->number_value->digits();  // the handler is bound on number nodes alone
}

// The int with a value that a plain variable node holds (after its alias
// chain and one reference); null for every other node and value.
inline const OBJECT* direct_int_variable(TREE_NODE* node, const CALL_ARG& context) {
    OBJECT* object = direct_variable_object(node, context);
    if (object == nullptr) return nullptr;
    // An int variable, the usual operand, is no link to follow.
    if (object->type != TYPE_LETTER::INT) object = object->follow_alias_chain_then_reference();
    return holds_plain_int(object) ? object : nullptr;
}

// The number the node would yield, when it is an int literal or a plain
// variable holding an int with a value (direct_int_variable); null
// otherwise. A number kept in the variable's word is read into `scratch`.
inline const BIG_INT* direct_int_operand(TREE_NODE* node, const CALL_ARG& context, BIG_INT& scratch) {
    if (node == nullptr) return nullptr;
    if (const BIG_INT* literal = direct_int_literal(node)) return literal;
    const OBJECT* object = direct_int_variable(node, context);
    return object != nullptr ? &object->int_number(scratch) : nullptr;
}

// Whether direct_int_operand reads the node; its number, where it is a
// machine word, in `value`. NONE where it reads no such leaf.
enum class LEAF_READ : char { NONE, WORD, OTHER };
[[gnu::always_inline]] inline LEAF_READ direct_int_operand_word(TREE_NODE* node, const CALL_ARG& context,
                                                                long long& value) {
    if (node == nullptr) return LEAF_READ::NONE;
    if (const BIG_INT* literal = direct_int_literal(node))
        return literal->word_value(value) ? LEAF_READ::WORD : LEAF_READ::OTHER;
    const OBJECT* object = direct_int_variable(node, context);
    if (object == nullptr) return LEAF_READ::NONE;
    return object->int_word_value(value) ? LEAF_READ::WORD : LEAF_READ::OTHER;
}

// The arithmetic operator (PLUS, MINUS, TIMES, DIVIDE, MODULO, POWER) of a
// node with the handler of one; NONE for any other node or handler.
inline NODE_OP int_operator_of(const TREE_NODE* node, TREE_NODE::EVAL_HANDLER handler) {
    // The operator tells most nodes apart at once.
    switch (node->op) {
    case NODE_OP::PLUS: return handler == EVAL_HANDLER::eval_plus ? NODE_OP::PLUS : NODE_OP::NONE;
    case NODE_OP::MINUS: return handler == EVAL_HANDLER::eval_minus ? NODE_OP::MINUS : NODE_OP::NONE;
    case NODE_OP::TIMES: return handler == EVAL_HANDLER::eval_times ? NODE_OP::TIMES : NODE_OP::NONE;
    case NODE_OP::DIVIDE: return handler == EVAL_HANDLER::eval_divide ? NODE_OP::DIVIDE : NODE_OP::NONE;
    case NODE_OP::MODULO: return handler == EVAL_HANDLER::eval_modulo ? NODE_OP::MODULO : NODE_OP::NONE;
    case NODE_OP::POWER: return handler == EVAL_HANDLER::eval_power ? NODE_OP::POWER : NODE_OP::NONE;
    default: return NODE_OP::NONE;
    }
}
inline NODE_OP int_operator_of(const TREE_NODE* node) { return int_operator_of(node, node->eval_handler); }

// The number arithmetic's name of an arithmetic operator.
inline NUMBER_OP number_op_of(NODE_OP op) {
    switch (op) {
    case NODE_OP::PLUS: return NUMBER_OP::PLUS;
    case NODE_OP::MINUS: return NUMBER_OP::MINUS;
    case NODE_OP::TIMES: return NUMBER_OP::TIMES;
    case NODE_OP::DIVIDE: return NUMBER_OP::DIVIDE;
    case NODE_OP::MODULO: return NUMBER_OP::MODULO;
    default: return NUMBER_OP::POWER;
    }
}

// Intermediate values of arithmetic in a machine word stay within this
// magnitude, away from the ends of the word: a quotient or residue of them
// cannot overflow. Every number that BIG_INT::word_value reads lies
// within it (at most two limbs).
constexpr long long SMALL_INT_LIMIT = BIG_INT::MACHINE_LIMIT;

// The arithmetic operator applied to two values within SMALL_INT_LIMIT in a
// machine word, with the results the integer operations give (truncated
// quotients, residues from 0 to abs(b) - 1); false where the result would
// leave SMALL_INT_LIMIT, for a zero divisor and for powers, which the
// integers compute.
inline bool small_operation(NODE_OP op, long long a, long long b, long long& value) {
    long long r;
    switch (op) {
    case NODE_OP::PLUS:
        if (__builtin_add_overflow(a, b, &r)) return false;
        break;
    case NODE_OP::MINUS:
        if (__builtin_sub_overflow(a, b, &r)) return false;
        break;
    case NODE_OP::TIMES:
        if (__builtin_mul_overflow(a, b, &r)) return false;
        break;
    case NODE_OP::DIVIDE:
        if (b == 0) return false;
        value = a / b;
        return true;
    case NODE_OP::MODULO:
        if (b == 0) return false;
        value = BIG_INT::word_residue(a, b);
        return true;
    default: return false;
    }
    if (r > SMALL_INT_LIMIT || r < -SMALL_INT_LIMIT) return false;
    value = r;
    return true;
}

// Whether the arithmetic operator (as int_operator_of gives it) of two
// ints gives a value: false for a zero divisor and for a power beyond the
// feasible range, which the operator refuses.
bool int_operator_applies(NODE_OP op, const BIG_INT& value, const BIG_INT& operand);

// Applies the arithmetic operator of two ints to `value`, as the operator
// does; false, and `value` unchanged, where int_operator_applies is false.
bool apply_int_operator(NODE_OP op, BIG_INT& value, const BIG_INT& operand);

// Whether the node is an int literal, a plain variable (not a member of a
// receiver) or arithmetic (+ - * / %) of such operands, or of elements read
// by names (element_access.h, is_named_element_read), to any depth, each
// node with the handler that its evaluation binds or has bound. The tree
// alone decides it, so a statement asks once, when it binds its handler,
// and reads the operand with word_operand_value on every run.
bool is_word_operand(const TREE_NODE* node);

// The value of a node for which is_word_operand holds, computed in a
// machine word as the direct readers compute it, without asking any node
// for its handler or kind again; false wherever they would read no machine
// word (a variable that holds no plain int of one, an intermediate value
// beyond SMALL_INT_LIMIT, a zero divisor, no activation of a variable's
// body) and while a running call holds frames on the node: the general way
// takes such a run. Only the root can hold frames: every other node's parent
// is an arithmetic operator, and frames lie on arguments and comparison
// operands alone; an element read asks its own nodes. Nothing of the
// program runs.
bool word_operand_value(const TREE_NODE* node, long long& value);

// A side of a comparison that the comparison can read in machine words: a
// node for which is_word_operand holds, or an element read by names
// (`dist.get(v) < 0`). Like is_word_operand, the tree alone decides it.
bool is_word_comparand(const TREE_NODE* node);

// word_leaf_value of a variable that is no int: a link to one, or an
// `any` holding one.
[[gnu::noinline]] bool linked_word_leaf_value(OBJECT* object, long long& value);

// The number of the object of a variable of a word operand (its slot in
// the running activation), as a machine word.
[[gnu::always_inline]] inline bool word_object_value(OBJECT* object, long long& value) {
    // An int variable, the usual leaf, is no link to follow; word_value
    // refuses a number without a value. The variable of a walk of ints is
    // an alias of the element, one step away.
    if (object->type != TYPE_LETTER::INT) [[unlikely]] {
        if (!is_alias_letter(object->type) || !is_either_case_of(object->data.target->type, TYPE_LETTER::INT))
            return linked_word_leaf_value(object, value);
        object = object->data.target;
    }
    return object->has_int_payload() && object->int_word_value(value);
}

// The number of a variable of a word operand, as a machine word.
[[gnu::always_inline]] inline bool word_variable_value(const TREE_NODE* node, long long& value) {
    // An unbuilt instance holds no int either: the general way builds it.
    OBJECT* object = declared_variable_object(node->definition);
    if (object == nullptr) return false;
    return word_object_value(object, value);
}

// The number of a literal or a variable of a word operand, as a machine
// word.
[[gnu::always_inline]] inline bool word_leaf_value(const TREE_NODE* node, long long& value) {
    if (node->number_node) return node->number_value->digits().word_value(value);
    return word_variable_value(node, value);
}

// The number of the usual leaves of a word operand (is_word_leaf), a literal
// and an int variable (no link, no `any`): null for every other leaf and
// where no activation of the variable's body runs. A number kept in the
// variable's word is read into `scratch`.
[[gnu::always_inline]] inline const BIG_INT* plain_leaf_number(const TREE_NODE* node, BIG_INT& scratch) {
    if (node->number_node) return &node->number_value->digits();
    OBJECT* object = declared_variable_object(node->definition);
    return object != nullptr && object->type == TYPE_LETTER::INT && object->has_int_payload()
               ? &object->int_number(scratch)
               : nullptr;
}

// plain_leaf_number where the number is a record of its own (a literal's,
// or a variable's past its word): null for a number that the variable's
// word keeps, as for every other leaf, so that no scratch number is made.
[[gnu::always_inline]] inline const BIG_INT* plain_leaf_record(const TREE_NODE* node) {
    if (node->number_node) return &node->number_value->digits();
    OBJECT* object = declared_variable_object(node->definition);
    return object != nullptr && object->type == TYPE_LETTER::INT && object->has_int_payload() && !object->int_in_word()
               ? object->int_payload()
               : nullptr;
}

// The same as a machine word: false for every other leaf.
[[gnu::always_inline]] inline bool plain_word_leaf_value(const TREE_NODE* node, long long& value) {
    if (node->number_node) return node->number_value->digits().word_value(value);
    OBJECT* object = declared_variable_object(node->definition);
    return object != nullptr && object->type == TYPE_LETTER::INT && object->has_int_payload() &&
           object->int_word_value(value);
}

// A block variable of the running code that is read and written as a
// machine word in place: an int (no link, no `any`) with a number, handed
// on as a plain variable, no hash key. Null for every other variable and
// where no activation of its body runs. For a declaration whose argument
// kind leaves the mode to the object (variable_pass_mode): the caller knows
// that from the tree.
[[gnu::always_inline]] inline OBJECT* word_variable(const TREE_NODE* declaration) {
    OBJECT* variable = declared_variable_object(declaration);
    if (variable == nullptr || variable->type != TYPE_LETTER::INT || variable->mode != PASS::VARIABLE ||
        variable->hash_key != 0 || !variable->has_int_payload())
        return nullptr;
    return variable;
}

// Whether variable_pass_mode takes the mode of the declaration's object.
inline bool mode_follows_object(const TREE_NODE* declaration) {
    ARGUMENT_KIND kind = declaration->argument_kind;
    return kind == ARGUMENT_KIND::NONE || kind == ARGUMENT_KIND::OUTPUT;
}

inline bool is_word_leaf(const TREE_NODE* node) { return node->number_node || node->text != nullptr; }

// Whether the node is a side of a comparison in a routine's body that
// MEMBER_SIDES reads: an int literal, a variable (a member of the
// receiver by its plain name as well), a member `v.name` of such a
// variable, or int arithmetic (+ - * / %) of such sides to any depth, each
// node with the handler that its evaluation binds or has bound. The tree
// alone decides it.
bool is_member_side(const TREE_NODE* node);

// Whether the node is a side of a comparison of chars that MEMBER_SIDES
// reads: a char literal, a variable (a member of the receiver by its plain
// name as well) declared char or any, or `s.get(i)` of a variable s of the
// running code declared str or any, with one index for which
// is_word_operand holds. The tree alone decides it.
bool is_char_side(const TREE_NODE* node);

// Whether a side has a form that no int side of MEMBER_SIDES has, a char
// literal or a call `s.get(i)`: a comparison of such sides that has one
// compares chars, and its reader tells it by this alone.
inline bool has_char_form(const TREE_NODE* node) {
    return node->op == NODE_OP::CHAR_LITERAL ||
           (node->op == NODE_OP::MEMBER && node->right != nullptr && node->right->is_call());
}

// The reader of such sides in one context: the receiver whose members
// they read by plain names is found once, at the end of the context's
// alias chain, for every side that the reader reads.
class MEMBER_SIDES {
public:
    explicit MEMBER_SIDES(const CALL_ARG& context)
        : context_(context), receiver_(context.object != nullptr ? context.object->follow_alias_chain() : nullptr) {}

    // The value of a side in the context, as the direct readers read it
    // (small_int_value), in a machine word; false wherever they would read
    // no machine word there (a leaf that holds no plain int of one, a
    // member that its site finds no int for, an intermediate value beyond
    // SMALL_INT_LIMIT, a zero divisor, a handler no longer the one of the
    // shape). The caller makes sure that no running call holds frames on
    // its nodes. Nothing of the program runs. Inline for a leaf, the usual
    // side.
    [[gnu::always_inline]] bool word(const TREE_NODE* node, long long& value) const {
        if (node->number_node) return node->number_value->digits().word_value(value);
        if (node->text == nullptr)
            return node->op == NODE_OP::MEMBER ? member_word(node, value) : inner_word(node, value);
        const TREE_NODE* declaration = node->definition;
        if (declaration->member_index() < 0) return number_word(declared_variable_object(declaration), value);
        if (declaration == receiver_memo_.holder) {
            value = receiver_memo_.value;
            return true;
        }
        if (!number_word(receiver_member(node), value)) return false;
        receiver_memo_ = {declaration, nullptr, value};
        return true;
    }

    // The char of a side for which is_char_side holds, in the context;
    // false wherever the general way would read no char with a value there
    // (a variable that holds none, `s.get(i)` of no str or at an index that
    // is no word inside the text). The same care as for `word`.
    [[gnu::always_inline]] bool char_of(const TREE_NODE* node, char& c) const {
        if (node->op == NODE_OP::CHAR_LITERAL) {
            c = node->text[0];
            return true;
        }
        if (node->op == NODE_OP::MEMBER) return str_char(node, c);
        return variable_char(variable(node), c);
    }

    // The number of a variable's object (null: none) as a word, as `word`
    // reads a variable.
    [[gnu::always_inline]] static bool number_word(OBJECT* object, long long& value) {
        if (object == nullptr) return false;
        // An int, the usual leaf, is no link to follow.
        if (object->type != TYPE_LETTER::INT) return linked_word_leaf_value(object, value);
        return object->has_int_payload() && object->int_word_value(value);
    }

    // The char of a variable's object (null: none), as `char_of` reads a
    // variable.
    [[gnu::always_inline]] static bool variable_char(OBJECT* object, char& c) {
        if (object == nullptr) return false;
        // A char variable, the usual side, is no link to follow.
        if (object->type != TYPE_LETTER::CHAR) object = object->follow_alias_chain_then_reference();
        if (object->type != TYPE_LETTER::CHAR || object->data.word == nullptr) return false;
        c = object->char_value();
        return true;
    }

private:
    // `s.get(i)` read as char_of reads it.
    bool str_char(const TREE_NODE* node, char& c) const;
    // The member of the receiver that a name denotes; null where the direct
    // readers find none.
    [[gnu::always_inline]] OBJECT* receiver_member(const TREE_NODE* node) const {
        if (receiver_ != nullptr) {
            if (OBJECT* kept = kept_declared_member(receiver_, node)) return kept;
        }
        return direct_member_object(const_cast<TREE_NODE*>(node), context_);
    }
    // The object of a name: a variable of the running code, or a member of
    // the receiver by its plain name.
    [[gnu::always_inline]] OBJECT* variable(const TREE_NODE* node) const {
        if (node->definition->member_index() < 0) return declared_variable_object(node->definition);
        return receiver_member(node);
    }
    // A side that is no leaf: `v.name`, or arithmetic.
    bool member_word(const TREE_NODE* node, long long& value) const;
    bool inner_word(const TREE_NODE* node, long long& value) const;

    const CALL_ARG& context_;
    OBJECT* receiver_;
    // The last member read of each kind and its word: the next comparison
    // of a logic reads the same members again, as a rule
    // (`key < o.key || key == o.key && ...`), and nothing runs in between
    // that could change them. A member of the receiver is known by its
    // declaration, a member `v.name` by v's and the name's shared text.
    struct MEMO {
        const TREE_NODE* holder = nullptr;
        const char* name = nullptr;
        long long value = 0;
    };
    mutable MEMO receiver_memo_;
    mutable MEMO member_memo_;
};

// `v.name` read as member_int_in_place reads it. Inline: the usual side
// of a type's `<`.
[[gnu::always_inline]] inline bool MEMBER_SIDES::member_word(const TREE_NODE* node, long long& value) const {
    if (node->eval_handler != EVAL_HANDLER::eval_member_named) return false;
    const TREE_NODE* holder_node = node->left;
    const TREE_NODE* name = node->right;
    if (holder_node->definition == member_memo_.holder && name->text == member_memo_.name) {
        value = member_memo_.value;
        return true;
    }
    OBJECT* holder = variable(holder_node);
    if (holder == nullptr) return false;
    // What reading a variable of the running code by its name does first.
    if (holder_node->definition->member_index() < 0 && !holder_node->walk_variable) build_if_unbuilt(holder);
    OBJECT* found = instance_member_by_site(holder->follow_alias_chain(), const_cast<TREE_NODE*>(name));
    if (found == nullptr || found->hash_key != 0) return false;
    // An int that keeps its number in the word, the usual member, is read
    // there without the questions of holds_plain_int.
    if (is_either_case_of(found->type, TYPE_LETTER::INT) && found->holds_int_word())
        value = found->int_word();
    else if (!holds_plain_int(found) || !found->int_word_value(value))
        return false;
    member_memo_ = {holder_node->definition, name->text, value};
    return true;
}

// word_side_value of a side that is no leaf: an element read or
// arithmetic.
bool word_inner_comparand_value(const TREE_NODE* node, long long& value);

// The value of such a side on which no running call left values (its
// reader watches it, arg_cache.h), as word_operand_value reads it; an
// element read declines as the element readers do (another receiver, an
// index outside, an element that holds no plain int of a machine word,
// frames held on its nodes), and the general way then takes the run. The
// usual side, a leaf, is read in the caller without a call.
[[gnu::always_inline]] inline bool word_side_value(const TREE_NODE* node, long long& value) {
    if (node->number_node) return node->number_value->digits().word_value(value);
    if (node->text != nullptr) return word_variable_value(node, value);
    return word_inner_comparand_value(node, value);
}

// What small_int_value made of an operand: a machine word; no machine word,
// where the integers may still read it (a number beyond a word, a zero
// divisor); or a leaf that neither way reads in place
// (a str variable, a call), which ends both ways.
enum class SMALL_READ : char { WORD, OTHER, NOT_IN_PLACE };

// small_int_value for a node that is no int literal nor variable read in
// place: members, sizes, elements, arithmetic.
SMALL_READ small_int_value_past_leaf(TREE_NODE* node, long long& value, const CALL_ARG& context);

// The value that direct_int_ref would read, as a machine word, where it and
// every intermediate value of its arithmetic fit one: the usual operands of
// a comparison, which then needs no room for numbers. Inline for its usual
// operand, a literal or a variable: the frame of the arithmetic's walk,
// which the operands of every level enter, is then made only for the rest.
[[gnu::always_inline]] inline SMALL_READ small_int_value(TREE_NODE* node, long long& value, const CALL_ARG& context) {
    // A member read by names is neither: it is asked for at once there.
    if (node->eval_handler != EVAL_HANDLER::eval_member_named) {
        LEAF_READ leaf = direct_int_operand_word(node, context, value);
        if (leaf != LEAF_READ::NONE) return leaf == LEAF_READ::WORD ? SMALL_READ::WORD : SMALL_READ::OTHER;
    }
    return small_int_value_past_leaf(node, value, context);
}

// The arithmetic `op` of the node's two operands, each read as
// small_int_value reads it, into `value`: WORD where both are words and the
// result fits one; otherwise what stopped it (NOT_IN_PLACE where an operand
// reads in place by no way, OTHER for the rest: a number past a word, an
// overflow, a zero divisor).
[[gnu::always_inline]] inline SMALL_READ small_arithmetic(TREE_NODE* node, NODE_OP op, long long& value,
                                                          const CALL_ARG& context) {
    long long a;
    long long b;
    SMALL_READ read = small_int_value(node->left, a, context);
    if (read == SMALL_READ::WORD) read = small_int_value(node->right, b, context);
    if (read != SMALL_READ::WORD) return read;
    return small_operation(op, a, b, value) ? SMALL_READ::WORD : SMALL_READ::OTHER;
}

// The number that evaluating the node would give, into `value`, when the
// node is an int literal, a plain variable holding an int with a value, a
// size (direct_methods.h) or an int element of a collection
// (element_access.h) read in place, or arithmetic of such operands
// (nested to any depth); false otherwise, and
// wherever an operator refuses (int_operator_applies). Nothing of the program runs either way.
bool direct_int_value(TREE_NODE* node, BIG_INT& value, const CALL_ARG& context);
// The same without copying a literal's or a variable's number: a pointer to
// it, or to `storage` where arithmetic computed the value there; null
// where direct_int_value gives false.
const BIG_INT* direct_int_ref(TREE_NODE* node, BIG_INT& storage, const CALL_ARG& context);
// The value of arithmetic that direct_int_ref computes in a machine word,
// into `value`, for a reader that wants the word; false for a leaf and for
// arithmetic that leaves the word (direct_int_ref may still read those).
bool direct_int_word(TREE_NODE* node, long long& value, const CALL_ARG& context);

// The number that evaluating the node would give, into `number`, when a
// machine word holds its digits: a real or int literal, a plain variable
// holding a real or an int with a value, int arithmetic that direct_int_word
// reads, or arithmetic with a real of such operands (nested to any depth)
// that word_real_result computes; false otherwise. Nothing of the program
// runs either way. Asked only with the fast paths on.
bool direct_word_number(TREE_NODE* node, WORD_NUMBER& number, const CALL_ARG& context);

// The character the node would yield, into `c`, when it is a char literal,
// a plain variable holding a char or a character of a str read in place
// (direct_methods.h); false otherwise.
bool direct_char_operand(TREE_NODE* node, char& c, const CALL_ARG& context);

// The truth the node would yield, into `truth`, when it is a bool element
// read in place (element_access.h) or `!` of such a node; false otherwise.
bool direct_truth(TREE_NODE* node, bool& truth, const CALL_ARG& context);
