#include "eval/member_access.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "front/front_services.h"
#include "front/scope_lookup.h"
#include "front/tree_node.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/object_message.h"
#include "object/type_id.h"

namespace {

// Where a name found its member in a member table.
struct MEMBER_PLACE {
    int slot = -1;
    int index = -1;
    // Whether every table of the instance's type holds the member there: no
    // earlier slot declares the name and was passed over for a missing list
    // or a short one.
    bool fixed = true;
};

// By site number; numbers go on from program to program, so a site never
// takes what an earlier program's site kept. Never destroyed, like the
// trees whose numbers index it.
std::vector<MEMBER_SITE>* member_sites = nullptr;

bool find_member_place(MEMBER_TABLE* table, TREE_NODE* basic_type, const char* name, TREE_NODE* known_declaration,
                       MEMBER_PLACE& place) {
    for (int slot = 0; slot < table->slot_count; ++slot) {
        TREE_NODE* slot_type = table->slots()[slot].type;
        if (basic_type != nullptr && slot_type != basic_type) continue;
        TREE_NODE* declaration = basic_type != nullptr && known_declaration != nullptr
                                     ? known_declaration
                                     : scope_variable(last_sequence_element(slot_type), name);
        if (declaration == nullptr) continue;
        MEMBER_LIST* list = table->slots()[slot].list;
        int index = declaration->member_index();
        if (list == nullptr || index < 0 || index >= list->count) {
            place.fixed = false;
            continue;
        }
        place.slot = slot;
        place.index = index;
        return true;
    }
    return false;
}

const char* missing_member(OBJECT* instance, TREE_NODE* basic_type, const char* name, TREE_NODE* context) {
    std::string type_name = type_display_name(context, instance->data.instance->type);
    if (basic_type == nullptr) return object_message_format("dattyphatkeimem", type_name.c_str(), name);
    std::string basic_name = type_display_name(context, basic_type);
    return object_message_format("dattyphatkeibasdattypmem", type_name.c_str(), basic_name.c_str(), name);
}

// The member of the instance after one link, found by name; `place` tells
// where, when it is found.
REFUSABLE<OBJECT*> look_up_member(OBJECT* object, TREE_NODE* basic_type, const char* name, TREE_NODE* context,
                                  TREE_NODE* known_declaration, MEMBER_PLACE& place) {
    if (lower_letter(object->type) != TYPE_LETTER::INSTANCE)
        return {nullptr, object_message_format("zugattobjeintypnichmoe", name, type_name_of(object, 0))};
    if (!object->is_defined()) return {nullptr, object_message("insnicdef")};
    MEMBER_TABLE* table = object->data.instance->members;
    if (!find_member_place(table, basic_type, name, known_declaration, place))
        return {nullptr, missing_member(object, basic_type, name, context)};
    return {table->slots()[place.slot].list->members()[place.index], nullptr};
}

void keep_member_place(const OBJECT* instance, const TREE_NODE* basic_type, const TREE_NODE* name,
                       const TREE_NODE* known_declaration, const MEMBER_PLACE& place) {
    int32_t number = name->member_site();
    if (number < 0 || !place.fixed) return;
    if (member_sites == nullptr) member_sites = new std::vector<MEMBER_SITE>;
    std::vector<MEMBER_SITE>& sites = *member_sites;
    if (static_cast<std::size_t>(number) >= sites.size()) sites.resize(static_cast<std::size_t>(number) + 1);
    sites[static_cast<std::size_t>(number)] = {instance->data.instance->type, basic_type, known_declaration, place.slot,
                                               place.index};
    kept_member_sites.sites = sites.data();
    kept_member_sites.count = sites.size();
}

}  // namespace

MEMBER_SITES kept_member_sites;

REFUSABLE<OBJECT*> access_attribute(OBJECT* object, TREE_NODE* basic_type, const char* name, TREE_NODE* context,
                                    TREE_NODE* known_declaration) {
    MEMBER_PLACE place;
    return look_up_member(object->follow_one_link(), basic_type, name, context, known_declaration, place);
}

namespace {

// The member found by name and kept for the site. Out of line: the usual
// read, of a kept member, then needs no frame of its own.
[[gnu::noinline]] REFUSABLE<OBJECT*> member_by_search(OBJECT* instance, TREE_NODE* basic_type, TREE_NODE* name,
                                                      TREE_NODE* known_declaration) {
    MEMBER_PLACE place;
    REFUSABLE<OBJECT*> found = look_up_member(instance, basic_type, name->text, name, known_declaration, place);
    if (!found.refused()) keep_member_place(instance, basic_type, name, known_declaration, place);
    return found;
}

}  // namespace

REFUSABLE<OBJECT*> member_by_site(OBJECT* object, TREE_NODE* basic_type, TREE_NODE* name,
                                  TREE_NODE* known_declaration) {
    OBJECT* instance = is_link_letter(object->type) ? object->data.target : object;
    if (OBJECT* kept = kept_member(instance, basic_type, name)) return {kept, nullptr};
    return member_by_search(instance, basic_type, name, known_declaration);
}

OBJECT* instance_member_by_search(OBJECT* instance, TREE_NODE* name) {
    // Anything but an instance would only be refused, with a message made.
    if (lower_letter(instance->type) != TYPE_LETTER::INSTANCE) return nullptr;
    REFUSABLE<OBJECT*> found = member_by_search(instance, nullptr, name, nullptr);
    return found.refused() ? nullptr : found.value;
}
