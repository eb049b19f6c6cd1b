#include "front/parser.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/string.h"
#include "base/run_scoped.h"
#include "base/small_pool.h"
#include "front/scanner.h"
#include "front/syntax_checks.h"
#include "front/syntax_error.h"
#include "front/tree_node.h"
#include "number/big_real.h"

RUN_SCOPED<STRING> parser_message_buffer;

void throw_syntax_error(const char* file_name, int line, const char* message) {
    throw ERROR(file_name, line, message, ERROR_KIND::SYNTAX);
}

void throw_syntax_error_key(const char* file_name, int line, MESSAGE_KEY key) {
    throw_syntax_error(file_name, line, message_text(key));
}

// ---------------------------------------------------------------------------
// Operator tables.

int operator_priority(NODE_OP op) {
    static const int priorities[] = {
#define NODE_OP_ROW(name, spelling, priority) priority,
#include "front/node_ops.inc"
#undef NODE_OP_ROW
        -1,  // ANY_BRACKET_JOIN
    };
    return priorities[static_cast<int>(op)];
}

int operator_priority_incdec(NODE_OP op) {
    if (op == NODE_OP::UNARY_PLUS || op == NODE_OP::UNARY_MINUS) return 14;
    return operator_priority(op);
}

bool is_left_associative(NODE_OP op) {
    switch (op) {
    case NODE_OP::ASSIGN:
    case NODE_OP::ALIAS_ASSIGN:
    case NODE_OP::REF_OR_VALUE_ASSIGN:
    case NODE_OP::REFERENCE_ASSIGN:
    case NODE_OP::MOVE:
    case NODE_OP::NOT:
    case NODE_OP::PLUS_ASSIGN:
    case NODE_OP::MINUS_ASSIGN:
    case NODE_OP::TIMES_ASSIGN:
    case NODE_OP::DIVIDE_ASSIGN:
    case NODE_OP::MODULO_ASSIGN:
    case NODE_OP::POWER_ASSIGN:
    case NODE_OP::UNARY_PLUS:
    case NODE_OP::UNARY_MINUS: return false;
    default: return true;
    }
}

void node_operator_text(STRING& out, const TREE_NODE* node) {
    out.clear();
    const char* spelling = node_op_spelling(node->op);
    if (node->op == NODE_OP::UNARY_PLUS || node->op == NODE_OP::UNARY_MINUS) {
        out.append_char(spelling[0]);
    } else {
        out.append(spelling);
    }
}

TREE_NODE* find_operator_insertion_point(TREE_NODE* root, TREE_NODE* node, int priority, bool left_associative) {
    if (node == root || node == nullptr) return root;
    TREE_NODE* x = node;
    while (x != root) {
        TREE_NODE* q = x->parent;
        if (q == nullptr) break;
        int binds = operator_priority_incdec(q->op);
        if (q->is_call() || (left_associative ? binds >= priority : binds > priority)) {
            x = q;
        } else {
            break;
        }
    }
    return x;
}

// ---------------------------------------------------------------------------
// The tree builder.

namespace {

// A quoted literal by its quote; a string literal before a bracket is the
// name of a call. (A character literal before one stays a literal: the
// bracket is refused next.)
NODE_OP literal_op(char quote, bool before_bracket) {
    if (quote == '\'') return NODE_OP::CHAR_LITERAL;
    return before_bracket ? NODE_OP::QUOTED_CALL : NODE_OP::STRING_LITERAL;
}

struct PARSER {
    const char* file_name = nullptr;
    const std::string* tokens = nullptr;
    const LINED_TEXT* lined = nullptr;
    size_t position = 0;
    TREE_NODE* current = nullptr;
    int depth = 0;

    char at(size_t k) const { return k < tokens->size() ? (*tokens)[k] : 0; }
    int line_at(size_t k) const { return lined->line_at(k); }
    [[noreturn]] void fail(size_t k, const char* message) { throw_syntax_error(file_name, line_at(k), message); }

