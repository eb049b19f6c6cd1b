// The definitions of one body: the record that the definition analysis hangs
// in a body node's `scope` and that inclusion fills with the definitions of
// the files a file needs.
#pragma once

#include <memory>
#include <vector>

#include "base/hash_table.h"
#include "base/string.h"

struct TREE_NODE;
class ALL_NODES;
class NODE_LIST;
enum class TYPE_LETTER : char;

/*
 * Five tables from a name or signature key to the defining node, 97 buckets
 * each. The two variable tables keep their insertion order (block variables
 * are allocated and released in declaration order); the others iterate in
 * bucket order, which overload resolution sees. The record owns its tables,
 * entries and keys, never the nodes.
 */
struct SCOPE_DATA {
    unsigned char routine_body = 0;  // 1 a routine body, 0 the root of a file
    // Of a routine body: the routine's number, given with the numbers of the
    // call sites (front/call_sites.h); -1 until then.
    int routine_number = -1;
    // The body of a type definition: name resolution searches it through the
    // type's linearised type list instead of directly.
    bool type_body = false;
    // A type body's type name node, found at the first read of one of its
    // member variables (the tree no longer changes when the program runs).
    TREE_NODE* body_type_name = nullptr;
    HASH_TABLE<STRING, TREE_NODE*> variables{nullptr, true};
    HASH_TABLE<STRING, TREE_NODE*> types{nullptr, false};
    HASH_TABLE<STRING, TREE_NODE*> procedures{nullptr, false};
    HASH_TABLE<STRING, TREE_NODE*> functions{nullptr, false};
    HASH_TABLE<STRING, TREE_NODE*> block_variables{nullptr, true};
    // Of a body with block variables: its number among such bodies, given
    // with the numbers of the call sites, under which the run keeps the
    // body's activations; -1 until then and for every other body.
    int frame_number = -1;
    // Of the root of an included file whose tables hold its own definitions
    // alone: its number among the files whose names are shared
    // (front/needed_names.h); -1 for every other body.
    int needed_file = -1;
};

// The defining node of the type `name` as seen from `node`: the types
// tables of the enclosing bodies, innermost first; null when none holds it.
// (Inclusion needs no more of the lookup of definitions; the bodies of basic
// types are searched by the definition analysis.)
TREE_NODE* lookup_type_definition(TREE_NODE* node, const STRING& name);

// The key under which the types tables of the bodies around `node`,
// innermost first, hold `type_definition` (a type declared through a module
// item carries its module prefix); empty when none does.
STRING type_key_seen_from(TREE_NODE* node, TREE_NODE* type_definition);

// Frees every record of the list's nodes, then gives every body a new one.
// Clears every definition link on the way.
void pass_build_scopes(ALL_NODES& nodes);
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
// Calls `visit` with every reserved type name.
void for_each_reserved_type_text(void (*visit)(const char* text));
// A plain name that is true, false or this.
bool is_builtin_constant_name(TREE_NODE* name);
