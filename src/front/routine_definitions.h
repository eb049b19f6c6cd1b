// Routine definitions and external members: every procedure and function is
// filed under its signature key (its name and the types of its input
// arguments) in the table of the body that holds it; a definition whose key
// clashes with an earlier one is refused. A member routine written outside
// its type, `proc T:m ...`, is first moved into the body of T.
#pragma once

struct TREE_NODE;
class ALL_NODES;
class NODE_LIST;

// Files the routine definitions of every body of the list, in list order.
void pass_routine_definitions(ALL_NODES& nodes);
void define_routines(TREE_NODE* node);

// Which argument bracket of a routine is read, and for what: the input
// brackets' types make a signature key.
enum class ARGUMENT_BRACKET : char { INPUT, OUTPUT, INPUT_TYPES };

// Checks the argument declarations of one bracket and appends, per declared
// name in order, for INPUT_TYPES the declaration's type node, otherwise the
// name node, setting their argument kind (an output one for OUTPUT, an
// input one otherwise).
void parse_routine_arguments(TREE_NODE* bracket, ARGUMENT_BRACKET kind, NODE_LIST& out);

// Moves the external member definitions of every body of the list into the
// bodies of their types.
void pass_external_members(ALL_NODES& nodes);
void attach_external_members(TREE_NODE* node);
