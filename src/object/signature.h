// Signature keys of routines: the text under which a procedure or function is
// filed and by which a call finds it. Routines are overloaded by the types of
// their arguments, so a call's key is matched against the filed keys with the
// wildcard `any` and the variadic types `args` and `args:$`.
#pragma once

#include "base/hash_table.h"
#include "base/linked_list.h"
#include "base/string.h"

struct TREE_NODE;

// The byte that ends a key's name and its argument types; the text form is
// for joining with literals ("out" SIGNATURE_SEPARATOR_TEXT).
constexpr char SIGNATURE_SEPARATOR = '\xA7';
#define SIGNATURE_SEPARATOR_TEXT "\xA7"

/*
 * Key format (bytes): the routine's name, the separator 0xA7, then every
 * argument type name followed by ";", and a closing 0xA7 only when there is at
 * least one argument type: "p\xA7int;str;\xA7", "p\xA7" without arguments. A
 * key that begins with the separator has no name (it calls the type itself).
 * A backslash hides the byte after it from the separators and stays in the
 * text. Write the separator by its name, never as a literal character,
 * which a UTF-8 file would store as two bytes.
 *
 * Variadic types (`args`, `args:$`) stand for any number of arguments; in a
 * well-formed key they form one run of consecutive types of one kind.
 */

// A procedure or function table of a scope: signature key to the defining
// node, iterated in bucket order (no insertion-order list).
using ROUTINE_TABLE = HASH_TABLE<STRING, TREE_NODE*>;

// Appends the key's argument types to `types` in key order (variadic ones
// included), sets `name` unless the key begins with the separator, clears
// `well_formed` (which the caller sets beforehand) when the variadic types
// are not one run of one kind, and returns the number of variadic types.
int parse_signature(const STRING& key, STRING& name, STRING_LIST& types, bool& well_formed);

// The key of the first routine of the table, in its iteration order, whose
// definition accepts `call_key` taken as a call; the empty text when none
// does. `strict` is set for calls: the call's types are taken literally and
// only the definition's `any` and variadic types act as wildcards. Clear, two
// definitions are compared symmetrically (a new routine against the filed
// ones), and a call key whose variadic types are malformed gives "!".
STRING match_signature(ROUTINE_TABLE& table, const STRING& call_key, bool strict);

// The same on a scope's procedure table (procedure set) or function table:
// a procedure and a function never answer each other's calls. Any scope
// record with the two tables `procedures` and `functions` will do, so this
// unit needs nothing else of the definition analysis.
template <class SCOPE>
STRING match_signature(SCOPE* scope, const STRING& call_key, bool procedure, bool strict) {
    return match_signature(procedure ? scope->procedures : scope->functions, call_key, strict);
}
