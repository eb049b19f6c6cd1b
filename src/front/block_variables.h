// The prototype instances of user-defined types, which the analysis builds
// and every new instance of a type copies.
#pragma once

#include "object/object.h"

struct TREE_NODE;

// The prototype instance of a user type, null when it has none. The
// analysis makes it (front/type_bodies.h); it lives as long as the type's
// definition node.
OBJECT* prototype_instance(TREE_NODE* type_definition);
// Makes the type's prototype, an instance without members, owned by the
// table of prototypes; the type must have none yet.
OBJECT* make_prototype(TREE_NODE* type_definition);
// Frees the type's prototype, if it has one.
void drop_prototype(TREE_NODE* type_definition);

// Gives the target instance (without members) a copy of the members of the
// prototype of the source's type, and that type.
void init_instance_from_prototype(OBJECT* target, OBJECT* source);
// The same for a type given by its definition.
void give_prototype_members(OBJECT* instance, TREE_NODE* type_definition);
// The same with the type's prototype (prototype_instance) found beforehand.
void give_members_of(OBJECT* instance, TREE_NODE* type_definition, OBJECT* prototype);
// The prototype instance of a user type, null when it has none.
OBJECT* prototype_instance(TREE_NODE* type_definition);
