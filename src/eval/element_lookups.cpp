/*
 * Turns the arguments of a collection call into checked indices, keys, elements, graph nodes and
 * edge addresses. A lookup returns null on success or else the failure text, and its results,
 * handed out through reference or pointer parameters, count only after null. The usual course is
 * to check the argument's type, read its number, turn a position counted from the end into one
 * counted from the start, and test it against the receiver behind its links. The lookups for
 * several insertions or deletions also shift later addresses, so that they hold when the changes
 * are applied one after another in argument order.
 */
#include "eval/element_lookups.h"

#include <climits>
#include <vector>

#include "base/fast_paths.h"
#include "base/messages.h"
#include "base/small_buffer.h"
#include "base/str_data.h"
#include "base/string.h"
#include "eval/call_args.h"
#include "object/any2.h"
#include "object/element_services.h"
#include "object/object.h"
#include "storage/array.h"
#include "storage/array2.h"
#include "storage/graph.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"

namespace {

// Copies the text into the buffer that argument_message_buffer hands out, so the returned pointer
// does not depend on the STRING a caller built for the message. That temporary lives until the end
// of the caller's full expression, long enough for the copy. A later failure written to the same
// buffer replaces the text.
const char* fail(const char* text) {
    STRING& buffer = argument_message_buffer();
    buffer = text;
    return buffer.text();
}

const char* fail_index(MESSAGE_KEY key, long long index) {
    return fail(STRING(0, message_text(key), shown_index(index)).text());
}

const char* fail_index_length(MESSAGE_KEY key, long long index, int length) {
    return fail(STRING(0, message_text(key), shown_index(index), length).text());
}

// The cast-free access to `data` in the callers rests on this: a receiver may be an alias or a
// link, and the payload is read from the object at the end of both.
OBJECT* receiver_value(CALL_ARG receiver) { return receiver.object->follow_alias_chain_then_reference(); }

// The failure text of an index outside the container, by the container kind.
const char* range_failure(TYPE_LETTER kind, long long index, int length) {
    if (kind == TYPE_LETTER::GRAPH) return fail_index("knoexinic", index);
    if (kind == TYPE_LETTER::LIST || kind == TYPE_LETTER::ARGS) return fail_index_length("unzindlislae", index, length);
    return fail_index_length("unzindstrlae", index, length);
}

}  // namespace

// Clamps an index for display only. Counting from the end can leave the int range: length 5 and a
// written -2147483648 give 5 - 1 + 2147483648 = 2147483652, shown as 2147483647.
int shown_index(long long index) {
    if (index > INT_MAX) return INT_MAX;
    if (index < INT_MIN) return INT_MIN;
    return static_cast<int>(index);
}

// Neither the type nor the range is tested here. From the end, 0 names the last place: with length
// 5, 0 gives 4 and 5 gives -1, which a caller's range test must catch. The subtraction runs in
// long long so that an extreme int cannot overflow.
long long index_from_arg(const CALL_ARGS* args, int i, bool from_end, int length) {
    long long n = int_value_32(argument_value(args, i));
    return from_end ? static_cast<long long>(length) - 1 - n : n;
}

// Checks the type and value but not the range: `index` may come out negative or past the length,
// and the callers test it before narrowing it to int. It is written only on success.
const char* checked_index_arg(const CALL_ARGS* args, int i, bool from_end, int length, long long& index) {
    // The argument is resolved once: an int with a value at the end of its
    // links, a walk's loop variable too, passes the check as it is.
    OBJECT* value = argument_value(args, i);
    if (value == nullptr || !is_either_case_of(value->type, TYPE_LETTER::INT) || !value->has_int_payload() ||
        value->int_is_empty()) {
        // Whatever the quick test does not recognise goes through the full check, which also makes
        // the message. If that passes, the argument is fetched again, since the first fetch may
        // have given null.
        if (const char* failure = check_arg_type(args, i, TYPE_LETTER::INT, true)) return failure;
        value = argument_value(args, i);
    }
    long long n = int_value_32(value);
    index = from_end ? static_cast<long long>(length) - 1 - n : n;
    return nullptr;
}

const char* get_list_elem_arg(const CALL_ARGS* args, CALL_ARG receiver, int i, bool from_end, OBJECT*& element) {
    VALUE_LIST* list = receiver_value(receiver)->data.list;
    long long n;
    if (const char* failure = checked_index_arg(args, i, from_end, list->count, n)) return failure;
    if (n < 0 || n >= list->count) return fail_index_length("unzindlislae", n, list->count);
    // The range test above makes the narrowing to int lossless. A refusal by the list is returned
    // as it stands, and `element` is assigned even then, so it must not be used before the result
    // is found to be null.
    REFUSABLE<OBJECT*> found = list->at(static_cast<int>(n));
    element = found.value;
    return found.refusal;
}

