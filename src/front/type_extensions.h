// Type extensions: in a type body, `X += Y` adds the type Y to the basic
// types of X and `X += { declarations }` adds declarations to the body of X.
// They take effect only for the application type (option `a`) and the types
// of its type list; every other extension is checked and changes nothing.
#pragma once

struct TREE_NODE;
class ALL_NODES;
class NODE_LIST;

// Handles the type definitions of every body of the list, in list order.
void pass_type_extensions(ALL_NODES& nodes);
void define_type_extensions(TREE_NODE* node);
// Examines the extension statements of u's body and, with `apply`, merges
// them into the types that they extend. `types` is the type list of the
// type definition being walked.
void extend_type(TREE_NODE* holder, bool apply, NODE_LIST& types);
