#include <gtest/gtest.h>

#include <cstring>

#include "front/node_op.h"
#include "front/parser.h"

// Every kind and operator is read back from its own spelling, so the
// scanner, the messages and the `oper` values see the characters the
// source wrote, and no two rows share a spelling.
TEST(NodeOp, EverySpellingNamesItsOwnRow) {
    for (int k = 1; k < static_cast<int>(NODE_OP::ANY_BRACKET_JOIN); k++) {
        NODE_OP op = static_cast<NODE_OP>(k);
        const char* spelling = node_op_spelling(op);
        SCOPED_TRACE(spelling);
        size_t length = std::strlen(spelling);
        ASSERT_TRUE(length == 1 || length == 2);
        EXPECT_EQ(node_op_first(op), spelling[0]);
        EXPECT_EQ(node_op_second(op), spelling[1]);
        EXPECT_EQ(node_op_of(spelling[0], spelling[1]), op);
    }
    EXPECT_STREQ(node_op_spelling(NODE_OP::NONE), "");
    EXPECT_EQ(node_op_second(NODE_OP::NONE), 0);
    EXPECT_STREQ(node_op_spelling(NODE_OP::ANY_BRACKET_JOIN), "");
}

// The characters the scanner meets map to the operators the handlers and
// the parser's priorities are written for; pairs that are no operator map
// to NONE, which binds nothing.
TEST(NodeOp, ScannedCharactersGiveTheirOperator) {
    const struct {
        char first;
        char second;
        NODE_OP op;
    } cases[] = {
        {'+', 0, NODE_OP::PLUS},
        {'+', '+', NODE_OP::UNARY_PLUS},
        {'+', '=', NODE_OP::PLUS_ASSIGN},
        {'<', '=', NODE_OP::LESS_EQUAL},
        {'!', '?', NODE_OP::NOT_SAME_OR_EQUAL},
        {':', '$', NODE_OP::VARIABLE_ARGUMENT},
        {'.', ':', NODE_OP::RANGE_UP},
        {':', '.', NODE_OP::RANGE_DOWN},
        {'|', 0, NODE_OP::ANY_OF},
        {')', '{', NODE_OP::ROUND_THEN_CURLY},
        {'}', '(', NODE_OP::CURLY_THEN_ROUND},
        {'"', '(', NODE_OP::QUOTED_CALL},
        {';', ';', NODE_OP::NONE},
        {'+', '*', NODE_OP::NONE},
        {0, 0, NODE_OP::NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.first) + c.second);
        EXPECT_EQ(node_op_of(c.first, c.second), c.op);
    }
    EXPECT_EQ(operator_priority(node_op_of('+', '*')), -1);
}

// A user type's operator gets its receiver as a variable exactly when the
// operator is a compound assignment: the six arithmetic `x=` rows and no
// other spelling, comparisons such as `<=` and `==` included.
TEST(NodeOp, CompoundAssignmentsAreTheSixArithmeticAssignments) {
    for (int k = 0; k <= static_cast<int>(NODE_OP::ANY_BRACKET_JOIN); k++) {
        NODE_OP op = static_cast<NODE_OP>(k);
        SCOPED_TRACE(node_op_spelling(op));
        bool compound = op >= NODE_OP::PLUS_ASSIGN && op <= NODE_OP::POWER_ASSIGN;
        EXPECT_EQ(spells_compound_assignment(node_op_spelling(op)), compound);
    }
    EXPECT_FALSE(spells_compound_assignment("+=x"));
}
