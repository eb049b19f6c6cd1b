// What a statement keeps in memory after the analysis: the nodes of a plain
// statement hold no side record, and the links to the enclosing bodies that
// the analysis leaves lead to the right bodies.
#include <gtest/gtest.h>

#include <cstring>

#include "analysis_support.h"
#include "front/node_list.h"
#include "front/scope_holders.h"
#include "front/tree_node.h"
#include "number/big_real.h"

namespace {

// The first statement of the root's sequence whose operator is `op`.
TREE_NODE* statement_with(TREE_NODE* root, NODE_OP op) {
    for (TREE_NODE* statement : NODE_LIST(root, NODE_OP::SEQUENCE)) {
        if (statement->has_op(op)) return statement;
    }
    return nullptr;
}

// The first plain name node spelled `text` below `tree`.
TREE_NODE* name_below(TREE_NODE* tree, const char* text) {
    ALL_NODES nodes;
    collect_all_nodes(tree, nodes);
    for (TREE_NODE* node : nodes) {
        if (node->text != nullptr && node->is_plain_name() && std::strcmp(node->text, text) == 0) return node;
    }
    return nullptr;
}

}  // namespace

TEST(NodeMemory, PlainStatementsHoldNoSideRecord) {
    const char* programs[] = {
        "int x;\nx = x + 1;\n",
        "int x;\nx = x * 2 - 7;\n",
        "str s;\ns = s + \"a\";\n",
    };
    for (const char* program : programs) {
        ANALYSIS_FIXTURE fixture;
        ASSERT_EQ(fixture.analyse(program), "") << program;
        TREE_NODE* assignment = statement_with(fixture.root(), NODE_OP::ASSIGN);
        ASSERT_NE(assignment, nullptr) << program;
        ALL_NODES nodes;
        collect_all_nodes(assignment, nodes);
        for (TREE_NODE* node : nodes) EXPECT_FALSE(node->has_extra()) << program;
        // The sequence that holds the statements is numbered as a block,
        // and the body that declares x has its scope: those two keep one.
        EXPECT_GE(fixture.root()->block_number(), 0) << program;
        EXPECT_NE(fixture.root()->scope(), nullptr) << program;
    }
}

TEST(NodeMemory, LinksLeadToTheEnclosingBodies) {
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse("int x;\n"
                              "func f(int a)(int r) { r = a + x };\n"
                              "x = f(1);\n"),
              "");
    TREE_NODE* root = fixture.root();
    // The root encloses every statement and has no body around it.
    EXPECT_EQ(enclosing_scope_holder(root), nullptr);
    TREE_NODE* outer = name_below(statement_with(root, NODE_OP::ASSIGN), "x");
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(enclosing_scope_holder(outer), root);
    // Inside the routine the walk reaches the routine's body first, then
    // the root.
    TREE_NODE* inner = name_below(root, "a");
    ASSERT_NE(inner, nullptr);
    TREE_NODE* body = enclosing_scope_holder(inner);
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body, root);
    EXPECT_NE(body->scope(), nullptr);
    EXPECT_EQ(enclosing_scope_holder(body), root);
    // Unlinked, the walk goes step by step and finds the same bodies.
    unlink_scope_holders();
    EXPECT_EQ(enclosing_scope_holder(inner), body);
    EXPECT_EQ(enclosing_scope_holder(outer), root);
    EXPECT_EQ(enclosing_scope_holder(root), nullptr);
}

// A number node holds its value where other nodes hold their link to the
// enclosing body: after the linking, every number still reads its value,
// and the walk from it finds the body its neighbours find.
TEST(NodeMemory, NumbersKeepTheirValuesThroughTheLinking) {
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse("int x;\n"
                              "func f(int a)(int r) { r = a + 7 };\n"
                              "x = f(1) + 2 * 05;\n"),
              "");
    ALL_NODES nodes;
    collect_all_nodes(fixture.root(), nodes);
    std::string values;
    for (TREE_NODE* node : nodes) {
        if (node->number() == nullptr) continue;
        EXPECT_EQ(node->text, nullptr);
        EXPECT_FALSE(node->is_operator());
        values += std::string(node->number()->digits().text()) + " ";
        EXPECT_EQ(enclosing_scope_holder(node), enclosing_scope_holder(node->parent)) << values;
    }
    EXPECT_EQ(values, "7 1 2 5 ");
}