    void build_tree(TREE_NODE*& slot);
    void settle_levels(TREE_NODE* node);
    void add_literal_node(TREE_NODE*& slot, const std::string& raw, NODE_OP op, size_t start, size_t end);
    void add_operator_node(TREE_NODE*& slot, NODE_OP op, int line);
    void place_operand(TREE_NODE*& slot, TREE_NODE* node, size_t start);
};

PARSER parser;

/*
 * The expression depth while the tree grows
 *
 * A tree deeper than MAX_EXPRESSION_DEPTH is refused; counted only on the
 * finished tree, a long chain such as `1+1+1...` would first be built whole,
 * hundreds of bytes per node. So while the parser builds, each node keeps
 * in parse_levels the number of levels below it (counted as the depth check
 * counts them), and every change raises the marks of its ancestors for as
 * long as they grow. A tree only deepens as it grows, so the first time a
 * node has MAX_EXPRESSION_DEPTH levels below it, the tree is refused with the
 * depth check's own message, at the first node beyond the bound in the tree
 * built so far. The marks are cleared once the tree stands.
 */
// A number node holds its value in the place of its levels: it is a leaf.
int levels_of(const TREE_NODE* node) { return node->number_node ? 0 : node->parse_levels; }

void set_levels(TREE_NODE* node, int levels) {
    if (!node->number_node) node->parse_levels = levels;
}

int levels_through(const TREE_NODE* parent, const TREE_NODE* child) {
    return levels_of(child) + (continues_chain(parent, child) ? 0 : 1);
}

// Sets the node's levels from its children's, then raises its ancestors'.
void PARSER::settle_levels(TREE_NODE* node) {
    int levels = 0;
    for (const TREE_NODE* child : {node->left, node->right}) {
        if (child != nullptr) levels = std::max(levels, levels_through(node, child));
    }
    set_levels(node, levels);
    TREE_NODE* top = node;
    for (; top->parent != nullptr; top = top->parent) {
        if (levels_of(top) >= MAX_EXPRESSION_DEPTH) break;
        int through = levels_through(top->parent, top);
        if (through <= levels_of(top->parent)) return;
        set_levels(top->parent, through);
    }
    if (levels_of(top) < MAX_EXPRESSION_DEPTH) return;
    while (top->parent != nullptr) top = top->parent;
    check_expression_depth(file_name, top);
}

// Clears the level counts of the finished tree, without recursion.
void clear_levels(TREE_NODE* root) {
    std::vector<TREE_NODE*> pending{root};
    while (!pending.empty()) {
        TREE_NODE* node = pending.back();
        pending.pop_back();
        if (!node->number_node) node->scope_holder = nullptr;
        for (TREE_NODE* child : {node->left, node->right}) {
            if (child != nullptr) pending.push_back(child);
        }
    }
}

void PARSER::place_operand(TREE_NODE*& slot, TREE_NODE* node, size_t start) {
    if (slot == nullptr) {
        slot = node;
    } else {
        if (current == nullptr || current->text != nullptr || current->number() != nullptr ||
            current->right != nullptr) {
            delete node;
            fail(start, message_text("fehopeaufrecsei"));
        }
        current->right = node;
    }
    current = node;
    settle_levels(node);
}

void PARSER::add_literal_node(TREE_NODE*& slot, const std::string& raw, NODE_OP op, size_t start, size_t end) {
    std::unique_ptr<char[]> decoded;
    const char* text = raw.c_str();
    if (op != NODE_OP::NONE && op != NODE_OP::CALL) {
        decoded.reset(decode_escapes(file_name, text, line_at(start)));
        text = decoded.get();
        if (op == NODE_OP::CHAR_LITERAL && std::strlen(text) != 1) fail(start, message_text("unzzeikon"));
    }
    TREE_NODE* node = new TREE_NODE(text, current, -1, line_at(start), line_at(end));
    node->op = op;
    place_operand(slot, node, start);
}

void PARSER::add_operator_node(TREE_NODE*& slot, NODE_OP op, int line) {
    if (slot == nullptr) {
        slot = new TREE_NODE(op, current, -1, line, line);
        current = slot;
        settle_levels(slot);
        return;
    }
    int priority = operator_priority_incdec(op);
    bool left = is_left_associative(op);
    TREE_NODE* x = find_operator_insertion_point(slot, current, priority, left);
    int levels = levels_of(x);
    x->push_down(nullptr, op, false, -1, line, line);
    // The node's old content moved into its new left child.
    if (x->left != nullptr) set_levels(x->left, levels);
    current = x;
    settle_levels(x);
}

void PARSER::build_tree(TREE_NODE*& slot) {
    const std::string& text = *tokens;
    size_t n = text.size();
    while (true) {
        if (position >= n) {
            current = slot;
            return;
        }
        char c = text[position];
        if (c == '\'' || c == '"') {
            size_t start = position;
            size_t k = position + 1;
            int backslashes = 0;
            while (k < n && !(text[k] == c && (backslashes & 1) == 0)) {
                backslashes = text[k] == '\\' ? backslashes + 1 : 0;
                k++;
            }
            std::string raw = text.substr(start + 1, k - start - 1);
            char next = at(k + 1);
            add_literal_node(slot, raw, literal_op(c, next == '(' || next == '{'), start, k);
            position = k + 1;
        } else if (c == NUMBER_MARK) {
            size_t start = position;
            size_t k = text.find(NUMBER_MARK, position + 1);
            if (k == std::string::npos) k = n;
            std::string digits = text.substr(start + 1, k - start - 1);
            // The real type bounds exponents; a literal beyond them is refused
            // here rather than failing inside the number constructor.
            if (!real_text_exponent_fits(digits.c_str())) fail(start, message_text("werlieauszulber"));
            TREE_NODE* node =
                new TREE_NODE(NUMBER_LITERAL::DIGITS, digits.c_str(), current, -1, line_at(start), line_at(k));
            place_operand(slot, node, start);
            position = k + 1;
        } else if (c == OPERATOR_MARK) {
            size_t k = text.find(OPERATOR_MARK, position + 1);
            if (k == std::string::npos) k = n;
            char op1 = at(position + 1);
            char op2 = k - position > 2 ? at(position + 2) : 0;
            add_operator_node(slot, node_op_of(op1, op2), line_at(k));
            position = k + 1;
        } else if (c == '(' || c == '{') {
            size_t open = position;
            if (++depth > MAX_BRACKET_DEPTH) fail(open, message_text("staueb"));
            position++;
            if (slot == nullptr) {
                build_tree(slot);
            } else {
                char before = open > 0 ? text[open - 1] : 0;
                if (before == '\'') {
                    parser_message_buffer = STRING(0, message_text("unzzeivor"), before, c);
                    fail(open, parser_message_buffer.text());
                }
                TREE_NODE* owner = current;
                if (is_word_char(before) || before == '"') {
                    build_tree(owner->left);
                } else {
                    build_tree(owner->right);
                }
            }
            depth--;
        } else if (c == ')' || c == '}') {
            char next = at(position + 1);
            if (next == '(' || next == '{') {
                add_operator_node(slot, node_op_of(c, next), line_at(position + 1));
                position += 2;
                continue;
            }
            position++;
            current = slot;
            if (slot != nullptr && !slot->is_bracket_join()) {
                if (c == '}') {
                    slot->bracket_kind = BRACKET_KIND::CURLY;
                } else {
                    slot->in_round_brackets = true;
                }
            }
            return;
        } else {
            size_t start = position;
            size_t k = position;
            while (k < n && is_word_char(text[k])) k++;
            if (k == start) {
                parser_message_buffer = STRING(0, message_text("unbzei"), c);
                fail(start, parser_message_buffer.text());
            }
            char next = at(k);
            std::string name = text.substr(start, k - start);
            add_literal_node(slot, name, next == '(' || next == '{' ? NODE_OP::CALL : NODE_OP::NONE, start,
                             k < n ? k : n - 1);
            position = k;
        }
    }
}

// Deletes a partly built tree when the parse fails, its level counts
// cleared first as on a tree that stands.
struct TREE_GUARD {
    TREE_NODE* root = nullptr;
    ~TREE_GUARD() {
        if (root != nullptr) clear_levels(root);
        delete root;
    }
};

}  // namespace

