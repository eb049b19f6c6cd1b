#include "storage/graph.h"

#include "base/run_scoped.h"
#include "object/held_value.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "storage/message_buffer.h"
#include "storage/nesting_guard.h"
#include "storage/release_queue.h"
#include "storage/scope_flag.h"
#include "object/element_services.h"

namespace {

RUN_SCOPED<MESSAGE_BUFFER> graph_message;

void delete_node_record(void* item) { delete static_cast<GRAPH_NODE*>(item); }
void delete_edge_record(void* item) { delete static_cast<GRAPH_EDGE*>(item); }

// The link slots of an incidence chain: the node's head, and the pairs an
// entry keeps by its own end.
CHAIN_LINK& head_link(GRAPH_NODE* node) { return node->first; }
CHAIN_LINK& own_link(CHAIN_ENTRY entry) { return entry.edge->next_at[end_of(entry.leaves)]; }
// The pair that names the entry before it in the same chain (no edge at the head).
CHAIN_LINK& back_link(CHAIN_ENTRY entry) { return entry.edge->previous_at[end_of(entry.leaves)]; }

constexpr CHAIN_ENTRY no_entry{nullptr, false};

void fetch_back_link(CHAIN_ENTRY entry) {
    if (entry.edge != nullptr) __builtin_prefetch(&back_link(entry), 1);
}

void count_entry(GRAPH_NODE* node, bool leaves, int change) {
    if (leaves) {
        node->leaving_count += change;
    } else {
        node->arriving_count += change;
    }
}

// Makes `next` follow `previous` in the node's chain (`previous` without an
// edge: make `next` the head; `next` without one: end the chain there).
void link_after(GRAPH_NODE* node, CHAIN_ENTRY previous, CHAIN_ENTRY next) {
    node->chain_changes();
    (previous.edge != nullptr ? own_link(previous) : head_link(node)).set(next);
    if (next.edge != nullptr) back_link(next).set(previous);
}

// Takes the entry (edge, leaves) out of the node's chain.
void unlink_entry(GRAPH_NODE* node, GRAPH_EDGE* edge, bool leaves) {
    count_entry(node, leaves, -1);
    CHAIN_ENTRY entry{edge, leaves};
    link_after(node, back_link(entry).entry(), own_link(entry).entry());
}

// Pushes the entry (edge, leaves) at the head of the node's chain.
void push_entry(GRAPH_NODE* node, GRAPH_EDGE* edge, bool leaves) {
    CHAIN_ENTRY entry{edge, leaves};
    link_after(node, entry, first_entry(node));
    link_after(node, no_entry, entry);
    count_entry(node, leaves, 1);
}

std::vector<CHAIN_ENTRY> chain_entries(const GRAPH_NODE* node) {
    std::vector<CHAIN_ENTRY> entries;
    for (CHAIN_ENTRY e : incidence_chain(node)) entries.push_back(e);
    return entries;
}

// Rewrites the links on the node's side so that the chain runs through the
// entries in the given order; the other ends' chains are not touched.
void relink_chain(GRAPH_NODE* node, const std::vector<CHAIN_ENTRY>& entries) {
    CHAIN_ENTRY previous = no_entry;
    for (const CHAIN_ENTRY& entry : entries) {
        link_after(node, previous, entry);
        previous = entry;
    }
    link_after(node, previous, no_entry);
}

std::unique_ptr<int[]> identity_permutation(int count) {
    std::unique_ptr<int[]> permutation(new int[count]);
    for (int i = 0; i < count; ++i) permutation[i] = i;
    return permutation;
}

}  // namespace

void GRAPH_NODE::reverse_incident_edges() {
    std::vector<CHAIN_ENTRY> entries = chain_entries(this);
    if (entries.size() < 2) return;
    std::reverse(entries.begin(), entries.end());
    relink_chain(this, entries);
}

GRAPH::~GRAPH() { clear(); }

void GRAPH::reserve(int capacity) {
    std::unique_ptr<NODE_SLOT[]> slots(new NODE_SLOT[capacity]);
    for (int i = 0; i < capacity; ++i) slots[i] = i < node_count_ ? nodes_[i] : NODE_SLOT{nullptr, nullptr};
    nodes_ = std::move(slots);
    node_capacity_ = capacity;
}

