#include "front/scope_lookup.h"

#include <stdexcept>

// The definition analysis does not exist yet: every lookup says so.
namespace {
[[noreturn]] void missing(const char* what) {
    throw std::logic_error(std::string("internal error: the definition analysis is missing (") +
                           what + ")");
}
}  // namespace

bool scope_block_variables(TREE_NODE*, std::vector<TREE_NODE*>&) { missing("scope_block_variables"); }
TREE_NODE* scope_variable(TREE_NODE*, const char*) { missing("scope_variable"); }
TREE_NODE* last_sequence_element(TREE_NODE*) { missing("last_sequence_element"); }
bool is_builtin_type_name(TREE_NODE*) { missing("is_builtin_type_name"); }
std::string scope_path_name(TREE_NODE*, TREE_NODE*) { missing("scope_path_name"); }
