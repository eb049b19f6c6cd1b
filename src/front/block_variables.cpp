#include "front/block_variables.h"

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/error.h"
#include "front/front_services.h"
#include "front/scope_lookup.h"
#include "front/tree_node.h"
#include "object/instance.h"
#include "object/object_message.h"
#include "object/type_id.h"

namespace {

/*
 * The prototypes by their type's definition node. A prototype is no
 * activation of anything: it is what the analysis built for the type, kept
 * beside the tree rather than in every node, and freed with the definition
 * node (TREE_NODE::release_own_fields), which a later node made at the same
 * address thus never inherits. A type built again keeps its earlier
 * prototypes alive, newest last: other prototypes may borrow their member
 * lists.
 */
using PROTOTYPES = std::unordered_map<const TREE_NODE*, std::vector<std::unique_ptr<OBJECT>>>;

// Never destroyed: a tree may be released after the statics of the unit.
PROTOTYPES& prototypes() {
    static PROTOTYPES* const table = new PROTOTYPES;
    return *table;
}

}  // namespace

OBJECT* prototype_instance(TREE_NODE* type_definition) {
    if (type_definition == nullptr || prototypes().empty()) return nullptr;
    auto found = prototypes().find(type_definition);
    return found != prototypes().end() && !found->second.empty() ? found->second.back().get() : nullptr;
}

OBJECT* make_prototype(TREE_NODE* type_definition) {
    auto made = std::make_unique<OBJECT>(TYPE_LETTER::INSTANCE);
    OBJECT* prototype = made.get();
    prototypes()[type_definition].push_back(std::move(made));
    return prototype;
}

void drop_prototype(TREE_NODE* type_definition) {
    if (prototypes().empty()) return;
    auto found = prototypes().find(type_definition);
    if (found == prototypes().end()) return;
    std::vector<std::unique_ptr<OBJECT>> built = std::move(found->second);
    prototypes().erase(found);
    while (!built.empty()) built.pop_back();
}

void give_prototype_members(OBJECT* instance, TREE_NODE* type_definition) {
    give_members_of(instance, type_definition, prototype_instance(type_definition));
}

void give_members_of(OBJECT* instance, TREE_NODE* type_definition, OBJECT* prototype) {
    INSTANCE_HEADER* header = instance->data.instance;
    header->type = type_definition;
    if (prototype == nullptr || prototype->data.instance->members == nullptr) return;
    header->members = new MEMBER_TABLE;
    copy_member_table(header->members, prototype->data.instance->members);
    header->type = prototype->data.instance->type;
}

void init_instance_from_prototype(OBJECT* target, OBJECT* source) {
    give_prototype_members(target, source->data.instance->type);
}

REFUSABLE<OBJECT*> access_attribute(OBJECT* object, TREE_NODE* basic_type, const char* name, TREE_NODE* context,
                                    TREE_NODE* known_declaration) {
    object = object->follow_one_link();
    if (lower_letter(object->type) != TYPE_LETTER::INSTANCE)
        return {nullptr, object_message_format("zugattobjeintypnichmoe", name, type_name_of(object, 0))};
    if (!object->is_defined()) return {nullptr, object_message("insnicdef")};
    MEMBER_TABLE* table = object->data.instance->members;
    for (int slot = 0; slot < table->slot_count; ++slot) {
        TREE_NODE* slot_type = table->slots[slot].type;
        if (basic_type != nullptr && slot_type != basic_type) continue;
        TREE_NODE* declaration = basic_type != nullptr && known_declaration != nullptr
                                     ? known_declaration
                                     : scope_variable(last_sequence_element(slot_type), name);
        if (declaration == nullptr) continue;
        MEMBER_LIST* list = table->slots[slot].list;
        int index = declaration->member_index();
        if (list == nullptr || index < 0 || index >= list->count) continue;
        return {list->members[index], nullptr};
    }
    std::string type_name = type_display_name(context, object->data.instance->type);
    if (basic_type == nullptr) return {nullptr, object_message_format("dattyphatkeimem", type_name.c_str(), name)};
    std::string basic_name = type_display_name(context, basic_type);
    return {nullptr, object_message_format("dattyphatkeibasdattypmem", type_name.c_str(), basic_name.c_str(), name)};
}
