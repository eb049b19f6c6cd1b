// The call path of the statement dispatcher.
#include "base/error.h"
#include "exec/statement_dispatch.h"
#include "front/tree_node.h"

void dispatch_call_statement(TREE_NODE* node, const CALL_ARG&) {
    raise_error(node, 'x', nullptr,
                "internal error: procedure calls cannot run: the call machinery (perform_call) is not built yet",
                's');
}
