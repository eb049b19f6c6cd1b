// Stands in for the statement dispatcher until statement execution is
// built; its own definition replaces this file.
#include "base/error.h"
#include "front/tree_node.h"

void TREE_NODE::stmt_dispatch(const CALL_ARG&) {
    throw ERROR("", 0, "internal error: statement execution (TREE_NODE::stmt_dispatch) is not built yet",
                's');
}
