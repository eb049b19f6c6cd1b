// Type bodies and prototype instances: a type body may hold only
// declarations, routines, nested types and extensions; a type that contains
// itself through the declared types of its members is marked; and every
// type gets its prototype instance, whose members hold the initial values
// written in the declarations. Every new instance of the type starts as a
// copy of the prototype's member table.
#pragma once

#include <unordered_set>

struct TREE_NODE;
class ALL_NODES;

// The types met while one type's members are followed: the type where the
// check started, and every type visited. Types are told apart by their
// definitions, not by their names.
struct TYPE_BODY_VISITS {
    TREE_NODE* first = nullptr;
    std::unordered_set<TREE_NODE*> seen;
};

// Checks the bodies of every type definition of the list and sets each
// type's recursive-member flag.
void pass_check_type_bodies(ALL_NODES& nodes);
// Whether a member path from the first visited type leads back to it.
bool check_type_body(TREE_NODE* type, TYPE_BODY_VISITS& visited);

// Builds the prototype instance of every type definition of the list.
void pass_build_type_members(ALL_NODES& nodes);
// Builds the type's prototype (pushed on its object stack) and sets the
// member indices of the names declared in the bodies of its type list.
void build_type_members(TREE_NODE* type);
