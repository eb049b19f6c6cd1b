// GRAPH: the payload of `graph` values, a directed multigraph whose nodes and
// edges each carry one value, with the edge addresses that programs use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/chain_iterator.h"
#include "base/copy_proof.h"
#include "base/refusal.h"
#include "base/small_pool.h"
#include "object/object.h"
#include "storage/edge_group_index.h"

struct GRAPH_EDGE;

/*
 * Representation
 *
 * Nodes sit in an array of pointers by index (slot i holds node i, whose
 * index field is i); the array grows by half its size in whole steps of 64.
 * Nodes and edges are allocated one by one (from the small pool) and never
 * move: their values are objects that links point at.
 *
 * Edges form one doubly linked edge list in insertion order (until sorted or
 * reversed). Besides, every node has one singly linked incidence chain
 * through all edges that touch it. A link of that chain is a pair (edge,
 * leaves flag) in one word (CHAIN_LINK): the flag tells whether the node is
 * the edge's source. The node holds the first pair; an edge holds the pair
 * that follows it in its source's chain (next_at[SOURCE]) and the one that
 * follows it in its target's chain (next_at[TARGET]). So each edge lies once
 * in its source's chain as a leaving entry and once in its target's chain
 * as an arriving one; a loop lies twice in its node's chain. New edges are
 * pushed at the head of the source's chain, then of the target's. Each
 * entry also keeps the entry before it in the same chain (previous_at, by
 * the same end; no edge at the head), so that an edge leaves the chains of
 * its ends in constant time however many edges share a node; the forward
 * links alone decide every walk order.
 *
 * Edge address: with n nodes, the edge with source index s and parallel
 * index p (its place among the edges of the same source and target, 0 to
 * k - 1 without gaps) has the number p * n + s; the pair (number, target
 * index) names it. Numbers are never stored, so inserting or deleting a node
 * renumbers every edge. They are formed in 64 bits (edge_number): a number
 * can leave the int range although its parts do not.
 *
 * Two indexes keep a node with many edges from costing work per edge: every
 * node counts its leaving and arriving entries (a loop counts once in each),
 * and the graph maps each pair (source, target) to its group of parallel
 * edges, in parallel-index order, so that finding an edge by its address and
 * inserting one take constant time however many edges share the source.
 * Every change of an edge's ends or parallel index goes through the group
 * index; clear, copy and pin rebuild it. The index knows the nodes by
 * serials, which unlike indices never change while a node lives, and which
 * take half the room of addresses in its keys.
 *
 * The parts marked for a deletion are listed beside their marks, so that
 * clearing the marks and deleting the marked parts cost work per marked
 * part, not per part of the graph: marks are set only through mark().
 *
 * The fields are private: the node array and the edge list change only
 * through the operations below, which keep the chains, the counts and the
 * indexes in step; callers read them through inline accessors.
 */
// The edges of one direction of a node's incidence chain, in chain order:
// what a walk of that direction at the node visits. Made by the second such
// walk where the chain mixes both directions (a node walked once, as a
// search walks each, is best served by the chain itself, which the walk
// leaves after the last entry of its direction), and kept while the chain
// stays as it was and no node is renumbered, so that later walks read the
// edges of their direction, with the indices of their other ends, from one
// block instead of passing every entry of the other direction and every
// other end on the way, one cache miss each. The edges, then the indices,
// follow the header in the same block (the one line of a pool block of 64
// bytes for four edges); the graph keeps its address beside the node's, so
// that a walk reads neither the node nor its other ends. Walks that use it
// count themselves in `users`; it is never remade while one runs.
struct DIRECTION_LIST {
    std::uint32_t numbering;  // the graph's numbering stamp when it was made
    int users;
    int count;
    bool leaving;  // the direction: the node is the edges' source
    // Set by every change of the chain's links (and by rebuild_indexes,
    // after a reader linked chains directly).
    bool stale;

    GRAPH_EDGE** edges() { return reinterpret_cast<GRAPH_EDGE**>(this + 1); }
    // The index of each edge's end that is not the node.
    int* other_ends() { return reinterpret_cast<int*>(edges() + count); }
    static std::size_t bytes(int count) {
        return sizeof(DIRECTION_LIST) + static_cast<std::size_t>(count) * (sizeof(GRAPH_EDGE*) + sizeof(int));
    }
};
static_assert(sizeof(DIRECTION_LIST) % alignof(GRAPH_EDGE*) == 0);

// Gives a DIRECTION_LIST's block back.
struct DIRECTION_LIST_FREE {
    void operator()(DIRECTION_LIST* list) const noexcept;
};

// One entry of an incidence chain.
struct CHAIN_ENTRY {
    GRAPH_EDGE* edge;
    bool leaves;  // the chain's node is the edge's source

