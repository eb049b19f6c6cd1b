// What the object model reads of the definition analysis: the variables of a
// body, the body of a type definition, the built-in type names and the name
// under which a type is known from a place in the program.
#pragma once

#include <string>

struct TREE_NODE;

// The declaring node of a variable of the body's variable table, without
// inserting; null when the body declares no such variable.
TREE_NODE* scope_variable(TREE_NODE* body, const char* name);
// The body of a type or routine definition.
TREE_NODE* last_sequence_element(TREE_NODE* definition);
// A plain name of the built-in type-name table.
bool is_builtin_type_name(TREE_NODE* name);
// The name of a type definition as seen from the node; empty when the type
// needs no path. Module separators are left as the byte 0x1B.
std::string scope_path_name(TREE_NODE* from, TREE_NODE* type_definition);