void GRAPH::clear() {
    RELEASE_BATCH batch;
    ++parts_freed_;
    for (int i = 0; i < node_count_; ++i) {
        release_later(nodes_[i].node, delete_node_record);
        nodes_[i] = NODE_SLOT{nullptr, nullptr};
    }
    node_count_ = 0;
    marked_nodes_.clear();
    marked_edges_.clear();
    for (GRAPH_EDGE* edge = first_edge_; edge != nullptr;) {
        GRAPH_EDGE* next = edge->next;
        release_later(edge, delete_edge_record);
        edge = next;
    }
    first_edge_ = last_edge_ = nullptr;
    edge_count_ = 0;
    groups_.clear();
    last_serial_ = 0;
}

REFUSABLE<OBJECT*> GRAPH::node_value(int index, bool edge_number_flag) {
    if (index < 0 || (!edge_number_flag && index >= node_count_)) {
        return {nullptr, graph_message.format("knoexinic", index)};
    }
    if (edge_number_flag) return {nullptr};
    return {&nodes_[index].node->value};
}

const EDGE_GROUP* GRAPH::group(const GRAPH_NODE* source, const GRAPH_NODE* target) const {
    return groups_.find(source->serial, target->serial);
}

GRAPH_EDGE* GRAPH::find_in_group(const GRAPH_NODE* source, const GRAPH_NODE* target, int parallel) const {
    const EDGE_GROUP* edges = group(source, target);
    if (edges == nullptr || parallel < 0 || parallel >= edges->size()) return nullptr;
    return (*edges)[parallel];
}

void GRAPH::join_group(GRAPH_EDGE* edge, int parallel) {
    join_group(groups_.at(edge->source->serial, edge->target->serial), edge, parallel);
}

void GRAPH::join_group(EDGE_GROUP& edges, GRAPH_EDGE* edge, int parallel) {
    edges.insert(parallel, edge);
    for (int i = parallel; i < edges.size(); ++i) edges[i]->parallel_index = i;
}

void GRAPH::leave_group(GRAPH_EDGE* edge) {
    EDGE_GROUP* edges = groups_.find(edge->source->serial, edge->target->serial);
    if (edges == nullptr) return;  // the group went with a deleted node
    edges->erase(edge->parallel_index);
    for (int i = edge->parallel_index; i < edges->size(); ++i) (*edges)[i]->parallel_index = i;
    if (edges->empty()) groups_.erase(edge->source->serial, edge->target->serial);
}

void DIRECTION_LIST_FREE::operator()(DIRECTION_LIST* list) const noexcept {
    small_pool_give(list, DIRECTION_LIST::bytes(list->count));
}

void GRAPH::renumbered() {
    // A stamp come round again would pass lists made under it long ago.
    if (++numbering_ == 0) {
        for (int i = 0; i < node_count_; ++i) nodes_[i].node->chain_changes();
    }
}

DIRECTION_LIST* GRAPH::remade_direction_edges(int index, bool leaving) {
    GRAPH_NODE* node = nodes_[index].node;
    DIRECTION_LIST* list = node->direction_list.get();
    int count = leaving ? node->leaving_count : node->arriving_count;
    // Where the chain holds one direction alone, the walk follows it at the
    // same cost as making the list would.
    if (node->leaving_count == 0 || node->arriving_count == 0 || (list != nullptr && list->users > 0)) return nullptr;
    if (!node->walked) {
        node->walked = true;
        return nullptr;
    }
    if (list == nullptr || list->count != count) {
        node->direction_list.reset();
        nodes_[index].list = nullptr;
        list = static_cast<DIRECTION_LIST*>(small_pool_take(DIRECTION_LIST::bytes(count)));
        list->count = count;
        node->direction_list.reset(list);
        nodes_[index].list = list;
    }
    list->numbering = numbering_;
    list->users = 0;
    list->leaving = leaving;
    list->stale = false;
    GRAPH_EDGE** edge = list->edges();
    int* other_end = list->other_ends();
    for (CHAIN_ENTRY e : incidence_chain(node)) {
        if (e.leaves != leaving) continue;
        *edge++ = e.edge;
        *other_end++ = (leaving ? e.edge->target : e.edge->source)->index;
    }
    return list;
}

