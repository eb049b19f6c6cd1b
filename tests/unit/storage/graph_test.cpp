/*
 * Exercises a directed graph that addresses nodes by index and edges by a number and a target,
 * where number = source + node count * parallel index. An edge lies in three orders that the tests
 * check separately: the graph-wide edge list, the chain of its source and the chain of its target.
 * Helpers turn these orders into short texts, and expect_consistent() checks the links behind them
 * after a change. Edge and value operations report a refusal as a text, null meaning none. Since
 * the node count is part of an edge's number, adding or deleting nodes can change it.
 */
#include "storage/graph.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/error.h"
#include "storage/nesting_guard.h"
#include "values.h"

namespace {

// A graph whose node values are the characters of `nodes`.
void add_nodes(GRAPH& graph, const char* nodes) {
    for (const char* c = nodes; *c != '\0'; ++c) graph.append_node(make_char(*c).get(), ASSIGN::VALUE);
}

// Returns null when the edge went in, otherwise the refusal. The number packs two things: with 2
// nodes, 4 means source 4 mod 2 = 0 and parallel index 4 div 2 = 2.
const char* add_edge(GRAPH& graph, int number, int target, char value) {
    return graph.insert_edge(number, target, make_char(value).get(), ASSIGN::VALUE);
}

// "v:s>t#p" for every edge in edge-list order: value, source, target and
// parallel index.
std::string edge_list(const GRAPH& graph) {
    std::string text;
    for (GRAPH_EDGE& e : graph.edges()) {
        text += text_of(&e.value) + ":" + std::to_string(e.source->index) + ">" + std::to_string(e.target->index) +
                "#" + std::to_string(e.parallel_index) + " ";
    }
    return text;
}

// The chain of a node as "+v" (leaving) and "-v" (arriving) entries.
std::string chain(const GRAPH& graph, int node) {
    std::string text;
    for (CHAIN_ENTRY e : incidence_chain(graph.node(node))) {
        text += e.leaves ? '+' : '-';
        text += text_of(&e.edge->value);
    }
    return text;
}

std::string node_values(const GRAPH& graph) {
    std::string text;
    for (int i = 0; i < graph.node_count(); ++i) {
        // Checks the stored index at each use, so callers need no separate check after a
        // renumbering.
        EXPECT_EQ(graph.node(i)->index, i);
        text += text_of(&graph.node(i)->value);
    }
    return text;
}

// Every edge lies once in its source's chain as leaving, once in its
// target's as arriving; the edge list runs both ways; groups have no gaps.
void expect_consistent(const GRAPH& graph) {
    // Compares every edge with every other one, so the cost is at least quadratic in the edge
    // count; keep the graphs passed in small.
    int count = 0;
    GRAPH_EDGE* previous = nullptr;
    for (GRAPH_EDGE& e : graph.edges()) {
        EXPECT_EQ(e.previous, previous);
        previous = &e;
        ++count;
        int leaving = 0;
        int arriving = 0;
        for (CHAIN_ENTRY c : incidence_chain(e.source)) {
            // A loop has two entries for the same edge in one chain, so the leaves flag has to
            // match as well; without it the loop would count twice.
            leaving += c.edge == &e && c.leaves;
        }
        for (CHAIN_ENTRY c : incidence_chain(e.target)) {
            arriving += c.edge == &e && !c.leaves;
        }
        EXPECT_EQ(leaving, 1);
        EXPECT_EQ(arriving, 1);
        int group = 0;
        std::vector<bool> seen(graph.edge_count() + 1, false);
        for (GRAPH_EDGE& o : graph.edges()) {
            if (o.source != e.source || o.target != e.target) continue;
            ++group;
            // Ends the helper before an index out of range could reach the vector below.
            ASSERT_GE(o.parallel_index, 0);
            ASSERT_LT(o.parallel_index, graph.edge_count());
            EXPECT_FALSE(seen[o.parallel_index]) << "two edges share a parallel index";
            seen[o.parallel_index] = true;
        }
        // The indices of a group differ and each is below the group's size, which leaves exactly 0
        // to group - 1: three parallel edges must hold 0, 1 and 2.
        EXPECT_LT(e.parallel_index, group) << "a gap in a parallel group";
    }
    EXPECT_EQ(previous, graph.last_edge());
    EXPECT_EQ(count, graph.edge_count());
    // Every chain entry names the entry before it, the head none.
    for (int i = 0; i < graph.node_count(); ++i) {
        CHAIN_ENTRY before{nullptr, false};
        for (CHAIN_ENTRY c : incidence_chain(graph.node(i))) {
            // An edge sits in two chains and has a back link for each end; end_of() picks the one
            // that belongs to the chain being walked.
            CHAIN_ENTRY back = c.edge->previous_at[end_of(c.leaves)].entry();
            EXPECT_EQ(back.edge, before.edge) << "node " << i;
            if (back.edge != nullptr) {
                EXPECT_EQ(back.leaves, before.leaves) << "node " << i;
            }
            before = c;
        }
    }
}

TEST(Graph, AGraphWithoutNodesRefusesEveryAddress) {
    GRAPH graph;
    REFUSABLE<OBJECT*> value = graph.node_value(0, false);
    EXPECT_EQ(value.value, nullptr);
    EXPECT_STREQ(value.refusal, "Node '0' does not exist");
    EXPECT_EQ(graph.find_edge(0, 0), nullptr);
    // Splitting 5 into source and parallel index would divide by the node count, 0 here, so the
    // lookup has to give up before that.
    EXPECT_EQ(graph.find_edge(5, 0), nullptr);
    REFUSABLE<GRAPH_EDGE*> edge = graph.edge_checked(0, 0);
    EXPECT_EQ(edge.value, nullptr);
    EXPECT_STREQ(edge.refusal, "Edge '0->0' does not exist");
    graph.delete_node(0);
    EXPECT_EQ(graph.node_count(), 0);
}

TEST(Graph, NodeValueAndTheEdgeNumberFlag) {
    GRAPH graph;
    add_nodes(graph, "ab");
    struct CASE {
        int index;
        bool flag;
        bool found;
        const char* message;
    };
    // The flag silences the refusal for an index past the last node, as 99 shows, yet the value is
    // still null. A negative index is refused with or without it. A null refusal therefore does
    // not prove that a value was found.
    const CASE cases[] = {{1, false, true, nullptr},
                          {2, false, false, "Node '2' does not exist"},
                          {-1, false, false, "Node '-1' does not exist"},
                          {-1, true, false, "Node '-1' does not exist"},
                          {99, true, false, nullptr}};
    for (const CASE& c : cases) {
        REFUSABLE<OBJECT*> value = graph.node_value(c.index, c.flag);
        EXPECT_EQ(value.value != nullptr, c.found) << c.index;
        if (c.message == nullptr) {
            EXPECT_EQ(value.refusal, nullptr) << c.index;
        } else {
            EXPECT_STREQ(value.refusal, c.message);
        }
    }
}

TEST(Graph, EdgeAddressesFollowTheNodeCount) {
    GRAPH graph;
    add_nodes(graph, "abc");
    ASSERT_EQ(add_edge(graph, 2, 0, 'x'), nullptr);
    ASSERT_EQ(add_edge(graph, 5, 0, 'y'), nullptr);  // second edge 2 -> 0
    GRAPH_EDGE* y = graph.find_edge(5, 0);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(text_of(&y->value), "y");
    EXPECT_EQ(y->parallel_index, 1);
    EXPECT_EQ(graph.edge_number(y), 5);

    // Prepending moves every index up by one and raises the node count to 4, so y's number goes
    // from 2 + 1 * 3 = 5 to 3 + 1 * 4 = 7 while the edge object stays. The old address 5->0 now
    // means source 1, parallel index 1, where no edge lies.
    graph.prepend_node(make_char('n').get(), ASSIGN::VALUE);
    EXPECT_EQ(node_values(graph), "nabc");
    EXPECT_EQ(graph.find_edge(7, 1), y) << "source 3, target 1, 4 nodes";
    EXPECT_EQ(graph.edge_number(y), 7);
    EXPECT_EQ(graph.find_edge(5, 0), nullptr);
    EXPECT_EQ(graph.edge_value(7, 1).value, &y->value);
    REFUSABLE<OBJECT*> missing = graph.edge_value(7, 2);
    EXPECT_EQ(missing.value, nullptr);
    EXPECT_STREQ(missing.refusal, "Edge '7->2' does not exist");
    EXPECT_EQ(graph.find_edge(-1, 1), nullptr);
    EXPECT_EQ(graph.find_edge(7, 4), nullptr);
    // INT_MAX splits into source 3, which exists, and parallel index 536870911, which no edge has.
    EXPECT_EQ(graph.find_edge(INT_MAX, 1), nullptr);
    expect_consistent(graph);
}

TEST(Graph, EdgeNumbersAreFormedIn64Bits) {
    GRAPH graph;
    for (int i = 0; i < 65536; ++i) graph.append_node(make_char('n').get(), ASSIGN::VALUE);
    ASSERT_EQ(add_edge(graph, 65535, 0, 'e'), nullptr);
    GRAPH_EDGE* edge = graph.first_edge();
    edge->parallel_index = 40000;  // as if 40000 parallel edges stood before it
    // The sum is 2621505535, above the largest int, 2147483647. The LL keeps the expected value
    // from overflowing in its own multiplication.
    EXPECT_EQ(graph.edge_number(edge), 40000LL * 65536 + 65535);
    EXPECT_GT(graph.edge_number(edge), INT_MAX) << "beyond the int range, not wrapped";
    edge->parallel_index = 0;
}

TEST(Graph, ParallelEdgesAreNumberedWithoutGaps) {
    GRAPH graph;
    add_nodes(graph, "ab");
    ASSERT_EQ(add_edge(graph, 0, 1, 'x'), nullptr);
    ASSERT_EQ(add_edge(graph, 0, 1, 'y'), nullptr);  // parallel index 0 pushes x up
    EXPECT_EQ(edge_list(graph), "x:0>1#1 y:0>1#0 ");
    ASSERT_EQ(add_edge(graph, 4, 1, 'z'), nullptr);  // parallel index 2 = 4 div 2
    EXPECT_EQ(edge_list(graph), "x:0>1#1 y:0>1#0 z:0>1#2 ");

    const char* message = add_edge(graph, 8, 1, 'w');  // parallel index 4: the group has 3
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message, "Index '4' (= 8/2) of parallel edge must be smaller or equal than 3");
    EXPECT_EQ(graph.edge_count(), 3);
    EXPECT_EQ(edge_list(graph), "x:0>1#1 y:0>1#0 z:0>1#2 ");

