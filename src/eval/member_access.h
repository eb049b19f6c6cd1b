// Members of user-type instances, found by their names while a program runs.
#pragma once

#include "base/refusal.h"

class OBJECT;
struct TREE_NODE;

// The member object of a user-type instance (the object after one link),
// looked up by name, with `basic_type` only in that basic type's slot;
// refused when the object is no instance, has no members yet or has no
// such member. A caller that has resolved the name already passes the
// declaration that `basic_type`'s body holds under it, which spares the
// lookup by name. `context` is the node from which type names are shown.
REFUSABLE<OBJECT*> access_attribute(OBJECT* object, TREE_NODE* basic_type, const char* name, TREE_NODE* context,
                                    TREE_NODE* known_declaration = nullptr);

/*
 * The same for a name node that the analysis numbered as a member site
 * (front/call_sites.h), by its text, with the node as context.
 *
 * Where a name finds its member depends on nothing but the instance's type,
 * the basic type asked for and the name: the type fixes the slots of the
 * member table and their order, and a slot's type fixes which of its
 * members the name declares. So the run keeps, under the site's number, the
 * slot and the index it found for the last instance's type, and an instance
 * of that same type later takes the member from there after one compare.
 * Any other object (another type, a basic type asked for differently, an
 * instance without members, a link to another link) goes the general way,
 * which reports exactly as access_attribute and keeps what it finds. With
 * the fast-path switch off nothing is kept or taken.
 */
REFUSABLE<OBJECT*> member_by_site(OBJECT* object, TREE_NODE* basic_type, TREE_NODE* name,
                                  TREE_NODE* known_declaration = nullptr);

// The member that member_by_site finds without a basic type, in an object
// that is an instance after one link; null where it would refuse, and for
// every other object.
OBJECT* instance_member_by_site(OBJECT* object, TREE_NODE* name);

/*
 * The member that a name node resolved to a member declaration denotes in
 * the object (after one link), when the site kept the member's place for
 * the instance's type and was asked with that declaration; null otherwise,
 * and the caller asks member_by_site, which reports. Every caller that
 * passes a declaration asks for the basic type whose body declares it, so
 * the declaration stands for the basic type, which is never worked out on
 * the way that finds the place kept.
 */
OBJECT* kept_declared_member(OBJECT* object, const TREE_NODE* name);