    inline CHAIN_ENTRY next() const;
};

// The end of an edge that a chain entry stands for: the source for a
// leaving entry, the target for an arriving one. It picks the entry's own
// links out of each pair, so that following a chain takes no branch.
enum class EDGE_END : int { SOURCE = 0, TARGET = 1 };
constexpr int end_of(bool leaves) { return static_cast<int>(leaves ? EDGE_END::SOURCE : EDGE_END::TARGET); }

// A link of an incidence chain: an entry in one word, the edge's address
// with the leaves flag in its low bit (edges are aligned). The flag is kept
// even without an edge, as the written form of a graph shows it.
class CHAIN_LINK {
public:
    CHAIN_LINK() = default;
    explicit CHAIN_LINK(CHAIN_ENTRY entry) { set(entry); }
    CHAIN_ENTRY entry() const {
        return CHAIN_ENTRY{reinterpret_cast<GRAPH_EDGE*>(word_ & ~LEAVES_BIT), (word_ & LEAVES_BIT) != 0};
    }
    GRAPH_EDGE* edge() const { return reinterpret_cast<GRAPH_EDGE*>(word_ & ~LEAVES_BIT); }
    bool leaves() const { return (word_ & LEAVES_BIT) != 0; }
    void set(CHAIN_ENTRY entry) {
        word_ = reinterpret_cast<std::uintptr_t>(entry.edge) | (entry.leaves ? LEAVES_BIT : 0);
    }

private:
    static constexpr std::uintptr_t LEAVES_BIT = 1;
    std::uintptr_t word_ = 0;
};

struct GRAPH_NODE {
    SMALL_POOL_ALLOCATED

    int index;             // position in the node array
    std::uint32_t serial;  // names the node in the group index (GRAPH::new_serial)
    OBJECT value;
    // The head of the incidence chain; without an edge it reads as leaving.
    CHAIN_LINK first{CHAIN_ENTRY{nullptr, true}};
    // Each count shares its word with a flag, which keeps the node in 56
    // bytes; a count never exceeds the edges of the graph, an int.
    unsigned leaving_count : 31 = 0;   // entries of the chain with leaves set
    bool mark : 1 = false;             // deletion mark, set by GRAPH::mark
    unsigned arriving_count : 31 = 0;  // the other entries
    bool walked : 1 = false;           // a walk of one direction followed the chain
    // Owned here, so that a change of the chain reaches it; the graph's
    // node array holds its address too.
    std::unique_ptr<DIRECTION_LIST, DIRECTION_LIST_FREE> direction_list;

    GRAPH_NODE(int index, std::uint32_t serial, OBJECT* source, ASSIGN mode)
        : index(index), serial(serial), value(source, mode) {}
    GRAPH_NODE(const GRAPH_NODE&) = delete;
    GRAPH_NODE& operator=(const GRAPH_NODE&) = delete;

    // Reverses the chain's order; only links on this node's side change, so
    // doing it twice restores the chain exactly.
    void reverse_incident_edges();
    // Called on every change of the chain's links.
    void chain_changes() {
        if (direction_list != nullptr) direction_list->stale = true;
    }
};

static_assert(sizeof(GRAPH_NODE) == sizeof(OBJECT) + 4 * sizeof(void*), "index and serial, head, counts, list");

// A place of the node array: the node, and its DIRECTION_LIST (or null).
struct NODE_SLOT {
    GRAPH_NODE* node;
    DIRECTION_LIST* list;
};

struct GRAPH_EDGE {
    SMALL_POOL_ALLOCATED

    OBJECT value;
    // Beside the value, which a walk reads in the same cache line.
    int parallel_index = 0;
    bool mark = false;  // deletion mark, set by GRAPH::mark
    GRAPH_NODE* source;
    GRAPH_NODE* target;
    GRAPH_EDGE* previous = nullptr;  // edge list
    GRAPH_EDGE* next = nullptr;      // edge list
    // By EDGE_END: the entry that follows this edge in the chain of that
    // end, and the one that precedes it there (none at the head).
    CHAIN_LINK next_at[2];
    CHAIN_LINK previous_at[2];

    GRAPH_EDGE(GRAPH_NODE* source, GRAPH_NODE* target, OBJECT* value_source, ASSIGN mode)
        : value(value_source, mode), source(source), target(target) {}
    GRAPH_EDGE(const GRAPH_EDGE&) = delete;
    GRAPH_EDGE& operator=(const GRAPH_EDGE&) = delete;
};

static_assert(sizeof(GRAPH_EDGE) == sizeof(OBJECT) + 9 * sizeof(void*), "a word for the index and mark, 8 links");

inline CHAIN_ENTRY CHAIN_ENTRY::next() const { return edge->next_at[end_of(leaves)].entry(); }

