/*
 * Puts one freshly parsed tree through a fixed series of passes, run by run_syntax_checks, that
 * mark nodes, rewrite them or end in a thrown syntax error. The depth check walks the tree itself;
 * the others go through a flat node list, which has to be collected anew once a pass has deleted
 * or added nodes. The marking passes store the bracket kinds on the nodes, and later checks decide
 * by them. Messages that name an operator or a bracket pair share parser_message_buffer.
 */
#include "front/syntax_checks.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/string.h"
#include "front/node_list.h"
#include "front/node_texts.h"
#include "front/parser.h"
#include "front/scanner.h"
#include "front/scope_data.h"
#include "front/syntax_error.h"
#include "front/tree_node.h"
#include "object/type_id.h"

namespace {

// The list is not updated here, so a check may delete only nodes that the loop has already passed.
// The module pass deletes descendants, which come before their ancestors.
template <class CHECK>
void for_each_node(ALL_NODES& nodes, CHECK check) {
    for (TREE_NODE* node : nodes) check(node);
}

// "<text> '<operator>'" in the parser's message buffer.
const char* operator_message(const TREE_NODE* node, MESSAGE_KEY key) {
    // The returned pointer refers to the shared buffer and lasts until the next message is
    // assigned to it.
    STRING op;
    node_operator_text(op, node);
    parser_message_buffer = STRING(0, "%s '%s'", message_text(key), op.text());
    return parser_message_buffer.text();
}

[[noreturn]] void operator_error(const char* file_name, const TREE_NODE* node, MESSAGE_KEY key) {
    throw_syntax_error(file_name, node->line, operator_message(node, key));
}

bool is_declaration_word(const TREE_NODE* node, bool types_too) {
    if (node == nullptr || !node->is_plain_name()) return false;
    const char* t = node->text;
    return std::strcmp(t, "proc") == 0 || std::strcmp(t, "func") == 0 ||
           (types_too && (std::strcmp(t, "bigtype") == 0 || std::strcmp(t, "smalltype") == 0));
}

}  // namespace

// ---------------------------------------------------------------------------
// 1. Module-qualified names.

static void check_module_operator(const char* file_name, TREE_NODE* node) {
    // An inner join is left to the outermost one of its chain. For `a::b::x` that node has `a::b`
    // on its left, listed as a and b, and x on its right.
    if (!node->has_op(NODE_OP::MODULE) || (node->parent != nullptr && node->parent->has_op(NODE_OP::MODULE))) return;
    std::string qualified;
    if (node->left == nullptr) throw_syntax_error_key(file_name, node->line, "erwmodnamlinmodope");
    NODE_LIST modules(node->left, NODE_OP::MODULE);
    for (TREE_NODE* module : modules) {
        if (!module->is_plain_name()) throw_syntax_error_key(file_name, node->line, "erwmodnamlinmodope");
        qualified += module->text;
        qualified += MODULE_SEPARATOR;
    }
    TREE_NODE* name = node->right;
    if (name == nullptr || name->text == nullptr || !(name->is_plain_name() || name->is_call())) {
        throw_syntax_error_key(file_name, node->line, "erwnamrecmodope");
    }
    qualified += name->text;
    // The node takes over the name's kind and children, so a call keeps its arguments. The full
    // text is assembled before, as the name node is deleted here, and stored after, as the
    // takeover copies the bare name.
    node->replace_by_child(KEPT_CHILD::RIGHT);
    node->text = shared_node_text(qualified.c_str());
    node->module_qualified = true;
}

void check_module_operators(const char* file_name, ALL_NODES& nodes) {
    for_each_node(nodes, [&](TREE_NODE* node) { check_module_operator(file_name, node); });
}

// ---------------------------------------------------------------------------
// 2, 3. Marks of the groups of bracket chains.

static void mark_curly_body(TREE_NODE* node) {
    TREE_NODE* p = node->parent;
    if (p == nullptr || node->is_bracket_join() || !p->is_bracket_join()) return;
    // The join's op stands for two adjoining brackets: the one closing its left group and the one
    // opening its right group. In `(a){b}` these are `)` and `{`, so b becomes CURLY and a stays
    // as it is.
    if ((p->left == node && node_op_first(p->op) == '}') || (p->right == node && node_op_second(p->op) == '{')) {
        node->bracket_kind = BRACKET_KIND::CURLY;
    }
}

static void mark_round_body(TREE_NODE* node) {
    TREE_NODE* p = node->parent;
    if (p == nullptr || node->is_bracket_join() || !p->is_bracket_join()) return;
    if ((p->left == node && node_op_first(p->op) == ')') || (p->right == node && node_op_second(p->op) == '(')) {
        node->in_round_brackets = true;
    }
}

