// Stands in for the expression dispatcher until expression evaluation is
// built; its own definition replaces this file.
#include "base/error.h"
#include "front/tree_node.h"

void TREE_NODE::eval_dispatch(const CALL_ARG&, RESULT_LIST&) {
    throw ERROR("", 0, "internal error: expression evaluation (TREE_NODE::eval_dispatch) is not built yet",
                's');
}