// Fills `indices`, which needs room for args->count numbers, with positions for deleting one after
// another. Deleting 1, 3 and 0 from five elements gives 1, 2 and 0: once place 1 is gone, the
// element from place 3 stands at 2, while place 0 has not moved. After a failure the array may be
// partly filled.
const char* get_delete_indices_args(const CALL_ARGS* args, int length, bool from_end, TYPE_LETTER kind, int* indices) {
    int count = args->count;
    std::vector<int> normalised(static_cast<std::size_t>(count));
    for (int k = 0; k < count; k++) {
        if (const char* failure = check_arg_type(args, k, TYPE_LETTER::INT, true)) return failure;
        long long n = int_value_32(argument_value(args, k));
        // The number is tested as written, before it is turned round, so the message shows what
        // the caller wrote.
        if (n < 0 || n >= length) return range_failure(kind, n, length);
        if (from_end) n = length - 1 - n;
        normalised[k] = static_cast<int>(n);
        indices[k] = static_cast<int>(n);
    }
    for (int k = 0; k < count; k++) {
        for (int m = k + 1; m < count; m++) {
            if (normalised[m] == normalised[k]) {
                // Undoes the count from the end for the message: with length 5, a doubled 0 from
                // the end is held as 4 and reported as 0.
                long long written = from_end ? static_cast<long long>(length) - 1 - normalised[k] : normalised[k];
                return fail_index("mehind", written);
            }
            // The comparison uses the unshifted positions in `normalised`; comparing the entries
            // of `indices`, already lowered by earlier deletions, would mix positions from
            // different stages.
            if (normalised[m] > normalised[k]) indices[m]--;
        }
    }
    return nullptr;
}

// Reads arguments as pairs of position and inserted value, and gives positions for inserting one
// after another. Inserting "ab" at 1 and then "c" at 1 into a str gives 1 and 3, so a later
// insertion at the same place lands behind the earlier one. An unpaired last argument is not
// looked at.
const char* get_insert_positions_args(const CALL_ARGS* args, int length, bool from_end, TYPE_LETTER kind,
                                      int* positions) {
    int pairs = args->count / 2;
    std::vector<int> named(static_cast<std::size_t>(pairs));
    std::vector<long long> sizes(static_cast<std::size_t>(pairs), 1);
    for (int k = 0; k < 2 * pairs; k++) {
        int p = k / 2;
        if (k % 2 == 0) {
            if (const char* failure = check_arg_type(args, k, TYPE_LETTER::INT, true)) return failure;
            long long n = int_value_32(argument_value(args, k));
            // `length` itself is allowed, as the place behind the last element. From the end, 0
            // therefore becomes `length`, without the minus one that element indices need.
            if (n < 0 || n > length) return range_failure(kind, n, length);
            if (from_end) n = length - n;
            named[p] = static_cast<int>(n);
            // For a graph, a list or ARGS the inserted value is not checked here and keeps its
            // preset size of one place; for other kinds it must be a str and takes up its text's
            // length, with a null payload counting as zero.
            positions[p] = static_cast<int>(n);
        } else if (kind != TYPE_LETTER::GRAPH && kind != TYPE_LETTER::LIST && kind != TYPE_LETTER::ARGS) {
            if (const char* failure = check_arg_type(args, k, TYPE_LETTER::STR, false)) return failure;
            STR_DATA* text = argument_value(args, k)->data.str;
            sizes[p] = text == nullptr ? 0 : text->text.length();
        }
    }
    for (int p = 0; p < pairs; p++) {
        for (int q = p + 1; q < pairs; q++) {
            if (named[q] >= named[p]) {
                // Added in long long because several long texts can push a position past INT_MAX;
                // that is reported as a range failure instead of wrapping.
                long long moved = static_cast<long long>(positions[q]) + sizes[p];
                if (moved > INT_MAX) return range_failure(kind, moved, length);
                positions[q] = static_cast<int>(moved);
            }
        }
    }
    return nullptr;
}