    // The middle one of three goes: the indices close up.
    graph.delete_edge(graph.find_edge(2, 1), nullptr);
    EXPECT_EQ(edge_list(graph), "y:0>1#0 z:0>1#1 ");
    expect_consistent(graph);
}

TEST(Graph, ARefusedInsertionLeavesAMovedSourceAlone) {
    GRAPH graph;
    add_nodes(graph, "ab");
    OBJECT_PTR source = make_char('s');
    // With 2 nodes, number 2 asks for parallel index 1 in a group without edges, where 0 is the
    // largest index allowed. The refusal has to come before the value is moved, or the caller
    // would lose it.
    EXPECT_NE(graph.insert_edge(2, 1, source.get(), ASSIGN::MOVE), nullptr);
    EXPECT_TRUE(source->is_defined()) << "the refused edge took nothing";
    EXPECT_EQ(source->char_value(), 's');
    // Nor did it leave a group behind: the pair has no edge, and its first
    // edge takes parallel index 0.
    EXPECT_EQ(graph.find_edge(0, 1), nullptr);
    EXPECT_NE(graph.insert_edge(2, 1, source.get(), ASSIGN::VALUE), nullptr);
    ASSERT_EQ(graph.insert_edge(0, 1, source.get(), ASSIGN::VALUE), nullptr);
    EXPECT_EQ(edge_list(graph), "s:0>1#0 ");
    expect_consistent(graph);
}

