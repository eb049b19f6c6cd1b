// List procedures run in place. A statement `l.Ins0(v)` or `l.ins0(v)` on a
// plain list variable, whose value is an int variable or an int computed in
// place, adds the number as a new element without building the receiver's
// and the arguments' value lists, the call's signature key and the method
// call of the general path, which a loop filling a list pays on every turn.
#pragma once

struct CALL_ARG;
struct TREE_NODE;

// Runs the member statement, evaluated in `context`, when it is of that form
// and nothing about it is unusual (see the source); false, and nothing done,
// otherwise.
bool list_procedure_in_place(TREE_NODE* statement, const CALL_ARG& context);
