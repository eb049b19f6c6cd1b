#include "exec/direct_assignments.h"

#include "base/str_data.h"
#include "eval/arg_cache.h"
#include "eval/direct_methods.h"
#include "eval/direct_operands.h"
#include "eval/element_access.h"
#include "eval/logic_operators.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/held_value.h"
#include "object/object.h"
#include "object/object_operators.h"

namespace {

// The objects that stand for a value read in place as the source of an
// assignment, set for each use as evaluating the source would make it.
// Only operations that merely read their source take them, into targets
// whose operations run no code of the program that could use them again
// meanwhile.
OBJECT* char_scratch() {
    static OBJECT* const scratch = new OBJECT(TYPE_LETTER::CHAR);
    return scratch;
}

OBJECT* str_scratch() {
    static OBJECT* const scratch = new OBJECT(TYPE_LETTER::STR);
    return scratch;
}

// A str literal, as its evaluation makes it.
bool str_literal_source(TREE_NODE* node, CALL_ARG& source) {
    if (node->eval_handler != EVAL_HANDLER::eval_str_literal || argument_cache_depth(node) != 0) return false;
    OBJECT* scratch = str_scratch();
    STR_DATA* made = scratch->data.str;
    made->restart_reading();
    made->text.clear();
    made->text.append(node->text);
    source = CALL_ARG(scratch, PASS::LITERAL, true);
    return true;
}

// `+=` of a str literal to a plain str variable (`target`), as
// text_assigned_directly appends it: the literal's text goes onto the
// variable's where it stands, without its copy into the scratch object
// first. False, and nothing done, where text_assigned_directly declines.
bool literal_appended(const CALL_ARG& target, TREE_NODE* node) {
    if (node->eval_handler != EVAL_HANDLER::eval_str_literal || argument_cache_depth(node) != 0) return false;
    OBJECT* text = target.object;
    if (text->type != TYPE_LETTER::STR || target.mode != PASS::VARIABLE || text->data.word == nullptr ||
        holds_held_value(text))
        return false;
    STR_DATA* made = text->data.str;
    made->restart_reading();
    made->text.append(node->text);
    return true;
}

// A char literal or a character of a str read in place, as the literal or
// the method's result (a literal char) would stand. (A variable, which is
// handed on as itself, is the statements' own case.)
bool char_source(TREE_NODE* node, const CALL_ARG& context, CALL_ARG& source) {
    char c;
    if (!direct_char_operand(node, c, context)) return false;
    OBJECT* scratch = char_scratch();
    scratch->set_char_value(c);
    source = CALL_ARG(scratch, PASS::LITERAL, true);
    return true;
}

// An element of a collection that is a str or a char, read in place: it
// reads the same as the copy or the alias that the call would hand out.
bool element_source(TREE_NODE* node, const CALL_ARG& context, CALL_ARG& source) {
    PASS mode;
    OBJECT* element = member_element_in_place(node, context, mode);
    if (element == nullptr) return false;
    TYPE_LETTER letter = lower_letter(element->type);
    if (letter != TYPE_LETTER::STR && letter != TYPE_LETTER::CHAR) return false;
    source = CALL_ARG(element, mode, false);
    return true;
}

// An int computed in place (not a variable, the statements' own case).
bool int_source(TREE_NODE* node, const CALL_ARG& context, CALL_ARG& source) {
    if (direct_variable_object(node, context) != nullptr) return false;
    OBJECT* scratch = computed_int_source();
    bool literal = direct_int_literal(node) != nullptr;
    if (!direct_int_value(node, *scratch->data.int_value, context)) return false;
    source = CALL_ARG(scratch, literal ? PASS::LITERAL : PASS::CONSTANT_EXPRESSION, true);
    return true;
}

// `=` of a char read in place into a plain char variable: such an
// assignment can neither be refused nor run anything, and all it does is
// give the variable the character.
bool char_set_in_place(const CALL_ARG& target, TREE_NODE* right, const CALL_ARG& context, NODE_OP op) {
    if (target.object->type != TYPE_LETTER::CHAR || target.mode != PASS::VARIABLE || op != NODE_OP::ASSIGN)
        return false;
    char c;
    if (!direct_char_operand(right, c, context)) return false;
    target.object->set_char_value(c);
    return true;
}

// `=` into a char variable; `=` of a literal or a str element and `+=` into a
// str variable.
bool variable_target_source(const CALL_ARG& target, TREE_NODE* right, const CALL_ARG& context, NODE_OP op,
                            CALL_ARG& source) {
    bool assign = op == NODE_OP::ASSIGN;
    if (target.object->type == TYPE_LETTER::CHAR) return assign && char_source(right, context, source);
    if (target.object->type != TYPE_LETTER::STR) return false;
    if (str_literal_source(right, source)) return assign || op == NODE_OP::PLUS_ASSIGN;
    if (assign) return element_source(right, context, source) && lower_letter(source.object->type) == TYPE_LETTER::STR;
    if (op != NODE_OP::PLUS_ASSIGN) return false;
    return element_source(right, context, source) || char_source(right, context, source);
}

// `t = t + s` of a str variable t and a str or char s read in place gives t
// the text that `t += s` gives it: the sum's copy of t, which the general
// way makes and then moves into t, is left out, so that building a text
// this way costs the appended length instead of the whole text each time.
// What text_assigned_directly declines (a target that is no plain str
// variable with a value, the source the target itself, a walk holding
// the target) goes the general way.
bool appended_to_itself(const CALL_ARG& target, TREE_NODE* right, const CALL_ARG& context, NODE_OP op) {
    if (op != NODE_OP::ASSIGN || target.object->type != TYPE_LETTER::STR ||
        right->eval_handler != EVAL_HANDLER::eval_plus || argument_cache_depth(right) != 0 ||
        direct_variable_object(right->left, context) != target.object) {
        return false;
    }
    TREE_NODE* appended = right->right;
    CALL_ARG source;
    if (appended == nullptr) return false;
    if (literal_appended(target, appended)) return true;
    if (!direct_variable_arg(appended, source, context) && !str_literal_source(appended, source) &&
        !char_source(appended, context, source) && !element_source(appended, context, source)) {
        return false;
    }
    return text_assigned_directly(target, source.object, NODE_OP::PLUS_ASSIGN);
}

// Appends the text that a leaf of a text sum adds, read in place: a str
// literal, or a str or char (a variable, a literal, an element, a character
// read from a str) with a value and no link; a char adds its character, the
// empty char nothing. Only a str may start the sum (`first`): a char's sum
// is no text. False, and `built` left partly made, for any other leaf.
bool text_leaf_appended(TREE_NODE* node, const CALL_ARG& context, bool first, STRING& built) {
    if (node->eval_handler == EVAL_HANDLER::eval_str_literal && argument_cache_depth(node) == 0) {
        built.append(node->text);
        return true;
    }
    CALL_ARG source;
    if (!direct_variable_arg(node, source, context) && !element_source(node, context, source)) {
        char c;
        if (first || !direct_char_operand(node, c, context)) return false;
        if (c != 0) built.append_char(c);
        return true;
    }
    OBJECT* part = source.object;
    if (part->type != TYPE_LETTER::STR && !(part->type == TYPE_LETTER::CHAR && !first)) return false;
    if (part->data.word == nullptr) return false;
    if (part->type == TYPE_LETTER::STR) {
        built.append_string(part->data.str->text);
    } else if (part->char_value() != 0) {
        built.append_char(part->char_value());
    }
    return true;
}

// The sums that text_sum_assigned reads: a chain of `+` down its left
// operands, as deep as this.
constexpr int text_sum_depth = 12;

// `t = a + " " + b` of a plain str variable t and leaves that
// text_leaf_appended reads: every `+` would append to a copy of its left
// operand and the variable take the last copy's text; here the text is
// built once and handed to t. Nothing that the sum reads can be changed or
// refused meanwhile, so t may be among the leaves. What text_assigned_directly
// declines goes the general way.
bool text_sum_assigned(const CALL_ARG& target, TREE_NODE* right, const CALL_ARG& context, NODE_OP op) {
    OBJECT* text = target.object;
    if (!fast_paths_on || op != NODE_OP::ASSIGN || text->type != TYPE_LETTER::STR || target.mode != PASS::VARIABLE ||
        text->data.word == nullptr || holds_held_value(text))
        return false;
    TREE_NODE* sums[text_sum_depth];
    int count = 0;
    TREE_NODE* node = right;
    while (node->eval_handler == EVAL_HANDLER::eval_plus && argument_cache_depth(node) == 0 && node->right != nullptr) {
        if (count == text_sum_depth) return false;
        sums[count++] = node;
        node = node->left;
        if (node == nullptr) return false;
    }
    if (count == 0) return false;
    STRING built;
    if (!text_leaf_appended(node, context, true, built)) return false;
    while (count > 0) {
        if (!text_leaf_appended(sums[--count]->right, context, false, built)) return false;
    }
    STR_DATA* made = text->data.str;
    made->text = std::move(built);
    made->restart_reading();
    return true;
}

// `r = a < b || c` into a bool variable: the condition is read in place
// (direct_logic) into a bool that stands for the operator's result, so the
// statement needs neither value lists nor a bool object of its own.
bool truth_assigned(TREE_NODE* node, const CALL_ARG& target, TREE_NODE* right, const CALL_ARG& context,
                    ASSIGN_OPERATION operation, NODE_OP op) {
    bool truth;
    if (op != NODE_OP::ASSIGN || target.object->type != TYPE_LETTER::BOOL || !direct_logic(right, truth, context))
        return false;
    // What assign_one does with a bool into a plain bool variable that
    // nothing holds: the copy of the truth, with or without a value before.
    OBJECT* variable = target.object;
    if (target.mode == PASS::VARIABLE && variable->hash_key == 0 && !holds_held_value(variable)) {
        variable->set_bool_value(truth ? 1 : 0);
        return true;
    }
    static OBJECT* const scratch = new OBJECT(TYPE_LETTER::BOOL);
    scratch->set_bool_value(truth ? 1 : 0);
    assign_one(node, target, CALL_ARG(scratch, PASS::CONSTANT_RESULT, true), operation, node_op_spelling(op));
    return true;
}

}  // namespace

