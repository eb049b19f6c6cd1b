// The collection methods that later work builds. Until each exists, a call
// that reaches it stops with an internal error naming what is missing; the
// type's own definition replaces its lines here.
#include "base/error.h"
#include "collect/clear_statics.h"
#include "collect/collection_methods.h"
#include "front/tree_node.h"

namespace {

[[noreturn]] void missing(const TREE_NODE* node, const char* handler) {
    STRING what(0, "the methods of a collection type (%s)", handler);
    raise_not_built(node, what.text());
}

}  // namespace

bool builtin_hash_functions(TREE_NODE* node, CALL_ARGS*, RESULT_LIST*, CALL_ARG, CALL_ARG) { missing(node, "builtin_hash_functions"); }
bool builtin_hash_procedures(TREE_NODE* node, CALL_ARGS*, CALL_ARG, CALL_ARG) { missing(node, "builtin_hash_procedures"); }
bool builtin_set_functions(TREE_NODE* node, CALL_ARGS*, RESULT_LIST*, CALL_ARG, CALL_ARG) { missing(node, "builtin_set_functions"); }
bool builtin_set_procedures(TREE_NODE* node, CALL_ARGS*, CALL_ARG, CALL_ARG) { missing(node, "builtin_set_procedures"); }
bool builtin_graph_functions(TREE_NODE* node, CALL_ARGS*, RESULT_LIST*, CALL_ARG, CALL_ARG) { missing(node, "builtin_graph_functions"); }
bool builtin_graph_procedures(TREE_NODE* node, CALL_ARGS*, CALL_ARG, CALL_ARG) { missing(node, "builtin_graph_procedures"); }

// The units not built yet hold no buffers to empty.
void hash_clear_statics() {}
void set_clear_statics() {}
void graph_methods_clear_statics() {}
