// The checks of type and variable names: once every definition is filed,
// every type name in type position is resolved as a type and every other
// plain name not yet linked as a variable; the result is stored in the
// name's definition link, where evaluation finds it. A name that resolves to
// nothing ends the analysis.
#pragma once

struct TREE_NODE;
class ALL_NODES;

void pass_check_types(ALL_NODES& nodes);
// Resolves a node in type position (left of a declaration's blank, of an
// argument's ":$", of a ":") as a type.
void check_type_names(TREE_NODE* node);

void pass_check_variables(ALL_NODES& nodes);
// Resolves a remaining plain name as a variable.
void check_variable_names(TREE_NODE* node);
