// The call through a statement slot for every caller but the statement
// runner, which makes the switch its own (exec/block.cpp). The switch lives
// apart from every handler's body: a body inlined here would make each call
// through a slot set up a frame first.
#include "exec/stmt_handler_calls.h"

// One switch over the handler numbers: the call through a slot is a jump
// to the member, never a frame of its own.
void TREE_NODE::run_stmt_handler(const CALL_ARG& context, STMT_HANDLER handler) {
    call_statement_handler(this, context, handler);
}

void TREE_NODE::stmt_nop(const CALL_ARG&) {}