TEST(Graph, IncidenceChainsByDirection) {
    GRAPH graph;
    add_nodes(graph, "abc");
    ASSERT_EQ(add_edge(graph, 0, 1, 'p'), nullptr);
    ASSERT_EQ(add_edge(graph, 1, 0, 'q'), nullptr);
    ASSERT_EQ(add_edge(graph, 2, 2, 'l'), nullptr);  // a loop on node 2
    ASSERT_EQ(add_edge(graph, 0, 2, 'r'), nullptr);
    // Arriving and leaving edges share one chain, so q stands between r and p by age alone.
    EXPECT_EQ(chain(graph, 0), "+r-q+p") << "newest first";
    EXPECT_EQ(chain(graph, 2), "-r-l+l") << "a new loop: arriving, then leaving";
    struct CASE {
        int node;
        char direction;
        int degree;
    };
    // The loop counts at both of its ends: '*' on node 2 sees r, l arriving and l leaving. An
    // unknown direction letter gives 0.
    const CASE cases[] = {{2, '*', 3}, {2, '+', 1}, {2, '-', 2}, {0, '*', 3},
                          {0, '+', 2}, {0, '-', 1}, {1, '*', 2}, {1, '?', 0}};
    for (const CASE& c : cases) {
        EXPECT_EQ(graph.degree(c.node, c.direction), c.degree) << c.node << c.direction;
    }
    // Under '*' the loop counts twice here too, while for two different nodes '*' adds both
    // directions: p one way, q the other. '+' means from the first node to the second.
    EXPECT_EQ(graph.edge_count_between(2, 2, '*'), 2);
    EXPECT_EQ(graph.edge_count_between(2, 2, '+'), 1);
    EXPECT_EQ(graph.edge_count_between(0, 1, '*'), 2);
    EXPECT_EQ(graph.edge_count_between(0, 1, '+'), 1);
    EXPECT_EQ(graph.edge_count_between(0, 1, '-'), 1);
    EXPECT_EQ(graph.edge_count_between(0, 2, '-'), 0);
    EXPECT_EQ(graph.edge_count_between(0, 2, 'x'), 0);

    graph.delete_node(2);  // the loop goes once, r with it
    EXPECT_EQ(graph.edge_count(), 2);
    EXPECT_EQ(edge_list(graph), "p:0>1#0 q:1>0#0 ");
    EXPECT_EQ(chain(graph, 0), "-q+p");
    expect_consistent(graph);
}

