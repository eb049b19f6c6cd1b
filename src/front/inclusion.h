// Inclusion of files with `need`.
//
// A source file names the files it uses with `need` statements at its
// outermost level: file items ("f.zel"), module items (m("f.zel", ...),
// whose definitions the including file sees as m::name) and conditional
// items (app:"f.zel", taken only for the application named with -a). Each
// needed file is read once, parsed, stamped with its file index and hung into
// the including tree at the item that first named it; cyclic inclusion is
// refused. Once the definitions of every file are filed, they are declared
// into each file that needs them, and the variables of all files are
// gathered into the program file's block-variable table.
#pragma once

#include <string>
#include <unordered_set>

#include "base/hash_table.h"
#include "base/linked_list.h"
#include "base/string.h"

struct TREE_NODE;

// File name (the program file as named on the command line, an included
// file as written in its item) to the node that holds the file's tree.
using FILE_TREES = HASH_TABLE<STRING, TREE_NODE*>;
// The type definitions of the application and its basic types.
using APPLICATION_TYPES = HASH_TABLE<TREE_NODE*, bool>;

// The path to open for a name as written: the name itself when it names a
// regular file, else the first include directory holding it; empty when
// none does.
STRING find_include_file(const STRING& name);

// Stamps the index into every node of the tree.
void set_file_index(TREE_NODE* tree, int index);

// Handles the `need` statements of the file whose tree is `root`, reading
// new files (their indices from `next_file_index` on), and then those of the
// files they need in turn; refuses cyclic inclusion. `allowing` takes conditional items into account
// (the second of two analysis runs).
void process_need(TREE_NODE* root, int& next_file_index, FILE_TREES& file_trees, APPLICATION_TYPES& application_types,
                  bool allowing);

// The name of the file whose tree the node holds (for an item that names an
// already included file, its text); empty when none.
STRING file_name_of_tree(TREE_NODE* node, FILE_TREES& file_trees);

// Declares into the scope of each file (the program file, then the included
// files in index order) the definitions of the files it needs: with
// `types` the types, else the variables, procedures and functions.
void declare_all_files(TREE_NODE* program_root, int last_file_index, bool types, FILE_TREES& file_trees);

// Prefix + file name of every file already declared into one file.
using DECLARED_FILES = std::unordered_set<std::string>;

// The per-file work of declare_all_files: declares what `tree` needs into
// `declaring_root`, module names growing `prefix`; `visited` holds prefix +
// file name of every file already declared.
void declare_definitions(TREE_NODE* tree, const STRING& prefix, TREE_NODE* declaring_root, bool types,
                         DECLARED_FILES& visited, FILE_TREES& file_trees);

// The signature key with its argument types written as the declaring file
// knows them.
STRING signature_text(TREE_NODE* included_root, const STRING& key, TREE_NODE* declaring_root);

// Rebuilds root's block-variable table: its own variables and those of all
// files it includes, in statement order, under the module prefix.
void collect_included_variables(TREE_NODE* root, const STRING& prefix);
