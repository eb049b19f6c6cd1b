// The argument cache of a node and the argument nodes of a node.
//
// A call evaluates its arguments once, into a frame pushed on the argument
// cache of its argument node (the call node's left child); a built-in
// function bound afterwards takes that frame over instead of evaluating the
// arguments again. Comparisons push a placeholder frame on each operand so
// that an operand compared with several alternatives is evaluated once.
// Whoever lets perform_call push a frame takes an ARG_CACHE_MARK first, so
// that every frame above it is popped on every way out, errors included.
#pragma once

#include <cstddef>
#include <vector>

#include "base/small_pool.h"
#include "front/tree_node.h"

class NODE_LIST;
struct FIXED_NODE_LIST;
class RESULT_LIST;
class BIG_INT;

// Deletes the owned objects of the list's items, then the list.
void release_values(RESULT_LIST* values);
// Deletes the owned objects of the list's items and empties it; the list
// itself stays (one that lives in its holder's frame).
void release_value_items(RESULT_LIST& values);
// Deletes the owned objects of the items past the first `keep` and removes
// those items: what a half-built result added to a list is taken back.
void release_values_past(RESULT_LIST* values, int keep);
// Storage ran out while `count` values were made or handed on: releases the
// values past the first `keep`, gives free storage back, and raises "Storage
// for <count> elements not available" at the node, under the operator's name
// when there is one.
[[noreturn]] void refuse_values_storage(TREE_NODE* node, const char* operator_name, RESULT_LIST* values, int keep,
                                        const BIG_INT& count);

/*
 * The argument cache of a node: a stack, newest first, of value lists that
 * the expression handlers push, fill, reuse and pop while calls nest. It is
 * a stack, not one slot, because a recursion evaluates a node again while
 * an outer evaluation of it still holds its frame. The caches belong to the
 * run: they lie in a table by the cache number that the analysis gives the
 * nodes able to hold frames (front/call_sites.h), so that a check of a node
 * that holds none costs one bounds test; a node without a number (made
 * after the analysis) keeps its cache in a map by address while it holds
 * frames. A cache owns its cells, never the value lists.
 */
struct ARGUMENT_CACHE_CELL {
    RESULT_LIST* values = nullptr;
    ARGUMENT_CACHE_CELL* next = nullptr;

    SMALL_POOL_ALLOCATED
};

struct ARGUMENT_CACHE {
    ARGUMENT_CACHE_CELL* head = nullptr;  // the top frame
    int count = 0;
    bool watched = false;  // its frames count in watched_frames_held (always for an unnumbered node)
};

// The caches by cache number, made up to the highest number that pushed a
// frame; how many unnumbered nodes hold frames; and how many frames all
// nodes hold, which is mostly none outside recursions, so that most checks
// end at the first test.
extern std::vector<ARGUMENT_CACHE> numbered_argument_caches;
extern std::size_t unnumbered_argument_caches;
extern std::size_t argument_frames_held;

// A plain view of numbered_argument_caches, renewed whenever the table
// grows or empties: a check reads two words before the node's count. A
// program that runs inside a call's arguments (`outl(f(x))`) holds frames
// for its whole run, so that every check of its loops comes this far.
struct NUMBERED_CACHE_VIEW {
    const ARGUMENT_CACHE* caches = nullptr;
    std::size_t count = 0;
};
extern NUMBERED_CACHE_VIEW numbered_cache_view;

/*
 * The element reads and stores bound by names (eval/element_access.h) must
 * decline while a running call left values on one of their nodes. A
 * program that runs inside a call's arguments holds frames for its whole
 * run, on nodes that are none of theirs, so argument_frames_held alone
 * rarely answers. Those accesses watch their nodes instead: a watched
 * node's cache counts its frames here as well, and so does every
 * unnumbered node's, whose cache cannot be watched. While this is 0 no
 * watched node holds a frame, which one test tells.
 */
extern std::size_t watched_frames_held;

// Makes the node's frames count in watched_frames_held from now on, those it
// holds already included; an unnumbered node's count there always.
void watch_argument_cache(const TREE_NODE* node);

// The depth of an unnumbered node's cache.
int unnumbered_argument_cache_depth(const TREE_NODE* node);

