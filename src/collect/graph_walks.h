// What the searches and the sorts by a key code of graph share: the shape
// of their arguments, which chooses the elements walked (the nodes, the
// edge list, or one node's incidence chain in a direction), and a code walk
// that binds the variable to each element's value and, for edges, the pair
// variable to its address. The code may change values but not the graph's
// structure.
#pragma once

#include <vector>

#include "collect/collection_rules.h"

class GRAPH;
struct GRAPH_EDGE;

// One element of a walk: a node (edge null) or an edge.
struct GRAPH_STEP {
    int node;
    GRAPH_EDGE* edge;
};

// The arguments (variable, [pair variable, [node, [direction]]], code),
// checked in order; `elements` lists what they select, in walking order.
struct GRAPH_WALK_ARGS {
    int code_index = 1;
    bool edges = false;
    std::vector<GRAPH_STEP> elements;
};

GRAPH_WALK_ARGS check_graph_walk_args(const METHOD_CALL& call, GRAPH* graph);

// A direction argument's value: '*', '+' or '-', else refused.
char direction_arg(const METHOD_CALL& call, int i);

// A new int value and a new pair of two ints.
OBJECT* new_int(long value);
OBJECT* new_edge_address(long number, int target);

class GRAPH_CODE_WALK {
public:
    GRAPH_CODE_WALK(const METHOD_CALL& call, const CALL_ARG& context, OBJECT* target, const GRAPH_WALK_ARGS& shape);

    // Raises when the code freed nodes or edges of the walked graph.
    void check_intact() const;
    bool matches(const GRAPH_STEP& step);
    OBJECT* key_of(const GRAPH_STEP& step);
    // The element's value and, for an edge, its address in the pair variable.
    OBJECT* bind(const GRAPH_STEP& step);

private:
    const METHOD_CALL& call_;
    GRAPH* graph_;
    CODE_WALK walk_;
    int freed_;
};
