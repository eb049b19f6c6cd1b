#include "exec/direct_assignments.h"

#include <cstring>

#include "base/str_data.h"
#include "eval/arg_cache.h"
#include "eval/direct_methods.h"
#include "eval/direct_operands.h"
#include "eval/element_access.h"
#include "eval/eval_dispatch.h"
#include "eval/logic_operators.h"
#include "front/node_texts.h"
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
    made->text.append_bytes(node->text, shared_node_text_length(node->text));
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
        str_holds_held_value(text))
        return false;
    STR_DATA* made = text->data.str;
    made->restart_reading();
    made->text.append_bytes(node->text, shared_node_text_length(node->text));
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
    if (!direct_int_value(node, *scratch->int_payload(), context)) return false;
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

// The sums that text_sum_assigned reads: a chain of `+` down its left
// operands, as deep as this.
constexpr int text_sum_depth = 12;

// The leaves of a text sum read in place, in the order the sum adds them.
struct TEXT_PARTS {
    STRING::PIECE pieces[text_sum_depth + 1];
    char characters[text_sum_depth + 1];  // what a char leaf adds
    int count = 0;
    bool starts_with_target = false;  // the first leaf is the target itself
};

// A leaf that text_part_read may read, by the tree alone: a literal, a
// variable, a member (an element or a character read).
bool is_text_leaf(const TREE_NODE* node) {
    if (node->op == NODE_OP::MEMBER) return true;
    TREE_NODE::EVAL_HANDLER handler = settled_eval_handler(node);
    return handler == EVAL_HANDLER::eval_str_literal || handler == EVAL_HANDLER::eval_char_literal ||
           handler == EVAL_HANDLER::eval_variable;
}

// The object of a variable or an element leaf, read in place; null for
// other leaves.
OBJECT* text_leaf_object(TREE_NODE* node, const CALL_ARG& context) {
    if (OBJECT* variable = direct_variable_object(node, context)) return variable;
    CALL_ARG source;
    return element_source(node, context, source) ? source.object : nullptr;
}

// A leaf of a text sum read in place: the bytes it adds, a character that
// a char adds (which the bytes point at), and whether it is the target.
struct TEXT_PART {
    STRING::PIECE piece;
    char character;
    bool is_target;
};

// Reads a leaf that is no str literal as text_part_read does. Out of line:
// a literal, the usual leaf, is read without a call.
[[gnu::noinline]] bool text_object_part_read(TREE_NODE* node, const CALL_ARG& context, const OBJECT* target, bool first,
                                             TEXT_PART& part) {
    const OBJECT* object = text_leaf_object(node, context);
    part.is_target = false;
    if (object == nullptr) {
        if (first || !direct_char_operand(node, part.character, context)) return false;
        part.piece = {&part.character, part.character != 0 ? 1 : 0};
        return true;
    }
    object = const_cast<OBJECT*>(object)->follow_alias_chain();
    TYPE_LETTER letter = lower_letter(object->type);
    if (object->data.word == nullptr || (object == target && !first)) return false;
    if (letter == TYPE_LETTER::STR) {
        const STRING& text = object->data.str->text;
        part.piece = {text.text(), text.length()};
    } else if (letter == TYPE_LETTER::CHAR && !first) {
        part.character = object->char_value();
        part.piece = {&part.character, part.character != 0 ? 1 : 0};
    } else {
        return false;
    }
    part.is_target = object == target;
    return true;
}

// Reads a leaf of a text sum in place: a str literal, or a str or char (a
// variable, read at the end of its alias chain, an element, a character read
// from a str) with a value; a char adds its character, the empty char
// nothing. Only a str may start the sum (`first`): a char's sum is no text.
// A leaf that is the target (`target`) is read only as the first: the sum
// may then append to it in place. False for any other leaf.
inline bool text_part_read(TREE_NODE* node, const CALL_ARG& context, const OBJECT* target, bool first,
                           TEXT_PART& part) {
    if (argument_cache_depth(node) == 0) {
        if (node->eval_handler == EVAL_HANDLER::eval_str_literal) {
            part.piece = {node->text, shared_node_text_length(node->text)};
            part.is_target = false;
            return true;
        }
        // A plain str variable of the running code, the usual other leaf, or
        // a walk's loop variable that stands for a str element.
        if (node->eval_handler == EVAL_HANDLER::eval_variable && node->definition->member_index() < 0) {
            OBJECT* object = declared_variable_object(node->definition);
            bool text = object != nullptr && object->type == TYPE_LETTER::STR;
            if (!text && object != nullptr && is_alias_letter(object->type)) {
                object = object->follow_alias_chain();
                text = lower_letter(object->type) == TYPE_LETTER::STR;
            }
            if (text && object->data.word != nullptr) {
                part.is_target = object == target;
                const STRING& text = object->data.str->text;
                part.piece = {text.text(), text.length()};
                return first || !part.is_target;
            }
        }
    }
    return text_object_part_read(node, context, target, first, part);
}