// How many frames the node's cache holds.
inline int argument_cache_depth(const TREE_NODE* node) {
    if (argument_frames_held == 0) return 0;
    int number = node->cache_number;
    if (number < 0) return unnumbered_argument_caches == 0 ? 0 : unnumbered_argument_cache_depth(node);
    auto index = static_cast<std::size_t>(number);
    return index < numbered_cache_view.count ? numbered_cache_view.caches[index].count : 0;
}
// The top frame's list; null when the cache is empty.
RESULT_LIST* argument_cache_top(const TREE_NODE* node);
// Pushes a frame holding `values` (null for a placeholder).
void argument_cache_push(TREE_NODE* node, RESULT_LIST* values);
// Removes the top frame and returns its list (null when empty).
RESULT_LIST* argument_cache_pop(TREE_NODE* node);

// The argument nodes of a node, built on first use and kept: the node cut
// at juxtaposed bracket groups, each plain piece further at ",", curly
// pieces whole.
// Inline: asked on every run of a call; the building is out of line.
FIXED_NODE_LIST* built_argument_nodes(TREE_NODE* node);
inline FIXED_NODE_LIST* argument_nodes_of(TREE_NODE* node) {
    if (FIXED_NODE_LIST* built = node->argument_nodes()) return built;
    return built_argument_nodes(node);
}
// Whether the node is its own only argument node: neither a join of bracket
// groups nor a plain "," chain. Every statement of the commonest kind,
// `x = x + 1`, has two such sides; they are read through the two functions
// below and keep no list, which would cost a side record and a list each.
inline bool is_lone_argument(const TREE_NODE* node) {
    return !node->is_bracket_join() && !(node->has_op(NODE_OP::COMMA) && node->bracket_kind == BRACKET_KIND::PLAIN);
}
inline TREE_NODE* first_argument_node(TREE_NODE* node) {
    return is_lone_argument(node) ? node : argument_nodes_of(node)->head->node;
}
inline int argument_node_count(TREE_NODE* node) { return is_lone_argument(node) ? 1 : argument_nodes_of(node)->count; }

// Whether the argument nodes give no value and do nothing when evaluated:
// none, or the one empty node of `name()` once its handler is bound.
inline bool argument_nodes_give_no_values(const FIXED_NODE_LIST& nodes) {
    if (nodes.count == 0) return true;
    const TREE_NODE* only = nodes.head->node;
    return nodes.count == 1 && only->eval_handler == EVAL_HANDLER::eval_empty_code &&
           only->bracket_kind == BRACKET_KIND::PLAIN && argument_cache_depth(only) == 0;
}

// A placeholder frame on the node, or on both operands of an "&" or "|"
// alternative, recursively.
void push_arg_cache_frame(TREE_NODE* node);
// Pops and releases the top frame, through "&" and "|" alternatives as the
// push went. An empty cache is an internal error.
void pop_arg_cache_frame(TREE_NODE* node);
// Pops and releases frames until the cache holds `depth` frames, for a node
// whose cache is known to hold more.
void pop_arg_cache_frames_above(TREE_NODE* node, int depth);

// Notes the depth of the argument cache of a call node's argument node and
// pops every frame above it when it ends. Inline: the mark sits in frames
// that a recursion keeps on the stack, which then keep nothing else.
class ARG_CACHE_MARK {
public:
    explicit ARG_CACHE_MARK(TREE_NODE* call)
        : arguments_(call->left), depth_(call->left != nullptr ? argument_cache_depth(call->left) : 0) {}
    // A mark that pops nothing until it takes another's over.
    ARG_CACHE_MARK() : arguments_(nullptr), depth_(0) {}
    // Most marks find nothing above their depth: asked here, without a call.
    ~ARG_CACHE_MARK() {
        if (arguments_ != nullptr && argument_cache_depth(arguments_) > depth_)
            pop_arg_cache_frames_above(arguments_, depth_);
    }
    // Notes the present height of the call's cache, as the constructor of
    // a mark of the call would. For a mark that pops nothing yet.
    void note_height(TREE_NODE* call) {
        arguments_ = call->left;
        depth_ = call->left != nullptr ? argument_cache_depth(call->left) : 0;
    }
    // Takes over the other mark's popping; the other then pops nothing.
    // For a mark that pops nothing yet.
    void take_over(ARG_CACHE_MARK& other) {
        arguments_ = other.arguments_;
        depth_ = other.depth_;
        other.arguments_ = nullptr;
    }
    ARG_CACHE_MARK(const ARG_CACHE_MARK&) = delete;
    ARG_CACHE_MARK& operator=(const ARG_CACHE_MARK&) = delete;

private:
    TREE_NODE* arguments_;
    int depth_;
};