void GRAPH::rebuild_indexes() {
    groups_.clear();
    for (int i = 0; i < node_count_; ++i) {
        GRAPH_NODE* node = nodes_[i].node;
        node->chain_changes();
        node->leaving_count = node->arriving_count = 0;
        CHAIN_ENTRY previous = no_entry;
        for (CHAIN_ENTRY e : incidence_chain(node)) {
            count_entry(node, e.leaves, 1);
            back_link(e).set(previous);
            previous = e;
        }
    }
    regroup();
}

void GRAPH::regroup() {
    // The parallel indices of each group run 0 .. k - 1 without gaps.
    for (GRAPH_EDGE& edge : edges()) {
        groups_.at(edge.source->serial, edge.target->serial).put(edge.parallel_index, &edge);
    }
}

std::uint32_t GRAPH::new_serial() {
    if (last_serial_ == UINT32_MAX) {
        // Past four thousand million nodes made, the living ones (never
        // more than INT_MAX) are numbered afresh and the index rebuilt.
        groups_.clear();
        last_serial_ = 0;
        for (int i = 0; i < node_count_; ++i) nodes_[i].node->serial = ++last_serial_;
        regroup();
    }
    return ++last_serial_;
}

GRAPH_EDGE* GRAPH::find_edge(int number, int target) const {
    if (number < 0 || target < 0 || target >= node_count_) return nullptr;
    return find_in_group(nodes_[number % node_count_].node, nodes_[target].node, number / node_count_);
}

REFUSABLE<GRAPH_EDGE*> GRAPH::edge_checked(int number, int target) const {
    GRAPH_EDGE* edge = find_edge(number, target);
    if (edge == nullptr) return {nullptr, graph_message.format("kanexinic", number, target)};
    return {edge};
}

REFUSABLE<OBJECT*> GRAPH::edge_value(int number, int target) const {
    REFUSABLE<GRAPH_EDGE*> edge = edge_checked(number, target);
    if (edge.refused()) return {nullptr, edge.refusal};
    return {&edge.value->value};
}

const char* GRAPH::set_node_value(int index, OBJECT* source, ASSIGN mode) {
    REFUSABLE<OBJECT*> value = node_value(index, false);
    if (value.refused()) return value.refusal;
    SCOPE_FLAG_GUARD as_variable(value.value);
    return value.value->assign(source, mode);
}

const char* GRAPH::set_edge_value(int number, int target, OBJECT* source, ASSIGN mode) {
    REFUSABLE<OBJECT*> value = edge_value(number, target);
    if (value.refused()) return value.refusal;
    SCOPE_FLAG_GUARD as_variable(value.value);
    return value.value->assign(source, mode);
}

void GRAPH::insert_node(int position, OBJECT* source, ASSIGN mode) {
    // The node (and its value) is made first, so that a failing copy leaves
    // the node array as it was.
    GRAPH_NODE* node = new GRAPH_NODE(position, new_serial(), source, mode);
    copy_proof_.note_new_part();
    if (node_count_ == node_capacity_) {
        // Growing by half at least keeps appending nodes linear overall.
        long long step = std::max(64, node_count_ / 2 / 64 * 64);
        reserve(static_cast<int>(std::min<long long>(node_count_ + step, INT_MAX)));
    }
    if (position < node_count_) renumbered();
    for (int i = node_count_; i > position; --i) {
        nodes_[i] = nodes_[i - 1];
        nodes_[i].node->index = i;
    }
    place(position, node);
    ++node_count_;
}

void GRAPH::refuse_removal_of_all() const {
    if (held_values == 0) return;
    for (int i = 0; i < node_count_; ++i) refuse_removal_of_held(&nodes_[i].node->value);
    for (GRAPH_EDGE* edge = first_edge_; edge != nullptr; edge = edge->next) refuse_removal_of_held(&edge->value);
}

void GRAPH::refuse_node_removal(int index) const {
    if (held_values == 0) return;
    refuse_removal_of_held(&nodes_[index].node->value);
    for (CHAIN_ENTRY e : incidence_chain(nodes_[index].node)) refuse_removal_of_held(&e.edge->value);
}

