/*
 * Gives routine definitions their place in the scope of the body that holds them. For each
 * definition statement the head's bracket groups are collected and checked, the input types are
 * turned into a signature key, and the routine is filed in the scope's procedure or function table
 * unless the key clashes. External members have to be moved beforehand, because the move turns
 * `T:m(...)` into the plain call `m(...)` that the filing step accepts. Both steps split a body
 * into statements first and work on that list. A filed routine points to itself through its
 * `definition`, which marks it as done.
 */
#include "front/routine_definitions.h"

#include <cstring>

#include "base/error.h"
#include "base/messages.h"
#include "front/analysis_error.h"
#include "front/definition_forms.h"
#include "front/display.h"
#include "front/name_lookup.h"
#include "front/needed_names.h"
#include "front/node_list.h"
#include "front/scope_data.h"
#include "front/syntax_checks.h"
#include "front/tree_node.h"
#include "object/signature.h"

namespace {

struct ROUTINE_WORDS {
    bool procedure;
    const char* keyword;     // proc or func
    STRING kind_word;        // Procedure, Type function, ...
    const char* definition;  // "procedure definition" or "function definition"
};

ROUTINE_WORDS words_of(const TREE_NODE* statement, bool type_body) {
    // Whatever is not `proc` counts as a function here, so the caller must already have checked
    // that this is a definition statement. `keyword` points into the tree's text and is valid only
    // as long as that node.
    bool procedure = std::strcmp(statement->left->text, "proc") == 0;
    return ROUTINE_WORDS{procedure, statement->left->text, STRING(routine_kind_word(type_body, procedure)),
                         message_text(procedure ? MESSAGE_KEY("prodef") : MESSAGE_KEY("fundef"))};
}

// Checks the bracket groups of a routine head: the body last and curly, the
// argument brackets before it neither curly nor empty.
void check_parts(TREE_NODE* routine, const NODE_LIST& parts, const ROUTINE_WORDS& words) {
    // A procedure has at most arguments and body, a function at most two brackets before its body.
    int limit = words.procedure ? 2 : 3;
    if (parts.count > limit) {
        raise_definition_error(routine, ERROR_KIND::SYNTAX,
                               words.procedure ? MESSAGE_KEY("hatmehals2tei") : MESSAGE_KEY("hatmehals3tei"),
                               words.kind_word.text());
    }
    if (parts.count == 0)
        raise_definition_error(routine, ERROR_KIND::SYNTAX, "hatkeirumtypcod", words.kind_word.text());
    for (const NODE_LIST_CELL& cell : parts.cells()) {
        TREE_NODE* part = cell.node;
        // The cell's address is compared, not its node, so exactly the last group is held to the
        // rule for bodies and the ones before it to the rule for arguments.
        if (&cell == parts.tail) {
            if (!is_curly(part))
                raise_definition_error(part, ERROR_KIND::SYNTAX, "hatkeirumtypcod", words.kind_word.text());
        } else if (is_curly(part)) {
            raise_definition_error(part, ERROR_KIND::SYNTAX, "hatargtypcod", words.kind_word.text());
        } else if (part->is_empty_node()) {
            raise_definition_error(part, ERROR_KIND::SYNTAX, "hatleearg", words.kind_word.text());
        }
    }
}

// The signature key of a definition: the escaped name, 0xA7, each input
// argument's type name (args declared with ":$" as "args:$") and ";", and
// a closing 0xA7 when there is an argument.
STRING definition_key(TREE_NODE* routine, const NODE_LIST& parts, bool procedure) {
    STRING key(escape_key_text(routine->text));
    key.append_char(SIGNATURE_SEPARATOR);
    // Only a full set of groups has an input bracket in first place. A function with two groups
    // therefore gets the same key as one with a body alone: the name and one separator. For `proc
    // p(int a,b){...}` the key is `p`, 0xA7, `int;int;`, 0xA7, as the type is listed once per
    // declared name.
    if (parts.count != (procedure ? 2 : 3)) return key;
    NODE_LIST types;
    parse_routine_arguments(parts.head->node, ARGUMENT_BRACKET::INPUT_TYPES, types);
    for (TREE_NODE* type : types) {
        key.append(type->text);
        // The kind was set on this type node by parse_routine_arguments just above, which marks
        // the type instead of the name when it collects INPUT_TYPES.
        if (std::strcmp(type->text, "args") == 0 && type->argument_kind == ARGUMENT_KIND::VARIABLE_INPUT)
            key.append(":$");
        key.append(";");
    }
    if (types.count > 0) key.append_char(SIGNATURE_SEPARATOR);
    return key;
}

void file_routine(SCOPE_DATA* scope, TREE_NODE* routine, const STRING& key, const ROUTINE_WORDS& words) {
    HASH_TABLE<STRING, TREE_NODE*>& table = words.procedure ? scope->procedures : scope->functions;
    // An empty result means no clash. Otherwise it is either the marker "!" or the key of the
    // entry already filed.
    STRING clash = match_signature(table, key, false);
    if (clash.empty()) {
        // A key already filed would have clashed with itself.
        table.insert_absent(key) = routine;
        routine->definition = routine;
        return;
    }
    STRING shown(display_name("", key.text(), true));
    // The marker has to be tested before the lookup below, since it is not a key of the table and
    // the result of `find` is dereferenced.
    if (clash.equals("!", 1)) {
        raise_definition_error(routine, ERROR_KIND::SYNTAX, "hatzuvieargdattyparg", words.kind_word.text(),
                               shown.text());
    }
    raise_definition_error(routine, ERROR_KIND::ANALYSIS, "schdefbei", words.kind_word.text(), shown.text(),
                           position_text(*table.find(clash)).text());
}

void define_routine(SCOPE_DATA* scope, TREE_NODE* statement) {
    ROUTINE_WORDS words = words_of(statement, scope->type_body);
    TREE_NODE* routine = statement->right;
    // This test comes first because `right` may be null; the lines after it dereference the
    // routine.
    if (is_operator_in_name_place(routine)) {
        raise_definition_error(routine != nullptr ? routine : statement, ERROR_KIND::SYNTAX, "erwkeiopebei",
                               words.definition);
    }
    // Already filed, so running over the same body again neither files it twice nor reports a
    // clash with itself.
    if (routine->definition != nullptr) return;
    if (!routine->is_call()) {
        raise_definition_error(routine, ERROR_KIND::SYNTAX,
                               words.procedure ? MESSAGE_KEY("erwprodeffor") : MESSAGE_KEY("erwfundeffor"),
                               words.keyword);
    }
    if (routine->module_qualified)
        raise_definition_error(routine, ERROR_KIND::SYNTAX, "modopenicerlbei", words.definition);
    NODE_LIST parts;
    // A call without brackets leaves the list empty, which check_parts reports as a missing body.
    if (routine->left != nullptr) collect_operands(routine->left, ANY_BRACKET_JOIN, parts);
    // The check must precede the key, which takes the first group for the input bracket without
    // looking at it again.
    check_parts(routine, parts, words);
    STRING key = definition_key(routine, parts, words.procedure);
    file_routine(scope, routine, key, words);
    // Stops before the tail, so the argument brackets are marked but the body is not.
    for (NODE_LIST_CELL* cell = parts.head; cell != parts.tail; cell = cell->next) mark_subtree(cell->node);
}

// Moves one external member statement into the body of its type and drops
// the type part of its name.
void attach_external_member(SCOPE_DATA* scope, TREE_NODE* statement) {
    TREE_NODE* external = statement->right;
    const char* definition_word =
        message_text(std::strcmp(statement->left->text, "proc") == 0 ? MESSAGE_KEY("prodef") : MESSAGE_KEY("fundef"));
    TREE_NODE* type_part = external->left;
    TREE_NODE* routine = external->right;
    if (type_part == nullptr || !type_part->is_plain_name() || routine == nullptr || !routine->is_call()) {
        raise_definition_error(external, ERROR_KIND::SYNTAX, "erwdattypnambeiext", definition_word);
    }
    if (type_part->module_qualified || routine->module_qualified) {
        raise_definition_error(external, ERROR_KIND::SYNTAX, "modopenicerlbei", definition_word);
    }
    if (is_builtin_type_name(type_part)) raise_definition_error(external, ERROR_KIND::ANALYSIS, "vordefdattyp");
    TREE_NODE* type = visible_type(scope, STRING(type_part->text));
    if (type == nullptr)
        raise_definition_error(external, ERROR_KIND::ANALYSIS, "dattypsconicdef", shown_name(type_part->text).text());
    TREE_NODE* body = last_sequence_element(type);

    // The statement is cut out of its old place before it is hung into the type's body; otherwise
    // two parents would refer to the same node.
    TREE_NODE* holder = statement->parent;
    if (holder->left == statement) {
        holder->left = nullptr;
    } else {
        holder->right = nullptr;
    }
    statement->parent = nullptr;
    if (body->is_empty_node()) {
        // The body takes the definition's place but stays the type's body.
        SCOPE_DATA* kept = body->scope();
        // The scope is set aside while the node takes over the statement and is put back
        // afterwards, so the type's body ends up with the scope it had.
        body->set_scope(nullptr);
        body->replace_by(statement);
        body->set_scope(kept);
    } else {
        body->push_down(statement, NODE_OP::SEQUENCE, false, statement->file_index, statement->line,
                        statement->end_line());
    }
    body->bracket_kind = BRACKET_KIND::CURLY;
    // `T:m(...)` becomes `m(...)`, so define_routine finds a call in the name place when it
    // reaches the type's body.
    external->replace_by_child(KEPT_CHILD::RIGHT);
}

}  // namespace

