/*
 * Finds a variable in one body's own table and copies type paths into standard strings.
 */
#include "front/scope_lookup.h"

#include "front/name_lookup.h"
#include "front/scope_data.h"
#include "front/tree_node.h"

TREE_NODE* scope_variable(TREE_NODE* body, const char* name) {
    if (body == nullptr || body->scope() == nullptr) return nullptr;
    // Enclosing bodies and `block_variables` are not searched.
    TREE_NODE** found = body->scope()->variables.find(STRING(name));
    return found == nullptr ? nullptr : *found;
}

std::string scope_path_name(TREE_NODE* from, TREE_NODE* type_definition) {
    STRING path = scope_path_text(from, type_definition);
    // The copy outlives the local `path`.
    return std::string(path.text(), path.length());
}