// Reads the leaves of `right`, a chain of `+` down its left operands or a
// single leaf, in place. False where a node is of another kind (a `+` whose
// handler is not bound yet) or a leaf declines. Nothing of the program runs
// and nothing changes meanwhile, so every leaf reads what the operators
// would.
bool text_parts_read(TREE_NODE* right, const CALL_ARG& context, const OBJECT* target, TEXT_PARTS& parts) {
    TREE_NODE* sums[text_sum_depth];
    int count = 0;
    TREE_NODE* node = right;
    while (node->eval_handler == EVAL_HANDLER::eval_plus && argument_cache_depth(node) == 0 && node->right != nullptr) {
        if (count == text_sum_depth) return false;
        sums[count++] = node;
        node = node->left;
        if (node == nullptr) return false;
    }
    TEXT_PART part;
    if (!text_part_read(node, context, target, true, part)) return false;
    parts.starts_with_target = part.is_target;
    while (true) {
        parts.pieces[parts.count] = part.piece;
        if (part.piece.bytes == &part.character) {
            parts.characters[parts.count] = part.character;
            parts.pieces[parts.count].bytes = &parts.characters[parts.count];
        }
        ++parts.count;
        if (count == 0) return true;
        if (!text_part_read(sums[--count]->right, context, target, false, part)) return false;
    }
}

// Appends the parts after the first to the str, which starts to be read
// anew.
void text_parts_appended(STR_DATA* made, const TEXT_PARTS& parts) {
    for (int i = 1; i < parts.count; ++i) made->text.append_bytes(parts.pieces[i].bytes, parts.pieces[i].length);
    made->restart_reading();
}

// The sum read in place into the plain str variable `text` that no walk
// holds, as text_sum_assigned makes it.
bool text_sum_made(OBJECT* text, TREE_NODE* right, const CALL_ARG& context) {
    if (right->eval_handler != EVAL_HANDLER::eval_plus) {
        // `t = s`, one leaf: its text is copied, without the parts of a sum.
        // `t = t` changes nothing that the general way would not.
        TEXT_PART part;
        if (!text_part_read(right, context, text, true, part) || part.is_target) return false;
        text->data.str->text.assign_joined(&part.piece, 1);
        text->data.str->restart_reading();
        return true;
    }
    TEXT_PARTS parts;
    if (!text_parts_read(right, context, text, parts)) return false;
    STR_DATA* made = text->data.str;
    if (parts.starts_with_target) {
        text_parts_appended(made, parts);
        return true;
    }
    made->text.assign_joined(parts.pieces, parts.count);
    made->restart_reading();
    return true;
}

// The str variable that the target node of a text shape names, when a sum
// may be made in it: a plain one with a value, passed as itself (the shape
// takes no argument that is handed on in a mode of its kind), not held by a
// walk; null otherwise.
OBJECT* text_shape_target(const TREE_NODE* target) {
    if (!fast_paths_on) return nullptr;
    OBJECT* text = declared_variable_object(target->definition);
    if (text == nullptr || text->type != TYPE_LETTER::STR || text->data.word == nullptr ||
        text->mode != PASS::VARIABLE || str_holds_held_value(text))
        return nullptr;
    return text;
}

}  // namespace

TEXT_SHAPE text_shape_of(TREE_NODE* node) {
    // The variable of an input or a variable argument is handed on in the
    // mode of its kind (variable_pass_mode), which the shape leaves to the
    // general way.
    ARGUMENT_KIND kind = node->left->definition->argument_kind;
    if (kind != ARGUMENT_KIND::NONE && kind != ARGUMENT_KIND::OUTPUT) return TEXT_SHAPE::NONE;
    TREE_NODE* source = node->right;
    if (node->op == NODE_OP::PLUS_ASSIGN) return is_text_leaf(source) ? TEXT_SHAPE::APPENDED : TEXT_SHAPE::NONE;
    int count = 0;
    while (settled_eval_handler(source) == EVAL_HANDLER::eval_plus && source->right != nullptr) {
        if (++count > text_sum_depth || !is_text_leaf(source->right)) return TEXT_SHAPE::NONE;
        source = source->left;
        if (source == nullptr) return TEXT_SHAPE::NONE;
    }
    if (!is_text_leaf(source)) return TEXT_SHAPE::NONE;
    bool appended = count == 1 && settled_eval_handler(source) == EVAL_HANDLER::eval_variable &&
                    source->definition == node->left->definition;
    return appended ? TEXT_SHAPE::APPENDED : TEXT_SHAPE::MADE;
}

bool text_shape_made(TREE_NODE* node, const CALL_ARG& context) {
    OBJECT* text = text_shape_target(node->left);
    return text != nullptr && text_sum_made(text, node->right, context);
}

