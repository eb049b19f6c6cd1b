/*
 * Registers the type definitions of each scope and marks the types that belong to the application.
 * The first pass enters each type's name node into its scope's table and makes that node its own
 * definition. The second finds the type whose text equals the application name and marks the
 * members of its type list, so those lists must be filled before it runs.
 */
#include "front/type_definitions.h"

#include <cstring>

#include "base/error.h"
#include "base/messages.h"
#include "base/options.h"
#include "front/analysis_error.h"
#include "front/definition_forms.h"
#include "front/name_lookup.h"
#include "front/node_list.h"
#include "front/scope_data.h"
#include "front/tree_node.h"

void pass_type_definitions(ALL_NODES& nodes) {
    for (TREE_NODE* node : nodes) define_types(node);
}

void define_types(TREE_NODE* body) {
    SCOPE_DATA* scope = body->scope();
    if (scope == nullptr) return;
    NODE_LIST statements;
    split_statements(body, statements);
    for (TREE_NODE* statement : statements) {
        if (!is_type_definition_statement(statement)) continue;
        TREE_NODE* name = statement->right;
        if (is_operator_in_name_place(name)) {
            raise_definition_error(statement, ERROR_KIND::SYNTAX, "erwkeiopebei", message_text("typdef"));
        }
        // A name that already has a definition is skipped, so a repeated run over the same body
        // does not report a type as a duplicate of itself.
        if (name->definition != nullptr) continue;
        // The later steps read the name's text, so a name without text has to be refused here.
        if (name->text == nullptr || !name->has_op(NODE_OP::CALL)) {
            raise_definition_error(name, ERROR_KIND::SYNTAX, "erwtypdeffor", statement->left->text);
        }
        if (name->module_qualified)
            raise_definition_error(name, ERROR_KIND::SYNTAX, "modopenicerlbei", message_text("typdef"));
        if (is_reserved_type_text(name->text)) raise_definition_error(name, ERROR_KIND::ANALYSIS, "vordefdattyp");
        STRING key(name->text);
        // Of two definitions of `a` in one scope, the first is stored; the second finds it and is
        // refused with the first one's position.
        if (TREE_NODE** earlier = scope->types.find(key)) {
            raise_definition_error(name, ERROR_KIND::ANALYSIS, "dattypschdefbei", shown_name(name->text).text(),
                                   position_text(*earlier).text());
        }
        scope->types.at(key) = name;
        name->definition = name;
    }
}

void pass_mark_application_types(ALL_NODES& nodes, APPLICATION_TYPES& application_types) {
    for (TREE_NODE* node : nodes) {
        mark_application_types(node, application_types);
    }
}

void mark_application_types(TREE_NODE* body, APPLICATION_TYPES& application_types) {
    // With no application name set, nothing is marked.
    if (body->scope() == nullptr || application_name.empty()) return;
    NODE_LIST statements;
    split_statements(body, statements);
    for (TREE_NODE* statement : statements) {
        if (!is_type_definition_statement(statement)) continue;
        TREE_NODE* type = statement->right;
        if (type == nullptr || type->text == nullptr || type->type_list() == nullptr) continue;
        if (std::strcmp(type->text, application_name.text()) != 0) continue;
        for (TREE_NODE* listed_type : *type->type_list()) {
            application_types.at(listed_type) = true;
        }
    }
}
