// The walker of graph values: every node, every edge, or the edges at one
// node (optionally only the leaving or only the arriving ones). The value
// variable becomes an alias of the node's or edge's value; for edges a pair
// variable receives the edge's address (edge number, target index) as the
// graph's methods take it.
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "base/fast_paths.h"
#include "base/messages.h"
#include "exec/iteration_frame.h"
#include "exec/iteration_walkers.h"
#include "number/big_int.h"
#include "object/any2.h"
#include "object/held_value.h"
#include "object/object.h"
#include "storage/graph.h"

namespace {

constexpr ASSIGN assign_plain_int = ASSIGN::REFERENCE_OR_VALUE;

// Reverses a node's incidence chain while a `For` walks it, and puts it back
// on every way out.
class CHAIN_REVERSED {
public:
    explicit CHAIN_REVERSED(GRAPH_NODE* node) : node_(node) {
        if (node_ != nullptr) node_->reverse_incident_edges();
    }
    ~CHAIN_REVERSED() {
        if (node_ != nullptr) node_->reverse_incident_edges();
    }
    CHAIN_REVERSED(const CHAIN_REVERSED&) = delete;
    CHAIN_REVERSED& operator=(const CHAIN_REVERSED&) = delete;

private:
    GRAPH_NODE* node_;
};

// Counts a walk among the users of a direction list while it runs, on
// every way out.
class DIRECTION_LIST_USE {
public:
    explicit DIRECTION_LIST_USE(DIRECTION_LIST* list) : list_(list) { ++list_->users; }
    ~DIRECTION_LIST_USE() { --list_->users; }
    DIRECTION_LIST_USE(const DIRECTION_LIST_USE&) = delete;
    DIRECTION_LIST_USE& operator=(const DIRECTION_LIST_USE&) = delete;

private:
    DIRECTION_LIST* list_;
};

// One component of the pair that holds no int of its own: reset, then
// given the int as a plain value.
// The number is made in place, as a walk of strings makes its characters.
[[gnu::noinline]] void replace_component(ITERATION& frame, OBJECT* component, long value) {
    OBJECT number(TYPE_LETTER::INT);
    number.set_int_value(value);
    component->reset();
    frame.check(component->assign(&number, assign_plain_int));
}

// One component of the pair: reset, then given the int as a plain value,
// an edge number or a node index, which is never below zero.
inline void set_component(ITERATION& frame, OBJECT* component, long value) {
    if (value < 0) __builtin_unreachable();
    if (!overwrite_component_int(component, value)) replace_component(frame, component, value);
}

// An edge's address as the pair variable receives it.
struct EDGE_ADDRESS {
    std::int64_t number;
    int target;
};

// Binds the edge's value and its address, then runs the pass. The address
// is asked for only when the pair is set, so that nothing of it is kept
// across the binding.
template <typename ADDRESS>
[[gnu::always_inline]] inline bool edge_pass(ITERATION& frame, GRAPH_EDGE* edge, ADDRESS address) {
    frame.bind_alias(0, &edge->value, frame.element_mode);
    OBJECT* pair_variable = frame.variable(1);
    // The usual pair variable, no link, holds its pair itself.
    OBJECT* holder =
        pair_variable->type == TYPE_LETTER::PAIR ? pair_variable : pair_variable->follow_alias_chain_then_reference();
    // The body may have given an `any` pair variable another type.
    if (lower_letter(holder->type) != TYPE_LETTER::PAIR || holder->data.pair == nullptr)
        frame.check(frame.arguments.check_type(1, TYPE_LETTER::PAIR, false));
    ANY2* pair = holder->data.pair;
    EDGE_ADDRESS edge_address = address();
    set_component(frame, &pair->first, static_cast<long>(edge_address.number));
    set_component(frame, &pair->second, static_cast<long>(edge_address.target));
    frame.set_mode_word(1, pair_variable, frame.element_mode);
    return frame.run_pass();
}

[[gnu::always_inline]] inline bool edge_pass(ITERATION& frame, GRAPH* graph, GRAPH_EDGE* edge) {
    return edge_pass(frame, edge, [graph, edge] {
        return EDGE_ADDRESS{graph->edge_number(edge), edge->target->index};
    });
}

inline void fetch_edge(const GRAPH_EDGE* edge) {
    // The value's type, which the pass reads first, in the middle of what it
    // reads (the value and the parallel index after it).
    __builtin_prefetch(&edge->value.type);
}

inline void fetch_chain_edge(CHAIN_ENTRY entry) {
    fetch_edge(entry.edge);
    __builtin_prefetch(&entry.edge->next_at[end_of(entry.leaves)]);
}

// A forward walk of one direction from the list of node `index`. The
// graph's structure and numbering cannot change while it runs, so the
// indices the list noted stay the ends' own. Its own frame, left by a jump,
// keeps the frame of walk_graph small for the walks of chains in
// recursions; one for each direction keeps its own small.
template <bool LEAVING>
[[gnu::noinline]] void walk_direction_list(ITERATION& frame, GRAPH* graph, DIRECTION_LIST* list, int index) {
    DIRECTION_LIST_USE use(list);
    ITERATION_COUNT counting(graph->iteration_counter());
    GRAPH_EDGE* const* edge = list->edges();
    const int* other_end = list->other_ends();
    // A list holds one edge at least: it is made only where the chain
    // mixes both directions.
    GRAPH_EDGE* const* last = edge + list->count - 1;
    for (;; ++edge, ++other_end) {
        // The next edge is asked for while this pass runs, so that its
        // cache miss overlaps the pass instead of coming after it.
        if (edge != last) fetch_edge(edge[1]);
        auto address = [edge, other_end, index, graph] {
            int source = LEAVING ? index : *other_end;
            return EDGE_ADDRESS{std::int64_t{(*edge)->parallel_index} * graph->node_count() + source,
                                LEAVING ? *other_end : index};
        };
        if (!edge_pass(frame, *edge, address) || edge == last) return;
    }
}

void walk_nodes(ITERATION& frame, GRAPH* graph) {
    int passes = graph->node_count();
    ITERATION_COUNT counting(graph->iteration_counter());
    for (int step = 0; step < passes; step++) {
        int index = frame.backwards ? passes - 1 - step : step;
        frame.bind_alias(0, &graph->node(index)->value, frame.element_mode);
        if (!frame.run_pass()) return;
    }
}

void walk_edges(ITERATION& frame, GRAPH* graph) {
    int passes = graph->edge_count();
    ITERATION_COUNT counting(graph->iteration_counter());
    GRAPH_EDGE* edge = frame.backwards ? graph->last_edge() : graph->first_edge();
    for (int step = 0; step < passes && edge != nullptr; step++) {
        if (!edge_pass(frame, graph, edge)) return;
        edge = frame.backwards ? edge->previous : edge->next;
    }
}

// The entries a walk of a chain visits: those of one direction, or all.
enum class CHAIN_SELECTION { LEAVING, ARRIVING, EVERY };

// The structure of a walked graph cannot change while the walk runs: the
// chain ends where it ended at the start. The node counts its entries of
// each direction, so the walk ends after the last entry of its direction
// instead of passing over the others after it. Made for each selection, so
// that a walk of one direction knows the end of every entry it visits and
// of every entry it passes over, and follows the chain without a test of
// the flags beyond the one that tells the two apart.
template <CHAIN_SELECTION SELECTION>
void walk_chain(ITERATION& frame, GRAPH* graph, GRAPH_NODE* node, int index) {
    constexpr bool every = SELECTION == CHAIN_SELECTION::EVERY;
    constexpr bool leaving = SELECTION == CHAIN_SELECTION::LEAVING;
    // The end of an entry of the direction, and of one passed over.
    constexpr int own_end = end_of(leaving);
    constexpr int other_end = end_of(!leaving);
    ITERATION_COUNT counting(graph->iteration_counter());
    int left = every     ? node->leaving_count + node->arriving_count
               : leaving ? node->leaving_count
                         : node->arriving_count;
    CHAIN_ENTRY entry = first_entry(node);
    for (; left > 0; --left) {
        if constexpr (!every) {
            while (entry.edge != nullptr && entry.leaves != leaving) entry = entry.edge->next_at[other_end].entry();
        }
        if (entry.edge == nullptr) return;
        GRAPH_EDGE* edge = entry.edge;
        bool leaves = every ? entry.leaves : leaving;
        CHAIN_ENTRY next = edge->next_at[every ? end_of(leaves) : own_end].entry();
        // As in the walk of a list, the next edge is asked for while this
        // pass runs: both the value and the links that lead on from it.
        if (next.edge != nullptr && left > 1) fetch_chain_edge(next);
        // The walked node is the end that the entry names: its index is
        // known without reading that end.
        auto address = [graph, edge, leaves, index] {
            int source = leaves ? index : edge->source->index;
            return EDGE_ADDRESS{std::int64_t{edge->parallel_index} * graph->node_count() + source,
                                leaves ? edge->target->index : index};
        };
        if (!edge_pass(frame, edge, address)) return;
        entry = next;
    }
}

void walk_edges_at(ITERATION& frame, GRAPH* graph, int index, char direction) {
    bool every = direction == '*';
    bool leaving = direction == '+';
    if (fast_paths_on && !every && !frame.backwards) {
        if (DIRECTION_LIST* list = graph->direction_edges(index, leaving)) {
            if (leaving)
                walk_direction_list<true>(frame, graph, list, index);
            else
                walk_direction_list<false>(frame, graph, list, index);
            return;
        }
    }
    GRAPH_NODE* node = graph->node(index);
    CHAIN_REVERSED reversed(frame.backwards ? node : nullptr);
    if (every)
        walk_chain<CHAIN_SELECTION::EVERY>(frame, graph, node, index);
    else if (leaving)
        walk_chain<CHAIN_SELECTION::LEAVING>(frame, graph, node, index);
    else
        walk_chain<CHAIN_SELECTION::ARRIVING>(frame, graph, node, index);
}

// A node number beyond the int range names no node either: it saturates
// instead of wrapping onto a node that exists.
int saturated_int(long long number) {
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return static_cast<int>(number);
}

int saturated_int(const BIG_INT& value) {
    long long number;
    // A number in a machine word is read without writing its text.
    if (!value.machine_value(number)) number = std::strtoll(value.text(), nullptr, 10);
    return saturated_int(number);
}

// The node that an int argument names. A walk of the edges at a node
// starts once per node visited: the number its object keeps in the word
// is read there, without a number made of it.
int node_index(const OBJECT* number) {
    if (number->holds_int_word()) return saturated_int(number->int_word());
    BIG_INT scratch;
    return saturated_int(number->int_number(scratch));
}

}  // namespace