TEST(Graph, DeletingANodeRenumbersTheOthers) {
    GRAPH graph;
    add_nodes(graph, "abcd");
    ASSERT_EQ(add_edge(graph, 1, 3, 'x'), nullptr);
    ASSERT_EQ(add_edge(graph, 0, 2, 'y'), nullptr);
    ASSERT_EQ(add_edge(graph, 3, 0, 'z'), nullptr);
    // Node 0 takes y along as its source and z as its target. The other nodes move down by one, so
    // x changes from 1>3 to 0>2.
    graph.delete_node(0);
    EXPECT_EQ(node_values(graph), "bcd");
    EXPECT_EQ(edge_list(graph), "x:0>2#0 ");
    EXPECT_EQ(graph.find_edge(0, 2), graph.first_edge());
    // Deleting b takes x along, so no edge is left when d goes.
    graph.delete_first_node();
    graph.delete_last_node();
    EXPECT_EQ(node_values(graph), "c");
    EXPECT_EQ(graph.edge_count(), 0);
    EXPECT_EQ(graph.first_edge(), nullptr);
    EXPECT_EQ(graph.last_edge(), nullptr);
    // An index past the last node is ignored.
    graph.delete_node(5);
    EXPECT_EQ(graph.node_count(), 1);
}

TEST(Graph, InsertNodeInTheMiddleAndGrowth) {
    GRAPH graph;
    add_nodes(graph, "ac");
    graph.insert_node(1, make_char('b').get(), ASSIGN::VALUE);
    EXPECT_EQ(node_values(graph), "abc");
    for (int i = 0; i < 200; ++i) graph.append_node(make_char('z').get(), ASSIGN::VALUE);
    EXPECT_EQ(graph.node_count(), 203);
    EXPECT_GE(graph.node_capacity(), 203);
    // The capacity is a multiple of 64, so 203 nodes need at least 256 places.
    EXPECT_EQ(graph.node_capacity() % 64, 0);
    EXPECT_EQ(text_of(graph.first_node_value()), "a");
    EXPECT_EQ(text_of(graph.last_node_value()), "z");
}

TEST(Graph, SetValuesOfNodesAndEdges) {
    GRAPH graph;
    add_nodes(graph, "ab");
    ASSERT_EQ(add_edge(graph, 0, 1, 'e'), nullptr);
    EXPECT_EQ(graph.set_node_value(1, make_str("node").get(), ASSIGN::VALUE), nullptr);
    EXPECT_EQ(text_of(&graph.node(1)->value), "node");
    EXPECT_STREQ(graph.set_node_value(2, make_char('x').get(), ASSIGN::VALUE), "Node '2' does not exist");
    EXPECT_EQ(graph.set_edge_value(0, 1, make_str("edge").get(), ASSIGN::VALUE), nullptr);
    EXPECT_EQ(text_of(&graph.first_edge()->value), "edge");
    // With two nodes, 2 means source 0 and parallel index 1, one past the single edge 0>1.
    EXPECT_STREQ(graph.set_edge_value(2, 1, make_char('x').get(), ASSIGN::VALUE), "Edge '2->1' does not exist");
    OBJECT_PTR target = make_char('t');
    target->scope_variable = 1;
    EXPECT_EQ(graph.set_node_value(0, target.get(), ASSIGN::ALIAS), nullptr) << "an alias may be stored";
    EXPECT_EQ(graph.node(0)->value.type, held_letter(TYPE_LETTER::ALIAS));
    EXPECT_EQ(graph.node(0)->value.scope_variable, 0);
}

TEST(Graph, MarkedDeletion) {
    GRAPH graph;
    add_nodes(graph, "abcd");
    ASSERT_EQ(add_edge(graph, 0, 1, 'p'), nullptr);
    ASSERT_EQ(add_edge(graph, 1, 2, 'q'), nullptr);
    ASSERT_EQ(add_edge(graph, 2, 3, 'r'), nullptr);
    ASSERT_EQ(add_edge(graph, 3, 0, 's'), nullptr);
    // Each of the four edges touches node 1 or node 3, so none survives although p alone is marked
    // itself.
    graph.mark(graph.node(1));
    graph.mark(graph.node(3));
    graph.mark(graph.find_edge(0, 1));  // goes with node 1 already
    graph.delete_marked();
    EXPECT_EQ(node_values(graph), "ac");
    EXPECT_EQ(edge_list(graph), "");
    // The marked parts are gone by now, so clear_marks() must not reach them through a stale list.
    graph.clear_marks();
    add_nodes(graph, "e");
    ASSERT_EQ(add_edge(graph, 0, 1, 'x'), nullptr);
    ASSERT_EQ(add_edge(graph, 1, 2, 'y'), nullptr);
    graph.mark(graph.first_edge());
    graph.delete_marked();
    EXPECT_EQ(edge_list(graph), "y:1>2#0 ");
    expect_consistent(graph);
}

