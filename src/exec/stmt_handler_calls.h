// The calls behind the statement handler numbers: one switch that turns a
// number into the call of its member.
#pragma once

#include "front/tree_node.h"

struct CALL_ARG;

// Runs `handler` on the node. Inlined where a statement's slot is the last
// thing its caller reads: the caller then jumps from its own switch to the
// member, with no jump to a switch of its own in between. No handler's body
// is visible where it is inlined, so that no case sets up a frame first.
[[gnu::always_inline]] inline void call_statement_handler(TREE_NODE* node, const CALL_ARG& context,
                                                          TREE_NODE::STMT_HANDLER handler) {
    switch (handler) {
    case STMT_HANDLER::stmt_dispatch: return node->stmt_dispatch(context);
#define STATEMENT_HANDLER_CASE(handler, ...) \
    case STMT_HANDLER::handler:              \
        return node->handler(context);
#define STATEMENT_BY_OPERATOR STATEMENT_HANDLER_CASE
#define STATEMENT_BY_NAME STATEMENT_HANDLER_CASE
#define STATEMENT_UNLISTED STATEMENT_HANDLER_CASE
#include "front/statement_handlers.inc"
#undef STATEMENT_HANDLER_CASE
    case STMT_HANDLER::NONE: break;
    }
    __builtin_unreachable();
}
