// The definitions of one body: the record that the definition analysis hangs
// in a body node's `scope`, the rule that decides which nodes are bodies,
// the two ways of taking a definition apart (its statements, its last
// element) and the reserved names that no definition may take.
#pragma once

#include "base/hash_table.h"
#include "base/string.h"

struct TREE_NODE;
class NODE_LIST;

/*
 * Five tables from a name or signature key to the defining node, 97 buckets
 * each, default null. The two variable tables keep their insertion order:
 * `block_variables` lists what one run of the body allocates, in the order
 * of allocation. The others iterate in bucket order, which overload
 * resolution sees. The record owns its tables, entries and keys, never the
 * nodes.
 *
 * `type_body` marks the body of a type definition: name resolution searches
 * it through the type's linearised type list instead of directly.
 */
struct SCOPE_DATA {
    bool type_body = false;
    HASH_TABLE<STRING, TREE_NODE*> variables{nullptr, true};
    HASH_TABLE<STRING, TREE_NODE*> types{nullptr, false};
    HASH_TABLE<STRING, TREE_NODE*> procedures{nullptr, false};
    HASH_TABLE<STRING, TREE_NODE*> functions{nullptr, false};
    HASH_TABLE<STRING, TREE_NODE*> block_variables{nullptr, true};
};

// Frees every record of the list's nodes, then gives every body a new one.
// Clears every definition link on the way.
void pass_build_scopes(NODE_LIST& nodes);
// Deletes the node's record, if any, and clears its definition link.
void free_scope_data(TREE_NODE* node);
// Gives the body that the node designates, if any, a record.
void make_scope_data(TREE_NODE* node);

// Appends the statements of a body in written order: split at bracket
// joins, each part at ";".
void split_statements(TREE_NODE* body, NODE_LIST& statements);
// The last element of the node's left child (split at bracket joins, then
// non-curly parts at ","): the body of a type or routine definition; null
// without a left child.
TREE_NODE* last_sequence_element(TREE_NODE* definition);

// A plain name that is a reserved type name (bigtype, int, ..., graph, any2).
bool is_builtin_type_name(TREE_NODE* name);
// The same test on a bare text.
bool is_reserved_type_text(const char* text);
// A plain name that is true, false or this.
bool is_builtin_constant_name(TREE_NODE* name);
