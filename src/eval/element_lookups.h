// The lookups that turn the index arguments of the collection methods into
// what a method works on: an element of a list, array, array2 or pair, or the
// adjusted indices of a deletion or insertion at several places in one call.
//
// Each returns null on success and otherwise the finished message in the
// argument buffer (call_args.h), which the calling method raises. Outputs are
// meaningful only on success. Index values are the 32-bit values of int
// arguments; everything derived from them (counting from the end, shifting)
// is formed in 64 bits, so no index wraps into a valid position.
#pragma once

#include "object/call_arg.h"

struct CALL_ARGS;
enum class TYPE_LETTER : char;  // the type letter of an object (object/object.h)

// The element of the list or args receiver at index argument i; with
// `from_end` the index counts from the last element.
[[nodiscard]] const char* get_list_elem_arg(const CALL_ARGS* args, CALL_ARG receiver, int i, bool from_end,
                                            OBJECT*& element);

// Every argument an index of a container of `length` elements, for deleting
// one after another: indices[k] names, when the deletions before it are done,
// the element that argument k named before the call. `kind` is the receiver's
// letter lowered: g a graph, l or y a list, any other a string; it chooses the
// text of an index failure. `indices` holds args->count entries.
[[nodiscard]] const char* get_delete_indices_args(const CALL_ARGS* args, int length, bool from_end, TYPE_LETTER kind,
                                                  int* indices);

// The positions of (position, value) argument pairs, for inserting one after
// another: positions[p] is where pair p's value goes once the earlier pairs
// are inserted, so that each lands where its position named it before the
// call. The caller has checked that the count is positive and even;
// `positions` holds args->count / 2 entries.
[[nodiscard]] const char* get_insert_positions_args(const CALL_ARGS* args, int length, bool from_end, TYPE_LETTER kind,
                                                    int* positions);

// The element of the array receiver at index argument i (from the end with
// `from_end`); it must be defined. `element` may be null: then only the test.
[[nodiscard]] const char* get_array_elem_arg(const CALL_ARGS* args, CALL_ARG receiver, int i, bool from_end,
                                             OBJECT** element);
// The same test, giving the index of the defined slot instead of its element.
[[nodiscard]] const char* get_array_elem_index(const CALL_ARGS* args, CALL_ARG receiver, int i, bool from_end,
                                               int& index);

// The cell of the array2 receiver at the index arguments i (row) and j
// (column); it must be defined. `element` may be null.
[[nodiscard]] const char* get_array2_elem_args(const CALL_ARGS* args, CALL_ARG receiver, int i, int j, bool from_end,
                                               OBJECT** element);

// The component of the pair receiver named by index argument i (0 the
// first, 1 the second), the embedded object itself. `element` may be null.
[[nodiscard]] const char* get_pair_elem_arg(const CALL_ARGS* args, CALL_ARG receiver, int i, OBJECT** element);

// The index value of argument i, counted from the end of `length` elements
// when asked (length - 1 - n), in 64 bits.
long long index_from_arg(const CALL_ARGS* args, int i, bool from_end, int length);

// Checks that argument i is an int with a value, as check_arg_type does with
// not_empty, and gives its index_from_arg; the failure of the check, or null.
[[nodiscard]] const char* checked_index_arg(const CALL_ARGS* args, int i, bool from_end, int length, long long& index);

// A 64-bit index as messages show it: saturated to the int range.
int shown_index(long long index);

struct TREE_NODE;

// The value stored in the hash receiver under key argument i (the key
// stored as resolve_call_arg gives it: by reference or by value).
[[nodiscard]] const char* get_hash_elem_arg(const CALL_ARGS* args, TREE_NODE* node, CALL_ARG receiver, int i,
                                            OBJECT*& value);
// Key argument i as found in the set receiver: its object and binding mode.
[[nodiscard]] const char* get_set_elem_arg(const CALL_ARGS* args, TREE_NODE* node, CALL_ARG receiver, int i,
                                           OBJECT*& key, ASSIGN& binding_mode);

// The value of the graph node at index argument i (from the end with
// `from_end`). `value` may be null: then only the test.
[[nodiscard]] const char* get_graph_node_arg(const CALL_ARGS* args, CALL_ARG receiver, int i, bool from_end,
                                             OBJECT** value);
// The value of the node (an int argument) or of the edge (an any2 argument
// of edge number and target index) that argument i names.
[[nodiscard]] const char* get_graph_edge_arg(const CALL_ARGS* args, CALL_ARG receiver, int i, OBJECT*& value);
// Argument i as (node index, -1) or as an edge address (number, target).
// With `new_edge` an edge need not exist: its number must not be negative
// and its target must be a node.
[[nodiscard]] const char* get_graph_edge_ends_arg(const CALL_ARGS* args, CALL_ARG receiver, int i, bool new_edge,
                                                  int& first, int& second);
// Argument i, an any2, as the address of a new edge.
[[nodiscard]] const char* check_graph_edge_arg(const CALL_ARGS* args, CALL_ARG receiver, int i, int& first,
                                               int& second);
// Marks the nodes (with their edges) and the edges that the arguments name
// for deletion; naming one twice, also through a node, is refused.
[[nodiscard]] const char* get_graph_delete_edges_args(const CALL_ARGS* args, CALL_ARG receiver);
// The addresses of (address, value) argument pairs for inserting nodes and
// edges one after another: positions[p] and targets[p] name, when pair p is
// inserted, the nodes that the user named in the graph before the call
// (targets[p] is -1 for a node). An int address equal to the node count
// appends a node. The caller has checked that the count is positive and
// even; both arrays hold args->count / 2 entries.
[[nodiscard]] const char* get_graph_edges_args(const CALL_ARGS* args, CALL_ARG receiver, int* positions, int* targets);
