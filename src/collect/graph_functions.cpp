// The functions of graph: counts and degrees, tests of edges, node and edge
// values by copy or by alias, subgraphs, searches over nodes, edges and
// incidence chains, and all values. None changes the graph.
#include <vector>

#include "base/string.h"
#include "base/run_scoped.h"
#include "collect/collection_methods.h"
#include "collect/collection_rules.h"
#include "collect/graph_walks.h"
#include "eval/call_args.h"
#include "eval/element_lookups.h"
#include "object/object.h"
#include "storage/graph.h"

namespace {

// Passed to every METHOD_CALL that builtin_graph_functions makes.
RUN_SCOPED<STRING> function_name;

// Goes through call.target, so the receiver is checked before its graph pointer is read.
// `not_empty` asks for at least one node as well; get_at_end needs that.
GRAPH* graph_of(const METHOD_CALL& call, bool not_empty = false) { return call.target(not_empty)->data.graph; }

void construct(const METHOD_CALL& call, RESULT_LIST* results) {
    OBJECT* made = new OBJECT(TYPE_LETTER::GRAPH);
    // The graph enters `results` before any argument is looked at, so when stored_form refuses
    // one, the new object is already held there and not just by the local pointer.
    results->append(CALL_ARG(made, PASS::CONSTANT_RESULT, true));
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* source;
        ASSIGN mode;
        stored_form(call, i, false, source, mode);
        made->data.graph->append_node(source, mode);
    }
}

// Checks argument i first and only then reads it as an int. The `false` counts from the front, and
// the null slot says that the number is wanted and not the node's value.
int node_arg(const METHOD_CALL& call, int i) {
    call.check(get_graph_node_arg(call.args, call.receiver, i, false, nullptr));
    return int_value_32(argument_value(call.args, i));
}

// The counts of nodes and edges, of a node's edges (in a direction), and of
// the edges between two nodes (in a direction).
void node_and_edge_counts(const COLLECTION_CALL& how) {
    GRAPH* graph = graph_of(how.call);
    // Two results from one call, in a fixed order: nodes first, edges second.
    hand_out_int(how.results, graph->node_count());
    hand_out_int(how.results, graph->edge_count());
}

void node_or_edge_count(const COLLECTION_CALL& how) {
    GRAPH* graph = graph_of(how.call);
    bool nodes = argument_value(how.call.args, 0)->bool_value() != 0;
    hand_out_int(how.results, nodes ? graph->node_count() : graph->edge_count());
}

void degree(const COLLECTION_CALL& how) {
    GRAPH* graph = graph_of(how.call);
    // The same '*' that degree_in_direction accepts from the caller, so `size` of node 2 alone and
    // of node 2 with '*' give the same number.
    hand_out_int(how.results, graph->degree(node_arg(how.call, 0), '*'));
}

void degree_in_direction(const COLLECTION_CALL& how) {
    GRAPH* graph = graph_of(how.call);
    // Read before the direction, so a bad node is reported ahead of a bad direction.
    int node = node_arg(how.call, 0);
    hand_out_int(how.results, graph->degree(node, direction_arg(how.call, 1)));
}

void edges_between(const COLLECTION_CALL& how) {
    GRAPH* graph = graph_of(how.call);
    int node = node_arg(how.call, 0);
    hand_out_int(how.results, graph->edge_count_between(node, node_arg(how.call, 1), '*'));
}

void edges_between_in_direction(const COLLECTION_CALL& how) {
    GRAPH* graph = graph_of(how.call);
    int node = node_arg(how.call, 0);
    // Both nodes go into locals because C++ leaves the evaluation order of function arguments
    // open. This way the checks run from left to right and the first bad argument is the one
    // reported.
    int other = node_arg(how.call, 1);
    hand_out_int(how.results, graph->edge_count_between(node, other, direction_arg(how.call, 2)));
}