void mark_curly_bodies(ALL_NODES& nodes) { for_each_node(nodes, mark_curly_body); }

void mark_round_bodies(ALL_NODES& nodes) { for_each_node(nodes, mark_round_body); }

// ---------------------------------------------------------------------------
// 4. Operands of operators.

static bool is_object_operator(const TREE_NODE* node) {
    using enum NODE_OP;
    // clang-format off
    static const NODE_OP operators[] = {
        PLUS, MINUS, TIMES, DIVIDE, MODULO, POWER, NOT, LESS, GREATER,
        ASSIGN, REFERENCE_ASSIGN, MOVE, REF_OR_VALUE_ASSIGN, ALIAS_ASSIGN,
        REPEAT, RANGE, RANGE_UP, RANGE_DOWN, OR, AND, EQUAL, NOT_EQUAL, SAME, NOT_SAME,
        SAME_OR_EQUAL, NOT_SAME_OR_EQUAL, LESS_EQUAL, GREATER_EQUAL,
        PLUS_ASSIGN, MINUS_ASSIGN, TIMES_ASSIGN, DIVIDE_ASSIGN, MODULO_ASSIGN, POWER_ASSIGN,
    };
    // clang-format on
    for (NODE_OP op : operators) {
        if (node->op == op) return true;
    }
    return false;
}

static void check_operator_operands(const char* file_name, TREE_NODE* node) {
    if (!node->is_operator()) return;
    bool has_left = node->left != nullptr;
    bool has_right = node->right != nullptr;
    // Two missing operands are accepted for the operators of the table, so such an operator may
    // stand alone. The joining operators of the second branch need both sides.
    if (is_object_operator(node)) {
        if (has_left && !has_right) operator_error(file_name, node, "nicleeleebaulnirecvonope");
        if (!has_left && has_right) operator_error(file_name, node, "leenicleebaulinrecvonope");
    } else if (node->has_op(NODE_OP::BLANK) || node->is_bracket_join() || node->has_op(NODE_OP::COLON) ||
               node->has_op(NODE_OP::MEMBER) || node->has_op(NODE_OP::COMMA)) {
        if (!has_left) operator_error(file_name, node, "leebaulinvonope");
        if (!has_right) operator_error(file_name, node, "leebaurecvonope");
    }
    bool prefix = node->has_op(NODE_OP::NOT) || node->has_op(NODE_OP::UNARY_PLUS) || node->has_op(NODE_OP::UNARY_MINUS);
    // NOT is also in the table, so with an operand on the right and a null left side it has been
    // refused by now. An EMPTY node on the left passes both tests.
    if (prefix && has_left && has_right && !node->left->is_empty_node()) {
        operator_error(file_name, node, "leebaulinvonunaope");
    }
    // Reads the flag that check_module_operators sets, so that pass has to run first.
    if (node->has_op(NODE_OP::MEMBER) &&
        ((has_left && node->left->module_qualified) || (has_right && node->right->module_qualified))) {
        operator_error(file_name, node, "modopenicerllinrecopepun");
    }
}

void check_operand_presence(const char* file_name, ALL_NODES& nodes) {
    for_each_node(nodes, [&](TREE_NODE* node) { check_operator_operands(file_name, node); });
}

// ---------------------------------------------------------------------------
// 5. Local blocks.

void check_local_blocks(const char* file_name, ALL_NODES& nodes) {
    for_each_node(nodes, [&](TREE_NODE* node) {
        // A curly body that belongs to a construct hangs below another kind of node, such as the
        // bracket join that marked it.
        if (node->bracket_kind != BRACKET_KIND::PLAIN &&
            (node->parent == nullptr || node->parent->has_op(NODE_OP::SEQUENCE))) {
            throw_syntax_error_key(file_name, node->line, "unelokblo");
        }
    });
}

// ---------------------------------------------------------------------------
// 6. Round brackets.