void GRAPH::delete_node(int index) {
    if (index < 0 || index >= node_count_) return;
    refuse_node_removal(index);
    ++parts_freed_;
    GRAPH_NODE* node = nodes_[index].node;
    // A part freed otherwise than by delete_marked (which empties the lists
    // first) leaves the lists: they never name a freed part.
    if (node->mark && !marked_nodes_.empty()) std::erase(marked_nodes_, node);
    std::vector<GRAPH_EDGE*> incident;
    for (CHAIN_ENTRY e : incidence_chain(node)) {
        // A loop lies twice in the chain; it is taken by its leaving entry.
        if (e.leaves || e.edge->source != node) incident.push_back(e.edge);
    }
    // Every group at the node goes whole, rather than edge by edge.
    for (GRAPH_EDGE* edge : incident) groups_.erase(edge->source->serial, edge->target->serial);
    RELEASE_BATCH batch;
    for (GRAPH_EDGE* edge : incident) delete_edge(edge, node);
    if (index < node_count_ - 1) renumbered();
    for (int j = index; j < node_count_ - 1; ++j) {
        nodes_[j] = nodes_[j + 1];
        nodes_[j].node->index = j;
    }
    nodes_[--node_count_] = NODE_SLOT{nullptr, nullptr};
    release_later(node, delete_node_record);
}

int GRAPH::group_size(const GRAPH_NODE* source, const GRAPH_NODE* target, const GRAPH_EDGE* excluded) const {
    const EDGE_GROUP* edges = group(source, target);
    if (edges == nullptr) return 0;
    int size = edges->size();
    // The excluded edge may have left the group already, its index stale.
    bool member = excluded != nullptr && excluded->parallel_index >= 0 && excluded->parallel_index < size &&
                  (*edges)[excluded->parallel_index] == excluded;
    return size - (member ? 1 : 0);
}

const char* GRAPH::parallel_message(int parallel, std::int64_t number, int bound) {
    return graph_message.format("indparkankleglesei", parallel, static_cast<int>(number), node_count_, bound);
}

const char* GRAPH::place_parallel_edge(GRAPH_EDGE* edge, int number) {
    int parallel = number / node_count_;
    // The group's parallel indices run 0 .. size - 1 without gaps, so the
    // highest one plus one is the number of the other edges in the group.
    int bound = group_size(edge->source, edge->target, edge);
    if (parallel > bound) return parallel_message(parallel, number, bound);
    join_group(edge, parallel);
    return nullptr;
}

void GRAPH::append_to_edge_list(GRAPH_EDGE* edge) {
    copy_proof_.note_new_part();
    edge->previous = last_edge_;
    edge->next = nullptr;
    if (last_edge_ != nullptr) {
        last_edge_->next = edge;
    } else {
        first_edge_ = edge;
    }
    last_edge_ = edge;
    ++edge_count_;
}

const char* GRAPH::insert_edge(int number, int target, OBJECT* source, ASSIGN mode) {
    GRAPH_NODE* from = nodes_[number % node_count_].node;
    GRAPH_NODE* to = nodes_[target].node;
    int parallel = number / node_count_;
    // The new edge goes before the head of each end's chain, whose backward
    // link it sets: fetched now, that head's miss overlaps the look-up's.
    fetch_back_link(first_entry(to));
    // One look-up finds the group or makes it empty; an empty group is taken
    // out again on every way that adds no edge to it. Making the edge's value
    // copies or moves a value and never changes this index, so the group
    // stays where it was found.
    EDGE_GROUP& edges = groups_.at(from->serial, to->serial);
    int bound = edges.size();
    // Checked before the edge's value is made, so that a refused insertion
    // leaves the source alone even when the mode would move its value.
    if (parallel > bound) {
        if (bound == 0) groups_.erase(from->serial, to->serial);
        return parallel_message(parallel, number, bound);
    }
    GRAPH_EDGE* edge;
    try {
        edge = new GRAPH_EDGE(from, to, source, mode);
    } catch (...) {
        if (bound == 0) groups_.erase(from->serial, to->serial);
        throw;
    }
    join_group(edges, edge, parallel);
    append_to_edge_list(edge);
    push_entry(from, edge, true);
    push_entry(to, edge, false);
    return nullptr;
}

