// The index lookups of several arguments at once: deletions and insertions
// one after another must still name what the user named before the call.
#include <gtest/gtest.h>

#include <vector>

#include "eval/call_args.h"
#include "eval/element_lookups.h"
#include "eval/eval_args.h"
#include "eval_support.h"
#include "front/tree_node.h"
#include "object/object.h"
#include "storage/graph.h"

namespace {

// The values of the first statement's arguments as a CALL_ARGS.
struct ARGUMENTS {
    // Owns the evaluated items for as long as args is in use.
    EVAL_ARGS values;
    CALL_ARGS args;
    explicit ARGUMENTS(TREE_NODE* call) : values(call->left, CALL_ARG(), true) {
        args.items = values.items;
        args.count = values.count;
    }
};

std::string text(const char* message) { return message == nullptr ? "" : message; }

// One call of the deletion lookup: the argument text, the length of the container before the call,
// the direction of counting, the letter of its type, and the expected result. Cases that expect a
// message leave indices empty, as they are not compared then.
struct DELETION {
    const char* arguments;
    int length;
    bool from_end;
    char kind;
    std::vector<int> indices;
    const char* message;
};

// As for deletions, but the arguments come in pairs of a position and a value, so there are half
// as many positions as arguments.
struct INSERTION {
    const char* arguments;
    int length;
    bool from_end;
    char kind;
    std::vector<int> positions;
    const char* message;
};

}  // namespace

TEST(ElementLookups, DeletionIndicesNameTheElementsBeforeTheCall) {
    // The results are meant to be applied one after another. For "1, 3, 0", deleting 1 moves the
    // old element 3 to 2, while 0 lies before it and stays. In "4, 0, 2" the first deletion is
    // behind element 2 and shifts nothing, the second shifts it to 1. Counting from the end of 3
    // elements, 0 and 1 become 2 and 1.
    const DELETION cases[] = {
        {"1, 3, 0", 5, false, 'l', {1, 2, 0}, ""},
        {"0, 1", 3, false, 'l', {0, 0}, ""},
        {"4, 0, 2", 5, false, 'l', {4, 0, 1}, ""},
        {"0, 1", 3, true, 'l', {2, 1}, ""},
        {"2, 2", 5, false, 'l', {}, "Multiple index '2'"},
        {"0, 0", 5, true, 'y', {}, "Multiple index '0'"},
        {"1, 5", 5, false, 'l', {}, "Infeasible index '5' in list of length '5'"},
        {"5", 5, false, 's', {}, "Infeasible index '5' in string of length '5'"},
        {"5", 5, false, 'g', {}, "Node '5' does not exist"},
        {"-1", 5, true, 'l', {}, "Infeasible index '-1' in list of length '5'"},
        {"99999999999", 5, false, 'l', {}, "Infeasible index '2147483647' in list of length '5'"},
        {"1, \"a\"", 5, false, 'l', {}, "Expect 2-th argument of type 'int'"},
    };
    for (const DELETION& c : cases) {
        EVAL_FIXTURE program;
        std::string source = std::string("outl(") + c.arguments + ");";
        ASSERT_EQ(program.load(source.c_str()), "");
        ARGUMENTS arguments(program.statement(0));
        // The lookup writes into memory supplied by the caller, one index for each argument.
        std::vector<int> indices(static_cast<std::size_t>(arguments.args.count));
        std::string message = text(get_delete_indices_args(&arguments.args, c.length, c.from_end,
                                                           type_letter_from_char(c.kind), indices.data()));
        EXPECT_EQ(message, c.message) << c.arguments;
        // After a failure the contents of the array are not compared, only the message counts.
        if (message.empty()) {
            EXPECT_EQ(indices, c.indices) << c.arguments;
        }
    }
}

TEST(ElementLookups, InsertionPositionsPutEachValueWhereItWasNamed) {
    // Two values for position 1 keep their order: the second goes to 2, behind the first. For
    // strings the shift is the length of the inserted text, so "ab" at 1 moves position 2 to 4,
    // and "" moves nothing. A position equal to the length appends; one more is an error. From the
    // end of 3 elements, 0 means 3.
    const INSERTION cases[] = {
        {"1, 7, 1, 8, 0, 9", 3, false, 'l', {1, 2, 0}, ""},
        {"3, 7", 3, false, 'l', {3}, ""},
        {"0, 7, 3, 8", 3, true, 'l', {3, 0}, ""},
        {"1, \"ab\", 2, \"c\"", 3, false, 's', {1, 4}, ""},
        {"2, \"\", 2, \"c\"", 3, false, 's', {2, 2}, ""},
        {"4, 7", 3, false, 'l', {}, "Infeasible index '4' in list of length '3'"},
        {"4, 7", 3, false, 's', {}, "Infeasible index '4' in string of length '3'"},
        {"1, 5", 3, false, 's', {}, "Expect 2-th argument of type 'str'"},
    };
    for (const INSERTION& c : cases) {
        EVAL_FIXTURE program;
        std::string source = std::string("outl(") + c.arguments + ");";
        ASSERT_EQ(program.load(source.c_str()), "");
        ARGUMENTS arguments(program.statement(0));
        // Half the number of arguments, since every second one is the value to insert.
        std::vector<int> positions(static_cast<std::size_t>(arguments.args.count / 2));
        std::string message = text(get_insert_positions_args(&arguments.args, c.length, c.from_end,
                                                             type_letter_from_char(c.kind), positions.data()));
        EXPECT_EQ(message, c.message) << c.arguments;
        if (message.empty()) {
            EXPECT_EQ(positions, c.positions) << c.arguments;
        }
    }
}

