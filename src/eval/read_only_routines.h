// Routines that change nothing but their own local variables.
//
// A read-only parameter is a copy of its argument, so that nothing the
// routine does through another name can change the parameter's value. A
// routine that, with every routine it can call, writes nothing but its own
// local variables of simple type cannot change the argument's source while
// it runs: there the parameter may refer to the source instead of copying
// it, and no program can tell the difference.
//
// The answer comes from the analysed tree, conservatively: a body passes
// only when every node of it is of a form known to write nothing else (see
// the source for the forms), and a call passes only when every user-defined
// routine of the called name passes as well. Anything unknown fails.
#pragma once

struct TREE_NODE;

// Forgets what was learnt about the routines of the previous program: the
// program whose tree has this root is about to run.
void read_only_routines_start(TREE_NODE* program_root);

// Whether running the routine of this definition (a routine's name node)
// changes nothing but its own local variables of simple type.
bool routine_is_read_only(TREE_NODE* definition);
