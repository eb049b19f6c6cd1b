// Variable definitions: every variable declared by a statement such as
// `int a, b` (and every argument of a routine, declared the same way in its
// brackets) is entered into the variables and block-variables tables of the
// body that holds the declaration, and links to itself as its definition.
#pragma once

struct TREE_NODE;
class ALL_NODES;

// Enters the variables of every body of the list, in list order, so that a
// declaration belongs to the innermost body that lists it.
void pass_variable_definitions(ALL_NODES& nodes);
void define_variables(TREE_NODE* node);
