// The numbers of routines and call sites that the analysis gives: the run
// keeps what a call found under them, so two calls must never share a pair,
// and a later program must never reuse an earlier one's numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "analysis_support.h"
#include "front/node_list.h"
#include "front/tree_node.h"

namespace {

struct NUMBERED_CALL {
    const char* name;
    int routine;
    int site;
};

std::vector<NUMBERED_CALL> calls_named(TREE_NODE* root, const char* name) {
    ALL_NODES nodes;
    collect_all_nodes(root, nodes);
    std::vector<NUMBERED_CALL> found;
    for (TREE_NODE* node : nodes) {
        if (node->is_call() && std::strcmp(node->text, name) == 0)
            found.push_back({node->text, node->call_routine(), node->call_site()});
    }
    return found;
}

}  // namespace

TEST(CallSites, EveryCallHasItsOwnPairAndEachRoutineCountsFromZero) {
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse("func f(int a)(int r) { r = g(a) + g(a + 1) };\n"
                              "func g(int a)(int r) { r = a; if(a > 0) { r = g(a - 1) } };\n"
                              "int x; x = f(1) + g(2);\n"),
              "");
    std::vector<NUMBERED_CALL> calls = calls_named(fixture.root(), "g");
    std::vector<NUMBERED_CALL> f_calls = calls_named(fixture.root(), "f");
    calls.insert(calls.end(), f_calls.begin(), f_calls.end());
    std::set<std::pair<int, int>> pairs;
    std::map<int, std::set<int>> sites_by_routine;
    for (const NUMBERED_CALL& call : calls) {
        ASSERT_GE(call.routine, 0) << call.name;
        ASSERT_GE(call.site, 0) << call.name;
        EXPECT_TRUE(pairs.insert({call.routine, call.site}).second) << call.name;
        sites_by_routine[call.routine].insert(call.site);
    }
    // The program's statements, f's body and g's body (g's own definition
    // and f's counted among the program's calls).
    EXPECT_EQ(sites_by_routine.size(), 3u);
    for (const auto& [routine, sites] : sites_by_routine) EXPECT_EQ(*sites.begin(), 0) << routine;
}

TEST(CallSites, ALaterProgramGetsNewRoutineNumbers) {
    ANALYSIS_FIXTURE fixture;
    const char* source = "func f(int a)(int r) { r = a };\nint x; x = f(1);\n";
    ASSERT_EQ(fixture.analyse(source), "");
    std::set<int> first;
    for (const NUMBERED_CALL& call : calls_named(fixture.root(), "f")) first.insert(call.routine);
    ASSERT_EQ(fixture.analyse(source), "");
    for (const NUMBERED_CALL& call : calls_named(fixture.root(), "f")) EXPECT_EQ(first.count(call.routine), 0u);
}

namespace {

// The block numbers of the tree, checked to sit on chain roots only.
std::set<int> block_numbers(TREE_NODE* root) {
    ALL_NODES nodes;
    collect_all_nodes(root, nodes);
    std::set<int> numbers;
    for (TREE_NODE* node : nodes) {
        bool chain_root =
            node->has_op(NODE_OP::SEQUENCE) && (node->parent == nullptr || !node->parent->has_op(NODE_OP::SEQUENCE));
        EXPECT_EQ(node->block_number() >= 0, chain_root) << node->line;
        if (node->block_number() >= 0) {
            EXPECT_TRUE(numbers.insert(node->block_number()).second) << node->line;
        }
    }
    return numbers;
}

}  // namespace

TEST(CallSites, EveryStatementChainHasItsOwnBlockNumberAndALaterProgramNewOnes) {
    ANALYSIS_FIXTURE fixture;
    const char* source =
        "func f(int a)(int r) { int b; b = a; r = b };\n"
        "int x; x = 0;\n"
        "if(x == 0, { x = 1; x = f(x) }, { x = 2 });\n"
        "for(x, 1 .. 2, { x = x; outl(x) })\n";
    ASSERT_EQ(fixture.analyse(source), "");
    std::set<int> first = block_numbers(fixture.root());
    // The program's chain, f's body and the two code blocks of two statements.
    EXPECT_EQ(first.size(), 4u);
    ASSERT_EQ(fixture.analyse(source), "");
    for (int number : block_numbers(fixture.root())) EXPECT_EQ(first.count(number), 0u) << number;
}

TEST(CallSites, CallArgumentsAndComparedOperandsWithTheirAlternativesGetCacheNumbers) {
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse("int x; x = 1;\nif(x == 1 | 2 & 3, { outl(x) });\n"), "");
    ALL_NODES nodes;
    collect_all_nodes(fixture.root(), nodes);
    std::set<int> numbers;
    int operands = 0;
    for (TREE_NODE* node : nodes) {
        if (node->cache_number >= 0) {
            EXPECT_TRUE(numbers.insert(node->cache_number).second);
        }
        if (node->is_call() && node->left != nullptr) {
            EXPECT_GE(node->left->cache_number, 0) << node->text;
        }
        if (!node->has_op(NODE_OP::EQUAL)) continue;
        // x, 1, 2 and 3: each alternative holds frames of its own, the chain none.
        for (TREE_NODE* operand :
             {node->left, node->right->left, node->right->right->left, node->right->right->right}) {
            EXPECT_GE(operand->cache_number, 0);
            operands++;
        }
        EXPECT_LT(node->right->cache_number, 0);
    }
    EXPECT_EQ(operands, 4);
}
