// The functions of graph: counts and degrees, tests of edges, node and edge
// values by copy or by alias, subgraphs, searches over nodes, edges and
// incidence chains, and all values. None changes the graph.
#include <vector>

#include "base/string.h"
#include "collect/clear_statics.h"
#include "collect/collection_methods.h"
#include "collect/collection_rules.h"
#include "collect/graph_walks.h"
#include "eval/call_args.h"
#include "eval/element_lookups.h"
#include "object/object.h"
#include "storage/graph.h"
#include "object/signature.h"

namespace {

STRING function_name;

GRAPH* graph_of(const METHOD_CALL& call, bool not_empty = false) { return call.target(not_empty)->data.graph; }

void construct(const METHOD_CALL& call, RESULT_LIST* results) {
    OBJECT* made = new OBJECT(TYPE_LETTER::GRAPH);
    results->append(CALL_ARG(made, PASS::CONSTANT_RESULT, true));
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* source;
        ASSIGN mode;
        stored_form(call, i, false, source, mode);
        made->data.graph->append_node(source, mode);
    }
}

int node_arg(const METHOD_CALL& call, int i) {
    call.check(get_graph_node_arg(call.args, call.receiver, i, false, nullptr));
    return int_value_32(argument_value(call.args, i));
}

void sizes(const METHOD_CALL& call, RESULT_LIST* results) {
    GRAPH* graph = graph_of(call);
    if (call.key_is("size" SIGNATURE_SEPARATOR_TEXT)) {
        hand_out_int(results, graph->node_count);
        hand_out_int(results, graph->edge_count);
    } else if (call.key_is("size" SIGNATURE_SEPARATOR_TEXT "bool;" SIGNATURE_SEPARATOR_TEXT)) {
        bool nodes = argument_value(call.args, 0)->bool_value() != 0;
        hand_out_int(results, nodes ? graph->node_count : graph->edge_count);
    } else if (call.key_is("size" SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT)) {
        hand_out_int(results, graph->degree(node_arg(call, 0), '*'));
    } else if (call.key_is("size" SIGNATURE_SEPARATOR_TEXT "int;char;" SIGNATURE_SEPARATOR_TEXT)) {
        int node = node_arg(call, 0);
        hand_out_int(results, graph->degree(node, direction_arg(call, 1)));
    } else if (call.key_is("size" SIGNATURE_SEPARATOR_TEXT "int;int;" SIGNATURE_SEPARATOR_TEXT)) {
        int node = node_arg(call, 0);
        hand_out_int(results, graph->edge_count_between(node, node_arg(call, 1), '*'));
    } else {
        int node = node_arg(call, 0);
        int other = node_arg(call, 1);
        hand_out_int(results, graph->edge_count_between(node, other, direction_arg(call, 2)));
    }
}

bool is_size_key(const METHOD_CALL& call) {
    return call.key_is("size" SIGNATURE_SEPARATOR_TEXT) ||
           call.key_is("size" SIGNATURE_SEPARATOR_TEXT "bool;" SIGNATURE_SEPARATOR_TEXT) ||
           call.key_is("size" SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT) ||
           call.key_is("size" SIGNATURE_SEPARATOR_TEXT "int;char;" SIGNATURE_SEPARATOR_TEXT) ||
           call.key_is("size" SIGNATURE_SEPARATOR_TEXT "int;int;" SIGNATURE_SEPARATOR_TEXT) ||
           call.key_is("size" SIGNATURE_SEPARATOR_TEXT "int;int;char;" SIGNATURE_SEPARATOR_TEXT);
}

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
    graph_of(call);
    if (mode == ASSIGN::ALIAS) call.check_mutable();
    call.check(check_arg_count_range(call.args, 1, -1));
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* value;
        call.check(get_graph_edge_arg(call.args, call.receiver, i, value));
        hand_out(call, results, value, mode);
    }
}