const char* get_array_elem_index(const CALL_ARGS* args, CALL_ARG receiver, int i, bool from_end, int& index) {
    ARRAY* array = receiver_value(receiver)->data.array;
    long long n;
    if (const char* failure = checked_index_arg(args, i, from_end, array->size(), n)) return failure;
    // The order matters: is_defined is asked only once the index is known to lie inside. An index
    // outside and an undefined slot give the same message.
    if (n < 0 || n >= array->size() || !array->is_defined(static_cast<int>(n))) return fail_index("indnicdef", n);
    index = static_cast<int>(n);
    return nullptr;
}

// Passing null for `element` asks for the check alone.
const char* get_array_elem_arg(const CALL_ARGS* args, CALL_ARG receiver, int i, bool from_end, OBJECT** element) {
    int index = 0;
    if (const char* failure = get_array_elem_index(args, receiver, i, from_end, index)) return failure;
    if (element != nullptr) *element = receiver_value(receiver)->data.array->get(index);
    return nullptr;
}

// Both indices pass their type checks before either range is tested, so a column of the wrong type
// is reported even when the row lies outside. `from_end` turns both round: in a table of 3 rows
// and 4 columns, 0 and 0 from the end name row 2, column 3.
const char* get_array2_elem_args(const CALL_ARGS* args, CALL_ARG receiver, int i, int j, bool from_end,
                                 OBJECT** element) {
    ARRAY2* table = receiver_value(receiver)->data.array2;
    long long row;
    if (const char* failure = checked_index_arg(args, i, from_end, table->row_count(), row)) return failure;
    long long column;
    if (const char* failure = checked_index_arg(args, j, from_end, table->column_count(), column)) return failure;
    bool inside = row >= 0 && row < table->row_count() && column >= 0 && column < table->column_count();
    if (!inside || !table->is_defined(static_cast<int>(row), static_cast<int>(column))) {
        return fail(STRING(0, message_text("ind2nicdef"), shown_index(row), shown_index(column)).text());
    }
    if (element != nullptr) *element = table->get(static_cast<int>(row), static_cast<int>(column));
    return nullptr;
}

// A pair has just the places 0 and 1, and no count from the end is offered. The pointer handed out
// leads into the pair itself, so a write through it changes the pair.
const char* get_pair_elem_arg(const CALL_ARGS* args, CALL_ARG receiver, int i, OBJECT** element) {
    if (const char* failure = check_arg_type(args, i, TYPE_LETTER::INT, true)) return failure;
    int n = int_value_32(argument_value(args, i));
    if (n != 0 && n != 1) return fail_index("indnicdef", n);
    if (element != nullptr) {
        ANY2* pair = receiver_value(receiver)->data.pair;
        *element = n == 0 ? &pair->first : &pair->second;
    }
    return nullptr;
}

namespace {

// A hash or set key that is not there, named by its output text.
const char* missing_key(MESSAGE_KEY key_message, OBJECT* key) {
    REFUSABLE<const char*> text = object_to_text(key);
    if (text.refused()) return fail(text.refusal);
    return fail(STRING(0, message_text(key_message), text.value).text());
}

// Finds the key of argument i in the hash or set receiver: null when
// present, else the failure text.
const char* look_up_key(const CALL_ARGS* args, TREE_NODE* node, CALL_ARG receiver, int i, MESSAGE_KEY key_message,
                        OBJECT*& key, ASSIGN& binding_mode) {
    if (const char* failure = check_arg_defined(args, i)) return failure;
    resolve_call_arg(args, node, i, false, false, key, binding_mode);
    VALUE_HASH* hash = receiver_value(receiver)->data.hash;
    REFUSABLE<bool> present = hash->contains(key, binding_mode == ASSIGN::REFERENCE);
    if (present.refused()) return fail(present.refusal);
    return present.value ? nullptr : missing_key(key_message, key);
}

GRAPH* receiver_graph(CALL_ARG receiver) { return receiver_value(receiver)->data.graph; }

const char* missing_node(long long index) { return fail_index("knoexinic", index); }

// The tests of the address of an edge to be inserted.
const char* check_new_edge(GRAPH* graph, int number, int target) {
    if (number < 0) return missing_node(number);
    if (target < 0 || target >= graph->node_count()) return missing_node(target);
    return nullptr;
}

const char* multiple_edge(const GRAPH* graph, const GRAPH_EDGE* edge) {
    return fail(
        STRING(0, message_text("mehloekannicerl"), shown_index(graph->edge_number(edge)), edge->target->index).text());
}

// Marks a node and every edge that touches it, unless one of them is marked.
const char* mark_node(GRAPH* graph, int index) {
    GRAPH_NODE* node = graph->node(index);
    if (node->mark) return fail_index("mehloeknonicerl", index);
    for (CHAIN_ENTRY entry : incidence_chain(node)) {
        if (entry.edge->mark) return multiple_edge(graph, entry.edge);
    }
    graph->mark(node);
    for (CHAIN_ENTRY entry : incidence_chain(node)) graph->mark(entry.edge);
    return nullptr;
}

}  // namespace