OBJECT* computed_int_source() {
    static OBJECT* const scratch = new OBJECT(TYPE_LETTER::INT);
    return scratch;
}

bool text_assigned_directly(const CALL_ARG& target, OBJECT* source, NODE_OP op) {
    OBJECT* text = target.object;
    // An alias (a walk's loop variable) is read at the end of its chain, as
    // the general assignment reads its source.
    source = source->follow_alias_chain();
    if (text->type != TYPE_LETTER::STR || target.mode != PASS::VARIABLE || source == text ||
        text->data.word == nullptr || source->data.word == nullptr || holds_held_value(text)) {
        return false;
    }
    TYPE_LETTER letter = lower_letter(source->type);
    if (op == NODE_OP::PLUS_ASSIGN) {
        if (letter != TYPE_LETTER::STR && letter != TYPE_LETTER::CHAR) return false;
        // What `+=` does with text: it cannot be refused, both having values,
        // and the empty char adds nothing.
        STR_DATA* made = text->data.str;
        made->restart_reading();
        if (letter == TYPE_LETTER::STR) {
            made->text.append_string(source->data.str->text);
        } else if (source->char_value() != 0) {
            made->text.append_char(source->char_value());
        }
        return true;
    }
    if (op != NODE_OP::ASSIGN || letter != TYPE_LETTER::STR) return false;
    // What copying the value does to a str.
    STR_DATA* made = text->data.str;
    made->text.assign(source->data.str->text);
    made->restart_reading();
    return true;
}

