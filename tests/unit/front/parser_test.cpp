/*
 * Checks the trees the parser builds, the errors it raises and the limits it keeps. Most cases are
 * tables of source text and expected tree, compared in printed form, where an error is printed as
 * "error", its line and its message. The others parse split lines directly, inspect nodes, lines
 * or copies, and delete the tree they were given. The last tests pin the depth limits from both
 * sides and show that long programs are not bound by them.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "base/string.h"
#include "front/parser.h"
#include "front/tree_node.h"
#include "tree_printer.h"

// Trees in prefix form: op(left,right), "_" an absent operand, "#" the empty
// node, [..] a group in round brackets, {..} one in curly brackets, "sp" the
// blank operator, calls as name(arguments).
struct TREE_CASE {
    const char* source;
    // The printed tree, or "error <line>: <message>" when the source is refused.
    const char* tree;
};

// '^' groups to the left, so 2^3^4 is (2^3)^4, while '=' groups to the right. A prefix sign binds
// tighter than '^': -x^2 squares -x. Prefix operators get the empty node as left operand, and
// unary minus is printed as "--".
TEST(Parser, PrioritiesAndAssociativity) {
    const TREE_CASE cases[] = {
        {"a-b-c", "-(-(a,b),c)"},
        {"a;b;c", ";(;(a,b),c)"},
        {"a=b=c", "=(a,=(b,c))"},
        {"!!x", "!([#],!([#],x))"},
        {"2^3^4", "^(^(2,3),4)"},
        {"-x^2", "^(--([#],x),2)"},
        {"2^-x", "^(2,--([#],x))"},
        {"a*b+c", "+(*(a,b),c)"},
        {"a+b*c", "+(a,*(b,c))"},
        {"x*(a+b)^2", "*(x,^([+(a,b)],2))"},
        {"f(x).g", ".(f([x]),g)"},
        {"a.b.c", ".(.(a,b),c)"},
        {"x = a || b && c", "=(x,||(a,&&(b,c)))"},
        {"x = a == 1 || b < 2", "=(x,||(==(a,1),<(b,2)))"},
        {"x = !a == b", "=(x,==(!([#],a),b))"},
        {"x += y * 2", "+=(x,*(y,2))"},
        {"a, b, c", ",(,(a,b),c)"},
        {"x = a, b", "=(x,,(a,b))"},
        {"int x, y", "sp(int,,(x,y))"},
        {"p = 1 -> 2", "=(p,->(1,2))"},
        {"r = 1..n", "=(r,..(1,n))"},
        {"t = T:x", "=(t,:(T,x))"},
    };
    for (const TREE_CASE& c : cases) EXPECT_EQ(parse_and_print(c.source), c.tree) << c.source;
}

// A name followed by several brackets becomes one call whose operator joins the bracket kinds, as
// in "if(){". An index a[i] becomes a member call named "[]". A final ';' leaves an absent right
// operand, and a source with only a comment gives no tree.
TEST(Parser, BracketGroupsCallsAndStatements) {
    const TREE_CASE cases[] = {
        {"if(c){x=1};y=2;", ";(;(if(){([c],{=(x,1)})),=(y,2)),_)"},
        {"if (c) x = 1;", ";(if(){([c],{=(x,1)})),_)"},
        {"f(a){b}(c);", ";(f(}((){([a],{b}),[c])),_)"},
        {"f{b};", ";(f({b}),_)"},
        {"f();", ";(f([#]),_)"},
        {"x = (+);", ";(=(x,[op+]),_)"},
        {"y = a[i];", ";(=(y,.(a,\"[]\"([i]))),_)"},
        {"y = a[];", ";(=(y,.(a,\"[]\"([#]))),_)"},
        {"x = 'a';", ";(=(x,'a'),_)"},
        {"x = '\\0';", ";(=(x,'\xFF'),_)"},
        {"s = \"a\\tb\";", ";(=(s,\"a\tb\"),_)"},
        {"int a(5), b;", ";(sp(int,,(a([5]),b)),_)"},
        {"x = -2.5e3;", ";(=(x,-2500),_)"},
        {"x = 1.25;", ";(=(x,1.25),_)"},
        {"x = .e5;", ";(=(x,0),_)"},
        {"x = 1;\ny = 1e1000001;", "error 2: Value lies outside of the feasible range"},
        {"y = 2e+3;", ";(=(y,2000),_)"},
        {"x = 1.x;", ";(=(x,.(1,x)),_)"},
        {"# nothing but a comment", "_"},
        {"", "_"},
    };
    for (const TREE_CASE& c : cases) EXPECT_EQ(parse_and_print(c.source), c.tree) << c.source;
}

// The caller owns the returned tree and has to delete it; the lines are needed only while parsing.
static TREE_NODE* parse_text(const char* text) {
    STRING_LIST lines;
    split_lines(text, lines);
    return parse_program("t.zel", lines, true);
}

// Extra round brackets around an argument leave no trace in the tree.
TEST(Parser, DoubledBracketsGiveTheSameTree) {
    TREE_NODE* once = parse_text("f(a);");
    TREE_NODE* twice = parse_text("f((a));");
    EXPECT_TRUE(trees_equal(once, twice));
    delete once;
    delete twice;
}

TEST(Parser, NodesCarryTheirLines) {
    TREE_NODE* root = parse_text("x =\n \"a\nb\"\n + 1;");
    ASSERT_NE(root, nullptr);
    TREE_NODE* assign = root->left;
    ASSERT_TRUE(assign->has_op(NODE_OP::ASSIGN));
    EXPECT_EQ(assign->line, 1);
    // The parser leaves the file index at -1.
    EXPECT_EQ(assign->file_index, -1);
    TREE_NODE* plus = assign->right;
    ASSERT_TRUE(plus->has_op(NODE_OP::PLUS));
    EXPECT_EQ(plus->line, 4);
    EXPECT_EQ(plus->left->line, 2);
    EXPECT_EQ(plus->left->end_line(), 3);
    EXPECT_EQ(plus->right->line, 4);
    delete root;
}

TEST(Parser, LiteralAndOperandErrors) {
    const TREE_CASE cases[] = {
        {"x = 'ab';", "error 1: Infeasible character constant (except exactly one character)"},
        {"x = '';", "error 1: Infeasible character constant (except exactly one character)"},
        {"x = 1;\nc = 'a'(1);", "error 2: Bracket after Character"},
        {"x = \"\\q\";", "error 1: Unknown escape sequence (feasible are \\', \\\", \\t, \\n and \\\\)"},
        {"x = 1;\n\ny = \"a\nb\\q\";", "error 3: Unknown escape sequence (feasible are \\', \\\", \\t, \\n and \\\\)"},
    };
    for (const TREE_CASE& c : cases) EXPECT_EQ(parse_and_print(c.source), c.tree) << c.source;
}

TEST(Parser, OperatorTables) {
    // Only the incdec variant gives "++" and "--" a priority; the plain one answers -1, as it does
    // for pairs that are no operator.
    EXPECT_EQ(operator_priority(node_op_of('+', '+')), -1);
    EXPECT_EQ(operator_priority_incdec(node_op_of('+', '+')), 14);
    EXPECT_EQ(operator_priority_incdec(node_op_of('-', '-')), 14);
    EXPECT_EQ(operator_priority(node_op_of(';', ';')), -1);
    EXPECT_EQ(operator_priority(node_op_of(',', ',')), -1);
    EXPECT_EQ(operator_priority(node_op_of('-', '>')), 5);
    EXPECT_EQ(operator_priority(node_op_of(':', ':')), 19);
    EXPECT_EQ(operator_priority(node_op_of('#', 0)), -1);
    // Assignments and prefix signs group to the right. '^' itself groups to the left, but '^=' is
    // an assignment and does not.
    EXPECT_FALSE(is_left_associative(node_op_of('=', 0)));
    EXPECT_FALSE(is_left_associative(node_op_of('^', '=')));
    EXPECT_FALSE(is_left_associative(node_op_of('-', '-')));
    EXPECT_TRUE(is_left_associative(node_op_of('^', 0)));
    EXPECT_TRUE(is_left_associative(node_op_of(':', ':')));
    EXPECT_TRUE(is_left_associative(node_op_of('=', '=')));

    TREE_NODE minus(NODE_OP::UNARY_MINUS, nullptr, -1, 1, 1);
    TREE_NODE less(NODE_OP::LESS_EQUAL, nullptr, -1, 1, 1);
    TREE_NODE blank(NODE_OP::BLANK, nullptr, -1, 1, 1);
    STRING text;
    node_operator_text(text, &minus);
    // Unary minus is spelled "--" inside the tree but shown as the single sign the source has.
    EXPECT_STREQ(text.text(), "-");
    node_operator_text(text, &less);
    // The call replaces the previous content of text; appending would give "-<=".
    EXPECT_STREQ(text.text(), "<=");
    node_operator_text(text, &blank);
    EXPECT_STREQ(text.text(), " ");
}

TEST(Parser, SyntaxErrorNamesTheFileGiven) {
    STRING_LIST lines;
    split_lines("x = 1;\ny = 1 2;", lines);
    try {
        // Deleting the result frees the tree should the parser accept the source, before FAIL
        // reports it.
        delete parse_program("lib/inc.zel", lines, false);
        FAIL();
    } catch (const ERROR& error) {
        EXPECT_EQ(error.kind, ERROR_KIND::SYNTAX);
        EXPECT_STREQ(error.file.text(), "lib/inc.zel");
        EXPECT_EQ(error.line, 2);
    }
}

TEST(Parser, DeepNestingIsRefusedNotCrashing) {
    std::string deep =
        "x = " + std::string(MAX_BRACKET_DEPTH + 1, '(') + "1" + std::string(MAX_BRACKET_DEPTH + 1, ')') + ";";
    EXPECT_EQ(parse_and_print(deep), "error 1: Stack overflow");
    // Exactly the allowed number of brackets, so this and the case above fix the limit from both
    // sides.
    std::string allowed =
        "x = f" + std::string(MAX_BRACKET_DEPTH, '(') + "1" + std::string(MAX_BRACKET_DEPTH, ')') + ";";
    // The printed tree is very long, so only its start is compared.
    EXPECT_EQ(parse_and_print(allowed).substr(0, 7), ";(=(x,f");
}

TEST(Parser, LongProgramsParseAndRelease) {
    std::string program;
    // One statement per line, so the number of a statement is also its line.
    for (int i = 0; i < 200000; i++) program += "x = x + 1;\n";
    STRING_LIST lines;
    split_lines(program, lines);
    TREE_NODE* root = parse_program("long.zel", lines, true);
    ASSERT_NE(root, nullptr);
    NODE_LIST statements(root, NODE_OP::SEQUENCE);
    // The final ';' adds no empty statement to the list.
    EXPECT_EQ(statements.count, 200000);
    EXPECT_EQ(statements.tail->node->line, 200000);
    delete root;

    // One expression as deep as allowed: a left spine of operators, and a
    // right spine of prefix signs (the statement and the assignment take
    // two levels above them).
    const int deepest = MAX_EXPRESSION_DEPTH - 3;
    std::string sum = "x = 1";
    // With n additions the tree has n + 3 levels: the statement, the assignment, n operators and
    // the innermost operand. Choosing n as the limit minus 3 therefore reaches the limit exactly.
    for (int i = 0; i < deepest; i++) sum += "+1";
    std::string signs = "x = " + std::string(deepest, '!') + "y;";
    for (const std::string& text : {sum + ";", signs}) {
        // A fresh list for each text, so that no lines of the previous one remain.
        STRING_LIST text_lines;
        split_lines(text, text_lines);
        TREE_NODE* tree = parse_program("deep.zel", text_lines, true);
        ASSERT_NE(tree, nullptr);
        // The flag true copies the whole tree below the node, as the comparison and the separate
        // deletes show.
        TREE_NODE* copy = new TREE_NODE(*tree, true);
        EXPECT_TRUE(trees_equal(tree, copy));
        delete copy;
        delete tree;
    }
    // The long statement sequence is one chain, however long: copied and
    // compared without recursion.
    root = parse_program("long.zel", lines, true);
    TREE_NODE* copy = new TREE_NODE(*root, true);
    EXPECT_TRUE(trees_equal(root, copy));
    delete copy;
    delete root;
}

TEST(Parser, DeeperExpressionsAreRefusedNotCrashing) {
    // A level more than allowed, and far more: each spine is refused with
    // the syntax error, and the partly checked tree is released.
    const int deepest = MAX_EXPRESSION_DEPTH - 3;
    // One level too many fixes the exact limit; 100000 shows that far deeper input ends in the
    // same error and not in a crash.
    for (int levels : {deepest + 1, 100000}) {
        std::string sum = "x = 1";
        for (int i = 0; i < levels; i++) sum += "+1";
        // Member access gives a left spine like the sum, but through another operator.
        std::string member = "x = a";
        for (int i = 0; i < levels; i++) member += ".b";
        const std::string cases[] = {
            sum + ";",
            member + ";",
            "x = " + std::string(levels, '!') + "y;",
            "x = " + std::string(levels, '-') + "y;",
        };
        for (const std::string& text : cases) {
            // Only the first 12 characters are printed on failure, because the texts can be very
            // long.
            EXPECT_EQ(parse_and_print(text), "error 1: Stack overflow") << text.substr(0, 12) << " " << levels;
        }
    }
}
