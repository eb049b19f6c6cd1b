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

struct TREE_NODE;
class NODE_LIST;
struct FIXED_NODE_LIST;
class RESULT_LIST;
class BIG_INT;

// Deletes the owned objects of the list's items, then the list.
void release_values(RESULT_LIST* values);
// Deletes the owned objects of the items past the first `keep` and removes
// those items: what a half-built result added to a list is taken back.
void release_values_past(RESULT_LIST* values, int keep);
// Storage ran out while `count` values were made or handed on: releases the
// values past the first `keep`, gives free storage back, and raises "Storage
// for <count> elements not available" at the node, under the operator's name
// when there is one.
[[noreturn]] void refuse_values_storage(TREE_NODE* node, const char* operator_name, RESULT_LIST* values, int keep,
                                        const BIG_INT& count);

// The argument nodes of a node, built on first use and kept: the node cut
// at juxtaposed bracket groups, each plain piece further at ",", curly
// pieces whole.
FIXED_NODE_LIST* argument_nodes_of(TREE_NODE* node);

// A placeholder frame on the node, or on both operands of an "&" or "|"
// alternative, recursively.
void push_arg_cache_frame(TREE_NODE* node);
// Pops and releases the top frame, through "&" and "|" alternatives as the
// push went. An empty cache is an internal error.
void pop_arg_cache_frame(TREE_NODE* node);
// Pops and releases frames until the cache holds `depth` frames.
void pop_arg_cache_frames_to(TREE_NODE* node, int depth);

// Notes the depth of the argument cache of a call node's argument node and
// pops every frame above it when it ends.
class ARG_CACHE_MARK {
public:
    explicit ARG_CACHE_MARK(TREE_NODE* call);
    ~ARG_CACHE_MARK();
    ARG_CACHE_MARK(const ARG_CACHE_MARK&) = delete;
    ARG_CACHE_MARK& operator=(const ARG_CACHE_MARK&) = delete;

private:
    TREE_NODE* arguments_;
    int depth_;
};
