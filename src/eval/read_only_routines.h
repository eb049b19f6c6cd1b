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

// The latest answer of routine_is_read_only, kept beside the table: a
// routine's calls ask again and again, one routine after another. Nothing
// is asked while the definition is null.
struct READ_ONLY_LATEST {
    const TREE_NODE* asked = nullptr;
    bool answer = false;
};
extern READ_ONLY_LATEST read_only_latest;

// routine_is_read_only for a definition other than the latest one asked.
bool routine_is_read_only_looked_up(TREE_NODE* definition);

// Whether running the routine of this definition (a routine's name node)
// changes nothing but its own local variables of simple type. Inline: a
// call of a routine that takes an instance asks it.
inline bool routine_is_read_only(TREE_NODE* definition) {
    if (definition != nullptr && definition == read_only_latest.asked) return read_only_latest.answer;
    return routine_is_read_only_looked_up(definition);
}
