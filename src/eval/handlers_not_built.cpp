// The expression handlers that later work builds: the operators, the
// comparisons and logic, the member operators and the built-in system
// functions. Until each exists, a node bound to it stops with an internal
// error that names what is missing; its own definition replaces its line
// here.
#include "base/error.h"
#include "front/tree_node.h"

namespace {

[[noreturn]] void missing(const TREE_NODE* node, const char* what) {
    STRING text(0, "internal error: %s is not built yet", what);
    raise_error(node, 'x', nullptr, text.text(), 's');
}

}  // namespace


void TREE_NODE::builtin_count(const CALL_ARG&, RESULT_LIST&) { missing(this, "the built-in function 'count'"); }
void TREE_NODE::builtin_min_max(const CALL_ARG&, RESULT_LIST&) { missing(this, "the built-in functions 'min' and 'max'"); }
void TREE_NODE::builtin_and_or(const CALL_ARG&, RESULT_LIST&) { missing(this, "the built-in functions 'and' and 'or'"); }
void TREE_NODE::builtin_sum_prod(const CALL_ARG&, RESULT_LIST&) { missing(this, "the built-in functions 'sum' and 'prod'"); }
