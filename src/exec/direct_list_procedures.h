// List procedures run in place. A statement `l.Ins0(v)` or `l.ins0(v)` on a
// plain list variable or a member of an instance, whose value is an int
// variable or an int computed in place, adds the number as a new element
// without building the receiver's and the arguments' value lists, the
// call's signature key and the method call of the general path, which a
// loop filling a list pays on every turn. A value that a call of a routine
// gives moves into the new element where the list would take it over.
//
// The form is read from the tree once, when the statement first runs, and
// the statement is bound to a handler of its end (exec/member_statement.cpp);
// each run then looks only at the values.
#pragma once

struct CALL_ARG;
struct TREE_NODE;

// The end at which a list procedure adds its value: Ins0 at the back, ins0
// at the front.
enum class LIST_END : bool { FRONT, BACK };

// Whether the member statement is of that form by its tree alone: one
// argument written to a procedure named Ins0 or ins0, whose end is put in
// `end`.
bool adds_at_list_end(TREE_NODE* statement, LIST_END& end);

// Makes the nodes of such a statement whose value is written as a name
// count their frames in watched_frames_held (eval/arg_cache.h): its
// handler then asks for frames on them only while a watched node holds one.
// Once, when the statement is bound to its handler.
void watch_list_value_nodes(TREE_NODE* statement);

// Runs a statement of that form, evaluated in `context`, when nothing about
// its values is unusual (see the source); false, and nothing done,
// otherwise.
bool list_value_added(TREE_NODE* statement, LIST_END end, const CALL_ARG& context);
