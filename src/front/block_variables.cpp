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
    header->members = copy_member_table(prototype->data.instance->members);
    header->type = prototype->data.instance->type;
}

void init_instance_from_prototype(OBJECT* target, OBJECT* source) {
    give_prototype_members(target, source->data.instance->type);
}
