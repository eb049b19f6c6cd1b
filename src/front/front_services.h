// What the front end gives the layers below it: the facts about syntax-tree
// nodes that the object model asks for (object/tree_services.h), registered
// once at start-up, and the display name of a user type.
#pragma once

#include <string>

struct TREE_NODE;

// Registers the front end's part of the tree services.
void register_front_services();

// The name of a user type as seen from a node: its scope path, or its own
// name when it needs none, module separators shown as "::".
std::string type_display_name(TREE_NODE* from, TREE_NODE* definition);