inline CHAIN_ENTRY first_entry(const GRAPH_NODE* node) { return node->first.entry(); }

// The incidence chain of a node, for a range-for over its entries. The end
// is the entry without an edge, whatever its flag; the loop body must not
// unlink the entry it is at.
class INCIDENCE_CHAIN {
public:
    class ITERATOR {
    public:
        explicit ITERATOR(CHAIN_ENTRY entry) : entry_(entry) {}
        CHAIN_ENTRY operator*() const { return entry_; }
        ITERATOR& operator++() {
            entry_ = entry_.next();
            return *this;
        }
        bool operator==(const ITERATOR& other) const {
            return entry_.edge == other.entry_.edge && (entry_.edge == nullptr || entry_.leaves == other.entry_.leaves);
        }

    private:
        CHAIN_ENTRY entry_;
    };

    explicit INCIDENCE_CHAIN(const GRAPH_NODE* node) : node_(node) {}
    ITERATOR begin() const { return ITERATOR(first_entry(node_)); }
    ITERATOR end() const { return ITERATOR(CHAIN_ENTRY{nullptr, false}); }

private:
    const GRAPH_NODE* node_;
};

inline INCIDENCE_CHAIN incidence_chain(const GRAPH_NODE* node) { return INCIDENCE_CHAIN(node); }

// Whether a direction character ('*' all, '+' leaving, '-' arriving)
// selects an entry.
inline bool direction_selects(char direction, bool leaves) {
    return direction == '*' || (direction == '+' && leaves) || (direction == '-' && !leaves);
}

class GRAPH {
public:
    SMALL_POOL_ALLOCATED

    GRAPH() = default;
    ~GRAPH();
    GRAPH(const GRAPH&) = delete;
    GRAPH& operator=(const GRAPH&) = delete;

    int node_count() const { return node_count_; }
    int edge_count() const { return edge_count_; }
    // The slots of the node array; grown by reserve and insert_node only.
    int node_capacity() const { return node_capacity_; }
    // Node `index`, 0 <= index < node_count().
    GRAPH_NODE* node(int index) const { return nodes_[index].node; }
    // The ends of the edge list, for walks in either direction along it.
    GRAPH_EDGE* first_edge() const { return first_edge_; }
    GRAPH_EDGE* last_edge() const { return last_edge_; }
    // Raised whenever nodes or edges are freed: a walk that keeps pointers to
    // them while program code runs tells by it that they may be gone.
    int parts_freed() const { return parts_freed_; }
    // The DIRECTION_LIST of node `index` in the direction, made now when it
    // is stale (the chain changed, or a node's index) or of the other
    // direction; null when the chain does not mix both directions or when
    // the list would have to be remade while a walk uses it (that walk
    // follows the chain itself).
    DIRECTION_LIST* direction_edges(int index, bool leaving) {
        DIRECTION_LIST* list = nodes_[index].list;
        if (list != nullptr && !list->stale && list->numbering == numbering_ && list->leaving == leaving) return list;
        return remade_direction_edges(index, leaving);
    }
    // The count of the running iterations, which only they change.
    int& iteration_counter() { return iteration_count_; }
    // The stamp of the takeover proof (eval/result_takeover.cpp).
    COPY_PROOF_STAMP& copy_proof() { return copy_proof_; }

    // The edge list in its order, for a range-for.
    CHAIN_RANGE<GRAPH_EDGE, CELL_ITSELF> edges() const { return CHAIN_RANGE<GRAPH_EDGE, CELL_ITSELF>(first_edge_); }

    void reserve(int capacity);
    void clear();
    // Raise "infeasible during iteration" when a value that would go is
    // held: asked before anything changes by every path that drops parts.
    void refuse_removal_of_all() const;
    void refuse_node_removal(int index) const;
    // Whether a marked part, or an edge at a marked node, holds a held value.
    bool marks_held_value() const;

    std::int64_t edge_number(const GRAPH_EDGE* edge) const {
        return static_cast<std::int64_t>(edge->parallel_index) * node_count_ + edge->source->index;
    }

    // With edge_number_flag false the value of node `index` (or null and
    // "Node '%d' does not exist"); with it true only a negative number is
    // refused, and the value is null.
    REFUSABLE<OBJECT*> node_value(int index, bool edge_number_flag);
    GRAPH_EDGE* find_edge(int number, int target) const;
    // find_edge, refused when there is no such edge.
    REFUSABLE<GRAPH_EDGE*> edge_checked(int number, int target) const;
    REFUSABLE<OBJECT*> edge_value(int number, int target) const;
    [[nodiscard]] const char* set_node_value(int index, OBJECT* source, ASSIGN mode);
    [[nodiscard]] const char* set_edge_value(int number, int target, OBJECT* source, ASSIGN mode);

