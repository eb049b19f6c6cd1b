// The expression handlers that later work builds: the aggregating built-in
// functions. Until each exists, a node bound to it stops with an internal
// error that names what is missing; its own definition replaces its line
// here.
#include "base/error.h"
#include "front/tree_node.h"

void TREE_NODE::builtin_count(const CALL_ARG&, RESULT_LIST&) { raise_not_built(this, "the built-in function 'count'"); }
void TREE_NODE::builtin_min_max(const CALL_ARG&, RESULT_LIST&) { raise_not_built(this, "the built-in functions 'min' and 'max'"); }
void TREE_NODE::builtin_and_or(const CALL_ARG&, RESULT_LIST&) { raise_not_built(this, "the built-in functions 'and' and 'or'"); }
void TREE_NODE::builtin_sum_prod(const CALL_ARG&, RESULT_LIST&) { raise_not_built(this, "the built-in functions 'sum' and 'prod'"); }