bool text_shape_appended(TREE_NODE* node, const CALL_ARG& context) {
    OBJECT* text = text_shape_target(node->left);
    if (text == nullptr) return false;
    TREE_NODE* leaf = node->right;
    if (node->op == NODE_OP::ASSIGN) {
        // A `+` not bound yet is no sum the shape reads.
        if (leaf->eval_handler != EVAL_HANDLER::eval_plus || argument_cache_depth(leaf) != 0) return false;
        leaf = leaf->right;
    }
    TEXT_PART part;
    if (!text_part_read(leaf, context, text, false, part)) return false;
    STR_DATA* made = text->data.str;
    made->text.append_bytes(part.piece.bytes, part.piece.length);
    made->restart_reading();
    return true;
}

bool text_sum_assigned(const CALL_ARG& target, TREE_NODE* right, const CALL_ARG& context) {
    OBJECT* text = target.object;
    if (!fast_paths_on || text->type != TYPE_LETTER::STR || target.mode != PASS::VARIABLE ||
        text->data.word == nullptr || str_holds_held_value(text))
        return false;
    return text_sum_made(text, right, context);
}

namespace {

// `r = a < b || c` into a bool variable: the condition is read in place
// (direct_logic) into a bool that stands for the operator's result, so the
// statement needs neither value lists nor a bool object of its own.
bool truth_assigned(TREE_NODE* node, const CALL_ARG& target, TREE_NODE* right, const CALL_ARG& context,
                    ASSIGN_OPERATION operation, NODE_OP op) {
    bool truth;
    if (op != NODE_OP::ASSIGN || target.object->type != TYPE_LETTER::BOOL || !direct_logic(right, truth, context))
        return false;
    // What assign_one does with a bool into a plain bool variable, which
    // holds nothing that a walk or a call could hold: the copy of the truth,
    // with or without a value before.
    OBJECT* variable = target.object;
    if (target.mode == PASS::VARIABLE && variable->hash_key == 0) {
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
        text->data.word == nullptr || source->data.word == nullptr || str_holds_held_value(text)) {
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
    if (op == NODE_OP::ASSIGN && text_sum_assigned(target, right, context)) return true;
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

namespace {

bool is_member_variable(const TREE_NODE* node) { return node->definition->member_index() >= 0; }

// is_member_word_operand without the demand for a member; tells in
// `members` whether one was met.
bool is_word_operand_with_members(const TREE_NODE* node, bool& members) {
    TREE_NODE::EVAL_HANDLER handler = settled_eval_handler(node);
    if (handler == EVAL_HANDLER::eval_int_literal) return node->number_node;
    if (handler == EVAL_HANDLER::eval_variable) {
        if (node->definition == nullptr || node->text == nullptr) return false;
        members = members || is_member_variable(node);
        return true;
    }
    NODE_OP op = int_operator_of(node, handler);
    return op != NODE_OP::NONE && op != NODE_OP::POWER && is_word_operand_with_members(node->left, members) &&
           is_word_operand_with_members(node->right, members);
}

// A member leaf read as word_variable_value reads a variable.
bool member_leaf_word(TREE_NODE* node, const CALL_ARG& context, long long& value) {
    OBJECT* member = kept_receiver_member(node, context);
    if (member == nullptr) member = direct_member_object(node, context);
    if (member == nullptr) return false;
    if (member->type != TYPE_LETTER::INT) return linked_word_leaf_value(member, value);
    return member->has_int_payload() && member->int_word_value(value);
}

}  // namespace

bool is_member_word_operand(const TREE_NODE* node, bool member_seen) {
    bool members = member_seen;
    return is_word_operand_with_members(node, members) && members;
}

namespace {

// An operand of member_word_value: a leaf is read where it stands, without
// a call of its own (the usual operands of `n + k` are leaves).
[[gnu::always_inline]] inline bool member_word_part(TREE_NODE* node, const CALL_ARG& context, long long& value,
                                                    const TREE_NODE* declaration, const OBJECT* known) {
    if (node->number_node) return node->number_value->digits().word_value(value);
    if (node->text != nullptr) {
        if (!is_member_variable(node)) return word_variable_value(node, value);
        if (node->definition != declaration) return member_leaf_word(node, context, value);
        return known->has_int_payload() && known->int_word_value(value);
    }
    return member_word_value(node, context, value, declaration, known);
}

}  // namespace

bool member_word_value(TREE_NODE* node, const CALL_ARG& context, long long& value, const TREE_NODE* declaration,
                       const OBJECT* known) {
    if (node->number_node || node->text != nullptr) return member_word_part(node, context, value, declaration, known);
    long long a;
    long long b;
    return member_word_part(node->left, context, a, declaration, known) &&
           member_word_part(node->right, context, b, declaration, known) && small_operation(node->op, a, b, value);
}
