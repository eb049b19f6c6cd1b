/*
 * Walks the statements of a body, picks out the declarations and peels each one down to bare
 * names, which are then checked and entered one at a time. The right side is split at commas, an
 * initialised item gives up its left side, and that side is split at commas again. A body without
 * a scope record is passed over. The first name or item that fails a check raises an error, so
 * names entered before it stay in the tables.
 */
#include "front/variable_definitions.h"

#include <cstring>

#include "base/error.h"
#include "base/messages.h"
#include "front/analysis_error.h"
#include "front/definition_forms.h"
#include "front/name_lookup.h"
#include "front/node_list.h"
#include "front/scope_data.h"
#include "front/tree_node.h"

namespace {

bool is_declaration(const TREE_NODE* statement) {
    if (!is_blank_node(statement) && !(statement->has_op(NODE_OP::VARIABLE_ARGUMENT) && statement->routine_head))
        return false;
    const TREE_NODE* type = statement->left;
    // Such statements can have the same form as `int a`, so the word on the left decides; without
    // this test `func f` would declare a variable f.
    for (const char* word : {"bigtype", "smalltype", "func", "proc", "need"}) {
        if (is_plain_name_of(type, word)) return false;
    }
    return true;
}

// The rewritten initialiser `a.(args)`: a "." whose right side is a call;
// in a type body only a call without a name.
bool is_initialiser(const TREE_NODE* item, bool type_body) {
    if (!item->has_op(NODE_OP::MEMBER) || item->right == nullptr || !item->right->is_call()) return false;
    return !type_body || item->right->text[0] == 0;
}

bool is_initialised(const TREE_NODE* item, bool type_body) {
    if (is_initialiser(item, type_body)) return true;
    // Assignments do not count in a type body, so `int a = 1` there ends in the error raised by
    // define_variables.
    if (type_body) return false;
    bool assignment = item->op == NODE_OP::ASSIGN || item->op == NODE_OP::REFERENCE_ASSIGN ||
                      item->op == NODE_OP::MOVE || item->op == NODE_OP::ALIAS_ASSIGN ||
                      item->op == NODE_OP::REF_OR_VALUE_ASSIGN;
    return item->text == nullptr && item->number() == nullptr && assignment;
}

void enter_variable(SCOPE_DATA* scope, TREE_NODE* name) {
    // A linked name was entered before. Looking it up again would find the name itself and report
    // it as its own duplicate.
    if (name->definition != nullptr) return;
    if (!name->is_plain_name()) raise_definition_error(name, ERROR_KIND::SYNTAX, "erwvar");
    if (is_builtin_constant_name(name)) raise_definition_error(name, ERROR_KIND::ANALYSIS, "vordefvar");
    if (name->module_qualified)
        raise_definition_error(name, ERROR_KIND::SYNTAX, "modopenicerlbei", message_text("vardef"));
    STRING key(name->text);
    // Only this body's table is searched: in `int a, a` the second name fails and the message
    // gives the first one's position.
    if (TREE_NODE** earlier = scope->variables.find(key)) {
        raise_definition_error(name, ERROR_KIND::ANALYSIS, "varschdefbei", shown_name(name->text).text(),
                               position_text(*earlier).text());
    }
    // Absent from both tables: the block variables take their keys only
    // here, with the variables, so neither needs the search of `at`.
    scope->variables.insert_absent(key) = name;
    scope->block_variables.insert_absent(key) = name;
    name->definition = name;
}

}  // namespace

void pass_variable_definitions(ALL_NODES& nodes) {
    for (TREE_NODE* node : nodes) define_variables(node);
}

void define_variables(TREE_NODE* body) {
    SCOPE_DATA* scope = body->scope();
    if (scope == nullptr) return;
    NODE_LIST statements;
    split_statements(body, statements);
    for (TREE_NODE* statement : statements) {
        if (!is_declaration(statement) || statement->right == nullptr) continue;
        NODE_LIST items(statement->right, NODE_OP::COMMA);
        for (TREE_NODE* item : items) {
            bool initialised = is_initialised(item, scope->type_body);
            if (!initialised && !item->is_plain_name()) {
                raise_definition_error(
                    item, ERROR_KIND::SYNTAX,
                    scope->type_body ? MESSAGE_KEY("erwvarinipro") : MESSAGE_KEY("erwvartypprozuwope"));
            }
            TREE_NODE* declared = initialised ? item->left : item;
            // An initialiser with nothing on its left declares no name.
            if (declared == nullptr) continue;
            NODE_LIST names(declared, NODE_OP::COMMA);
            for (TREE_NODE* name : names) {
                enter_variable(scope, name);
            }
        }
    }
}