// On an absent key `value` is null and the failure names the key; if the hash refuses the key,
// `value` is left untouched.
const char* get_hash_elem_arg(const CALL_ARGS* args, TREE_NODE* node, CALL_ARG receiver, int i, OBJECT*& value) {
    if (const char* failure = check_arg_defined(args, i)) return failure;
    OBJECT* key;
    ASSIGN binding_mode;
    resolve_call_arg(args, node, i, false, false, key, binding_mode);
    // One look-up: the value found, or null for an absent key.
    REFUSABLE<OBJECT*> found = receiver_value(receiver)->data.hash->get(key, binding_mode == ASSIGN::REFERENCE);
    if (found.refused()) return fail(found.refusal);
    value = found.value;
    return value != nullptr ? nullptr : missing_key("schxxxnicdef", key);
}

const char* get_set_elem_arg(const CALL_ARGS* args, TREE_NODE* node, CALL_ARG receiver, int i, OBJECT*& key,
                             ASSIGN& binding_mode) {
    return look_up_key(args, node, receiver, i, "keynicdef", key, binding_mode);
}

// Hands out the address of the value stored in the node, not a copy; null for `value` asks for the
// check alone.
const char* get_graph_node_arg(const CALL_ARGS* args, CALL_ARG receiver, int i, bool from_end, OBJECT** value) {
    GRAPH* graph = receiver_graph(receiver);
    long long n;
    if (const char* failure = checked_index_arg(args, i, from_end, graph->node_count(), n)) return failure;
    if (n < 0 || n >= graph->node_count()) return missing_node(n);
    if (value != nullptr) *value = &graph->node(n)->value;
    return nullptr;
}

// An int argument names a node and yields that node's value; a pair of number and target names an
// edge and yields the edge's value.
const char* get_graph_edge_arg(const CALL_ARGS* args, CALL_ARG receiver, int i, OBJECT*& value) {
    if (const char* failure = check_arg_type_either(args, i, TYPE_LETTER::INT, TYPE_LETTER::PAIR, true)) return failure;
    if (lower_letter(argument_value(args, i)->type) == TYPE_LETTER::INT)
        return get_graph_node_arg(args, receiver, i, false, &value);
    int number, target;
    if (const char* failure = check_arg_pair_types(args, i, number, target)) return failure;
    REFUSABLE<OBJECT*> found = receiver_graph(receiver)->edge_value(number, target);
    value = found.value;
    return found.refused() ? fail(found.refusal) : nullptr;
}

namespace {

// A held int that has a number: what every check of an edge's end passes.
bool holds_set_int(const OBJECT* component) {
    return component->type == held_letter(TYPE_LETTER::INT) && component->has_int_payload() &&
           !component->int_is_empty();
}

// The usual edge address, a pair of two ints with their numbers, passes the
// checks of its type and of its components: its numbers are read at once.
bool plain_edge_ends(const OBJECT* value, int& first, int& second) {
    if (!fast_paths_on || value == nullptr || lower_letter(value->type) != TYPE_LETTER::PAIR ||
        value->data.pair == nullptr)
        return false;
    const ANY2* pair = value->data.pair;
    if (!holds_set_int(&pair->first) || !holds_set_int(&pair->second)) return false;
    first = int_value_32(&pair->first);
    second = int_value_32(&pair->second);
    return true;
}

}  // namespace

// Accepts a node or an edge address and tells them apart by `second`: -1 for a node, the target
// for an edge. With `new_edge` a pair needs only a valid address, since the edge is yet to be
// made; without it the edge must exist. An int must name an existing node either way.
const char* get_graph_edge_ends_arg(const CALL_ARGS* args, CALL_ARG receiver, int i, bool new_edge, int& first,
                                    int& second) {
    // The shortcut serves new edges only, as they need no look-up in the graph; check_new_edge
    // refuses a negative target, so an accepted pair cannot look like a node's -1.
    if (new_edge && plain_edge_ends(argument_value(args, i), first, second))
        return check_new_edge(receiver_graph(receiver), first, second);
    if (const char* failure = check_arg_type_either(args, i, TYPE_LETTER::INT, TYPE_LETTER::PAIR, true)) return failure;
    GRAPH* graph = receiver_graph(receiver);
    if (lower_letter(argument_value(args, i)->type) == TYPE_LETTER::INT) {
        first = int_value_32(argument_value(args, i));
        second = -1;
        return first >= 0 && first < graph->node_count() ? nullptr : missing_node(first);
    }
    if (const char* failure = check_arg_pair_types(args, i, first, second)) return failure;
    if (new_edge) return check_new_edge(graph, first, second);
    REFUSABLE<GRAPH_EDGE*> edge = graph->edge_checked(first, second);
    return edge.refused() ? fail(edge.refusal) : nullptr;
}