void get_from_end(const METHOD_CALL& call, RESULT_LIST* results) {
    graph_of(call);
    call.check(check_arg_count_range(call.args, 1, -1));
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* value;
        call.check(get_graph_node_arg(call.args, call.receiver, i, true, &value));
        hand_out(call, results, value, ASSIGN::REFERENCE_OR_VALUE);
    }
}

void subgraph(const METHOD_CALL& call, RESULT_LIST* results) {
    GRAPH* graph = graph_of(call);
    OBJECT* made = new OBJECT(TYPE_LETTER::GRAPH);
    results->append(CALL_ARG(made, PASS::CONSTANT_RESULT, true));
    std::vector<int> nodes, numbers, targets;
    for (int i = 0; i < call.args->count; i++) {
        int first, second;
        call.check(get_graph_edge_ends_arg(call.args, call.receiver, i, false, first, second));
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

void find(const METHOD_CALL& call, RESULT_LIST* results, const CALL_ARG& context) {
    OBJECT* target = call.target();
    GRAPH* graph = target->data.graph;
    GRAPH_WALK_ARGS shape = check_graph_walk_args(call, graph);
    if (shape.elements.empty()) return;
    bool backwards = find_from_end(call);
    bool all = find_all(call);
    GRAPH_CODE_WALK walk(call, context, target, shape);
    std::size_t count = shape.elements.size();
    for (std::size_t step = 0; step < count; step++) {
        const GRAPH_STEP& element = shape.elements[backwards ? count - 1 - step : step];
        if (!walk.matches(element)) continue;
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

void all_values(const METHOD_CALL& call, RESULT_LIST* results) {
    GRAPH* graph = graph_of(call);
    if (argument_value(call.args, 0)->bool_value() != 0) {
        for (int i = 0; i < graph->node_count; i++)
            hand_out(call, results, &graph->nodes[i]->value, ASSIGN::REFERENCE_OR_VALUE);
        return;
    }
    for (GRAPH_EDGE& edge : graph->edges()) {
        hand_out(call, results, &edge.value, ASSIGN::REFERENCE_OR_VALUE);
    }
}

}  // namespace

bool builtin_graph_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                             CALL_ARG context) {
    METHOD_CALL call(node, args, receiver, "graph", HANDLER::FUNCTIONS, function_name);
    if (call.key_starts(SIGNATURE_SEPARATOR_TEXT)) {
        construct(call, results);
    } else if (is_size_key(call)) {
        sizes(call, results);
    } else if (call.key_starts("def" SIGNATURE_SEPARATOR_TEXT) && !call.key_is("def" SIGNATURE_SEPARATOR_TEXT)) {
        edges_defined(call, results);
    } else if (call.key_starts("get" SIGNATURE_SEPARATOR_TEXT)) {
        get_values(call, results, ASSIGN::REFERENCE_OR_VALUE);
    } else if (call.key_starts("Get" SIGNATURE_SEPARATOR_TEXT)) {
        get_from_end(call, results);
    } else if (call.key_starts("[]" SIGNATURE_SEPARATOR_TEXT)) {
        get_values(call, results, ASSIGN::ALIAS);
    } else if (call.key_starts("graph" SIGNATURE_SEPARATOR_TEXT)) {
        subgraph(call, results);
    } else if (call.key_is("get0" SIGNATURE_SEPARATOR_TEXT)) {
        hand_out(call, results, graph_of(call, true)->first_node_value(), ASSIGN::REFERENCE_OR_VALUE);
    } else if (call.key_is("Get0" SIGNATURE_SEPARATOR_TEXT)) {
        hand_out(call, results, graph_of(call, true)->last_node_value(), ASSIGN::REFERENCE_OR_VALUE);
    } else if (is_find_key(call)) {
        find(call, results, context);
    } else if (call.key_is("args" SIGNATURE_SEPARATOR_TEXT "bool;" SIGNATURE_SEPARATOR_TEXT)) {
        all_values(call, results);
    } else {
        return false;
    }
    return true;
}

void graph_function_names_clear() { function_name.clear(); }
