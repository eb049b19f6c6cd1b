// The control statements (their handlers are members of TREE_NODE) and the
// common loop `for(v, a .. b, {...})` over an int range, run from a
// counter: the loop variable gets each value in turn without the values
// being built up front. Every check, message and order of evaluation is the
// one of the general form; where anything would differ (a failing check,
// operands that yield more or fewer values) the values are built after all
// and the general form runs on them.
#pragma once

#include "front/tree_node.h"
#include "object/call_arg.h"

enum class COUNTED_FOR {
    NOT_TAKEN,  // not of that shape: nothing was evaluated
    STOPPED,    // an argument left an exception pending on the first run
    RAN,
};

// Runs the for statement `node` when its arguments are a variable, a range
// and code. On the first run (`first_run`, before the statement is bound)
// an exception that becomes pending after an argument stops the statement
// unbound, as for any call; otherwise the node is bound to the for
// statement once the arguments are evaluated.
COUNTED_FOR run_counted_for(TREE_NODE* node, const CALL_ARG& context, bool first_run);

// Whether a statement with this handler runs as `if`: bound to it on the
// first run, or to one of the handlers of its shapes.
bool runs_if(TREE_NODE::STMT_HANDLER handler);
