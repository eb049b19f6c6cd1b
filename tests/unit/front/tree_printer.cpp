/*
 * Turns source text into short strings that tests can compare, at three stages: token text,
 * completed text and syntax tree. The text is first cut into lines, which then go to the parser or
 * the scanner, and the result is rendered as prefix notation or with its marks made visible. An
 * ERROR thrown on the way becomes a result string in parse_and_print and tokens_of, while
 * completed_of lets it pass to the caller.
 */
#include "tree_printer.h"

#include "base/error.h"
#include "base/string.h"
#include "front/parser.h"
#include "front/scanner.h"
#include "front/tree_node.h"
#include "number/big_real.h"
#include "object/signature.h"
#include "object/type_id.h"

static std::string number_text(const BIG_REAL& number) { return number.text(); }

// Reads up to the terminating zero, so the text must not be null; print_into tests for that first.
static std::string shown(const char* text) {
    std::string out;
    for (const char* p = text; *p; p++) {
        if (*p == MODULE_SEPARATOR) {
            out += "::";
        } else {
            out += *p;
        }
    }
    return out;
}

// The order of the tests matters: a number is printed by its digits even if the node also has
// text, and the operator form is reached only when neither is there and the node is not empty.
static void print_into(const TREE_NODE* node, std::string& out) {
    if (node == nullptr) {
        out += '_';
        return;
    }
    if (node->bracket_kind != BRACKET_KIND::PLAIN) out += '{';
    if (node->in_round_brackets) out += '[';
    if (node->number() != nullptr) {
        out += number_text(*node->number());
    } else if (node->text != nullptr) {
        char first = node_op_first(node->op);
        const char* quote = first == '"' ? "\"" : first == '\'' ? "'" : "";
        out += quote;
        out += shown(node->text);
        out += quote;
        // Arguments hang on the left child, so a call whose left child is null prints as name(_).
        if (node->is_call()) {
            out += '(';
            print_into(node->left, out);
            out += ')';
        }
    } else if (node->is_empty_node()) {
        out += '#';
    } else {
        std::string op;
        if (node->op == NODE_OP::BLANK) {
            op = "sp";
        } else {
            op = node_op_spelling(node->op);
        }
        // An operator without operands prints as op+ rather than +(_,_), which keeps it apart from
        // one applied to absent operands.
        if (node->left == nullptr && node->right == nullptr) {
            out += "op";
            out += op;
        } else {
            out += op;
            out += '(';
            print_into(node->left, out);
            out += ',';
            print_into(node->right, out);
            out += ')';
        }
    }
    // Closes in the reverse order of opening, so a node with both kinds prints as {[...]}.
    if (node->in_round_brackets) out += ']';
    if (node->bracket_kind != BRACKET_KIND::PLAIN) out += '}';
}

std::string print_tree(const TREE_NODE* node) {
    std::string out;
    print_into(node, out);
    return out;
}

void split_lines(const std::string& text, STRING_LIST& lines) {
    size_t start = 0;
    // The <= lets a final '\n' yield one more empty line: "a\n" gives "a" and "", and an empty
    // text gives one empty line. After the last piece, start is size() + 1 and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.append(STRING(text.substr(start, end - start).c_str()));
        start = end + 1;
    }
}

std::string parse_and_print(const std::string& text, bool hash_bang) {
    STRING_LIST lines;
    split_lines(text, lines);
    try {
        TREE_NODE* root = parse_program("t.zel", lines, hash_bang);
        std::string out = print_tree(root);
        // The caller owns the tree; out holds its own characters, so the tree can go before the
        // return.
        delete root;
        return out;
    } catch (const ERROR& error) {
        return "error " + std::to_string(error.line) + ": " + error.message.text();
    }
}

static std::string show_marks(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == OPERATOR_MARK) {
            out += "°";
        } else if (c == NUMBER_MARK) {
            out += "§";
        } else {
            out += c;
        }
    }
    return out;
}

std::string tokens_of(const std::string& text, bool hash_bang) {
    STRING_LIST lines;
    split_lines(text, lines);
    try {
        LINED_TEXT tokens;
        scan_program("t.zel", lines, hash_bang, tokens);
        return show_marks(tokens.text);
    } catch (const ERROR& error) {
        return "error " + std::to_string(error.line) + ": " + error.message.text();
    }
}

std::string completed_of(const std::string& text) {
    std::vector<std::string> owned;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        owned.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The views point into the strings of owned, so they are made only after the last push_back:
    // growth of the vector may move the strings.
    std::vector<std::string_view> lines(owned.begin(), owned.end());
    LINED_TEXT joined, completed;
    scan_joined_text("t.zel", lines, true, joined);
    scan_completed_text(joined, completed);
    return completed.text;
}
