#include "front/scope_data.h"

#include <array>
#include <cstring>

#include "front/definition_forms.h"
#include "front/needed_names.h"
#include "front/node_list.h"
#include "front/scope_holders.h"
#include "front/tree_node.h"

namespace {

// Ended by an empty entry; graph and any2 are tested after the table.
const char* const reserved_type_names[] = {"bigtype", "smalltype", "func", "proc", "bool", "int",   "real", "char",
                                           "str",     "file",      "dir",  "need", "any",  "list",  "args", "hash",
                                           "array",   "array2",    "set",  "code", "oper", "error", "sys",  ""};
const char* const reserved_constant_names[] = {"true", "false", "this", ""};

bool in_table(const char* const* table, const char* text) {
    for (int i = 0; table[i][0] != 0; i++) {
        if (table[i][0] == text[0] && std::strcmp(table[i], text) == 0) return true;
    }
    return false;
}

// A call, plain or of a quoted name: text and "(" or double quote and "(".
bool is_call_node(const TREE_NODE* node) { return node != nullptr && node->is_call(); }

// The call that names a routine right of `proc`/`func`: directly, or, in
// the external form `proc T:m (...) {...}`, right of the ":". Written
// outside its type, a routine must get the same single body as inside it.
TREE_NODE* routine_call_of(TREE_NODE* right) {
    if (is_call_node(right)) return right;
    if (right != nullptr && right->has_op(NODE_OP::COLON) && is_call_node(right->right)) return right->right;
    return nullptr;
}

// Whether the call G names a routine under `proc`/`func` (also externally).
bool is_routine_call(const TREE_NODE* call) {
    if (!is_call_node(call)) return false;
    const TREE_NODE* up = call->parent;
    if (up != nullptr && up->has_op(NODE_OP::COLON) && up->right == call) up = up->parent;
    return is_routine_definition_statement(up) && routine_call_of(up->right) == call;
}

// The body that node N designates, or null; sets `type_body` and
// `routine_body`.
TREE_NODE* designated_body(TREE_NODE* node, bool& type_body, bool& routine_body) {
    type_body = false;
    routine_body = false;
    TREE_NODE* parent = node->parent;
    if (parent == nullptr) return node;
    if (is_curly(node) || node->is_bracket_join()) {
        // The argument brackets and the curly body inside a routine
        // definition belong to the routine's one body, the chain above.
        if (parent->is_bracket_join() && is_routine_call(parent->parent)) return nullptr;
        return node;
    }
    if (is_routine_keyword(node) && is_blank_node(parent)) {
        TREE_NODE* call = routine_call_of(parent->right);
        routine_body = call != nullptr && call->left != nullptr;
        return call != nullptr ? call->left : nullptr;
    }
    if (is_type_keyword(node) && is_blank_node(parent)) {
        TREE_NODE* name = parent->right;
        if (name != nullptr && name->text != nullptr && name->has_op(NODE_OP::CALL)) {
            type_body = true;
            return last_sequence_element(name);
        }
    }
    return nullptr;
}

}  // namespace

void free_scope_data(TREE_NODE* node) {
    delete node->scope();
    node->set_scope(nullptr);
    node->definition = nullptr;
}

void make_scope_data(TREE_NODE* node) {
    bool type_body = false;
    bool routine_body = false;
    TREE_NODE* body = designated_body(node, type_body, routine_body);
    if (body == nullptr) return;
    if (body->scope() == nullptr) {
        body->set_scope(new SCOPE_DATA);
        body->scope()->type_body = type_body;
    } else if (type_body) {
        body->scope()->type_body = true;
    }
    if (routine_body) body->scope()->routine_body = 1;
}

void pass_build_scopes(ALL_NODES& nodes) {
    for (TREE_NODE* node : nodes) free_scope_data(node);
    for (TREE_NODE* node : nodes) make_scope_data(node);
}

void split_statements(TREE_NODE* body, NODE_LIST& statements) {
    if (body == nullptr) return;
    NODE_LIST parts(body, ANY_BRACKET_JOIN);
    for (TREE_NODE* part : parts) {
        collect_operands(part, NODE_OP::SEQUENCE, statements);
    }
}

TREE_NODE* last_sequence_element(TREE_NODE* definition) {
    if (definition == nullptr || definition->left == nullptr) return nullptr;
    // Asked on every call of a type's routine: the last parts are found
    // without listing them all.
    TREE_NODE* last = last_operand(definition->left, ANY_BRACKET_JOIN);
    if (last == nullptr || is_curly(last)) return last;
    return last_operand(last, NODE_OP::COMMA);
}

namespace {

// Every name of a program is asked whether it is a reserved type name; most
// are turned away by their first byte, before the comparison with each.
bool starts_like_reserved_type(const char* text) {
    static const std::array<bool, 256> first_bytes = [] {
        std::array<bool, 256> first{};
        for (int i = 0; reserved_type_names[i][0] != 0; i++)
            first[static_cast<unsigned char>(reserved_type_names[i][0])] = true;
        first[static_cast<unsigned char>('g')] = true;  // graph
        first[static_cast<unsigned char>('a')] = true;  // any2
        return first;
    }();
    return first_bytes[static_cast<unsigned char>(text[0])];
}

}  // namespace

bool is_reserved_type_text(const char* text) {
    if (text == nullptr || !starts_like_reserved_type(text)) return false;
    if (in_table(reserved_type_names, text)) return true;
    return std::strcmp(text, "graph") == 0 || std::strcmp(text, "any2") == 0;
}

void for_each_reserved_type_text(void (*visit)(const char* text)) {
    for (int i = 0; reserved_type_names[i][0] != 0; i++) visit(reserved_type_names[i]);
    visit("graph");
    visit("any2");
}

bool is_builtin_type_name(TREE_NODE* name) {
    return name != nullptr && name->is_plain_name() && is_reserved_type_text(name->text);
}

bool is_builtin_constant_name(TREE_NODE* name) {
    return name != nullptr && name->is_plain_name() && in_table(reserved_constant_names, name->text);
}

TREE_NODE* lookup_type_definition(TREE_NODE* node, const STRING& name) {
    for (TREE_NODE* body = node; body != nullptr; body = enclosing_scope_holder(body)) {
        if (body->scope() == nullptr) continue;
        if (TREE_NODE* found = visible_type(body->scope(), name)) return found;
    }
    return nullptr;
}

STRING type_key_seen_from(TREE_NODE* node, TREE_NODE* type_definition) {
    for (TREE_NODE* body = node; body != nullptr; body = enclosing_scope_holder(body)) {
        if (body->scope() == nullptr) continue;
        for (const auto& entry : body->scope()->types) {
            if (entry.value == type_definition) return entry.key;
        }
        STRING key;
        if (needed_type_key(body->scope(), type_definition, key)) return key;
    }
    return STRING();
}