namespace {

// A target of -1 stands for the insertion of a node at the position; any other target makes the
// entry an edge from position to target. The deletion test compares just the message and leaves
// both lists empty.
struct GRAPH_CASE {
    const char* arguments;
    std::vector<int> positions;
    std::vector<int> targets;
    const char* message;
};

// A graph of three nodes with the one edge 0 -> 1.
struct THREE_NODES {
    OBJECT graph{TYPE_LETTER::GRAPH};
    THREE_NODES() {
        OBJECT value(TYPE_LETTER::ANY);
        // Nodes are numbered in the order of appending, here 0 to 2. They all get the same any
        // without a value, as the lookups are tested on the shape of the graph.
        for (int i = 0; i < 3; i++) graph.data.graph->append_node(&value, ASSIGN::VALUE);
        (void)graph.data.graph->insert_edge(0, 1, &value, ASSIGN::VALUE);
    }
    // Passed as not owned, because the graph is a member and is destroyed with this struct.
    CALL_ARG receiver() { return CALL_ARG(&graph, PASS::VARIABLE, false); }
};

}  // namespace

TEST(ElementLookups, GraphInsertionAddressesNameTheGraphBeforeTheCall) {
    // In "0, 7, 1 -> 2, 8" the new node 0 pushes the old nodes 1 and 2 to 2 and 3, so the edge
    // becomes 2 -> 3. With the edge named first it stays 1 -> 2. "0, 7, 1 -> 3, 8" fails although
    // a node 3 would exist after the insertion, since names refer to the graph before the call.
    const GRAPH_CASE cases[] = {
        {"0, 7, 1 -> 2, 8", {0, 2}, {-1, 3}, ""},
        {"3, 7", {3}, {-1}, ""},
        {"1 -> 2, 8, 0, 7", {1, 0}, {2, -1}, ""},
        {"4, 7", {}, {}, "Node '4' does not exist"},
        {"0, 7, 1 -> 3, 8", {}, {}, "Node '3' does not exist"},
        {"-1 -> 0, 8", {}, {}, "Node '-1' does not exist"},
    };
    for (const GRAPH_CASE& c : cases) {
        EVAL_FIXTURE program;
        std::string source = std::string("outl(") + c.arguments + ");";
        ASSERT_EQ(program.load(source.c_str()), "");
        ARGUMENTS arguments(program.statement(0));
        THREE_NODES graph;
        std::vector<int> positions(static_cast<std::size_t>(arguments.args.count / 2));
        std::vector<int> targets(positions.size());
        std::string message =
            text(get_graph_edges_args(&arguments.args, graph.receiver(), positions.data(), targets.data()));
        EXPECT_EQ(message, c.message) << c.arguments;
        if (message.empty()) {
            EXPECT_EQ(positions, c.positions) << c.arguments;
            EXPECT_EQ(targets, c.targets) << c.arguments;
        }
    }
}

TEST(ElementLookups, GraphDeletionNamesEveryNodeAndEdgeOnce) {
    // Deleting a node takes its edges along, so naming both ends of 0 -> 1, or one end and the
    // edge, would delete that edge twice. Nodes 0 and 2 share no edge and pass. Edges have a
    // direction: 1 -> 0 is not found.
    const GRAPH_CASE cases[] = {
        {"0, 1", {}, {}, "Multiple deletion of edge '0->1' not allowed"},
        {"0 -> 1, 0", {}, {}, "Multiple deletion of edge '0->1' not allowed"},
        {"1, 0 -> 1", {}, {}, "Multiple deletion of edge '0->1' not allowed"},
        {"2, 2", {}, {}, "Multiple deletion of node '2' not allowed"},
        {"1 -> 0", {}, {}, "Edge '1->0' does not exist"},
        {"0, 2", {}, {}, ""},
    };
    for (const GRAPH_CASE& c : cases) {
        EVAL_FIXTURE program;
        std::string source = std::string("outl(") + c.arguments + ");";
        ASSERT_EQ(program.load(source.c_str()), "");
        ARGUMENTS arguments(program.statement(0));
        // A new graph for each case, so that no case depends on an earlier one.
        THREE_NODES graph;
        EXPECT_EQ(text(get_graph_delete_edges_args(&arguments.args, graph.receiver())), c.message) << c.arguments;
    }
}
