/*
 * Turns the arguments of a search or key sort into a list of graph elements and runs the user's
 * code on them one at a time. check_graph_walk_args validates and builds the list; GRAPH_CODE_WALK
 * then binds the variables for a step and passes the value to its CODE_WALK. The steps hold raw
 * edge pointers, so they stay valid only while no part of the graph is freed. The count of freed
 * parts is therefore remembered at construction and compared before each binding.
 */
#include "collect/graph_walks.h"

#include <memory>

#include "eval/call_args.h"
#include "eval/element_lookups.h"
#include "object/object.h"
#include "object/any2.h"
#include "storage/graph.h"

// The caller owns the result and has to delete it.
OBJECT* new_int(long value) { return CALL_ARG::of_int(value).object; }

OBJECT* new_edge_address(long number, int target) {
    OBJECT* pair = new OBJECT(TYPE_LETTER::PAIR);
    OBJECT* first = new_int(number);
    OBJECT* second = new_int(target);
    // An int into an `any` component is always taken.
    (void)pair->data.pair->first.assign(first, ASSIGN::REFERENCE_OR_VALUE);
    (void)pair->data.pair->second.assign(second, ASSIGN::REFERENCE_OR_VALUE);
    // The pair has taken over the numbers by now, so the two temporaries can go.
    delete first;
    delete second;
    return pair;
}

char direction_arg(const METHOD_CALL& call, int i) {
    char direction = argument_value(call.args, i)->char_value();
    if (direction != '*' && direction != '+' && direction != '-') call.fail_message("erwricmalminplu");
    return direction;
}

GRAPH_WALK_ARGS check_graph_walk_args(const METHOD_CALL& call, GRAPH* graph) {
    const CALL_ARGS* args = call.args;
    call.check(check_arg_count_range(args, 2, 5));
    call.check(check_all_args_defined(args));
    call.check(check_arg_is_variable(args, 0, false));
    // The count decides what is walked: 2 means the nodes, 3 the edge list, 4 or 5 the chain of
    // the node at argument 2, where 5 adds a direction at argument 3. The code comes last, so with
    // five arguments its index is 4.
    int count = args->count;
    int node = -1;
    char direction = '*';
    if (count >= 3) {
        call.check(check_arg_is_variable(args, 1, false));
        call.check(check_arg_type(args, 1, TYPE_LETTER::PAIR, false));
    }
    if (count >= 4) {
        call.check(get_graph_node_arg(args, call.receiver, 2, false, nullptr));
        node = int_value_32(argument_value(args, 2));
    }
    if (count == 5) {
        call.check(check_arg_type(args, 3, TYPE_LETTER::CHAR, false));
        direction = direction_arg(call, 3);
    }
    call.check(check_arg_type(args, count - 1, TYPE_LETTER::CODE, false));
    GRAPH_WALK_ARGS shape;
    shape.code_index = count - 1;
    shape.edges = count >= 3;
    if (count == 2) {
        for (int i = 0; i < graph->node_count(); i++) shape.elements.push_back(GRAPH_STEP{i, nullptr});
    } else if (count == 3) {
        for (GRAPH_EDGE& edge : graph->edges()) {
            shape.elements.push_back(GRAPH_STEP{-1, &edge});
        }
    } else {
        for (CHAIN_ENTRY e : incidence_chain(graph->node(node))) {
            if (direction_selects(direction, e.leaves)) shape.elements.push_back(GRAPH_STEP{-1, e.edge});
        }
    }
    return shape;
}

GRAPH_CODE_WALK::GRAPH_CODE_WALK(const METHOD_CALL& call, const CALL_ARG& context, OBJECT* target,
                                 const GRAPH_WALK_ARGS& shape)
    : call_(call),
      graph_(target->data.graph),
      walk_(call, context, target, &target->data.graph->iteration_counter(), PASS::VARIABLE, shape.code_index),
      freed_(target->data.graph->parts_freed()) {}

// The walk's own check comes first, before the graph is asked for its count.
void GRAPH_CODE_WALK::check_intact() const {
    walk_.check_intact();
    if (graph_->parts_freed() != freed_) call_.fail_message("unzwaeite");
}

namespace {

// Gives one component of the pair variable the number: in place where it
// holds an int of its own, else by a new int that replaces its value.
const char* set_address_part(OBJECT* component, long value) {
    // The in-place write spares a new object for each edge. The unique_ptr below frees the
    // temporary int whether or not the replacement is refused.
    if (overwrite_component_int(component, value)) return nullptr;
    std::unique_ptr<OBJECT> number(new_int(value));
    return replace_value(component, number.get(), ASSIGN::REFERENCE_OR_VALUE, true);
}

}  // namespace

OBJECT* GRAPH_CODE_WALK::bind(const GRAPH_STEP& step) {
    // The previous step's code may have freed this element, so the check precedes any use of it.
    check_intact();
    if (step.edge == nullptr) return &graph_->node(step.node)->value;
    // The code may have given an `any` pair variable another type.
    call_.check(check_arg_type(call_.args, 1, TYPE_LETTER::PAIR, false));
    // Fetched anew for each step, because the code may have replaced the variable's contents.
    ANY2* pair = argument_value(call_.args, 1)->data.pair;
    const char* refusal = set_address_part(&pair->first, static_cast<long>(graph_->edge_number(step.edge)));
    if (refusal == nullptr) refusal = set_address_part(&pair->second, step.edge->target->index);
    call_.check(refusal);
    // The stored value itself and not a copy, so changes made by the code reach the graph.
    return &step.edge->value;
}

bool GRAPH_CODE_WALK::matches(const GRAPH_STEP& step) { return walk_.matches(bind(step)); }

OBJECT* GRAPH_CODE_WALK::key_of(const GRAPH_STEP& step) { return walk_.key_of(bind(step)); }