// Taking edges out of the middle of chains, loops included, keeps the order
// of what stays; a deletion of several marked parts takes the edges at a
// marked node with it and leaves no mark.
TEST(Graph, DeletingEdgesInsideChainsKeepsTheirOrder) {
    GRAPH graph;
    add_nodes(graph, "abc");
    const char* values = "pqlrst";
    const int ends[][2] = {{0, 1}, {1, 0}, {0, 0}, {0, 2}, {2, 0}, {1, 2}};
    for (int i = 0; i < 6; ++i) ASSERT_EQ(add_edge(graph, ends[i][0], ends[i][1], values[i]), nullptr);
    ASSERT_EQ(chain(graph, 0), "-s+r-l+l-q+p");
    // r stands inside node 0's chain but at the tail of node 2's, so one deletion covers both
    // positions.
    graph.delete_edge(graph.find_edge(0, 2), nullptr);
    EXPECT_EQ(chain(graph, 0), "-s-l+l-q+p");
    EXPECT_EQ(chain(graph, 2), "-t+s");
    // The two entries of l are neighbours in the same chain, so unlinking one changes what the
    // other links to; s and q must still end up joined.
    graph.delete_edge(graph.find_edge(0, 0), nullptr);
    EXPECT_EQ(chain(graph, 0), "-s-q+p");
    expect_consistent(graph);
    // The chain becomes +p-q-s, so the marked q and s now lie behind the edge that stays.
    graph.node(0)->reverse_incident_edges();
    graph.mark(graph.find_edge(1, 0));
    graph.mark(graph.node(2));
    graph.mark(graph.find_edge(2, 0));  // goes with node 2 already
    graph.mark(graph.find_edge(2, 0));  // marking twice is marking once
    graph.delete_marked();
    EXPECT_EQ(chain(graph, 0), "+p");
    EXPECT_EQ(chain(graph, 1), "-p");
    EXPECT_EQ(edge_list(graph), "p:0>1#0 ");
    EXPECT_FALSE(graph.first_edge()->mark);
    expect_consistent(graph);
    // A marked part deleted another way is no longer listed for the marks.
    graph.mark(graph.first_edge());
    graph.mark(graph.node(1));
    // Takes p along with its target, so both marked parts are gone before the two calls below run.
    graph.delete_node(1);
    graph.clear_marks();
    graph.delete_marked();
    EXPECT_EQ(node_values(graph), "a");
}

// A hub's edges deleted one by one, by marks and with their other ends,
// cost constant time each, although each lies far from the head of the
// hub's chain: walking the chain per deletion would take billions of steps.
TEST(Graph, DeletingEveryEdgeAtAHubIsLinear) {
    constexpr int half = 30000;
    GRAPH graph;
    OBJECT_PTR value = make_char('v');
    for (int i = 0; i <= 2 * half; ++i) graph.append_node(value.get(), ASSIGN::VALUE);
    // The chain runs 0->half .. 0->1, then 0->half+1 .. 0->2*half.
    for (int i = 2 * half; i > half; --i) ASSERT_EQ(graph.insert_edge(0, i, value.get(), ASSIGN::VALUE), nullptr);
    // New edges go to the head, so these stand before the first batch and 0->1 ends up 30000
    // entries deep.
    for (int i = 1; i <= half; ++i) ASSERT_EQ(graph.insert_edge(0, i, value.get(), ASSIGN::VALUE), nullptr);
    // Counting up takes the deepest edge of the front batch each time, the one just before the
    // other batch.
    for (int i = 1; i <= half; ++i) {
        graph.clear_marks();
        graph.mark(graph.find_edge(0, i));
        graph.delete_marked();
    }
    EXPECT_EQ(graph.degree(0, '+'), half);
    // Going down from the highest index leaves the other indices as they are, and the edge of node
    // i is the tail of the hub's chain at that moment.
    for (int i = 2 * half; i > half + 1; --i) graph.delete_node(i);
    EXPECT_EQ(graph.edge_count(), 1);
    EXPECT_EQ(graph.degree(0, '+'), 1);
    EXPECT_EQ(graph.first_edge()->target->index, half + 1);
    expect_consistent(graph);
}