    void insert_node(int position, OBJECT* source, ASSIGN mode);
    void append_node(OBJECT* source, ASSIGN mode) { insert_node(node_count_, source, mode); }
    void prepend_node(OBJECT* source, ASSIGN mode) { insert_node(0, source, mode); }
    OBJECT* first_node_value() const { return &nodes_[0].node->value; }
    OBJECT* last_node_value() const { return &nodes_[node_count_ - 1].node->value; }
    void delete_node(int index);
    void delete_first_node() { delete_node(0); }
    void delete_last_node() { delete_node(node_count_ - 1); }

    // number >= 0 and 0 <= target < node_count (validated by the caller).
    // Refused, with the graph unchanged and the source untouched, when the
    // parallel index exceeds the size of its group.
    [[nodiscard]] const char* insert_edge(int number, int target, OBJECT* source, ASSIGN mode);
    // Gives the edge (its ends set, in no group) the parallel index number div n in its
    // group, moving the others up; a refusal changes nothing.
    [[nodiscard]] const char* place_parallel_edge(GRAPH_EDGE* edge, int number);
    void delete_edge(GRAPH_EDGE* edge, GRAPH_NODE* deleted_node);
    // Moves the edge to a new address; a refused move changes nothing.
    [[nodiscard]] const char* move_edge(GRAPH_EDGE* edge, int number, int target);
    // Appends an edge to the edge list alone, outside every chain and group:
    // for a reader that links the chains itself and then rebuilds the
    // indexes.
    void append_to_edge_list(GRAPH_EDGE* edge);

    // Recounts the degrees, regroups the parallel edges and sets the
    // backward chain links from the forward ones and the edges' fields,
    // after they were linked directly.
    void rebuild_indexes();

    int degree(int node, char direction) const;
    int edge_count_between(int node, int other, char direction) const;
    // Marks a part for delete_marked; marking a marked part again does nothing.
    void mark(GRAPH_NODE* node);
    void mark(GRAPH_EDGE* edge);
    void clear_marks();
    // Deletes the marked nodes with their edges, then the other marked edges;
    // no mark is left.
    void delete_marked();

    // Whole-graph operations.
    void assign(GRAPH* other);
    bool equals(GRAPH* other);
    [[nodiscard]] const char* sort_nodes(OBJECT** keys, bool ascending);
    [[nodiscard]] const char* sort_edges(OBJECT** keys, bool ascending);
    [[nodiscard]] const char* sort_incident_edges(OBJECT** keys, bool ascending, int node, char direction);
    void reverse_nodes();
    void reverse_edges();
    void subgraph(int listed_node_count, const int* listed_nodes, int listed_edge_count, const int* edge_numbers,
                  const int* edge_targets, GRAPH* result);

private:
    int node_capacity_ = 0;
    int node_count_ = 0;
    std::unique_ptr<NODE_SLOT[]> nodes_;
    GRAPH_EDGE* first_edge_ = nullptr;
    GRAPH_EDGE* last_edge_ = nullptr;
    int edge_count_ = 0;
    int parts_freed_ = 0;
    // Raised whenever a node's index changes: a DIRECTION_LIST made under
    // another stamp names old indices.
    std::uint32_t numbering_ = 0;
    // The serial given last; 0 names no node.
    std::uint32_t last_serial_ = 0;
    EDGE_GROUP_INDEX groups_;
    std::vector<GRAPH_NODE*> marked_nodes_;  // the parts whose mark is set
    std::vector<GRAPH_EDGE*> marked_edges_;
    COPY_PROOF_STAMP copy_proof_;
    int iteration_count_ = 0;  // last, as in every iterable payload

    DIRECTION_LIST* remade_direction_edges(int index, bool leaving);
    // A serial that no living node has.
    std::uint32_t new_serial();
    // Fills the group index from the edges' ends and parallel indices.
    void regroup();
    // Called before any node's index changes.
    void renumbered();
    // Puts the node at the place, with its list.
    void place(int index, GRAPH_NODE* node) { nodes_[index] = NODE_SLOT{node, node->direction_list.get()}; }
    const EDGE_GROUP* group(const GRAPH_NODE* source, const GRAPH_NODE* target) const;
    int group_size(const GRAPH_NODE* source, const GRAPH_NODE* target, const GRAPH_EDGE* excluded) const;
    GRAPH_EDGE* find_in_group(const GRAPH_NODE* source, const GRAPH_NODE* target, int parallel) const;
    // Puts the edge (its ends set) at the parallel index, moving the later
    // ones up; takes it out again, moving them down.
    void join_group(GRAPH_EDGE* edge, int parallel);
    void join_group(EDGE_GROUP& edges, GRAPH_EDGE* edge, int parallel);
    void leave_group(GRAPH_EDGE* edge);
    const char* parallel_message(int parallel, std::int64_t number, int bound);
};