void GRAPH::delete_edge(GRAPH_EDGE* edge, GRAPH_NODE* deleted_node) {
    refuse_removal_of_held(&edge->value);
    ++parts_freed_;
    if (edge->mark && !marked_edges_.empty()) std::erase(marked_edges_, edge);
    if (edge->source != deleted_node) unlink_entry(edge->source, edge, true);
    if (edge->target != deleted_node) unlink_entry(edge->target, edge, false);
    leave_group(edge);
    if (edge->previous != nullptr) {
        edge->previous->next = edge->next;
    } else {
        first_edge_ = edge->next;
    }
    if (edge->next != nullptr) {
        edge->next->previous = edge->previous;
    } else {
        last_edge_ = edge->previous;
    }
    --edge_count_;
    RELEASE_BATCH batch;
    release_later(edge, delete_edge_record);
}

const char* GRAPH::move_edge(GRAPH_EDGE* edge, int number, int target) {
    GRAPH_NODE* new_source = nodes_[number % node_count_].node;
    GRAPH_NODE* new_target = nodes_[target].node;
    int parallel = number / node_count_;
    bool source_changes = edge->source != new_source;
    bool number_changes = !source_changes && edge_number(edge) != number;
    bool target_changes = edge->target != new_target;
    // Every placement the move makes is checked before any link changes: in
    // the group of the new source and the old target, then in the group of
    // the new source and the new target. Each bound is the size of the group
    // without this edge.
    if (source_changes || number_changes) {
        int bound = group_size(new_source, edge->target, edge);
        if (parallel > bound) return parallel_message(parallel, number, bound);
    }
    if (target_changes) {
        int bound = group_size(new_source, new_target, edge);
        if (parallel > bound) return parallel_message(parallel, number, bound);
    }
    if (source_changes) {
        leave_group(edge);
        unlink_entry(edge->source, edge, true);
        push_entry(new_source, edge, true);
        edge->source = new_source;
        (void)place_parallel_edge(edge, number);  // the bounds were checked above
    } else if (number_changes) {
        leave_group(edge);
        (void)place_parallel_edge(edge, number);
    }
    if (target_changes) {
        leave_group(edge);
        unlink_entry(edge->target, edge, false);
        push_entry(new_target, edge, false);
        edge->target = new_target;
        (void)place_parallel_edge(edge, number);
    }
    return nullptr;
}

int GRAPH::degree(int node, char direction) const {
    const GRAPH_NODE* x = nodes_[node].node;
    return (direction_selects(direction, true) ? x->leaving_count : 0) +
           (direction_selects(direction, false) ? x->arriving_count : 0);
}

// A loop counts once leaving and once arriving, as it lies twice in the chain.
int GRAPH::edge_count_between(int node, int other, char direction) const {
    const GRAPH_NODE* x = nodes_[node].node;
    const GRAPH_NODE* partner = nodes_[other].node;
    return (direction_selects(direction, true) ? group_size(x, partner, nullptr) : 0) +
           (direction_selects(direction, false) ? group_size(partner, x, nullptr) : 0);
}

// Listed first, so that a failing list leaves no mark unlisted.
void GRAPH::mark(GRAPH_NODE* node) {
    if (node->mark) return;
    marked_nodes_.push_back(node);
    node->mark = true;
}

void GRAPH::mark(GRAPH_EDGE* edge) {
    if (edge->mark) return;
    marked_edges_.push_back(edge);
    edge->mark = true;
}

void GRAPH::clear_marks() {
    for (GRAPH_NODE* node : marked_nodes_) node->mark = false;
    for (GRAPH_EDGE* edge : marked_edges_) edge->mark = false;
    marked_nodes_.clear();
    marked_edges_.clear();
}

bool GRAPH::marks_held_value() const {
    for (GRAPH_NODE* node : marked_nodes_) {
        if (holds_held_value(&node->value)) return true;
        for (CHAIN_ENTRY e : incidence_chain(node))
            if (holds_held_value(&e.edge->value)) return true;
    }
    for (GRAPH_EDGE* edge : marked_edges_)
        if (holds_held_value(&edge->value)) return true;
    return false;
}

