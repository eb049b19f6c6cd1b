/*
 * Stacks value lists per node: a node with a cache number finds its stack in a vector, any other
 * node in a map keyed by its address. Push, pop and watch change the shared counters together with
 * the cells. The inline depth check reads only those counters and the plain view, so code that
 * grows or empties a container must renew them too. Popping hands the list to the caller, who
 * releases it. The remaining functions free value lists, cut a node into its argument nodes, and
 * push or pop frames through alternatives.
 */
#include "eval/arg_cache.h"

#include <unordered_map>

#include "base/error.h"
#include "base/storage_limit.h"
#include "base/run_scoped.h"
#include "front/node_list.h"
#include "number/big_int.h"
#include "front/tree_node.h"
#include "object/call_arg.h"
#include "object/object.h"

std::vector<ARGUMENT_CACHE> numbered_argument_caches;
std::size_t unnumbered_argument_caches = 0;
std::size_t argument_frames_held = 0;
NUMBERED_CACHE_VIEW numbered_cache_view;
std::size_t watched_frames_held = 0;

namespace {

// Growing this map leaves its elements in place, whereas a resize of the numbered table can move
// every cache in it.
std::unordered_map<const TREE_NODE*, ARGUMENT_CACHE> unnumbered_caches;

// Looks up without creating, so asking about a node adds no entry. A negative number turns into a
// huge index that fails the bounds test and goes on to the map; a number past the table's end
// means that node has not pushed or been watched in this run.
ARGUMENT_CACHE* existing_cache(const TREE_NODE* node) {
    auto index = static_cast<std::size_t>(node->cache_number);
    if (index < numbered_argument_caches.size()) return &numbered_argument_caches[index];
    if (node->cache_number >= 0 || unnumbered_caches.empty()) return nullptr;
    auto found = unnumbered_caches.find(node);
    return found != unnumbered_caches.end() ? &found->second : nullptr;
}

// Deletes the cells alone; the value lists they point to are left untouched.
void free_cells(ARGUMENT_CACHE& cache) {
    while (cache.head != nullptr) {
        ARGUMENT_CACHE_CELL* cell = cache.head;
        cache.head = cell->next;
        delete cell;
    }
    cache.count = 0;
}

}  // namespace

int unnumbered_argument_cache_depth(const TREE_NODE* node) {
    const ARGUMENT_CACHE* cache = existing_cache(node);
    return cache != nullptr ? cache->count : 0;
}

RESULT_LIST* argument_cache_top(const TREE_NODE* node) {
    const ARGUMENT_CACHE* cache = existing_cache(node);
    return cache != nullptr && cache->head != nullptr ? cache->head->values : nullptr;
}

namespace {

// Grows the table on demand: number 7 with 3 caches present makes 8. The resize may move the
// storage, which invalidates earlier cache pointers and is why the view is renewed at once.
ARGUMENT_CACHE& numbered_cache(const TREE_NODE* node) {
    auto index = static_cast<std::size_t>(node->cache_number);
    if (index >= numbered_argument_caches.size()) {
        numbered_argument_caches.resize(index + 1);
        numbered_cache_view = {numbered_argument_caches.data(), numbered_argument_caches.size()};
    }
    return numbered_argument_caches[index];
}

}  // namespace

void watch_argument_cache(const TREE_NODE* node) {
    if (node->cache_number < 0) return;
    ARGUMENT_CACHE& cache = numbered_cache(node);
    // A second call must stop here, or frames already counted would be added again: a cache
    // holding 2 frames adds 2 once.
    if (cache.watched) return;
    cache.watched = true;
    watched_frames_held += static_cast<std::size_t>(cache.count);
}

void argument_cache_push(TREE_NODE* node, RESULT_LIST* values) {
    ARGUMENT_CACHE* cache;
    if (node->cache_number >= 0) {
        cache = &numbered_cache(node);
    } else {
        cache = &unnumbered_caches[node];
        // Set before the frame is counted, so that the pop subtracts exactly what the push added.
        cache->watched = true;
        unnumbered_argument_caches = unnumbered_caches.size();
    }
    cache->head = new ARGUMENT_CACHE_CELL{values, cache->head};
    cache->count++;
    argument_frames_held++;
    watched_frames_held += cache->watched ? 1 : 0;
}

// Null comes back both for an empty cache and for a placeholder frame; a caller that must tell
// them apart checks the depth first.
RESULT_LIST* argument_cache_pop(TREE_NODE* node) {
    ARGUMENT_CACHE* cache = existing_cache(node);
    if (cache == nullptr || cache->head == nullptr) return nullptr;
    ARGUMENT_CACHE_CELL* cell = cache->head;
    RESULT_LIST* values = cell->values;
    cache->head = cell->next;
    cache->count--;
    argument_frames_held--;
    watched_frames_held -= cache->watched ? 1 : 0;
    delete cell;
    // An unnumbered node's address may be a later node's once it is freed:
    // its entry goes with its last frame.
    if (cache->count == 0 && node->cache_number < 0) {
        unnumbered_caches.erase(node);
        unnumbered_argument_caches = unnumbered_caches.size();
    }
    return values;
}