void parse_routine_arguments(TREE_NODE* bracket, ARGUMENT_BRACKET kind, NODE_LIST& out) {
    if (bracket == nullptr || bracket->is_empty_node()) return;
    // Declarations are separated by `;`, the names within one declaration by commas.
    NODE_LIST declarations(bracket, NODE_OP::SEQUENCE);
    for (TREE_NODE* declaration : declarations) {
        bool output = kind == ARGUMENT_BRACKET::OUTPUT;
        ARGUMENT_KIND argument_kind;
        if (is_blank_node(declaration)) {
            argument_kind = output ? ARGUMENT_KIND::OUTPUT : ARGUMENT_KIND::INPUT;
        } else if (declaration->has_op(NODE_OP::VARIABLE_ARGUMENT)) {
            argument_kind = output ? ARGUMENT_KIND::VARIABLE_OUTPUT : ARGUMENT_KIND::VARIABLE_INPUT;
        } else {
            raise_definition_error(declaration, ERROR_KIND::SYNTAX, "erwkeiodereftokbeifunarg");
        }
        if (declaration->left == nullptr || !declaration->left->is_plain_name()) {
            raise_definition_error(declaration, ERROR_KIND::SYNTAX, "erwdattypnambeifunarg");
        }
        NODE_LIST names;
        if (declaration->right != nullptr) collect_operands(declaration->right, NODE_OP::COMMA, names);
        for (TREE_NODE* name : names) {
            if (!name->is_plain_name()) raise_definition_error(name, ERROR_KIND::SYNTAX, "erwvarnambeifunarg");
            // With INPUT_TYPES the same type node is appended once for each name, so `int a,b`
            // gives `int` twice and the number of arguments stays part of the key.
            TREE_NODE* entry = kind == ARGUMENT_BRACKET::INPUT_TYPES ? declaration->left : name;
            entry->argument_kind = argument_kind;
            out.push_back(entry);
        }
    }
}

void pass_routine_definitions(ALL_NODES& nodes) {
    for (TREE_NODE* node : nodes) define_routines(node);
}

void define_routines(TREE_NODE* body) {
    SCOPE_DATA* scope = body->scope();
    // Nodes without a scope hold no routines of their own, so the pass can hand over every node of
    // its list.
    if (scope == nullptr) return;
    NODE_LIST statements;
    split_statements(body, statements);
    for (TREE_NODE* statement : statements) {
        if (is_routine_definition_statement(statement)) define_routine(scope, statement);
    }
}

void pass_external_members(ALL_NODES& nodes) {
    for (TREE_NODE* node : nodes) attach_external_members(node);
}

void attach_external_members(TREE_NODE* body) {
    SCOPE_DATA* scope = body->scope();
    if (scope == nullptr) return;
    NODE_LIST statements;
    split_statements(body, statements);
    // The statements were gathered beforehand, so moving one out of the tree does not disturb this
    // loop.
    for (TREE_NODE* statement : statements) {
        if (is_routine_definition_statement(statement) && statement->right != nullptr &&
            statement->right->has_op(NODE_OP::COLON)) {
            attach_external_member(scope, statement);
        }
    }
}
