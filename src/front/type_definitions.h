// Type definitions: every `bigtype` and `smalltype` definition is entered
// into the types table of the body that holds it, its type name node being
// its own definition. Also the application types: the type named like the
// application and all its basic types, which select conditional inclusions.
#pragma once

#include "base/hash_table.h"

struct TREE_NODE;
class ALL_NODES;

// Type name node to true: the application type and its type list.
using APPLICATION_TYPES = HASH_TABLE<TREE_NODE*, bool>;

// Enters the type definitions of every body of the list, in list order.
void pass_type_definitions(ALL_NODES& nodes);
void define_types(TREE_NODE* node);

// Enters into the set the type list of every type definition named like the
// application, in every body of the list.
void pass_mark_application_types(ALL_NODES& nodes, APPLICATION_TYPES& application_types);
void mark_application_types(TREE_NODE* node, APPLICATION_TYPES& application_types);