TEST(Graph, MovingEdges) {
    struct CASE {
        int number;
        int target;
        const char* message;  // null: moved
        const char* edges;    // after the move (unchanged after a refusal)
    };
    // Nodes a b c; edges p 0>1 #0, q 0>1 #1 (added second at index 1), r 2>1.
    const CASE cases[] = {
        {3, 1, nullptr, "p:0>1#0 q:0>1#1 r:2>1#0 "},  // the same address
        {0, 1, nullptr, "p:0>1#1 q:0>1#0 r:2>1#0 "},  // to parallel index 0
        {2, 2, nullptr, "p:0>1#0 q:2>2#0 r:2>1#0 "},  // new source and target
        {5, 1, nullptr, "p:0>1#0 q:2>1#1 r:2>1#0 "},  // new source, after r
        {1, 0, nullptr, "p:0>1#0 q:1>0#0 r:2>1#0 "},
        {6, 1, "Index '2' (= 6/3) of parallel edge must be smaller or equal than 1", "p:0>1#0 q:0>1#1 r:2>1#0 "},
        // Both ends change and the group of the new source and the OLD target
        // (2>1, holding r) admits index 1, but the final group (2>0) is empty.
        {5, 0, "Index '1' (= 5/3) of parallel edge must be smaller or equal than 0", "p:0>1#0 q:0>1#1 r:2>1#0 "},
        // The other way round: the group of the new source and the old target
        // (1>1) is empty, although the final one (1>0) would admit index 1.
        {4, 0, "Index '1' (= 4/3) of parallel edge must be smaller or equal than 0", "p:0>1#0 q:0>1#1 r:2>1#0 "},
    };
    for (const CASE& c : cases) {
        GRAPH graph;
        add_nodes(graph, "abc");
        ASSERT_EQ(add_edge(graph, 0, 1, 'p'), nullptr);
        ASSERT_EQ(add_edge(graph, 3, 1, 'q'), nullptr);
        ASSERT_EQ(add_edge(graph, 2, 1, 'r'), nullptr);
        // s gives the group 1>0 one edge, so that group alone would admit index 1 and the refusal
        // must come from the other one.
        if (c.number == 4) {
            ASSERT_EQ(add_edge(graph, 1, 0, 's'), nullptr);
        }
        std::string chains_before;
        for (int i = 0; i < 3; ++i) chains_before += chain(graph, i) + "|";
        GRAPH_EDGE* q = graph.find_edge(3, 1);
        // An index has to fit both the group of the new source with the old target and the final
        // group. The moved edge itself does not count: for 6->1, q is one of two edges 0>1, which
        // leaves one other and makes 1 the largest index.
        const char* message = graph.move_edge(q, c.number, c.target);
        std::string edges = edge_list(graph);
        // s was added last and ends the list; it is cut off because the expected texts name p, q
        // and r.
        if (c.number == 4) edges = edges.substr(0, edges.rfind("s:"));
        if (c.message == nullptr) {
            EXPECT_EQ(message, nullptr) << c.number << "->" << c.target;
            // Finding q itself at the new address shows that the edge was relinked, not replaced
            // by another one.
            EXPECT_EQ(graph.find_edge(c.number, c.target), q);
        } else {
            ASSERT_NE(message, nullptr) << c.number << "->" << c.target;
            EXPECT_STREQ(message, c.message);
            std::string chains_after;
            for (int i = 0; i < 3; ++i) chains_after += chain(graph, i) + "|";
            EXPECT_EQ(chains_after, chains_before) << "a refused move changes no link";
        }
        EXPECT_EQ(edges, c.edges) << c.number << "->" << c.target;
        expect_consistent(graph);
    }
}

TEST(Graph, ACopyKeepsParallelIndicesAndChainOrder) {
    GRAPH graph;
    add_nodes(graph, "ab");
    ASSERT_EQ(add_edge(graph, 0, 1, 'x'), nullptr);
    ASSERT_EQ(add_edge(graph, 2, 1, 'y'), nullptr);  // added behind x, parallel index 1
    ASSERT_EQ(add_edge(graph, 1, 1, 'l'), nullptr);
    ASSERT_EQ(add_edge(graph, 1, 0, 'z'), nullptr);
    // Node 0's chain now reads +x+y-z, no longer newest first, so a copy that merely inserted the
    // edges again in list order would fail below.
    graph.node(0)->reverse_incident_edges();
    GRAPH copy;
    // The old nodes must be gone after assign(), not joined by the new ones.
    add_nodes(copy, "old");
    copy.assign(&graph);
    EXPECT_EQ(edge_list(copy), edge_list(graph));
    EXPECT_EQ(node_values(copy), "ab");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(chain(copy, i), chain(graph, i)) << i;
    EXPECT_TRUE(copy.equals(&graph));
    EXPECT_TRUE(graph.equals(&copy));
    EXPECT_NE(&copy.first_edge()->value, &graph.first_edge()->value);
    expect_consistent(copy);

    GRAPH empty;
    copy.assign(&empty);
    EXPECT_EQ(copy.node_count(), 0);
    EXPECT_EQ(copy.edge_count(), 0);
}

