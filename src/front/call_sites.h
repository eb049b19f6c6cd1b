// The numbers of routines and call sites. Once the analysis has finished
// editing the tree, every routine gets a number (the program's own
// statements, its included files' among them, count as one routine) and
// every call node the number of the routine whose body holds it and its own
// number among that routine's calls. What a run finds out about a call
// (which routine it reached last time) is kept by the run under these
// numbers, so that the tree holds nothing that a run fills in. Likewise
// every statement block, the root of a ';' chain, gets a number of its own,
// under which the run keeps the block's statements listed, and every node
// whose values a run may hold in argument frames a number under which the
// run keeps its frames. A body with block variables gets a number too, and
// each of its variables a slot: the run keeps the body's activations under
// the number and a variable's object in its slot. A name by which the run
// looks up a member of an instance gets a number under which the run keeps
// where it found that member.
//
// Numbers go on from one analysed program to the next within a process:
// what a run kept for an earlier tree is never taken for a later one's.
#pragma once

class ALL_NODES;
struct TREE_NODE;

// Numbers the routines, the call nodes, the statement blocks, the
// argument-frame holders, the member names and the bodies with block variables among the
// list's nodes (all nodes of the program's final tree).
void pass_number_call_sites(ALL_NODES& nodes);

// Gives a body with block variables the next frame number and each of its
// variables its slot, in declaration order.
void number_frame_body(TREE_NODE* body);
