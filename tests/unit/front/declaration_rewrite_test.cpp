/*
 * Parses short programs, rewrites their declaration statements and compares the resulting trees.
 * An item such as a(5) after a type name becomes a member call with an empty name, .(a,([5])),
 * while need statements and the heads of proc, func, bigtype and smalltype keep their form. The
 * first test compares printed trees, the second checks the links and lines of a single rewritten
 * node.
 */
#include <gtest/gtest.h>

#include "base/string.h"
#include "front/declaration_rewrite.h"
#include "front/parser.h"
#include "front/tree_node.h"
#include "tree_printer.h"

namespace {

// The tree of the text after the rewrite of all its nodes.
std::string rewritten(const char* text) {
    STRING_LIST lines;
    split_lines(text, lines);
    TREE_NODE* root = parse_program("t.zel", lines, true);
    ALL_NODES nodes;
    collect_all_nodes(root, nodes);
    rewrite_declaration_statements(root, nodes);
    std::string once = print_tree(root);
    // A second pass over the same node list must change nothing; if it does, the prefix below
    // makes the comparison fail and shows the second tree.
    rewrite_declaration_statements(root, nodes);
    std::string twice = print_tree(root);
    delete root;
    return once == twice ? once : "changed again: " + twice;
}

}  // namespace

// With an operator, only the call on its left changes: x(1) + 2 gives +(.(x,([1])),2). A
// declaration inside a routine body is rewritten although the routine's head is not.
TEST(DeclarationRewrite, CallItemsBecomeMemberCalls) {
    const struct {
        const char* source;
        const char* tree;
    } cases[] = {
        {"int a(5), b;", ";(sp(int,,(.(a,([5])),b)),_)"},
        {"T x(1) + 2;", ";(sp(T,+(.(x,([1])),2)),_)"},
        {"T x(1) = 2;", ";(sp(T,=(.(x,([1])),2)),_)"},
        {"T \"x\"(1);", ";(sp(T,.(x,\"\"([1]))),_)"},
        {"T _x(1);", ";(sp(T,.(_x,([1]))),_)"},
        {"T x;", ";(sp(T,x),_)"},
        {"T a.b(1);", ";(sp(T,.(a,b([1]))),_)"},
        {"need m(\"f\");", ";(sp(need,m([\"f\"])),_)"},
        {"proc p(int a) {x;}", ";(sp(proc,p(){([sp(int,a)],{;(x,_)}))),_)"},
        {"func f(int a) {x;}", ";(sp(func,f(){([sp(int,a)],{;(x,_)}))),_)"},
        {"bigtype T(B) {x;}", ";(sp(bigtype,T(){([B],{;(x,_)}))),_)"},
        {"smalltype T(B) {x;}", ";(sp(smalltype,T(){([B],{;(x,_)}))),_)"},
        {"proc p() {int y(2);}", ";(sp(proc,p(){([#],{;(sp(int,.(y,([2]))),_)}))),_)"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewritten(c.source), c.tree) << c.source;
}

TEST(DeclarationRewrite, NewNodesTakeThePlaceAndLineOfTheCall) {
    STRING_LIST lines;
    split_lines("x;\nlist\n  v(1, 2);", lines);
    TREE_NODE* root = parse_program("t.zel", lines, true);
    // Statements nest to the left, so root->left joins x and the declaration.
    TREE_NODE* declaration = root->left->right;
    TREE_NODE* item = declaration->right;
    rewrite_declaration_statement(declaration);
    EXPECT_EQ(declaration->right, item);  // rewritten in place
    EXPECT_TRUE(item->has_op(NODE_OP::MEMBER));
    EXPECT_EQ(item->parent, declaration);
    for (TREE_NODE* node : {item, item->left, item->right}) {
        EXPECT_EQ(node->line, 3);
        EXPECT_EQ(node->parent, node == item ? declaration : item);
    }
    EXPECT_STREQ(item->left->text, "v");
    EXPECT_TRUE(item->left->is_plain_name());
    EXPECT_STREQ(item->right->text, "");
    EXPECT_TRUE(item->right->is_call());
    EXPECT_TRUE(item->right->left->has_op(NODE_OP::COMMA));
    // The argument subtree moves under the new call node, so its parent link must follow.
    EXPECT_EQ(item->right->left->parent, item->right);
    delete root;
}
