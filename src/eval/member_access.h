// Members of user-type instances, found by their names while a program runs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/refusal.h"
#include "front/tree_node.h"
#include "object/instance.h"
#include "object/object.h"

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

// What a member site keeps: the place found for instances of `type` asked
// for `basic_type`, and the declaration the name was resolved to, if the
// caller gave one. A slot of -1 keeps nothing.
struct MEMBER_SITE {
    const TREE_NODE* type = nullptr;
    const TREE_NODE* basic_type = nullptr;
    const TREE_NODE* declaration = nullptr;
    int slot = -1;
    int index = -1;
};

// The kept sites by site number, as a plain array whose count starts at 0:
// a read costs one bound test and no test of a first use. The readers of
// a kept member, which every member read in place is after its first, find
// it inline.
struct MEMBER_SITES {
    const MEMBER_SITE* sites = nullptr;
    std::size_t count = 0;
};
extern MEMBER_SITES kept_member_sites;

// The site's memory when it was kept for the instance's type; null for any
// other object.
[[gnu::always_inline]] inline const MEMBER_SITE* site_of_type(const OBJECT* instance, const TREE_NODE* name) {
    if (lower_letter(instance->type) != TYPE_LETTER::INSTANCE) return nullptr;
    const INSTANCE_HEADER* header = instance->data.instance;
    auto number = static_cast<std::size_t>(static_cast<std::uint32_t>(name->member_site()));
    if (number >= kept_member_sites.count || header == nullptr || header->members == nullptr) return nullptr;
    const MEMBER_SITE& site = kept_member_sites.sites[number];
    return site.type == header->type ? &site : nullptr;
}

// The member at the kept place in the instance's table; null when the
// table has no such place.
[[gnu::always_inline]] inline OBJECT* member_at_site(const OBJECT* instance, const MEMBER_SITE& site) {
    const MEMBER_TABLE* table = instance->data.instance->members;
    if (static_cast<unsigned>(site.slot) >= static_cast<unsigned>(table->slot_count)) return nullptr;
    const MEMBER_LIST* list = table->slots()[site.slot].list;
    if (list == nullptr || static_cast<unsigned>(site.index) >= static_cast<unsigned>(list->count)) return nullptr;
    return list->members()[site.index];
}

// The member kept for the site, when the instance is of the type it was
// kept for; null otherwise.
[[gnu::always_inline]] inline OBJECT* kept_member(const OBJECT* instance, const TREE_NODE* basic_type,
                                                  const TREE_NODE* name) {
    const MEMBER_SITE* site = site_of_type(instance, name);
    if (site == nullptr || site->basic_type != basic_type) return nullptr;
    return member_at_site(instance, *site);
}

// instance_member_by_site where the site kept nothing for the object (the
// object after one link).
OBJECT* instance_member_by_search(OBJECT* instance, TREE_NODE* name);

// The member that member_by_site finds without a basic type, in an object
// that is an instance after one link; null where it would refuse, and for
// every other object.
inline OBJECT* instance_member_by_site(OBJECT* object, TREE_NODE* name) {
    OBJECT* instance = is_link_letter(object->type) ? object->data.target : object;
    if (OBJECT* kept = kept_member(instance, nullptr, name)) return kept;
    return instance_member_by_search(instance, name);
}

/*
 * The member that a name node resolved to a member declaration denotes in
 * the object (after one link), when the site kept the member's place for
 * the instance's type and was asked with that declaration; null otherwise,
 * and the caller asks member_by_site, which reports. Every caller that
 * passes a declaration asks for the basic type whose body declares it, so
 * the declaration stands for the basic type, which is never worked out on
 * the way that finds the place kept.
 */
inline OBJECT* kept_declared_member(OBJECT* object, const TREE_NODE* name) {
    OBJECT* instance = is_link_letter(object->type) ? object->data.target : object;
    const MEMBER_SITE* site = site_of_type(instance, name);
    if (site == nullptr || site->declaration == nullptr || site->declaration != name->definition) return nullptr;
    return member_at_site(instance, *site);
}
