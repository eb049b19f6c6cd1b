// The calls behind the statement handler numbers. The switch lives apart
// from every handler's body: a body inlined here would make each call
// through a slot set up a frame first.
#include "front/tree_node.h"

// One switch over the handler numbers: the call through a slot is a jump
// to the member, never a frame of its own.
void TREE_NODE::run_stmt_handler(const CALL_ARG& context, STMT_HANDLER handler) {
    switch (handler) {
    case STMT_HANDLER::stmt_dispatch: return stmt_dispatch(context);
#define STATEMENT_HANDLER_CASE(handler, ...) \
    case STMT_HANDLER::handler:              \
        return handler(context);
#define STATEMENT_BY_OPERATOR STATEMENT_HANDLER_CASE
#define STATEMENT_BY_NAME STATEMENT_HANDLER_CASE
#define STATEMENT_UNLISTED STATEMENT_HANDLER_CASE
#include "front/statement_handlers.inc"
#undef STATEMENT_HANDLER_CASE
    case STMT_HANDLER::NONE: break;
    }
    __builtin_unreachable();
}