// Gives one bool per argument, in argument order. An address for which find_edge returns null
// yields false; an argument that check_graph_edge_arg refuses fails the whole call.
void edges_defined(const METHOD_CALL& call, RESULT_LIST* results) {
    GRAPH* graph = graph_of(call);
    call.check(check_arg_count_range(call.args, 1, -1));
    for (int i = 0; i < call.args->count; i++) {
        int number, target;
        call.check(check_graph_edge_arg(call.args, call.receiver, i, number, target));
        results->append(CALL_ARG::of_bool(graph->find_edge(number, target) != nullptr ? 1 : 0, PASS::LITERAL));
    }
}

// The values of nodes and edges: copies, or with `mode` 3 aliases.
void get_values(const METHOD_CALL& call, RESULT_LIST* results, ASSIGN mode) {
    // Called for its check of the receiver alone; the look-ups below reach the graph through
    // call.receiver.
    graph_of(call);
    // An alias lets the caller write into the graph, so it needs a receiver that may be changed.
    // Copies do not.
    if (mode == ASSIGN::ALIAS) call.check_mutable();
    call.check(check_arg_count_range(call.args, 1, -1));
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* value;
        call.check(get_graph_edge_arg(call.args, call.receiver, i, value));
        hand_out(call, results, value, mode);
    }
}

// Takes node numbers only, counted from the last node, where get_values also accepts edge
// addresses. The values go out as ASSIGN::REFERENCE_OR_VALUE and not as aliases, so no
// check_mutable is needed.
void get_from_end(const METHOD_CALL& call, RESULT_LIST* results) {
    graph_of(call);
    call.check(check_arg_count_range(call.args, 1, -1));
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* value;
        call.check(get_graph_node_arg(call.args, call.receiver, i, true, &value));
        hand_out(call, results, value, ASSIGN::REFERENCE_OR_VALUE);
    }
}

// Sorts the arguments into nodes and edges first and copies in a single step at the end, after
// every argument has passed its check. Node 2, edge (0, 3) and node 1 give nodes {2, 1}, numbers
// {0} and targets {3}.
void subgraph(const METHOD_CALL& call, RESULT_LIST* results) {
    GRAPH* graph = graph_of(call);
    OBJECT* made = new OBJECT(TYPE_LETTER::GRAPH);
    results->append(CALL_ARG(made, PASS::CONSTANT_RESULT, true));
    std::vector<int> nodes, numbers, targets;
    for (int i = 0; i < call.args->count; i++) {
        int first, second;
        call.check(get_graph_edge_ends_arg(call.args, call.receiver, i, false, first, second));
        // A second part of -1 marks a plain node number. `numbers` and `targets` grow together, so
        // entry k of both describes the same edge.
        if (second == -1) {
            nodes.push_back(first);
        } else {
            numbers.push_back(first);
            targets.push_back(second);
        }
    }
    graph->subgraph(static_cast<int>(nodes.size()), nodes.data(), static_cast<int>(numbers.size()), numbers.data(),
                    targets.data(), made->data.graph);
}

// The elements are listed before any user code runs, and the walk then goes through that fixed
// list. A match adds a node number or an edge address to `results`; without a match nothing is
// added.
void find(const METHOD_CALL& call, RESULT_LIST* results, const CALL_ARG& context, bool backwards, bool all) {
    OBJECT* target = call.target();
    GRAPH* graph = target->data.graph;
    GRAPH_WALK_ARGS shape = check_graph_walk_args(call, graph);
    if (shape.elements.empty()) return;
    GRAPH_CODE_WALK walk(call, context, target, shape);
    std::size_t count = shape.elements.size();
    for (std::size_t step = 0; step < count; step++) {
        // Backwards, three elements are visited as 2, 1, 0: step 0 reads index 3 - 1 - 0 = 2.
        const GRAPH_STEP& element = shape.elements[backwards ? count - 1 - step : step];
        if (!walk.matches(element)) continue;
        // matches has just run user code, which may have freed the edge. This must come before
        // element.edge is followed below. After a mismatch the next bind makes the same check.
        walk.check_intact();
        if (element.edge == nullptr) {
            hand_out_int(results, element.node);
        } else {
            OBJECT* address =
                new_edge_address(static_cast<long>(graph->edge_number(element.edge)), element.edge->target->index);
            results->append(CALL_ARG(address, PASS::LITERAL, true));
        }
        if (!all) break;
    }
}

