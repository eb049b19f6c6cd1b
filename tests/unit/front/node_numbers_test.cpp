#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/node_numbers.h"
#include "front/tree_node.h"
#include "number/big_real.h"

namespace {

// The value of a record as a machine word; text 'x' when it has none.
std::string value_of(const BIG_REAL* number) {
    long long value = 0;
    if (number == nullptr || number->scale != 0 || !number->digits().word_value(value)) return "x";
    return std::to_string(value);
}

}  // namespace

// A plainly written int shares one record with every literal of its value;
// a literal whose text says more than its value (a leading zero, "+", "-0",
// a fraction, an exponent) or that may leave the machine word gets none.
TEST(NodeNumbers, PlainIntsShareOneRecord) {
    const char* plain[] = {"0", "7", "-7", "10", "123456789", "-999999999999999999", "999999999999999999"};
    for (const char* text : plain) {
        const BIG_REAL* shared = shared_node_number(text);
        ASSERT_NE(shared, nullptr) << text;
        EXPECT_EQ(value_of(shared), text);
        EXPECT_EQ(shared_node_number(std::string(text).c_str()), shared) << text;
    }
    EXPECT_NE(shared_node_number("7"), shared_node_number("-7"));
    const char* own[] = {"05", "007", "-0", "00", "+5", "1.5", "1.0", "1e3", "1000000000000000000", "-", ""};
    for (const char* text : own) EXPECT_EQ(shared_node_number(text), nullptr) << text;
}

// The table keeps every record while it grows.
TEST(NodeNumbers, RecordsSurviveGrowth) {
    std::vector<const BIG_REAL*> first;
    for (int value = -3000; value < 3000; value += 3)
        first.push_back(shared_node_number(std::to_string(value).c_str()));
    int index = 0;
    for (int value = -3000; value < 3000; value += 3, index++) {
        const BIG_REAL* again = shared_node_number(std::to_string(value).c_str());
        ASSERT_EQ(again, first[static_cast<std::size_t>(index)]) << value;
        EXPECT_EQ(value_of(again), std::to_string(value));
    }
}

// Number nodes and their copies read the literal's value; a node released or
// copied leaves the shared record as it was.
TEST(NodeNumbers, NodesShareOrOwnTheirNumbers) {
    for (const char* text : {"42", "042", "4.20"}) {
        auto* node = new TREE_NODE(NUMBER_LITERAL::DIGITS, text, nullptr, -1, 1, 1);
        EXPECT_EQ(node->shared_number, shared_node_number(text) != nullptr) << text;
        auto* copy = new TREE_NODE(*node, false);
        EXPECT_EQ(copy->shared_number, node->shared_number) << text;
        EXPECT_EQ(copy->number() == node->number(), node->shared_number) << text;
        EXPECT_TRUE(copy->number()->equals(*node->number())) << text;
        delete node;
        delete copy;
    }
    EXPECT_EQ(value_of(shared_node_number("42")), "42");
}
