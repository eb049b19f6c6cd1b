// The rewrite of declarations with initial arguments.
//
// In a declaration a variable can be given initial arguments by writing it
// like a call: `T x(1, 2), y` declares x and y and initialises x with
// (1, 2). The rewrite turns each such item into the member call x.(1, 2), a
// call without a name on the new variable, which calls its type itself; the
// execution of the declaration then runs it like any member call.
#pragma once

class ALL_NODES;
struct TREE_NODE;

// Rewrites the call items of the node when it is a declaration statement
// (a blank operator whose left operand is not need, proc, func, bigtype or
// smalltype); does nothing otherwise. Running it twice changes nothing more.
void rewrite_declaration_statement(TREE_NODE* node);

// Applies the rewrite to every node of the list, in list order.
void rewrite_declaration_statements(TREE_NODE* program_root, ALL_NODES& nodes);