// Unlike get_graph_edge_ends_arg, this takes no int for a node: the argument must be a pair,
// judged as the address of an edge to be inserted.
const char* check_graph_edge_arg(const CALL_ARGS* args, CALL_ARG receiver, int i, int& first, int& second) {
    if (const char* failure = check_arg_type(args, i, TYPE_LETTER::PAIR, true)) return failure;
    if (const char* failure = check_arg_pair_types(args, i, first, second)) return failure;
    return check_new_edge(receiver_graph(receiver), first, second);
}

// Leaves its result as marks in the graph: after success the named nodes, their edges and the
// named edges are marked. Naming something twice is refused, and so is an edge beside one of its
// end nodes, in either order, or two nodes joined by an edge, because that edge would go twice. A
// failure can leave marks behind, which is why the call starts by clearing them.
const char* get_graph_delete_edges_args(const CALL_ARGS* args, CALL_ARG receiver) {
    GRAPH* graph = receiver_graph(receiver);
    graph->clear_marks();
    for (int k = 0; k < args->count; k++) {
        int first, second;
        if (const char* failure = get_graph_edge_ends_arg(args, receiver, k, false, first, second)) return failure;
        if (second == -1) {
            if (const char* failure = mark_node(graph, first)) return failure;
            continue;
        }
        // No null test is needed: the call above has just confirmed through edge_checked that this
        // edge exists.
        GRAPH_EDGE* edge = graph->find_edge(first, second);
        if (edge->mark) return multiple_edge(graph, edge);
        graph->mark(edge);
    }
    return nullptr;
}

// Reads pairs of address and value, where an address is an int for a node or a pair for an edge,
// and shifts later addresses for the nodes inserted before them. Addresses are judged against the
// node count before the call, so two nodes appended to a graph of three are both written as 3 and
// come out as 3 and 4. Both output arrays need room for args->count / 2 numbers.
const char* get_graph_edges_args(const CALL_ARGS* args, CALL_ARG receiver, int* positions, int* targets) {
    GRAPH* graph = receiver_graph(receiver);
    long long nodes = graph->node_count();
    int pairs = args->count / 2;
    SMALL_BUFFER<int, 8> named(static_cast<std::size_t>(pairs));
    SMALL_BUFFER<int, 8> named_targets(static_cast<std::size_t>(pairs));
    for (int p = 0; p < pairs; p++) {
        int first = 0, second = -1;
        // A new node after the last is no error: its message is not made.
        OBJECT* named_node = argument_value(args, 2 * p);
        // The payload is tested before the number is read; an int without one falls through to the
        // general check.
        bool appends = named_node != nullptr && lower_letter(named_node->type) == TYPE_LETTER::INT &&
                       named_node->data.word != nullptr && int_value_32(named_node) == nodes;
        if (appends) {
            first = static_cast<int>(nodes);
        } else if (const char* failure = get_graph_edge_ends_arg(args, receiver, 2 * p, true, first, second)) {
            return failure;
        }
        // The addresses as written are kept beside the output, because the shifts below compare
        // and divide the original numbers while `positions` and `targets` change.
        named[p] = positions[p] = first;
        named_targets[p] = targets[p] = second;
    }
    for (int p = 0; p < pairs; p++) {
        // An inserted edge moves no later address; only a new node renumbers what follows.
        if (named_targets[p] != -1) continue;
        for (int q = p + 1; q < pairs; q++) {
            long long position = positions[q];
            if (named_targets[q] == -1) {
                if (named[q] >= named[p]) position += 1;
            } else {
                // The same source and parallel index under the node count
                // that grows by one with this node: every parallel index
                // moves the number by one more, a source at or after the
                // node by one besides.
                if (nodes > 0) position += named[q] / nodes + (named[q] % nodes >= named[p] ? 1 : 0);
                if (named_targets[q] >= named[p]) targets[q] += 1;
            }
            if (position > INT_MAX) return missing_node(position);
            positions[q] = static_cast<int>(position);
        }
    }
    return nullptr;
}