void GRAPH::delete_marked() {
    // A refused deletion leaves no part marked, as a finished one does.
    if (held_values != 0 && marks_held_value()) {
        clear_marks();
        raise_held_value();
    }
    // The lists are emptied first: the parts they name are about to go.
    std::vector<GRAPH_NODE*> nodes_going;
    std::vector<GRAPH_EDGE*> edges_going;
    nodes_going.swap(marked_nodes_);
    edges_going.swap(marked_edges_);
    // An edge at a marked node goes with that node.
    std::erase_if(edges_going, [](const GRAPH_EDGE* edge) { return edge->source->mark || edge->target->mark; });
    // From the last node to the first, so that the indices still to come stay valid.
    std::sort(nodes_going.begin(), nodes_going.end(),
              [](const GRAPH_NODE* a, const GRAPH_NODE* b) { return a->index > b->index; });
    for (GRAPH_NODE* node : nodes_going) delete_node(node->index);
    for (GRAPH_EDGE* edge : edges_going) delete_edge(edge, nullptr);
}

void GRAPH::assign(GRAPH* other) {
    if (other == this) return;
    refuse_removal_of_all();
    NESTING_GUARD guard;
    copy_proof_.note_new_part();
    clear();
    nodes_.reset();
    node_capacity_ = 0;
    try {
        if (other->nodes_ != nullptr) {
            nodes_.reset(new NODE_SLOT[other->node_capacity_]());
            node_capacity_ = other->node_capacity_;
            for (int i = 0; i < other->node_count_; ++i) {
                place(i, new GRAPH_NODE(i, new_serial(), &other->nodes_[i].node->value, ASSIGN::REFERENCE_OR_VALUE));
                node_count_ = i + 1;
            }
        }
        // Each edge keeps its ends and its parallel index, and every chain its
        // order, so that the copy equals the original edge by edge.
        std::unordered_map<const GRAPH_EDGE*, GRAPH_EDGE*> copies;
        for (GRAPH_EDGE& edge : other->edges()) {
            GRAPH_EDGE* copy = new GRAPH_EDGE(nodes_[edge.source->index].node, nodes_[edge.target->index].node,
                                              &edge.value, ASSIGN::REFERENCE_OR_VALUE);
            copy->parallel_index = edge.parallel_index;
            append_to_edge_list(copy);
            copies[&edge] = copy;
        }
        for (int i = 0; i < node_count_; ++i) {
            std::vector<CHAIN_ENTRY> entries = chain_entries(other->nodes_[i].node);
            for (CHAIN_ENTRY& entry : entries) entry.edge = copies[entry.edge];
            relink_chain(nodes_[i].node, entries);
            // The head's flag stays even where the chain is empty.
            if (entries.empty()) nodes_[i].node->first = other->nodes_[i].node->first;
        }
        rebuild_indexes();
    } catch (...) {
        clear();  // never a half-linked graph
        throw;
    }
}

bool GRAPH::equals(GRAPH* other) {
    if (node_count_ != other->node_count_) return false;
    NESTING_GUARD guard;
    for (int i = 0; i < node_count_; ++i) {
        if (!objects_equal(&nodes_[i].node->value, &other->nodes_[i].node->value, false)) return false;
    }
    if (edge_count_ != other->edge_count_) return false;
    for (GRAPH_EDGE& edge : edges()) {
        GRAPH_EDGE* match = other->find_in_group(other->nodes_[edge.source->index].node,
                                                 other->nodes_[edge.target->index].node, edge.parallel_index);
        if (match == nullptr || !objects_equal(&edge.value, &match->value, false)) return false;
    }
    return true;
}

namespace {

// Comparing keys can run a user type's operator `<`, program code that may
// change the graph: the order it computed then no longer fits.
struct STRUCTURE_STAMP {
    int freed, nodes, edges;
    explicit STRUCTURE_STAMP(const GRAPH* graph)
        : freed(graph->parts_freed()), nodes(graph->node_count()), edges(graph->edge_count()) {}
    bool unchanged(const GRAPH* graph) const {
        return freed == graph->parts_freed() && nodes == graph->node_count() && edges == graph->edge_count();
    }
};

}  // namespace

const char* GRAPH::sort_nodes(OBJECT** keys, bool ascending) {
    if (node_count_ < 2) return nullptr;
    std::unique_ptr<int[]> permutation = identity_permutation(node_count_);
    STRUCTURE_STAMP before(this);
    const char* message = sort_objects(keys, permutation.get(), node_count_, ascending);
    if (!before.unchanged(this)) return message;
    std::vector<NODE_SLOT> old_order(nodes_.get(), nodes_.get() + node_count_);
    renumbered();
    for (int i = 0; i < node_count_; ++i) {
        nodes_[i] = old_order[permutation[i]];
        nodes_[i].node->index = i;
    }
    return message;
}