TEST(Graph, Equality) {
    // Each triple is a digit for the number, a digit for the target and a value character. A
    // failed ASSERT_ leaves the lambda, not the test.
    auto build = [](GRAPH& graph, const char* edges) {
        add_nodes(graph, "abc");
        for (const char* e = edges; *e != '\0'; e += 3) {
            ASSERT_EQ(add_edge(graph, e[0] - '0', e[1] - '0', e[2]), nullptr);
        }
    };
    struct CASE {
        const char* left;  // triples: number, target, value
        const char* right;
        bool equal;
    };
    // With three nodes, "31" is a second edge 0>1 at parallel index 1. Swapping the values of two
    // parallel edges changes what lies at each address, so such graphs differ.
    const CASE cases[] = {
        {"01x12y", "12y01x", true},   // other insertion order, same addresses
        {"01x31y", "01y31x", false},  // parallel edges swapped
        {"01x", "01x12y", false},    {"01x", "01z", false}, {"01x", "02x", false}, {"", "", true},
    };
    for (const CASE& c : cases) {
        GRAPH left;
        GRAPH right;
        build(left, c.left);
        build(right, c.right);
        EXPECT_EQ(left.equals(&right), c.equal) << c.left << " == " << c.right;
    }
    GRAPH fewer;
    add_nodes(fewer, "ab");
    GRAPH more;
    add_nodes(more, "abc");
    EXPECT_FALSE(fewer.equals(&more));
}

TEST(Graph, SortingNodesKeepsEveryEdgeOnItsEnds) {
    GRAPH graph;
    add_nodes(graph, "cab");
    ASSERT_EQ(add_edge(graph, 0, 1, 'x'), nullptr);  // c -> a
    ASSERT_EQ(add_edge(graph, 2, 0, 'y'), nullptr);  // b -> c
    std::vector<OBJECT*> keys;
    for (int i = 0; i < 3; ++i) keys.push_back(&graph.node(i)->value);
    EXPECT_EQ(graph.sort_nodes(keys.data(), true), nullptr);
    EXPECT_EQ(node_values(graph), "abc");
    // c moves from 0 to 2, a from 1 to 0 and b from 2 to 1, which turns x from 0>1 into 2>0 and y
    // from 2>0 into 1>2.
    EXPECT_EQ(edge_list(graph), "x:2>0#0 y:1>2#0 ");
    // keys[i] belongs to node i, so the keys are gathered again now that the nodes stand in
    // another order.
    keys.clear();
    for (int i = 0; i < 3; ++i) keys.push_back(&graph.node(i)->value);
    EXPECT_EQ(graph.sort_nodes(keys.data(), false), nullptr);
    EXPECT_EQ(node_values(graph), "cba");
    graph.reverse_nodes();
    EXPECT_EQ(node_values(graph), "abc");
    EXPECT_EQ(edge_list(graph), "x:2>0#0 y:1>2#0 ");
    expect_consistent(graph);
}

TEST(Graph, SortingAndReversingTheEdgeList) {
    GRAPH graph;
    add_nodes(graph, "ab");
    // Each edge goes in at parallel index 0 and pushes the earlier ones up: c ends at 3, a at 2, d
    // at 1 and b at 0. Sorting the list leaves these numbers with their edges.
    for (char value : {'c', 'a', 'd', 'b'}) ASSERT_EQ(add_edge(graph, 0, 1, value), nullptr);
    std::string chain_before = chain(graph, 0);
    std::vector<OBJECT*> keys;
    for (GRAPH_EDGE& e : graph.edges()) keys.push_back(&e.value);
    EXPECT_EQ(graph.sort_edges(keys.data(), true), nullptr);
    EXPECT_EQ(edge_list(graph), "a:0>1#2 b:0>1#0 c:0>1#3 d:0>1#1 ");
    EXPECT_EQ(chain(graph, 0), chain_before) << "chains and parallel indices stay";
    graph.reverse_edges();
    EXPECT_EQ(edge_list(graph), "d:0>1#1 c:0>1#3 b:0>1#0 a:0>1#2 ");
    expect_consistent(graph);
}

TEST(Graph, SortingOneDirectionOfAChain) {
    GRAPH graph;
    add_nodes(graph, "abc");
    ASSERT_EQ(add_edge(graph, 0, 1, 'b'), nullptr);
    ASSERT_EQ(add_edge(graph, 2, 0, 'm'), nullptr);  // incoming
    ASSERT_EQ(add_edge(graph, 0, 2, 'a'), nullptr);
    ASSERT_EQ(chain(graph, 0), "+a-m+b");
    std::string other_ends = chain(graph, 1) + "|" + chain(graph, 2);
    OBJECT_PTR key_b = make_char('b');
    OBJECT_PTR key_a = make_char('a');
    OBJECT* keys[] = {key_a.get(), key_b.get()};  // the '+' entries in chain order
    // Sorts in descending order. m arrives, so it has no key, and the two leaving entries trade
    // places around it.
    EXPECT_EQ(graph.sort_incident_edges(keys, false, 0, '+'), nullptr);
    EXPECT_EQ(chain(graph, 0), "+b-m+a") << "the incoming entry keeps its place";
    EXPECT_EQ(chain(graph, 1) + "|" + chain(graph, 2), other_ends);
    expect_consistent(graph);
}

