#include "front/type_extensions.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/error.h"
#include "base/messages.h"
#include "base/options.h"
#include "front/analysis_error.h"
#include "front/definition_forms.h"
#include "front/name_lookup.h"
#include "front/node_list.h"
#include "front/scope_data.h"
#include "front/needed_names.h"
#include "front/tree_node.h"
#include "front/type_heads.h"

namespace {

// The record of the body that defines the type.
SCOPE_DATA* defining_scope(TREE_NODE* type) {
    STRING name(type->text);
    for (TREE_NODE* node = type; node != nullptr; node = node->parent) {
        if (node->scope() == nullptr) continue;
        TREE_NODE** entry = node->scope()->types.find(name);
        if (entry != nullptr && *entry == type) return node->scope();
    }
    raise_definition_error(type, ERROR_KIND::ANALYSIS, "keidattypnamfuebodgef");
}

TREE_NODE* defined_type(SCOPE_DATA* scope, const TREE_NODE* name) { return visible_type(scope, STRING(name->text)); }

// Makes `added` the first basic type of the extended type's head.
void prepend_basic_type(TREE_NODE* extended, TREE_NODE* added) {
    NODE_LIST parts(extended->left, ANY_BRACKET_JOIN);
    TREE_NODE* part = parts.head->node;
    NODE_OP op = parts.count == 2 ? NODE_OP::COMMA : NODE_OP::ROUND_THEN_CURLY;
    // The part keeps its place: it becomes an operator over its old content
    // and the new type, whose two operands are then exchanged.
    part->push_down(added, op, false, added->file_index, added->line, added->end_line());
    part->left->swap_with(part->right);
}

// Appends the declarations of a body extension to the extended type's body.
void append_declarations(TREE_NODE* extended, TREE_NODE* declarations) {
    TREE_NODE* body = last_sequence_element(extended);
    if (body->is_empty_node()) {
        // An empty body becomes the extension itself rather than a sequence
        // that starts with an empty statement, which a type body may not hold.
        body->replace_by(declarations);
        body->bracket_kind = BRACKET_KIND::CURLY;
        return;
    }
    body->push_down(declarations, NODE_OP::SEQUENCE, false, declarations->file_index, declarations->line,
                    declarations->end_line());
    body->bracket_kind = BRACKET_KIND::CURLY;
    body->right->bracket_kind = BRACKET_KIND::PLAIN;
}

// The checks of a body extension that must hold before anything is moved.
void check_body_extension(TREE_NODE* declarations, SCOPE_DATA* extended_scope, bool apply) {
    NODE_LIST items(declarations, NODE_OP::SEQUENCE);
    for (TREE_NODE* item : items) {
        if (!is_blank_node(item)) raise_definition_error(item, ERROR_KIND::SYNTAX, "erwstrpunanwindattypext");
    }
    if (items.count == 0) raise_definition_error(declarations, ERROR_KIND::SYNTAX, "erwstrpunanwindattypext");
    if (!apply || declarations->scope() == nullptr || extended_scope == nullptr) return;
    HASH_TABLE<STRING, TREE_NODE*>& added = declarations->scope()->types;
    for (const auto& entry : added) {
        if (TREE_NODE** existing = extended_scope->types.find(entry.key)) {
            raise_definition_error(entry.value, ERROR_KIND::ANALYSIS, "dattypschdefbei",
                                   shown_name(entry.key.text()).text(), position_text(*existing).text());
        }
    }
}

// Applies one extension statement whose checks have passed.
void apply_extension(TREE_NODE* statement, TREE_NODE* extended, const STRING& basic_path) {
    TREE_NODE* old_body = last_sequence_element(extended);
    SCOPE_DATA* kept = old_body->scope();
    old_body->set_scope(nullptr);
    TREE_NODE* right = statement->right;
    statement->right = nullptr;
    right->parent = nullptr;
    if (right->is_plain_name()) {
        TREE_NODE* added = new TREE_NODE(basic_path.text(), nullptr, right->file_index, right->line, right->end_line());
        delete right;
        prepend_basic_type(extended, added);
    } else {
        if (right->scope() != nullptr && kept != nullptr) {
            for (const auto& entry : right->scope()->types) kept->types.at(entry.key) = entry.value;
        }
        delete right->scope();
        right->set_scope(nullptr);
        append_declarations(extended, right);
    }
    TREE_NODE* new_body = last_sequence_element(extended);
    delete new_body->scope();
    new_body->set_scope(kept);
}

void extend_one(TREE_NODE* statement, TREE_NODE* holder, SCOPE_DATA* scope, bool apply, NODE_LIST& types) {
    TREE_NODE* name = statement->left;
    if (name == nullptr || !name->is_plain_name())
        raise_definition_error(statement, ERROR_KIND::SYNTAX, "erwdattypnambeiaopdef");
    if (is_builtin_type_name(name)) raise_definition_error(statement, ERROR_KIND::ANALYSIS, "extvordeftypnicerl");
    TREE_NODE* extended = defined_type(scope, name);
    if (extended == nullptr) {
        raise_definition_error(statement, ERROR_KIND::ANALYSIS, "dattypnicscotypdef", shown_name(name->text).text(),
                               shown_name(holder->text).text());
    }
    if (node_list_contains(types, extended)) {
        raise_definition_error(statement, ERROR_KIND::ANALYSIS,
                               extended == holder ? MESSAGE_KEY("unzerwakttyp") : MESSAGE_KEY("unzerwbastyp"),
                               name->text);
    }
    TREE_NODE* right = statement->right;
    // An extension applied for an earlier type definition has lost its
    // right side; it is passed over.
    if (right != nullptr) {
        STRING basic_path;
        TREE_NODE* extended_body = last_sequence_element(extended);
        if (right->is_plain_name()) {
            if (is_builtin_type_name(right))
                raise_definition_error(right, ERROR_KIND::ANALYSIS, "stddattypbasdattypunz");
            TREE_NODE* basic = defined_type(scope, right);
            if (basic == nullptr) {
                raise_definition_error(right, ERROR_KIND::ANALYSIS, "dattypnicscotypdef",
                                       shown_name(right->text).text(), shown_name(holder->text).text());
            }
            basic_path = scope_path_text(extended->parent, basic);
            if (basic_path.empty()) {
                raise_definition_error(right, ERROR_KIND::ANALYSIS, "unbdattypxxxbeityp",
                                       shown_name(right->text).text(), shown_name(name->text).text());
            }
            if (!apply) right->type_name_mark = true;
        } else {
            check_body_extension(right, extended_body != nullptr ? extended_body->scope() : nullptr, apply);
        }
        if (apply) apply_extension(statement, extended, basic_path);
    }
    name->type_name_mark = true;
}

// Whether a type's body holds extension statements. Applying extensions
// never adds any (a body extension holds declarations only), so the answer
// stays true for the whole pass; it is kept per pass, since every type of a
// long hierarchy is met once for each type that inherits from it.
std::unordered_map<const TREE_NODE*, bool> extending_types;

bool has_extensions(TREE_NODE* type) {
    auto known = extending_types.find(type);
    if (known != extending_types.end()) return known->second;
    NODE_LIST statements;
    split_statements(last_sequence_element(type), statements);
    bool extends = false;
    for (NODE_LIST_CELL* cell = statements.head; cell != nullptr && !extends; cell = cell->next) {
        extends = cell->node->has_op(NODE_OP::PLUS_ASSIGN);
    }
    extending_types[type] = extends;
    return extends;
}

}  // namespace