const char* GRAPH::sort_edges(OBJECT** keys, bool ascending) {
    if (edge_count_ < 2) return nullptr;
    std::unique_ptr<int[]> permutation = identity_permutation(edge_count_);
    STRUCTURE_STAMP before(this);
    const char* message = sort_objects(keys, permutation.get(), edge_count_, ascending);
    if (!before.unchanged(this)) return message;
    std::vector<GRAPH_EDGE*> old_order;
    for (GRAPH_EDGE& edge : edges()) old_order.push_back(&edge);
    first_edge_ = last_edge_ = nullptr;
    edge_count_ = 0;
    for (int i = 0; i < static_cast<int>(old_order.size()); ++i) {
        append_to_edge_list(old_order[permutation[i]]);
    }
    return message;
}

const char* GRAPH::sort_incident_edges(OBJECT** keys, bool ascending, int node, char direction) {
    GRAPH_NODE* x = nodes_[node].node;
    int count = degree(node, direction);
    if (count < 2) return nullptr;
    std::unique_ptr<int[]> permutation = identity_permutation(count);
    STRUCTURE_STAMP before(this);
    const char* message = sort_objects(keys, permutation.get(), count, ascending);
    if (!before.unchanged(this) || degree(node, direction) != count) return message;
    std::vector<CHAIN_ENTRY> entries = chain_entries(x);
    std::vector<CHAIN_ENTRY> selected;
    for (const CHAIN_ENTRY& e : entries) {
        if (direction_selects(direction, e.leaves)) selected.push_back(e);
    }
    int k = 0;
    for (CHAIN_ENTRY& e : entries) {
        if (direction_selects(direction, e.leaves)) e = selected[permutation[k++]];
    }
    relink_chain(x, entries);
    return message;
}

void GRAPH::reverse_nodes() {
    renumbered();
    for (int i = 0; i < node_count_ / 2; ++i) {
        int j = node_count_ - 1 - i;
        std::swap(nodes_[i], nodes_[j]);
        nodes_[i].node->index = i;
        nodes_[j].node->index = j;
    }
}

void GRAPH::reverse_edges() {
    if (edge_count_ < 2) return;
    for (GRAPH_EDGE* edge = first_edge_; edge != nullptr; edge = edge->previous) {
        std::swap(edge->previous, edge->next);
    }
    std::swap(first_edge_, last_edge_);
}

void GRAPH::subgraph(int listed_node_count, const int* listed_nodes, int listed_edge_count, const int* edge_numbers,
                     const int* edge_targets, GRAPH* result) {
    std::vector<bool> selected(node_count_, false);
    for (int i = 0; i < listed_node_count; ++i) selected[listed_nodes[i]] = true;
    // Membership only: the result takes the edges in edge-list order.
    std::unordered_set<const GRAPH_EDGE*> taken;
    for (int i = 0; i < listed_node_count; ++i) {
        for (CHAIN_ENTRY e : incidence_chain(nodes_[listed_nodes[i]].node)) {
            if (e.leaves && selected[e.edge->target->index]) taken.insert(e.edge);
        }
    }
    for (int i = 0; i < listed_edge_count; ++i) {
        selected[edge_numbers[i] % node_count_] = true;
        selected[edge_targets[i]] = true;
        if (GRAPH_EDGE* edge = find_edge(edge_numbers[i], edge_targets[i])) taken.insert(edge);
    }
    std::vector<int> new_index(node_count_, -1);
    for (int i = 0; i < node_count_; ++i) {
        if (!selected[i]) continue;
        new_index[i] = result->node_count_;
        result->append_node(&nodes_[i].node->value, ASSIGN::REFERENCE_OR_VALUE);
    }
    for (GRAPH_EDGE& edge : edges()) {
        if (taken.count(&edge) == 0) continue;
        // An edge between nodes that were both taken over is always accepted.
        (void)result->insert_edge(new_index[edge.source->index], new_index[edge.target->index], &edge.value,
                                  ASSIGN::REFERENCE_OR_VALUE);
    }
}
