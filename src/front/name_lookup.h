// Name resolution: every use of a name is resolved to the node that defines
// it, searching outward from the use through the enclosing bodies and, in a
// type body, through the bodies of the type's linearised type list. Also the
// name of a type as seen from a place, and the relations between types.
#pragma once

#include "base/string.h"

struct TREE_NODE;
struct TYPE_ID;
struct CALL_ARG;
struct SCOPE_DATA;

// What a looked-up name is defined as; a routine's name is its call's
// signature key.
enum class DEFINITION_KIND : char { VARIABLE, PROCEDURE, FUNCTION, TYPE };

/*
 * A qualifier (a TYPE_ID, or null for none; an id of null also counts as
 * none) restricts the search in type bodies to that type; a built-in one
 * agrees with no type there. `strict` makes a qualified search in a type
 * body final and an unknown qualifier an error. `error_node` places the
 * errors raised here. `passed_type`, when given, is set when the search
 * leaves a type body without result and goes on outward; without it a
 * routine is not searched beyond the first type body met.
 *
 * Nothing is stored in the tree and no table entry is added.
 */
TREE_NODE* lookup_definition(TREE_NODE* start, const STRING& name, DEFINITION_KIND kind, const TYPE_ID* qualifier,
                             bool strict, TREE_NODE* error_node, bool* passed_type);

// Searches the bodies of the type list of the type whose body this is, in
// list order; `matched` tells whether any entry agreed with the qualifier.
TREE_NODE* lookup_in_basic_types(TREE_NODE* type_body, const STRING& name, DEFINITION_KIND kind,
                                 const TYPE_ID* qualifier, bool* matched);

// The definition of that name and kind in one record's tables, or null.
TREE_NODE* lookup_in_scope(SCOPE_DATA* scope, const STRING& name, DEFINITION_KIND kind);

// The key under which the type is filed in the nearest body from `start`
// outward; empty when none holds it. `found_in` receives the type-list entry
// in whose body it was found when that body is a type body.
STRING scope_type_name(TREE_NODE* start, TREE_NODE* type, TREE_NODE** found_in);
// The name of the type as seen from `start`: its key where it is visible,
// else the path of its enclosing types joined with ":" (module separators
// kept as the byte 0x1B in the key itself).
STRING scope_path_text(TREE_NODE* start, TREE_NODE* type);
// The type that such a path names as seen from `start`: the first part as
// the code at `start` finds it, every further part in the body of the type
// before it ("::" stands for the module separator). Null when a part names
// no type there.
TREE_NODE* lookup_type_path(TREE_NODE* start, const STRING& path);

// Whether X is an entry of T's type list (T included).
bool is_basic_type_of(TREE_NODE* type, TREE_NODE* other);
// Whether X is in T's type list or is filed in the types of one of their
// bodies.
bool has_basic_or_nested_type(TREE_NODE* type, TREE_NODE* other);

// The user type written as qualifier of a member access, checked against
// the object that the access applies to.
TREE_NODE* check_type_specification(TREE_NODE* node, const CALL_ARG& argument, const char* type_text);

// A text with every module separator 0x1B shown as "::".
STRING shown_name(const char* text);