[[gnu::noinline]] bool assigned_from_direct_read(TREE_NODE* node, const CALL_ARG& target, const CALL_ARG& context,
                                                 ASSIGN_OPERATION operation, NODE_OP op) {
    TREE_NODE* right = node->right;
    if (right == nullptr) return false;
    if (char_set_in_place(target, right, context, op)) return true;
    if (truth_assigned(node, target, right, context, operation, op)) return true;
    if (appended_to_itself(target, right, context, op)) return true;
    if (text_sum_assigned(target, right, context, op)) return true;
    if (op == NODE_OP::PLUS_ASSIGN && literal_appended(target, right)) return true;
    CALL_ARG source;
    if (!variable_target_source(target, right, context, op, source)) return false;
    if (text_assigned_directly(target, source.object, op)) return true;
    assign_one(node, target, source, operation, node_op_spelling(op));
    return true;
}

namespace {

// A source that `=` into an element takes read in place: an int computed
// in place, a str literal, or a variable holding a scalar of its own (no
// link: the element could be what it reaches).
bool entry_source(TREE_NODE* node, const CALL_ARG& context, CALL_ARG& source) {
    if (direct_variable_arg(node, source, context)) {
        switch (source.object->type) {
        case TYPE_LETTER::INT:
        case TYPE_LETTER::STR:
        case TYPE_LETTER::CHAR:
        case TYPE_LETTER::BOOL:
        case TYPE_LETTER::REAL: return true;
        default: return false;
        }
    }
    return str_literal_source(node, source) || int_source(node, context, source);
}

// `c[i] = s`: the source is read first, as the general way evaluates the
// right side before the left, since `[]` may enter a key into a hash and a
// source such as `h.size()` would see it. The element stands for the alias
// that `[]` would hand out.
bool assigned_to_element(TREE_NODE* node, const CALL_ARG& context, ASSIGN_OPERATION operation) {
    // Only a node bound to an element read gives an element (a member
    // variable's node gives no alias): the source is not read for others.
    TREE_NODE::EVAL_HANDLER handler = node->left->eval_handler;
    if (handler != EVAL_HANDLER::eval_element_read_named && handler != EVAL_HANDLER::eval_element_read) return false;
    CALL_ARG source;
    if (!entry_source(node->right, context, source)) return false;
    PASS mode;
    OBJECT* element = member_element_in_place(node->left, context, mode);
    if (element == nullptr || mode != PASS::LINK_RESULT) return false;
    assign_one(node, CALL_ARG(element, PASS::LINK_RESULT, false), source, operation, node_op_spelling(NODE_OP::ASSIGN));
    return true;
}

}  // namespace

[[gnu::noinline]] bool assigned_to_direct_entry(TREE_NODE* node, const CALL_ARG& context, ASSIGN_OPERATION operation,
                                                NODE_OP op) {
    if (op == NODE_OP::ASSIGN && node->right != nullptr && node->left != nullptr && node->left->has_op(NODE_OP::MEMBER))
        return assigned_to_element(node, context, operation);
    // The element stands for the alias that `[]` would hand out;
    // + - * of ints cannot be refused.
    bool arithmetic = op == NODE_OP::PLUS_ASSIGN || op == NODE_OP::MINUS_ASSIGN || op == NODE_OP::TIMES_ASSIGN;
    if (!arithmetic || node->right == nullptr) return false;
    PASS mode;
    OBJECT* value = member_element_in_place(node->left, context, mode);
    CALL_ARG source;
    if (value == nullptr || mode != PASS::LINK_RESULT || !holds_plain_int(value) ||
        !int_source(node->right, context, source))
        return false;
    assign_one(node, CALL_ARG(value, PASS::LINK_RESULT, false), source, operation, node_op_spelling(op));
    return true;
}
