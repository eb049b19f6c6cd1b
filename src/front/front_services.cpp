/*
 * Fills the table of functions through which the object layer asks about syntax-tree nodes, so
 * that it needs no front-end code itself. Until register_front_services has run, those entries are
 * not set from here.
 */
#include "front/front_services.h"
#include "object/type_id.h"

#include <cstring>

#include "base/run_state.h"
#include "front/block_variables.h"
#include "front/scope_lookup.h"
#include "front/tree_node.h"
#include "object/tree_services.h"

namespace {

OBJECT* prototype_of(TREE_NODE* type_definition) { return prototype_instance(type_definition); }

// The type's definition stands right of the word that declared it.
bool is_small_type(TREE_NODE* type_definition) {
    // For `smalltype T(...)` the parent is the blank node and its left operand the keyword. A
    // definition without a parent counts as not small.
    TREE_NODE* parent = type_definition->parent;
    TREE_NODE* word = parent ? parent->left : nullptr;
    return word != nullptr && word->text != nullptr && std::strcmp(word->text, "smalltype") == 0 &&
           word->is_plain_name();
}

void node_position(const TREE_NODE* node, int& file_index, int& line) {
    file_index = node->file_index;
    line = node->line;
}

// Module separators (the byte 0x1B) shown as "::".
void show_module_separators(std::string& text) {
    // A second string is built because one separator byte becomes two characters.
    std::string shown;
    for (char ch : text) {
        if (ch == MODULE_SEPARATOR)
            shown += "::";
        else
            shown += ch;
    }
    text.swap(shown);
}

}  // namespace

std::string type_display_name(TREE_NODE* from, TREE_NODE* definition) {
    std::string name = scope_path_name(from, definition);
    // The fallback comes before the separators are replaced, so both kinds of name are converted.
    // A definition without text or path gives an empty name.
    if (name.empty() && definition->text != nullptr) name = definition->text;
    show_module_separators(name);
    return name;
}

void register_front_services() {
    tree_services.prototype_of = prototype_of;
    tree_services.is_small_type = is_small_type;
    tree_services.trees_equal = trees_equal;
    tree_services.type_display_name = type_display_name;
    tree_services.node_position = node_position;
}
