// Statement dispatch: the first execution of a node as a statement chooses
// its handler by the node's operator or, for a call, by the name, and binds
// it in the node's statement slot (TREE_NODE::stmt_dispatch,
// TREE_NODE::bind_builtin_statement, declared in front/tree_node.h).
#pragma once

#include "front/tree_node.h"

struct CALL_ARG;

// The call path of the dispatcher: runs the user-defined procedure that
// answers the call node, or binds and runs the built-in statement of its
// name. Leaves the statement slot unbound when a user-defined procedure of
// the name is visible from the call.
void dispatch_call_statement(TREE_NODE* node, const CALL_ARG& context);

// The handler that the first execution of an operator statement binds; NONE
// for any other node (a call's depends on the routines visible from it).
TREE_NODE::STMT_HANDLER first_bound_statement_handler(const TREE_NODE* node);