static bool round_brackets_allowed(const TREE_NODE* node) {
    using enum NODE_OP;
    // clang-format off
    static const NODE_OP operators[] = {
        NOT, UNARY_PLUS, UNARY_MINUS, EQUAL, NOT_EQUAL, SAME, NOT_SAME, LESS_EQUAL, GREATER_EQUAL, LESS, GREATER,
        SAME_OR_EQUAL, NOT_SAME_OR_EQUAL, OR, AND, ANY_OF, EVERY_OF, RANGE, RANGE_UP, RANGE_DOWN, REPEAT, ARROW,
    };
    // clang-format on
    const TREE_NODE* p = node->parent;
    // The node's own kind is tried before its place below the parent. In `(x + 1) * 2` the group
    // is a sum and passes; in `(x) + 1` it is a plain name below PLUS, meets no case and is
    // refused.
    if (node->op == PLUS || node->op == MINUS || node->op == TIMES || node->op == DIVIDE || node->op == POWER ||
        node->op == MODULO)
        return true;
    if (node->is_empty_node() || node->number() != nullptr) return true;
    if (node->is_operator()) {
        for (NODE_OP op : operators) {
            if (node->op == op) return true;
        }
    }
    if (node->has_op(NODE_OP::COMMA) && p != nullptr && p->has_op(NODE_OP::MEMBER)) return true;
    // The arguments of a call of the value itself, `b.(true)`.
    if (p != nullptr && p->has_op(NODE_OP::MEMBER) && p->right == node) return true;
    if (node->is_operator() && node->left == nullptr && node->right == nullptr) return true;
    if (node->bracket_kind != BRACKET_KIND::PLAIN) return true;
    if (p != nullptr && p->is_bracket_join()) return true;
    return p != nullptr && p->is_call() && p->left == node;
}

void check_round_brackets(const char* file_name, ALL_NODES& nodes) {
    for_each_node(nodes, [&](TREE_NODE* node) {
        if (node->in_round_brackets && !round_brackets_allowed(node)) {
            throw_syntax_error_key(file_name, node->line, "unzrunkla");
        }
    });
}

// ---------------------------------------------------------------------------
// 7. Bracket chains only as arguments of calls.

void check_operator_pairs(const char* file_name, ALL_NODES& nodes) {
    for_each_node(nodes, [&](TREE_NODE* node) {
        if (!node->is_bracket_join()) return;
        TREE_NODE* p = node->parent;
        // An inner join passes by its parent, so a chain is judged once, at its outermost join,
        // and the message names the bracket pair of that join.
        if (p != nullptr && ((p->is_call() && p->left == node) || p->is_bracket_join())) return;
        parser_message_buffer = STRING(0, message_text("unzope2"), node_op_first(node->op), node_op_second(node->op));
        throw_syntax_error(file_name, node->line, parser_message_buffer.text());
    });
}

// ---------------------------------------------------------------------------
// Calls of a value itself.

// What a member list may hold: member names, method calls and qualified
// items. A constant name (`true`) is a value, never a member.
static bool is_member_item(TREE_NODE* node) {
    if (node->is_call() || node->has_op(NODE_OP::COLON)) return true;
    return node->is_plain_name() && !is_builtin_constant_name(node);
}

// `o.(x, f())` applies each item to o; every other bracketed group right of
// "." is the argument list of a call of the value itself: `b.(true)`,
// `l.(1, 2, 3)`, `x.()`.
static bool is_member_list(TREE_NODE* group) {
    // A single item is never a list, so `o.(x)` is a call of o with the argument x. One item that
    // is no member is enough too: `o.(x, true)` is a call.
    if (!group->has_op(NODE_OP::COMMA)) return false;
    NODE_LIST items(group, NODE_OP::COMMA);
    for (TREE_NODE* item : items) {
        if (!is_member_item(item)) return false;
    }
    return true;
}

// The group becomes the argument of a call without a name, the shape that a
// declaration `T x(a)` is given, so that both run the same way.
static void rewrite_value_call(TREE_NODE* node) {
    TREE_NODE* group = node->right;
    if (!node->has_op(NODE_OP::MEMBER) || group == nullptr || !group->in_round_brackets || is_member_list(group))
        return;
    TREE_NODE* call = new TREE_NODE("", node, node->file_index, node->line, group->end_line());
    // The constructor leaves op NONE, with which is_call would not accept the node. The call
    // carries no round-bracket flag, so a second pass would not wrap it again.
    call->op = NODE_OP::CALL;
    call->left = group;
    group->parent = call;
    node->right = call;
}

void rewrite_value_calls(ALL_NODES& nodes) { for_each_node(nodes, rewrite_value_call); }

// ---------------------------------------------------------------------------
// 8. Argument lists of calls.

// The head of a declaration (`proc f(int a)`), or the external routine form
// `func T:f(int a)(int r)`, whose call is the right operand of `:`.
static bool is_routine_head_call(const TREE_NODE* node) {
    const TREE_NODE* p = node->parent;
    if (p == nullptr || p->right != node) return false;
    if (p->has_op(NODE_OP::BLANK)) return is_declaration_word(p->left, true);
    if (!p->has_op(NODE_OP::COLON)) return false;
    const TREE_NODE* q = p->parent;
    // For `func T:f(int a)` the tree is a BLANK with `func` on its left and the `:` node on its
    // right, so the word is found two levels above the call.
    return q != nullptr && q->right == p && q->has_op(NODE_OP::BLANK) && is_declaration_word(q->left, false);
}

