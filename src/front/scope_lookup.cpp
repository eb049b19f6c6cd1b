#include "front/scope_lookup.h"

#include <cstring>

#include "front/node_list.h"
#include "front/scope_data.h"
#include "front/tree_node.h"

bool scope_block_variables(TREE_NODE* body, std::vector<TREE_NODE*>& out) {
    if (body == nullptr || body->scope == nullptr) return false;
    HASH_TABLE<STRING, TREE_NODE*>& table = body->scope->block_variables;
    STRING key;
    for (bool more = table.first(key); more; more = table.next(key)) out.push_back(table.current()->value);
    return true;
}

TREE_NODE* scope_variable(TREE_NODE* body, const char* name) {
    if (body == nullptr || body->scope == nullptr) return nullptr;
    TREE_NODE** found = body->scope->variables.find(STRING(name));
    return found == nullptr ? nullptr : *found;
}

// The definition's left child split at the bracket joins, its last group,
// and of that (unless written in brackets) the last element of its ','
// chain.
TREE_NODE* last_sequence_element(TREE_NODE* definition) {
    if (definition == nullptr || definition->left == nullptr) return nullptr;
    NODE_LIST groups(definition->left, '\xA7');
    TREE_NODE* last = groups.tail->node;
    if (last->bracket_kind != 0 || last->in_round_brackets) return last;
    NODE_LIST elements(last, ',');
    return elements.tail->node;
}

bool is_builtin_type_name(TREE_NODE* name) {
    static const char* const names[] = {"bigtype", "smalltype", "func", "proc", "bool",  "int",   "real",
                                        "char",    "str",       "file", "dir",  "need",  "any",   "list",
                                        "args",    "hash",      "array", "array2", "set", "code", "oper",
                                        "error",   "sys",       "graph", "any2"};
    if (name == nullptr || !name->is_plain_name()) return false;
    for (const char* builtin : names) {
        if (std::strcmp(name->text, builtin) == 0) return true;
    }
    return false;
}

// The key that the types tables from `from` outwards hold the definition
// under (with its module prefix). The path of enclosing types for a type of
// a type body comes with the definition analysis.
std::string scope_path_name(TREE_NODE* from, TREE_NODE* type_definition) {
    STRING key = type_key_seen_from(from, type_definition);
    return std::string(key.text(), key.length());
}