namespace {

// The watched marks vanish with the table, so nodes must be watched again afterwards. The view is
// reset because its pointer would otherwise refer to freed storage.
void empty_for_next_run() {
    for (ARGUMENT_CACHE& cache : numbered_argument_caches) free_cells(cache);
    numbered_argument_caches.clear();
    numbered_argument_caches.shrink_to_fit();
    numbered_cache_view = {};
    for (auto& [node, cache] : unnumbered_caches) free_cells(cache);
    unnumbered_caches.clear();
    unnumbered_argument_caches = 0;
    argument_frames_held = 0;
    watched_frames_held = 0;
}

RUN_RESET at_end_of_run(empty_for_next_run);

}  // namespace

void release_value_items(RESULT_LIST& values) {
    // One walk: each cell leaves the front of the list before its object
    // goes, so that a walk from the head meets live items only.
    while (RESULT_LIST::CELL* cell = values.head) {
        values.head = cell->next;
        values.count--;
        if (cell->item.owned) delete cell->item.object;
        delete cell;
    }
    values.tail = nullptr;
}

void release_values(RESULT_LIST* values) {
    if (values == nullptr) return;
    release_value_items(*values);
    delete values;
}

// Works back from the tail, leaving the first items alone: 5 values with `keep` 2 lose the last
// three. Nothing happens when `keep` is at least the count.
void release_values_past(RESULT_LIST* values, int keep) {
    while (values->count > keep) {
        RESULT_LIST::CELL* cell = values->tail;
        if (cell->item.owned) delete cell->item.object;
        values->tail = cell->previous;
        if (values->tail != nullptr) {
            values->tail->next = nullptr;
        } else {
            values->head = nullptr;
        }
        values->count--;
        delete cell;
    }
}

void refuse_values_storage(TREE_NODE* node, const char* operator_name, RESULT_LIST* values, int keep,
                           const BIG_INT& count) {
    // The values go first, before the error text is built, which itself needs storage.
    if (values != nullptr) release_values_past(values, keep);
    release_spare_storage();
    ROUTINE_KIND kind = operator_name != nullptr ? ROUTINE_KIND::OPERATOR : ROUTINE_KIND::NONE;
    raise_error(node, kind, operator_name, storage_refusal(count.text()).text(), ERROR_KIND::SYSTEM);
}

// For `(a, b){c}` the plain piece gives a and b and the curly piece stays whole, three nodes in
// all.
FIXED_NODE_LIST* built_argument_nodes(TREE_NODE* node) {
    NODE_LIST list;
    NODE_LIST pieces;
    collect_operands(node, ANY_BRACKET_JOIN, pieces);
    for (TREE_NODE* piece : pieces) {
        if (piece->bracket_kind == BRACKET_KIND::PLAIN) {
            collect_value_operands(piece, NODE_OP::COMMA, list);
        } else {
            list.push_back(piece);
        }
    }
    node->set_argument_nodes(FIXED_NODE_LIST::make(list));
    return node->argument_nodes();
}

namespace {

bool is_alternative(const TREE_NODE* node) { return node->has_op(NODE_OP::EVERY_OF) || node->has_op(NODE_OP::ANY_OF); }

void pop_one(TREE_NODE* node) {
    // The depth is tested because the pop's null result could equally be a placeholder.
    if (argument_cache_depth(node) == 0) {
        throw ERROR("", 0, "internal error in pop(): list is empty", ERROR_KIND::SYSTEM);
    }
    release_values(argument_cache_pop(node));
}

}  // namespace

// Recurses to the left and loops to the right, so `a | b | c` puts one frame on each of the three
// operands.
void push_arg_cache_frame(TREE_NODE* node) {
    while (is_alternative(node)) {
        if (node->left != nullptr) push_arg_cache_frame(node->left);
        if (node->right == nullptr) return;
        node = node->right;
    }
    argument_cache_push(node, nullptr);
}

void pop_arg_cache_frame(TREE_NODE* node) {
    while (is_alternative(node)) {
        if (node->left != nullptr) pop_arg_cache_frame(node->left);
        if (node->right == nullptr) return;
        node = node->right;
    }
    pop_one(node);
}

// Pops once before testing, so the cache must already be deeper than `depth`; from 3 frames with
// `depth` 1 it removes two.
void pop_arg_cache_frames_above(TREE_NODE* node, int depth) {
    do {
        release_values(argument_cache_pop(node));
    } while (argument_cache_depth(node) > depth);
}
