#include "front/analysis_passes.h"

#include "base/options.h"
#include "front/call_sites.h"
#include "front/declaration_rewrite.h"
#include "front/inclusion.h"
#include "front/name_checks.h"
#include "front/node_list.h"
#include "front/routine_definitions.h"
#include "front/scope_data.h"
#include "front/scope_holders.h"
#include "front/tree_node.h"
#include "front/type_bodies.h"
#include "front/type_definitions.h"
#include "front/type_extensions.h"
#include "front/type_heads.h"
#include "front/variable_definitions.h"

namespace {

// Empties the node list and lists every node of the tree anew: passes edit
// the tree, so no list survives a pass that may have changed it.
void fresh_list(ALL_NODES& nodes, TREE_NODE* root) {
    nodes.clear();
    collect_all_nodes(root, nodes);
}

}  // namespace

void run_analysis_passes(TREE_NODE* root, const STRING& program_file_name) {
    FILE_TREES file_trees(nullptr);
    file_trees.at(program_file_name) = root;
    int next_file_index = 0;
    APPLICATION_TYPES application_types(false);
    ALL_NODES nodes;
    unlink_scope_holders();

    // With an application, a first cycle collects its types so that the
    // second can take the conditional inclusions that they select.
    int cycles = application_name.empty() ? 1 : 2;
    for (int cycle = 1; cycle <= cycles; cycle++) {
        bool last = cycle == cycles;
        process_need(root, next_file_index, file_trees, application_types, cycle == 2);
        fresh_list(nodes, root);
        pass_build_scopes(nodes);
        if (last) rewrite_declaration_statements(root, nodes);
        fresh_list(nodes, root);
        pass_type_definitions(nodes);
        declare_all_files(root, next_file_index - 1, true, file_trees);
        pass_type_heads(nodes, last);
        if (cycle == 1 && !application_name.empty()) pass_mark_application_types(nodes, application_types);
    }
    pass_type_extensions(nodes);
    fresh_list(nodes, root);
    pass_external_members(nodes);
    fresh_list(nodes, root);
    pass_type_heads(nodes, true);
    pass_routine_definitions(nodes);
    pass_variable_definitions(nodes);
    declare_all_files(root, next_file_index - 1, false, file_trees);
    collect_included_variables(root, STRING());
    // The tree is final from here on: names are looked up from every node.
    link_scope_holders(nodes);
    pass_check_types(nodes);
    pass_check_variables(nodes);
    pass_check_type_bodies(nodes);
    pass_build_type_members(nodes);
    pass_number_call_sites(nodes);
}