static void check_call_argument_list(const char* file_name, TREE_NODE* node) {
    if (!node->is_call() || node->left == nullptr || is_routine_head_call(node)) return;
    NODE_LIST groups(node->left, ANY_BRACKET_JOIN);
    int arguments = 0;
    int empty = 0;
    for (TREE_NODE* group : groups) {
        if (group->bracket_kind != BRACKET_KIND::PLAIN) {
            arguments++;
            continue;
        }
        NODE_LIST items(group, NODE_OP::COMMA);
        for (TREE_NODE* item : items) {
            arguments++;
            if (item->is_empty_node() && item->bracket_kind == BRACKET_KIND::PLAIN) {
                empty++;
            }
        }
    }
    // A lone empty item is a call without arguments: `f()` counts 1 argument and 1 empty. `f(a,)`
    // counts 2 and 1 and is refused, and so is `f(){b}`, where the body raises the count to 2.
    if (empty != 0 && !(arguments == 1 && empty == 1)) {
        throw_syntax_error_key(file_name, node->line, "profunentzuvielleearg");
    }
    bool previous_round = false;
    for (TREE_NODE* group : groups) {
        bool round = group->bracket_kind == BRACKET_KIND::PLAIN;
        // `f(a)(b)` fails at its second group, while in `f(a){b}(c)` the curly body resets the
        // flag and c passes.
        if (round && previous_round) throw_syntax_error_key(file_name, node->line, "profunentbenausalsarg");
        previous_round = round;
    }
}

void check_call_arguments(const char* file_name, ALL_NODES& nodes) {
    for_each_node(nodes, [&](TREE_NODE* node) { check_call_argument_list(file_name, node); });
}

// ---------------------------------------------------------------------------

bool continues_chain(const TREE_NODE* parent, const TREE_NODE* child) {
    if (parent->is_bracket_join()) return child->is_bracket_join();
    return (parent->has_op(NODE_OP::SEQUENCE) && child->has_op(NODE_OP::SEQUENCE)) ||
           (parent->has_op(NODE_OP::COMMA) && child->has_op(NODE_OP::COMMA));
}

void check_expression_depth(const char* file_name, TREE_NODE* root) {
    std::vector<std::pair<TREE_NODE*, int>> pending;
    // The root must not be null, as its children are read. In `a + b * c` the sum is at depth 1, a
    // and the product at 2, b and c at 3.
    pending.emplace_back(root, 1);
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > MAX_EXPRESSION_DEPTH) throw_syntax_error_key(file_name, node->line, "staueb");
        // The right child is pushed first so that the left one is popped first, which gives the
        // pre-order that decides the node reported.
        for (TREE_NODE* child : {node->right, node->left}) {
            // In `a; b; c` both `;` nodes stay at depth 1 and the statements at 2, however long
            // the sequence.
            if (child != nullptr) pending.emplace_back(child, continues_chain(node, child) ? depth : depth + 1);
        }
    }
}

void run_syntax_checks(const char* file_name, TREE_NODE* root) {
    check_expression_depth(file_name, root);
    ALL_NODES nodes;
    collect_all_nodes(root, nodes);
    check_module_operators(file_name, nodes);
    // The module pass has deleted the nodes it folded, and the list still holds pointers to them.
    nodes.clear();
    collect_all_nodes(root, nodes);
    // Both marks have to be set before check_local_blocks, check_round_brackets,
    // rewrite_value_calls and check_call_arguments, which read them.
    mark_curly_bodies(nodes);
    mark_round_bodies(nodes);
    check_operand_presence(file_name, nodes);
    check_local_blocks(file_name, nodes);
    check_round_brackets(file_name, nodes);
    check_operator_pairs(file_name, nodes);
    rewrite_value_calls(nodes);
    // The new calls have their argument lists checked like every other.
    nodes.clear();
    collect_all_nodes(root, nodes);
    check_call_arguments(file_name, nodes);
}

// Only a null child counts as missing; an EMPTY node passes. When both sides are missing and
// needed, the left one is reported.
const char* missing_operand_text(const TREE_NODE* node, bool needs_left) {
    if (needs_left && node->left == nullptr) return operator_message(node, "leebaulinvonope");
    if (node->right == nullptr) return operator_message(node, "leebaurecvonope");
    return nullptr;
}

// Accepts null and then does nothing. TREE_NODE::declared_type_name reads the flag to recognise a
// variable argument in a routine's head.
void mark_subtree(TREE_NODE* node) {
    std::vector<TREE_NODE*> pending;
    if (node != nullptr) pending.push_back(node);
    while (!pending.empty()) {
        TREE_NODE* x = pending.back();
        pending.pop_back();
        x->routine_head = true;
        if (x->left != nullptr) pending.push_back(x->left);
        if (x->right != nullptr) pending.push_back(x->right);
    }
}