void extend_type(TREE_NODE* holder, bool apply, NODE_LIST& types) {
    SCOPE_DATA* scope = defining_scope(holder);
    NODE_LIST statements;
    split_statements(last_sequence_element(holder), statements);
    bool extends = false;
    for (TREE_NODE* statement : statements) {
        if (!statement->has_op(NODE_OP::PLUS_ASSIGN)) continue;
        extends = true;
        extend_one(statement, holder, scope, apply, types);
    }
    if ((extends || apply) && !holder->parent->top_level)
        raise_definition_error(holder, ERROR_KIND::ANALYSIS, "typextnurerlaussco");
}

void pass_type_extensions(ALL_NODES& nodes) {
    extending_types.clear();
    for (TREE_NODE* node : nodes) define_type_extensions(node);
    extending_types.clear();
}

void define_type_extensions(TREE_NODE* body) {
    if (body->scope() == nullptr) return;
    NODE_LIST statements;
    split_statements(body, statements);
    for (TREE_NODE* statement : statements) {
        if (!is_type_definition_statement(statement)) continue;
        TREE_NODE* type = statement->right;
        if (is_operator_in_name_place(type)) {
            raise_definition_error(type != nullptr ? type : statement, ERROR_KIND::SYNTAX, "erwkeiopebei",
                                   message_text("typdef"));
        }
        if (type->module_qualified)
            raise_definition_error(type, ERROR_KIND::SYNTAX, "modopenicerlbei", message_text("typdef"));
        if (type->type_list() == nullptr) continue;
        bool apply = !application_name.empty() && std::strcmp(type->text, application_name.text()) == 0;
        // Walked from the last entry to the type itself.
        std::vector<TREE_NODE*> walk;
        for (TREE_NODE* listed_type : *type->type_list()) {
            walk.push_back(listed_type);
        }
        for (auto entry = walk.rbegin(); entry != walk.rend(); ++entry) {
            // A type without extension statements has nothing to examine
            // unless its extensions are being applied.
            if (apply || has_extensions(*entry)) extend_type(*entry, apply, *type->type_list());
        }
    }
}
