// The method handlers that later work builds. Until each exists, a call
// that reaches it stops with an internal error naming what is missing; the
// type's own definition replaces its lines here.
#include "base/error.h"
#include "front/tree_node.h"
#include "object/type_id.h"
#include "types/type_methods.h"

namespace {

// Control never comes back from here, which is why the bool handlers below need no return
// statement. raise_not_built therefore has to throw or end the run; if it returned, the behaviour
// would be undefined.
[[noreturn]] void missing(const TREE_NODE* node, const char* handler) {
    // The handler's name replaces %s, so a call that reaches builtin_int_functions reports "the
    // methods of a built-in type (builtin_int_functions)".
    STRING what(0, "the methods of a built-in type (%s)", handler);
    raise_not_built(node, what.text());
}

}  // namespace

// The name is passed as a plain string that the compiler does not compare with the function, so a
// renamed or copied line needs both changed. The caller gets neither true nor false, and nothing
// is appended to the result list.
bool builtin_code_functions(TREE_NODE* node, CALL_ARGS*, RESULT_LIST*, CALL_ARG) { missing(node, "builtin_code_functions"); }
// A procedure gives no values, so its handler has no RESULT_LIST parameter.
bool builtin_code_procedures(TREE_NODE* node, CALL_ARGS*, CALL_ARG) { missing(node, "builtin_code_procedures"); }
bool builtin_dir_functions(TREE_NODE* node, CALL_ARGS*, RESULT_LIST*, CALL_ARG) { missing(node, "builtin_dir_functions"); }
bool builtin_dir_procedures(TREE_NODE* node, CALL_ARGS*, CALL_ARG) { missing(node, "builtin_dir_procedures"); }
bool builtin_error_functions(TREE_NODE* node, CALL_ARGS*, RESULT_LIST*, CALL_ARG) { missing(node, "builtin_error_functions"); }
bool builtin_error_procedures(TREE_NODE* node, CALL_ARGS*, CALL_ARG) { missing(node, "builtin_error_procedures"); }
bool builtin_int_functions(TREE_NODE* node, CALL_ARGS*, RESULT_LIST*, CALL_ARG) { missing(node, "builtin_int_functions"); }
bool builtin_int_procedures(TREE_NODE* node, CALL_ARGS*, CALL_ARG) { missing(node, "builtin_int_procedures"); }
bool builtin_oper_functions(TREE_NODE* node, CALL_ARGS*, RESULT_LIST*, CALL_ARG) { missing(node, "builtin_oper_functions"); }
bool builtin_oper_procedures(TREE_NODE* node, CALL_ARGS*, CALL_ARG) { missing(node, "builtin_oper_procedures"); }
bool builtin_real_functions(TREE_NODE* node, CALL_ARGS*, RESULT_LIST*, CALL_ARG) { missing(node, "builtin_real_functions"); }
bool builtin_real_procedures(TREE_NODE* node, CALL_ARGS*, CALL_ARG) { missing(node, "builtin_real_procedures"); }
bool builtin_any_functions(TREE_NODE* node, CALL_ARGS*, RESULT_LIST*, CALL_ARG, int, CALL_ARG) { missing(node, "builtin_any_functions"); }
bool builtin_any_procedures(TREE_NODE* node, CALL_ARGS*, CALL_ARG, int, CALL_ARG) { missing(node, "builtin_any_procedures"); }
bool builtin_user_type_functions(TREE_NODE* node, CALL_ARGS*, RESULT_LIST*, CALL_ARG, TYPE_ID) { missing(node, "builtin_user_type_functions"); }
