// The procedures of graph: node and edge values set, nodes and edges
// inserted, deleted and moved, and the nodes, the edge list or one node's
// incidence chain reversed or sorted. Several addresses in one call all
// refer to the graph as it was before the call.
#include <vector>

#include "base/messages.h"
#include "base/string.h"
#include "base/run_scoped.h"
#include "base/small_buffer.h"
#include "collect/collection_methods.h"
#include "collect/collection_rules.h"
#include "collect/graph_walks.h"
#include "eval/call_args.h"
#include "eval/element_lookups.h"
#include "object/held_value.h"
#include "object/object.h"
#include "storage/graph.h"

namespace {

RUN_SCOPED<STRING> procedure_name;

// The receiver of a procedure that changes the graph's structure.
GRAPH* structure_target(const METHOD_CALL& call, OBJECT*& target, bool not_empty = false) {
    // Stricter than the target() and check_mutable() pair in set_values, since the callers here
    // add, remove or reorder parts. The sorts also need `target` itself, to place their hold on
    // it.
    target = call.changeable_target(not_empty);
    return target->data.graph;
}

// For callers that need the graph but not the object around it.
GRAPH* structure_target(const METHOD_CALL& call, bool not_empty = false) {
    OBJECT* target;
    return structure_target(call, target, not_empty);
}

// lower_letter folds both cases of the type letter, so either form of int counts as a node number.
// Whatever else arrives is treated as an edge pair, so callers check first that the type is one of
// the two.
bool is_node_arg(const METHOD_CALL& call, int i) {
    return lower_letter(argument_value(call.args, i)->type) == TYPE_LETTER::INT;
}

// The value of the node or edge that argument i names, or null when the
// argument fails its checks.
OBJECT* named_value(const METHOD_CALL& call, int i, bool from_end) {
    // The check functions return null for success and a message otherwise. Here a message is
    // turned into a null slot instead of being raised.
    if (check_arg_type_either(call.args, i, TYPE_LETTER::INT, TYPE_LETTER::PAIR, true) != nullptr) return nullptr;
    OBJECT* slot = nullptr;
    const char* failure = is_node_arg(call, i) ? get_graph_node_arg(call.args, call.receiver, i, from_end, &slot)
                                               : get_graph_edge_arg(call.args, call.receiver, i, slot);
    return failure == nullptr ? slot : nullptr;
}

// Refuses a `set` of several values before the first changes when a value
// that it would replace is held. The look-up stops at the first part that
// fails, which the `set` itself reports in its turn.
void refuse_held_replaced(const METHOD_CALL& call, bool from_end) {
    // With fewer than four arguments there is at most one pair, so no earlier change could be left
    // behind by a refusal.
    if (held_values == 0 || call.args->count < 4) return;
    for (int i = 0; i < call.args->count; i += 2) {
        OBJECT* slot = named_value(call, i, from_end);
        if (slot == nullptr) return;
        if (holds_held_value(slot)) call.fail(held_value_text());
    }
}

// Replaces values and leaves the structure alone, so each slot can be looked up just before its
// own replacement: an earlier pair does not shift the address of a later one. The arguments
// alternate, with addresses at even positions and new values at odd ones.
void set_values(const METHOD_CALL& call, bool from_end) {
    call.target();
    call.check_mutable();
    call.check_pairs();
    // Must stay ahead of the loop, which replaces values pair by pair from the left.
    refuse_held_replaced(call, from_end);
    for (int i = 0; i < call.args->count; i += 2) {
        call.check(check_arg_type_either(call.args, i, TYPE_LETTER::INT, TYPE_LETTER::PAIR, true));
        OBJECT* slot;
        // Only node numbers can be counted from the end; an edge address is read the same way for
        // `set` and `Set`.
        if (is_node_arg(call, i)) {
            call.check(get_graph_node_arg(call.args, call.receiver, i, from_end, &slot));
        } else {
            call.check(get_graph_edge_arg(call.args, call.receiver, i, slot));
        }
        OBJECT* source;
        ASSIGN mode;
        stored_form(call, i + 1, false, source, mode);
        call.check(replace_value(slot, source, mode, false));
    }
}

// Resolves all addresses before the first insertion, because an inserted node changes the
// numbering that the remaining addresses rely on. Each pair is then entered from left to right.
void insert_items(const METHOD_CALL& call) {
    GRAPH* graph = structure_target(call);
    call.check_pairs();
    int pairs = call.args->count / 2;
    SMALL_BUFFER<int, 8> positions(static_cast<std::size_t>(pairs));
    SMALL_BUFFER<int, 8> targets(static_cast<std::size_t>(pairs));
    call.check(get_graph_edges_args(call.args, call.receiver, positions.data(), targets.data()));
    for (int p = 0; p < pairs; p++) {
        OBJECT* source;
        ASSIGN mode;
        // Pair p has its value at argument 2p + 1, so six arguments make three pairs with values
        // at 1, 3 and 5.
        stored_form(call, 2 * p + 1, false, source, mode);
        // A target of -1 marks a node position. Only the edge insertion returns a refusal that has
        // to be checked.
        if (targets[p] == -1) {
            graph->insert_node(positions[p], source, mode);
        } else {
            call.check(graph->insert_edge(positions[p], targets[p], source, mode));
        }
    }
}

// The counterpart of insert_items for nodes alone. The positions are worked out from the node
// count before the first insertion, so the loop must not start until all of them are known.
void insert_from_end(const METHOD_CALL& call) {
    GRAPH* graph = structure_target(call);
    call.check_pairs();
    std::vector<int> positions(static_cast<std::size_t>(call.args->count / 2));
    call.check(get_insert_positions_args(call.args, graph->node_count(), true, TYPE_LETTER::GRAPH, positions.data()));
    for (std::size_t p = 0; p < positions.size(); p++) {
        OBJECT* source;
        ASSIGN mode;
        stored_form(call, static_cast<int>(2 * p + 1), false, source, mode);
        graph->insert_node(positions[p], source, mode);
    }
}

void add_nodes(const METHOD_CALL& call, bool at_front) {
    GRAPH* graph = structure_target(call);
    for (int i = 0; i < call.args->count; i++) {
        OBJECT* source;
        ASSIGN mode;
        stored_form(call, i, false, source, mode);
        // The values are entered one at a time in argument order. At the front each goes before
        // the previous one, so a, b, c end up as c, b, a.
        if (at_front) {
            graph->prepend_node(source, mode);
        } else {
            graph->append_node(source, mode);
        }
    }
}

// Works in two phases: the argument check marks the nodes and edges to go, then delete_marked
// removes them together. No number shifts while addresses are still being read.
void delete_items(const METHOD_CALL& call) {
    GRAPH* graph = structure_target(call);
    call.check(check_arg_count_range(call.args, 1, -1));
    const char* failure = get_graph_delete_edges_args(call.args, call.receiver);
    if (failure != nullptr) {
        // Some arguments may have been marked before the bad one. The marks must be cleared before
        // call.fail, which does not return, or a later deletion would take those parts too.
        graph->clear_marks();
        call.fail(failure);
    }
    graph->delete_marked();
}

void delete_from_end(const METHOD_CALL& call) {
    GRAPH* graph = structure_target(call);
    call.check(check_arg_count_range(call.args, 1, -1));
    std::vector<int> indices(static_cast<std::size_t>(call.args->count));
    call.check(get_delete_indices_args(call.args, graph->node_count(), true, TYPE_LETTER::GRAPH, indices.data()));
    // Every node that goes, with its edges, is asked about before the first.
    if (held_values != 0 && indices.size() > 1)
        for (int position : positions_before_deletions(indices)) graph->refuse_node_removal(position);
    // Deletes one node after another, with indices that allow for the nodes already gone: to
    // remove nodes 1 and 3, the second index is 2. That is why the look-ahead above turns them
    // back into the numbers before the call.
    for (int index : indices) graph->delete_node(index);
}

// Takes two pairs, the edge's present address and its new one, each made of an edge number and a
// target node.
void move_edge(const METHOD_CALL& call) {
    GRAPH* graph = structure_target(call);
    int old_number, old_target, new_number, new_target;
    call.check(check_arg_pair_types(call.args, 0, old_number, old_target));
    call.check(check_arg_pair_types(call.args, 1, new_number, new_target));
    int checked[] = {old_number, old_target, new_number, new_target};
    for (int k = 0; k < 4; k++) {
        // Even entries are edge numbers and are only kept from being negative here; odd entries
        // are nodes and must also lie below the node count. With three nodes, a move from (0, 2)
        // to (1, 3) fails at k = 3, because 3 is not below 3.
        bool bad = k % 2 == 0 ? checked[k] < 0 : checked[k] < 0 || checked[k] >= graph->node_count();
        if (bad) call.fail(STRING(0, message_text("knoexinic"), checked[k]).text());
    }
    REFUSABLE<GRAPH_EDGE*> edge = graph->edge_checked(old_number, old_target);
    // The refusal is checked before edge.value is used, since a refused look-up has no edge to
    // move.
    call.check(edge.refusal);
    call.check(graph->move_edge(edge.value, new_number, new_target));
}

void flip(const METHOD_CALL& call) {
    GRAPH* graph = structure_target(call);
    // True reverses the nodes, false the edge list.
    if (argument_value(call.args, 0)->bool_value() != 0) {
        graph->reverse_nodes();
    } else {
        graph->reverse_edges();
    }
}

// Sorts by `keys` what the `sort` of the call names, under a hold: the
// comparisons may run a user type's operator `<`.
void sort_by(const METHOD_CALL& call, OBJECT* target, std::vector<OBJECT*>& keys, bool nodes, int node, char direction,
             bool ascending) {
    GRAPH* graph = target->data.graph;
    const char* failure;
    {
        // The inner block limits the hold to the sort itself, so it is released before the sort's
        // own failure is raised below.
        WALK_HOLD hold(call, target, &graph->iteration_counter());
        // Taken before the first comparison. A different count afterwards means that user code
        // freed nodes or edges during the sort.
        int freed = graph->parts_freed();
        // A node number of 0 or more selects that node's chain and takes precedence over `nodes`,
        // which counts only when `node` is -1.
        if (node >= 0) {
            failure = graph->sort_incident_edges(keys.data(), ascending, node, direction);
        } else if (nodes) {
            failure = graph->sort_nodes(keys.data(), ascending);
        } else {
            failure = graph->sort_edges(keys.data(), ascending);
        }
        // Both integrity checks come before `failure` is looked at, so a damaged walk is reported
        // first.
        hold.check_intact();
        if (graph->parts_freed() != freed) call.fail_message("unzwaeite");
    }
    call.check(failure);
}

// `whole` sorts all nodes or all edges (the argument a bool), else the
// incidence chain of a node in a direction (an int and a char).
void sort_values(const METHOD_CALL& call, bool whole, bool ascending) {
    OBJECT* target;
    GRAPH* graph = structure_target(call, target);
    std::vector<OBJECT*> objects;
    int node = -1;
    char direction = '*';
    bool nodes = false;
    if (whole) {
        nodes = argument_value(call.args, 0)->bool_value() != 0;
        if (nodes) {
            for (int i = 0; i < graph->node_count(); i++) objects.push_back(&graph->node(i)->value);
        } else {
            for (GRAPH_EDGE& e : graph->edges()) objects.push_back(&e.value);
        }
    } else {
        call.check(get_graph_node_arg(call.args, call.receiver, 0, false, nullptr));
        node = int_value_32(argument_value(call.args, 0));
        direction = direction_arg(call, 1);
        // The sort receives a bare pointer without a length, so the keys must be exactly the edges
        // it will select. Node and direction are therefore the same here and in the call to
        // sort_by.
        for (CHAIN_ENTRY e : incidence_chain(graph->node(node))) {
            if (direction_selects(direction, e.leaves)) objects.push_back(&e.edge->value);
        }
    }
    // Nothing can change order among zero or one elements, so no hold is taken and no comparison
    // runs.
    if (objects.size() < 2) return;
    // Declared at this level so that it lives until sort_by has returned.
    SORT_KEYS watchers;
    watch_sort_objects(objects, watchers);
    sort_by(call, target, objects, nodes, node, direction, ascending);
}

// Computes all keys first and sorts afterwards, so the key code runs once per element and not once
// per comparison.
void sort_by_code(const METHOD_CALL& call, const CALL_ARG& context, bool ascending) {
    OBJECT* target;
    GRAPH* graph = structure_target(call, target);
    GRAPH_WALK_ARGS shape = check_graph_walk_args(call, graph);
    // With fewer than two elements the key code does not run at all.
    if (shape.elements.size() < 2) return;
    SORT_KEYS keys;
    {
        // The block ends the code walk before sort_by takes its own hold on the same graph.
        GRAPH_CODE_WALK walk(call, context, target, shape);
        for (const GRAPH_STEP& step : shape.elements) keys.keys.push_back(walk.key_of(step));
        // bind checks before each step, so the code run for the last element is covered only by
        // this call.
        walk.check_intact();
    }
    int count = call.args->count;
    int node = count >= 4 ? int_value_32(argument_value(call.args, 2)) : -1;
    char direction = count == 5 ? argument_value(call.args, 3)->char_value() : '*';
    sort_by(call, target, keys.keys, count == 2, node, direction, ascending);
}

// These wrappers fit the handlers to the table's signature. `Set` and `Sort` share them with `set`
// and `sort`, and DIRECTION::BACKWARD reaches the handler through from_end() or ascending().
void set_run(const COLLECTION_CALL& how) { set_values(how.call, how.from_end()); }
void append_run(const COLLECTION_CALL& how) { add_nodes(how.call, false); }
void sort_whole_run(const COLLECTION_CALL& how) { sort_values(how.call, true, how.ascending()); }
void sort_chain_run(const COLLECTION_CALL& how) { sort_values(how.call, false, how.ascending()); }
void sort_by_code_run(const COLLECTION_CALL& how) { sort_by_code(how.call, how.context, how.ascending()); }

// `del` without arguments is no method of a graph; the rows of one name are
// tried in their order, so the plain sorts come before those by a code.
const COLLECTION_METHOD_TABLE graph_procedures{
    {{"set"}, set_run},
    {{"Set"}, set_run, DIRECTION::BACKWARD},
    {{"ins"}, [](const COLLECTION_CALL& how) { insert_items(how.call); }},
    {{"Ins"}, [](const COLLECTION_CALL& how) { insert_from_end(how.call); }},
    {{""}, append_run},
    {{"Ins0"}, append_run},
    {{"ins0"}, [](const COLLECTION_CALL& how) { add_nodes(how.call, true); }},
    {{"del0", ARGUMENTS::NONE},
     [](const COLLECTION_CALL& how) { structure_target(how.call, true)->delete_first_node(); }},
    {{"Del0", ARGUMENTS::NONE},
     [](const COLLECTION_CALL& how) { structure_target(how.call, true)->delete_last_node(); }},
    {{"del", ARGUMENTS::SOME}, [](const COLLECTION_CALL& how) { delete_items(how.call); }},
    {{"Del"}, [](const COLLECTION_CALL& how) { delete_from_end(how.call); }},
    {{"move", ARGUMENTS::EXACTLY, "any2;any2;"}, [](const COLLECTION_CALL& how) { move_edge(how.call); }},
    {{"flip", ARGUMENTS::EXACTLY, "bool;"}, [](const COLLECTION_CALL& how) { flip(how.call); }},
    {{"sort", ARGUMENTS::EXACTLY, "bool;"}, sort_whole_run},
    {{"Sort", ARGUMENTS::EXACTLY, "bool;"}, sort_whole_run, DIRECTION::BACKWARD},
    {{"sort", ARGUMENTS::EXACTLY, "int;char;"}, sort_chain_run},
    {{"Sort", ARGUMENTS::EXACTLY, "int;char;"}, sort_chain_run, DIRECTION::BACKWARD},
    {{"sort"}, sort_by_code_run},
    {{"Sort"}, sort_by_code_run, DIRECTION::BACKWARD},
};

}  // namespace

bool builtin_graph_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context) {
    // Built with HANDLER::PROCEDURES and run with a null result list, since the handlers in this
    // table hand out no values.
    METHOD_CALL call(node, args, receiver, "graph", HANDLER::PROCEDURES, procedure_name);
    return run_collection_method(graph_procedures, call, nullptr, context);
}