TEST(Graph, ReversingAChainTwiceRestoresIt) {
    GRAPH graph;
    add_nodes(graph, "ab");
    ASSERT_EQ(add_edge(graph, 0, 1, 'x'), nullptr);
    ASSERT_EQ(add_edge(graph, 0, 0, 'l'), nullptr);  // a loop
    ASSERT_EQ(add_edge(graph, 1, 0, 'y'), nullptr);
    std::string before = chain(graph, 0);
    std::string other = chain(graph, 1);
    EXPECT_EQ(before, "-y-l+l+x");
    graph.node(0)->reverse_incident_edges();
    // Entries are reversed, not whole edges, so the loop's pair turns round as well, from -l+l to
    // +l-l.
    EXPECT_EQ(chain(graph, 0), "+x+l-l-y");
    EXPECT_EQ(chain(graph, 1), other);
    graph.node(0)->reverse_incident_edges();
    EXPECT_EQ(chain(graph, 0), before);
    expect_consistent(graph);
}

TEST(Graph, Subgraphs) {
    struct CASE {
        std::vector<int> nodes;
        std::vector<std::pair<int, int>> edges;
        const char* values;
        const char* edge_list;
    };
    // Nodes a b c; edges x 0>1, y 1>2, z 0>2.
    const CASE cases[] = {
        {{0, 2}, {}, "ac", "z:0>1#0 "},
        {{}, {{0, 1}}, "ab", "x:0>1#0 "},
        {{2, 0, 1}, {}, "abc", "x:0>1#0 y:1>2#0 z:0>2#0 "},
        {{0}, {{1, 2}}, "abc", "y:1>2#0 "},  // x and z touch a node brought in by an edge only
    };
    for (const CASE& c : cases) {
        GRAPH graph;
        add_nodes(graph, "abc");
        ASSERT_EQ(add_edge(graph, 0, 1, 'x'), nullptr);
        ASSERT_EQ(add_edge(graph, 1, 2, 'y'), nullptr);
        ASSERT_EQ(add_edge(graph, 0, 2, 'z'), nullptr);
        std::vector<int> numbers;
        std::vector<int> targets;
        for (const auto& e : c.edges) {
            numbers.push_back(e.first);
            targets.push_back(e.second);
        }
        GRAPH result;
        graph.subgraph(static_cast<int>(c.nodes.size()), c.nodes.data(), static_cast<int>(numbers.size()),
                       numbers.data(), targets.data(), &result);
        EXPECT_EQ(node_values(result), c.values);
        EXPECT_EQ(edge_list(result), c.edge_list);
        expect_consistent(result);
    }
}

TEST(Graph, DeepGraphValuesAreReleasedWithoutRecursion) {
    OBJECT_PTR outer(new OBJECT(TYPE_LETTER::GRAPH));
    OBJECT* level = outer.get();
    for (int i = 0; i < 100000; ++i) {
        OBJECT_PTR inner(new OBJECT(TYPE_LETTER::GRAPH));
        // The inner graph is still empty when it is moved in; the next round fills it at its new
        // place through level.
        level->data.graph->append_node(inner.get(), ASSIGN::MOVE);
        // With one node, 0->0 is a loop, so each level has an edge to release besides its node.
        ASSERT_EQ(nullptr, level->data.graph->insert_edge(0, 0, make_char('e').get(), ASSIGN::VALUE));
        level = &level->data.graph->node(0)->value;
    }
    // One nested call per level would go 100000 deep here and could exhaust the stack.
    outer.reset();
}

}  // namespace

namespace {

TEST(Graph, DeeplyNestedCopyStopsWithStackOverflowAndLeavesAnEmptyGraph) {
    OBJECT_PTR outer(new OBJECT(TYPE_LETTER::GRAPH));
    OBJECT* level = outer.get();
    // Four times the guard's limit, so the copy has to run into it. Building nests no calls, as
    // each level is moved in while empty.
    for (int i = 0; i < NESTING_GUARD::limit * 4; ++i) {
        OBJECT_PTR inner(new OBJECT(TYPE_LETTER::GRAPH));
        level->data.graph->append_node(inner.get(), ASSIGN::MOVE);
        level = &level->data.graph->node(0)->value;
    }
    GRAPH copy;
    // Content from before the copy, so the checks at the end show that neither it nor a partial
    // copy remains after the error.
    add_nodes(copy, "ab");
    try {
        copy.assign(outer->data.graph);
        FAIL() << "no error";
    } catch (const ERROR& error) {
        EXPECT_STREQ(error.message.text(), "Stack overflow");
    }
    EXPECT_EQ(copy.node_count(), 0);
    EXPECT_EQ(copy.edge_count(), 0);
}

}  // namespace
