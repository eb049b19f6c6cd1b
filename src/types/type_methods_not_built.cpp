// The method handlers that later work builds. Until each exists, a call
// that reaches it stops with an internal error naming what is missing; the
// type's own definition replaces its lines here.
#include "base/error.h"
#include "front/tree_node.h"
#include "object/type_id.h"
#include "types/type_methods.h"

namespace {

[[noreturn]] void missing(const TREE_NODE* node, const char* handler) {
    STRING what(0, "the methods of a built-in type (%s)", handler);
    raise_not_built(node, what.text());
}

}  // namespace

bool builtin_char_functions(TREE_NODE* node, CALL_ARGS*, RESULT_LIST*, CALL_ARG) { missing(node, "builtin_char_functions"); }
bool builtin_char_procedures(TREE_NODE* node, CALL_ARGS*, CALL_ARG) { missing(node, "builtin_char_procedures"); }
bool builtin_dir_functions(TREE_NODE* node, CALL_ARGS*, RESULT_LIST*, CALL_ARG) { missing(node, "builtin_dir_functions"); }
bool builtin_dir_procedures(TREE_NODE* node, CALL_ARGS*, CALL_ARG) { missing(node, "builtin_dir_procedures"); }
bool builtin_file_functions(TREE_NODE* node, CALL_ARGS*, RESULT_LIST*, CALL_ARG) { missing(node, "builtin_file_functions"); }
bool builtin_file_procedures(TREE_NODE* node, CALL_ARGS*, CALL_ARG) { missing(node, "builtin_file_procedures"); }
bool builtin_str_functions(TREE_NODE* node, CALL_ARGS*, RESULT_LIST*, CALL_ARG, CALL_ARG) { missing(node, "builtin_str_functions"); }
bool builtin_str_procedures(TREE_NODE* node, CALL_ARGS*, CALL_ARG, CALL_ARG) { missing(node, "builtin_str_procedures"); }