// True hands out the node values in index order, false the edge values in the order of the edge
// list.
void all_values(const METHOD_CALL& call, RESULT_LIST* results) {
    GRAPH* graph = graph_of(call);
    if (argument_value(call.args, 0)->bool_value() != 0) {
        for (int i = 0; i < graph->node_count(); i++)
            hand_out(call, results, &graph->node(i)->value, ASSIGN::REFERENCE_OR_VALUE);
        return;
    }
    for (GRAPH_EDGE& edge : graph->edges()) {
        hand_out(call, results, &edge.value, ASSIGN::REFERENCE_OR_VALUE);
    }
}

void find_run(const COLLECTION_CALL& how) { find(how.call, how.results, how.context, how.from_end(), how.all()); }

void get_at_end(const COLLECTION_CALL& how) {
    // An empty graph is refused here, as it has no first or last node whose value could be handed
    // out.
    GRAPH* graph = graph_of(how.call, true);
    hand_out(how.call, how.results, how.from_end() ? graph->last_node_value() : graph->first_node_value(),
             ASSIGN::REFERENCE_OR_VALUE);
}

// The `size` rows share a name and are told apart by their argument types, so a new variant needs
// a type list of its own. The rows of the find family all run find_run and differ only in
// direction and in whether the search goes on after a match.
const COLLECTION_METHOD_TABLE graph_functions{
    {{""}, [](const COLLECTION_CALL& how) { construct(how.call, how.results); }},
    {{"size", ARGUMENTS::NONE}, node_and_edge_counts},
    {{"size", ARGUMENTS::EXACTLY, "bool;"}, node_or_edge_count},
    {{"size", ARGUMENTS::EXACTLY, "int;"}, degree},
    {{"size", ARGUMENTS::EXACTLY, "int;char;"}, degree_in_direction},
    {{"size", ARGUMENTS::EXACTLY, "int;int;"}, edges_between},
    {{"size", ARGUMENTS::EXACTLY, "int;int;char;"}, edges_between_in_direction},
    {{"def", ARGUMENTS::SOME}, [](const COLLECTION_CALL& how) { edges_defined(how.call, how.results); }},
    {{"get"}, [](const COLLECTION_CALL& how) { get_values(how.call, how.results, ASSIGN::REFERENCE_OR_VALUE); }},
    {{"Get"}, [](const COLLECTION_CALL& how) { get_from_end(how.call, how.results); }},
    {{"[]"}, [](const COLLECTION_CALL& how) { get_values(how.call, how.results, ASSIGN::ALIAS); }},
    {{"graph"}, [](const COLLECTION_CALL& how) { subgraph(how.call, how.results); }},
    {{"get0", ARGUMENTS::NONE}, get_at_end},
    {{"Get0", ARGUMENTS::NONE}, get_at_end, DIRECTION::BACKWARD},
    {{"find"}, find_run},
    {{"Find"}, find_run, DIRECTION::BACKWARD},
    {{"find_all"}, find_run, DIRECTION::FORWARD, MATCHES::ALL},
    {{"Find_all"}, find_run, DIRECTION::BACKWARD, MATCHES::ALL},
    {{"args", ARGUMENTS::EXACTLY, "bool;"}, [](const COLLECTION_CALL& how) { all_values(how.call, how.results); }},
};

}  // namespace

bool builtin_graph_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                             CALL_ARG context) {
    // The call object bundles node, arguments and receiver for the checks made by the handlers
    // above. run_collection_method picks the row and its answer is returned unchanged.
    METHOD_CALL call(node, args, receiver, "graph", HANDLER::FUNCTIONS, function_name);
    return run_collection_method(graph_functions, call, results, context);
}
