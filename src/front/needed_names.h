// The names that an included file sees from the files it needs, shared
// instead of copied into its scope.
#pragma once

#include "base/string.h"

struct TREE_NODE;
struct SCOPE_DATA;

/*
 * A file sees the definitions of every file it needs, directly or through
 * other files. Copying them into each file's tables costs the square of the
 * length of a chain of files, so without module items (whose prefixes and
 * rewritten signature keys only a copy gives) the included files keep their
 * own tables alone, and a lookup that their own tables do not answer asks
 * these shared indexes of the files' own definitions: a definition of file
 * F is seen from file D when D needs F by some path. The program file's
 * tables are still filled as before: the program sees every file, so the
 * filling finds every clash that any file could see, in the same order, and
 * a lookup through the indexes finds the one definition of a name.
 *
 * The order of a filled routine table is kept: a call takes the first
 * accepting routine by bucket of its key, then own routines before needed
 * ones, then the files in the order in which their filling would have met
 * them (depth first along the `need` items), then each file's own order.
 */

// Forgets the files and the indexes of variables and routines. The index
// of types stays until types are indexed again: the variables and routines
// are indexed in a later round over the same scopes, which still looks up
// types.
void forget_needed_names();
// Registers the file whose tree `root` holds (its scope made) and returns
// its number; the program file is registered first.
int register_needed_file(TREE_NODE* root);
// `needing` needs `needed` directly (file numbers), in the order of its items.
void register_needed_edge(int needing, int needed);
// Indexes the own tables of the registered files other than the program
// file: the types, or the variables and routines. Marks their scopes as
// seeing the files they need through the indexes.
void index_needed_names(bool types);

// The definitions that a file root's scope sees through the files it needs
// (its own tables not included); null, empty or false when it sees none.
TREE_NODE* needed_variable(const SCOPE_DATA* scope, const STRING& name);
TREE_NODE* needed_type(const SCOPE_DATA* scope, const STRING& name);
// The key under which the scope sees the type through the files it needs.
bool needed_type_key(const SCOPE_DATA* scope, TREE_NODE* type, STRING& key);
// Whether a needed file has a routine of that kind named `name`.
bool needed_routine_named(const SCOPE_DATA* scope, bool procedure, const STRING& name);
// The routine that a call of `call_key` resolves to, given the one that the
// scope's own table accepts first (`own_key` empty when none does).
TREE_NODE* choose_routine(SCOPE_DATA* scope, bool procedure, const STRING& call_key, const STRING& own_key,
                          TREE_NODE* own_node);

// The type or variable filed under the name in the record's own table, else
// seen through the files it needs; null when none.
TREE_NODE* visible_type(SCOPE_DATA* scope, const STRING& name);
TREE_NODE* visible_variable(SCOPE_DATA* scope, const STRING& name);
