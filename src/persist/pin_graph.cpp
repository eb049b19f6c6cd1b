// The graph case of the pin reader: nodes and edges with their values, and
// the incidence chains and parallel indices as the text stores them. Those
// are checked before the graph is handed out: every end index lies among the
// nodes, every chain visits exactly the edges at its node, each once per end,
// and the edges between two nodes carry the parallel indices 0 to k - 1.
#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "object/object.h"
#include "persist/persist_message.h"
#include "persist/pin_state.h"
#include "storage/graph.h"

namespace {

// A link as the text stores it: an edge list position (-1 none) and the flag
// that tells whether the chain's node is that edge's source.
struct STORED_LINK {
    int position = -1;
    bool leaves = false;
};

struct STORED_EDGE {
    int source = 0;
    int target = 0;
    STORED_LINK at_source;
    STORED_LINK at_target;
    int parallel = 0;
};

const char* refuse_graph(const char* detail) { return persist_message("pingrafal", {detail}); }

const char* read_link(PIN_STATE& state, STORED_LINK& link) {
    int leaves;
    if (const char* refusal = state.number(pout_byte(POUT_MARK::FIELD_END), "graph", link.position)) return refusal;
    if (const char* refusal = state.number(pout_byte(POUT_MARK::FIELD_END), "graph", leaves)) return refusal;
    link.leaves = leaves != 0;
    return nullptr;
}

class GRAPH_BUILDER {
public:
    GRAPH_BUILDER(PIN_STATE& state, GRAPH* graph) : state(state), graph(graph) {}
    const char* read_nodes(int count);
    const char* read_edges(int count);
    const char* link_chains();
    const char* check_parallel_indices() const;

private:
    GRAPH_EDGE* edge_at(int position) const {
        return position >= 0 && position < static_cast<int>(edges.size()) ? edges[position] : nullptr;
    }
    const char* walk_chain(int node, std::vector<uint8_t>& seen);

    PIN_STATE& state;
    GRAPH* graph;
    std::vector<STORED_LINK> first_links;
    std::vector<GRAPH_EDGE*> edges;
    std::vector<STORED_EDGE> stored;
};

const char* GRAPH_BUILDER::read_nodes(int count) {
    graph->reserve(count);
    first_links.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; i++) {
        if (const char* refusal = read_link(state, first_links[i])) return refusal;
        OBJECT value(TYPE_LETTER::ANY);
        MARKS marks;
        if (const char* failure = state.read_transient(&value, marks)) return failure;
        graph->append_node(&value, ASSIGN::MOVE);
        state.retarget(marks, &value, &graph->node(i)->value);
    }
    return nullptr;
}

const char* GRAPH_BUILDER::read_edges(int count) {
    edges.reserve(static_cast<size_t>(count));
    stored.resize(static_cast<size_t>(count));
    for (int j = 0; j < count; j++) {
        STORED_EDGE& record = stored[j];
        if (const char* refusal = state.number(pout_byte(POUT_MARK::FIELD_END), "graph", record.source)) return refusal;
        if (const char* refusal = state.number(pout_byte(POUT_MARK::FIELD_END), "graph", record.target)) return refusal;
        if (const char* refusal = read_link(state, record.at_source)) return refusal;
        if (const char* refusal = read_link(state, record.at_target)) return refusal;
        if (const char* refusal = state.number(pout_byte(POUT_MARK::FIELD_END), "graph", record.parallel))
            return refusal;
        if (record.source < 0 || record.source >= graph->node_count() || record.target < 0 ||
            record.target >= graph->node_count())
            return refuse_graph("node index");
        OBJECT value(TYPE_LETTER::ANY);
        MARKS marks;
        if (const char* failure = state.read_transient(&value, marks)) return failure;
        GRAPH_EDGE* edge = new GRAPH_EDGE(graph->node(record.source), graph->node(record.target), &value, ASSIGN::MOVE);
        edge->parallel_index = record.parallel;
        graph->append_to_edge_list(edge);
        edges.push_back(edge);
        state.retarget(marks, &value, &edge->value);
    }
    return nullptr;
}

// Follows the chain of one node; `seen` marks each end of each edge (2j the
// source end, 2j + 1 the target end) so that no end is visited twice and the
// walk cannot circle.
const char* GRAPH_BUILDER::walk_chain(int node, std::vector<uint8_t>& seen) {
    STORED_LINK link = first_links[node];
    while (edge_at(link.position) != nullptr) {
        const STORED_EDGE& record = stored[link.position];
        int end = link.position * 2 + (link.leaves ? 0 : 1);
        if ((link.leaves ? record.source : record.target) != node || seen[end]) return refuse_graph("incidence");
        seen[end] = 1;
        link = link.leaves ? record.at_source : record.at_target;
    }
    return nullptr;
}

const char* GRAPH_BUILDER::link_chains() {
    std::vector<uint8_t> seen(edges.size() * 2, 0);
    for (int i = 0; i < graph->node_count(); i++) {
        if (const char* refusal = walk_chain(i, seen)) return refusal;
    }
    if (std::find(seen.begin(), seen.end(), 0) != seen.end()) return refuse_graph("incidence");
    for (int i = 0; i < graph->node_count(); i++) {
        graph->node(i)->first.set(CHAIN_ENTRY{edge_at(first_links[i].position), first_links[i].leaves});
    }
    for (size_t j = 0; j < edges.size(); j++) {
        const STORED_EDGE& record = stored[j];
        edges[j]->next_at[end_of(true)].set(CHAIN_ENTRY{edge_at(record.at_source.position), record.at_source.leaves});
        edges[j]->next_at[end_of(false)].set(CHAIN_ENTRY{edge_at(record.at_target.position), record.at_target.leaves});
    }
    return nullptr;
}

const char* GRAPH_BUILDER::check_parallel_indices() const {
    std::vector<std::tuple<int, int, int>> keys;
    keys.reserve(stored.size());
    for (const STORED_EDGE& record : stored) keys.emplace_back(record.source, record.target, record.parallel);
    std::sort(keys.begin(), keys.end());
    for (size_t k = 0; k < keys.size(); k++) {
        bool group_start = k == 0 || std::get<0>(keys[k]) != std::get<0>(keys[k - 1]) ||
                           std::get<1>(keys[k]) != std::get<1>(keys[k - 1]);
        int expected = group_start ? 0 : std::get<2>(keys[k - 1]) + 1;
        if (std::get<2>(keys[k]) != expected) return refuse_graph("parallel index");
    }
    return nullptr;
}

}  // namespace

const char* read_graph(PIN_STATE& state, TYPE_LETTER, OBJECT* target) {
    int nodes, edges;
    if (const char* refusal = state.non_negative(pout_byte(POUT_LEAD::GRAPH), "graph", nodes)) return refusal;
    if (const char* refusal = state.non_negative(pout_byte(POUT_LEAD::GRAPH), "graph", edges)) return refusal;
    // A node record takes three bytes at least, an edge record eight.
    if (const char* refusal =
            state.count_fits(static_cast<int64_t>(nodes) * 3 + static_cast<int64_t>(edges) * 8, "graph"))
        return refusal;
    OBJECT built(TYPE_LETTER::GRAPH);
    GRAPH_BUILDER builder(state, built.data.graph);
    if (const char* failure = builder.read_nodes(nodes)) return failure;
    if (const char* failure = builder.read_edges(edges)) return failure;
    if (const char* failure = builder.link_chains()) return failure;
    if (const char* failure = builder.check_parallel_indices()) return failure;
    built.data.graph->rebuild_indexes();
    return place_built_value(target, &built);
}