void walk_graph(ITERATION& frame) {
    GRAPH* graph = frame.receiver->data.graph;
    int count = frame.argument_count();
    frame.check_variable(0);
    if (count >= 3) {
        frame.check_variable(1);
        frame.check(frame.arguments.check_type(1, TYPE_LETTER::PAIR, false));
    }
    int index = 0;
    if (count >= 4) {
        // Each argument is read once, for its check and its use.
        const OBJECT* number = frame.arguments.value(2);
        frame.check(frame.arguments.check_type_of(2, number, TYPE_LETTER::INT, false));
        index = node_index(number);
        // A node that exists needs no look-up: only a refusal has a message to make.
        if (index < 0 || index >= graph->node_count()) frame.check(graph->node_value(index, false).refusal);
    }
    char direction = '*';
    if (count == 5) {
        const OBJECT* given = frame.arguments.value(3);
        frame.check(frame.arguments.check_type_of(3, given, TYPE_LETTER::CHAR, false));
        direction = given->char_value();
        if (direction != '*' && direction != '-' && direction != '+') frame.fail(message_text("erwricmalminplu"));
    }
    frame.check_code();
    if (count == 2)
        walk_nodes(frame, graph);
    else if (count == 3)
        walk_edges(frame, graph);
    else
        walk_edges_at(frame, graph, index, direction);
}