namespace {

// Builds the tree of the scanned text and checks it; the text is emptied
// once the tree stands, so that the checks do not hold both.
TREE_NODE* parse_tokens(const char* file_name, LINED_TEXT& tokens) {
    if (tokens.text.empty()) return nullptr;

    TREE_GUARD tree;
    parser.file_name = file_name;
    parser.tokens = &tokens.text;
    parser.lined = &tokens;
    parser.position = 0;
    parser.current = nullptr;
    parser.depth = 0;
    // A stray closing bracket of the outermost level ends its build early;
    // the scanner's bracket checks make that impossible, but the rest of the
    // text is still read rather than dropped.
    while (parser.position < tokens.text.size()) parser.build_tree(tree.root);
    parser.tokens = nullptr;
    parser.lined = nullptr;
    parser.current = nullptr;
    tokens.release();
    if (tree.root == nullptr) return nullptr;

    clear_levels(tree.root);
    run_syntax_checks(file_name, tree.root);
    TREE_NODE* root = tree.root;
    tree.root = nullptr;
    return root;
}

}  // namespace

TREE_NODE* parse_program(const char* file_name, const STRING_LIST& lines, bool hash_bang) {
    LINED_TEXT tokens;
    scan_program(file_name, lines, hash_bang, tokens);
    return parse_tokens(file_name, tokens);
}

// Past this many lines a file's lines fill slabs of the small-record pool
// that the tree's nodes never take: they go back before the tree grows, not
// after. Fewer lines are not worth the walk of the pool, which a long chain
// of small needed files would pay once a file.
constexpr int LINES_WORTH_A_TRIM = 1 << 16;

TREE_NODE* parse_program(const char* file_name, STRING_LIST&& lines, bool hash_bang) {
    LINED_TEXT tokens;
    scan_program(file_name, lines, hash_bang, tokens);
    bool many = lines.count >= LINES_WORTH_A_TRIM;
    lines.clear();
    if (many) static_cast<void>(small_pool_trim());
    return parse_tokens(file_name, tokens);
}
