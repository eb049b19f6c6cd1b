/*
 * Checks which trees the parser accepts and what shape it gives them. Most tests pass a table of
 * sources to parse_and_print, which returns either the printed tree or the error with its line.
 * The tests of node flags and links call parse_program instead, look into the nodes and delete the
 * root they received. The tables put accepted sources beside similar rejected ones, so that they
 * mark where a rule begins and ends.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/string.h"
#include "front/parser.h"
#include "front/syntax_checks.h"
#include "front/tree_node.h"
#include "tree_printer.h"
#include "object/type_id.h"
#include "front/node_list.h"

// In a printed tree the operator stands before its two operands, '_' marks an absent operand, '#'
// an empty expression, [..] round and {..} curly brackets. So "y=(1);" prints as ;(=(y,[1]),_),
// with the semicolon as root.
struct CHECK_CASE {
    const char* source;
    const char* outcome;  // the tree, or "error <line>: <message>"
};

TEST(SyntaxChecks, ModuleQualifiedNames) {
    // A qualified name is folded into a single node, so "a::b::f(x)" prints as one call with the
    // argument [x] below it. The name at the right end may be missing before a bracket, which
    // leaves the text "a::" as the name of the call. Otherwise both sides must be names, and '::'
    // may not stand next to '.'.
    const CHECK_CASE cases[] = {
        {"a::b::x;", ";(a::b::x,_)"},
        {"a::b::f(x);", ";(a::b::f([x]),_)"},
        {"y = m::x + 1;", ";(=(y,+(m::x,1)),_)"},
        {"a::(x);", ";(\"a::\"([x]),_)"},
        {"a::\"s\";", "error 1: Expect name (of type, variable, procedure or function) right of '::'-operator"},
        {"a::1;", "error 1: Expect name (of type, variable, procedure or function) right of '::'-operator"},
        {"a::'c';", "error 1: Expect name (of type, variable, procedure or function) right of '::'-operator"},
        {"x;\nf(x)::y;", "error 2: Expect name of module left of '::'-operator"},
        {"\"m\"::y;", "error 1: Expect name of module left of '::'-operator"},
        {"a::b.c;", "error 1: '::'-operator not allowed left/right of operator '.'"},
        {"c.a::b;", "error 1: '::'-operator not allowed left/right of operator '.'"},
    };
    for (const CHECK_CASE& c : cases) EXPECT_EQ(parse_and_print(c.source), c.outcome) << c.source;
}

TEST(SyntaxChecks, FoldedNameCarriesSeparatorsAndFlag) {
    STRING_LIST lines;
    split_lines("a::b::f(x);", lines);
    TREE_NODE* root = parse_program("t.zel", lines, true);
    // The root is the semicolon, and its left child is the first statement.
    TREE_NODE* call = root->left;
    EXPECT_STREQ(call->text, "a" MODULE_SEPARATOR_TEXT "b" MODULE_SEPARATOR_TEXT "f");
    EXPECT_TRUE(call->module_qualified);
    EXPECT_TRUE(call->is_call());
    // Folding removes the '::' nodes between the call and the root, so the links must be right
    // both upward from the call and from the argument to the call.
    EXPECT_EQ(call->parent, root);
    EXPECT_EQ(call->left->parent, call);
    delete root;
}

TEST(SyntaxChecks, OperandsOfOperators) {
    // The message tells which side is missing: "f(x=)" lacks the right operand, "f(=x)" the left
    // one. An operator alone in brackets is a value and prints as [op+]. A prefix operator has the
    // empty expression as left operand, which '.' before it does not permit. The line is that of
    // the faulty operator, 3 in the last case, and not that of the start of the statement.
    const CHECK_CASE cases[] = {
        {"f(x=);", "error 1: Non-empty/empty tree left/right of operator '='"},
        {"f(=x);", "error 1: Empty/non-empty tree left/right of operator '='"},
        {"x = (+);", ";(=(x,[op+]),_)"},
        {"f(a.);", "error 1: Empty tree right of operator '.'"},
        {"f(.a);", "error 1: Empty tree left of operator '.'"},
        {"f(x *);", "error 1: Non-empty/empty tree left/right of operator '*'"},
        {"f(a,);", "error 1: Empty tree right of operator ','"},
        {"!x;", ";(!([#],x),_)"},
        {"x = a.!b;", "error 1: Empty tree left of unary operator '!'"},
        {"x = a.-b;", "error 1: Empty tree left of unary operator '-'"},
        {"f(a +\n\n b *);", "error 3: Non-empty/empty tree left/right of operator '*'"},
    };
    for (const CHECK_CASE& c : cases) EXPECT_EQ(parse_and_print(c.source), c.outcome) << c.source;
}

TEST(SyntaxChecks, LocalBlocksRoundBracketsAndChains) {
    // Round brackets within an expression may hold an operation such as x+1 or a<b, or a number,
    // but no bare name, call, string, assignment or list. An argument may be bracketed twice, and
    // "f((x))" gives the same tree as "f(x)". Curly brackets pass as the body of "if" but not as a
    // statement of their own, and a chain of groups needs a name to call in front of it.
    const CHECK_CASE cases[] = {
        {"{x=1};", "error 1: Infeasible local block '{..}'"},
        {"x;\n{x=1}", "error 2: Infeasible local block '{..}'"},
        {"if(c){x=1}", ";(if(){([c],{=(x,1)})),_)"},
        {"(a)(b);", "error 1: Infeasible operator ')('"},
        {"y = (a){b};", "error 1: Infeasible operator '){'"},
        {"y=(x);", "error 1: Infeasible round brackets"},
        {"(f(x)).g;", "error 1: Infeasible round brackets"},
        {"y = (a = b);", "error 1: Infeasible round brackets"},
        {"y = (a, b);", "error 1: Infeasible round brackets"},
        {"y = (\"s\");", "error 1: Infeasible round brackets"},
        {"y=(x+1);", ";(=(y,[+(x,1)]),_)"},
        {"y=(a<b);", ";(=(y,[<(a,b)]),_)"},
        {"y=(a&&b)||(c->d);", ";(=(y,||([&&(a,b)],[->(c,d)])),_)"},
        {"y=(1);", ";(=(y,[1]),_)"},
        {"f((x));", ";(f([x]),_)"},
        {"x.(a,b);", ";(.(x,[,(a,b)]),_)"},
    };
    for (const CHECK_CASE& c : cases) EXPECT_EQ(parse_and_print(c.source), c.outcome) << c.source;
}

// A bracketed group right of "." is a member list only when every item names
// a member; any other group is the argument list of a call without a name.
TEST(SyntaxChecks, CallsOfTheValueItself) {
    // The print shows the choice: [,(a,b)] directly right of '.' is a member list, ([..]) a call
    // without a name. A single item gives a call even if it is a name, as in "n.(m)", and one
    // number among names is enough to make "x.(a, 1)" a call. Calls and qualified calls count as
    // members in a list of several items.
    const CHECK_CASE cases[] = {
        {"n.(m);", ";(.(n,([m])),_)"},
        {"b.(true);", ";(.(b,([true])),_)"},
        {"x.();", ";(.(x,([#])),_)"},
        {"l.(1, 2, 3);", ";(.(l,([,(,(1,2),3)])),_)"},
        {"b.(true, false);", ";(.(b,([,(true,false)])),_)"},
        {"x = e.(t);", ";(=(x,.(e,([t]))),_)"},
        {"x.(f(1));", ";(.(x,([f([1])])),_)"},
        {"x.(a, 1);", ";(.(x,([,(a,1)])),_)"},
        {"x.(a + 1).y;", ";(.(.(x,([+(a,1)])),y),_)"},
        {"x.(a, b);", ";(.(x,[,(a,b)]),_)"},
        {"(p, q).(a, f(1), T:g());", ";(.([,(p,q)],[,(,(a,f([1])),:(T,g([#])))]),_)"},
        {"x.(a, ());", "error 1: Procedure/Function contains too many empty expressions as arguments"},
        {"(x).(a);", "error 1: Infeasible round brackets"},
        {"x.(a)(b);", "error 1: Infeasible operator ')('"},
    };
    for (const CHECK_CASE& c : cases) EXPECT_EQ(parse_and_print(c.source), c.outcome) << c.source;
}

TEST(SyntaxChecks, ArgumentListsOfCalls) {
    const char* too_many_empty = "Procedure/Function contains too many empty expressions as arguments";
    const char* neighbours = "Procedure/Function contains neighboring expressions as arguments";
    // An empty group may only be the sole argument of a call, so "f()" passes but "f(){b}" fails.
    // Two round groups may not be neighbours, while a curly group between them separates them, as
    // in "f(a){b}(c)". Definitions opened by proc, func or bigtype are exempt from both rules:
    // "func f(int a)(int r){..}" is accepted, "int T:f(a)(b)" is not.
    const struct {
        const char* source;
        const char* error;  // null: accepted
    } cases[] = {
        {"f();", nullptr},
        {"f(a,b);", nullptr},
        {"f(a){b};", nullptr},
        {"f(a){b}(c);", nullptr},
        {"f{b};", nullptr},
        {"f{a}{b};", nullptr},
        {"f()();", too_many_empty},
        {"f(){b};", too_many_empty},
        {"f(a,());", too_many_empty},
        {"f(a)(b);", neighbours},
        {"f{a}(b)(c);", neighbours},
        {"proc f(){b}", nullptr},
        {"func f(int a)(int r){r = a;}", nullptr},
        {"bigtype T(int){x;}", nullptr},
        {"proc T:f(){b}", nullptr},
        {"func T:f (int a) (int r) {r = a;}", nullptr},
        {"x = T:f(a)(b);", neighbours},
        {"int T:f(a)(b);", neighbours},
    };
    for (const auto& c : cases) {
        std::string outcome = parse_and_print(c.source);
        if (c.error == nullptr) {
            // For accepted sources only the absence of an error is checked; no source in the table
            // contains that word itself.
            EXPECT_EQ(outcome.find("error"), std::string::npos) << c.source << " -> " << outcome;
        } else {
            EXPECT_EQ(outcome, std::string("error 1: ") + c.error) << c.source;
        }
    }
}

TEST(SyntaxChecks, BracketChainGroupsAreMarked) {
    STRING_LIST lines;
    split_lines("f(a){b}(c){d};", lines);
    TREE_NODE* root = parse_program("t.zel", lines, true);
    // The left child of the call holds the chain of groups, which the list flattens in source
    // order whatever kind of bracket joins them.
    NODE_LIST groups(root->left->left, ANY_BRACKET_JOIN);
    // This must stop the test on a mismatch, because the loop below uses the position in the list
    // as an index into the four names.
    ASSERT_EQ(groups.count, 4);
    const char* names[] = {"a", "b", "c", "d"};
    int i = 0;
    for (NODE_LIST_CELL* cell = groups.head; cell != nullptr; cell = cell->next, i++) {
        EXPECT_STREQ(cell->node->text, names[i]);
        // Round groups stand at the even positions and curly ones at the odd: b at position 1 is
        // CURLY and not marked as being in round brackets.
        EXPECT_EQ(cell->node->bracket_kind, i % 2 == 0 ? BRACKET_KIND::PLAIN : BRACKET_KIND::CURLY);
        EXPECT_EQ(cell->node->in_round_brackets, i % 2 == 0);
    }
    delete root;
}

TEST(SyntaxChecks, MarkSubtreeFlagsEveryNode) {
    STRING_LIST lines;
    split_lines("a + b * (c - d);", lines);
    TREE_NODE* root = parse_program("t.zel", lines, true);
    // Marking starts at the left child of the root, so the semicolon above it must stay unmarked.
    // That is why one node fewer is expected than the walk from the root collects.
    mark_subtree(root->left);
    ALL_NODES all;
    collect_all_nodes(root, all);
    int flagged = 0;
    for (TREE_NODE* node : all) flagged += node->routine_head;
    EXPECT_EQ(flagged, all.count - 1);
    EXPECT_FALSE(root->routine_head);
    delete root;
}
