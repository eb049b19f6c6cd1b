#include "front/scope_data.h"

#include "front/tree_node.h"

TREE_NODE* lookup_type_definition(TREE_NODE* node, const STRING& name) {
    for (TREE_NODE* body = node; body != nullptr; body = body->parent) {
        if (body->scope == nullptr) continue;
        if (TREE_NODE** found = body->scope->types.find(name)) return *found;
    }
    return nullptr;
}

STRING type_key_seen_from(TREE_NODE* node, TREE_NODE* type_definition) {
    for (TREE_NODE* body = node; body != nullptr; body = body->parent) {
        if (body->scope == nullptr) continue;
        HASH_TABLE<STRING, TREE_NODE*>& types = body->scope->types;
        STRING key;
        for (bool more = types.first(key); more; more = types.next(key)) {
            if (types.current()->value == type_definition) return key;
        }
    }
    return STRING();
}
