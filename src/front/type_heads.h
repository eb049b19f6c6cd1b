// Type heads and inheritance: the head of every type definition is checked,
// its basic types are resolved and its linearised type list is built: the
// type itself, its direct basic types in written order, then the remaining
// entries of each direct basic type's own list in turn, each type once.
// Name lookup through basic types, instance slots, application types and
// extensions all follow that order.
#pragma once

struct TREE_NODE;
class ALL_NODES;
class NODE_LIST;

// Deletes every type list of the list's nodes, then analyses every head in
// list order. With `last_pass` an unresolved basic type is an error,
// otherwise it is left out silently.
void pass_type_heads(ALL_NODES& nodes, bool last_pass);
// Deletes the node's type list, if any.
void clear_basic_types(TREE_NODE* node);
// Builds the type list of a type name node that has none yet.
void analyse_type_head(TREE_NODE* node, bool last_pass);
// Appends to the type's list the listed types it does not hold yet and
// their inherited types; a type met among its own inherited types is
// refused as cyclic.
void check_cyclic_inheritance(TREE_NODE* type, NODE_LIST& basic_types, bool last_pass);
// The type name node of the type whose body holds the node.
TREE_NODE* type_name_of_body(TREE_NODE* node);
// Whether the list holds the node.
bool node_list_contains(const NODE_LIST& list, const TREE_NODE* node);
