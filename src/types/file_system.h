// The file-system helpers behind `dir` and `file`: listings of a directory
// (one level or a whole tree, filtered by a shell pattern) and the
// operations on whole directory trees (remove, rename, create, measure,
// copy). They work on path texts as given and never change the process's
// current directory.
//
// Safety: these operations delete and overwrite a user's data, so no walk
// ever goes through a symbolic link. Removal unlinks links and only enters
// real directories; listings list links to directories but never descend
// into them; a copy recreates a link to a directory as a link and refuses a
// target inside its source. Walks are bounded in depth.
//
// Operations that can fail hand back a message (null on success): the
// finished text, valid until the next message of this unit or of FILE_DATA.
#pragma once

#include <cstdint>

#include "base/linked_list.h"
#include "base/refusal.h"
#include "base/string.h"
#include "base/directory_test.h"

// The directory test on a STRING's text.
bool is_directory(const STRING& path);

// Which entries a listing gives: non-directories, directories, or both
// (all matching non-directories before all matching directories).
enum class LISTED_ENTRIES { FILES, DIRECTORIES, BOTH };

// How deep a listing goes and where its entries are added.
enum class LISTING_DEPTH { ONE_LEVEL, WHOLE_TREE };
enum class LISTING_ORDER { AT_TAIL, AT_HEAD };

// The deepest level below the starting directory that a walk enters.
constexpr int max_walk_depth = 1024;

// Appends the bare names of the directory's entries that the pattern
// (fnmatch rules, no flags) matches, in the system's order. A directory
// that cannot be read adds nothing.
void list_directory(const STRING& path, const char* pattern, LISTED_ENTRIES listed, STRING_LIST& out);

// As list_directory, then the same for every real subdirectory (pre-order),
// each entry as its path relative to the starting directory ("a/b/x.txt").
// Links to directories are listed but not entered. A subdirectory that
// cannot be read gives the message naming it.
[[nodiscard]] const char* list_directory_tree(const STRING& path, const char* pattern, LISTED_ENTRIES listed,
                                              STRING_LIST& out);

// The entries that the iteration over a dir visits: "*.*" counts as "*";
// AT_HEAD puts each entry before the list's head, so successive calls give
// the exact reverse of their AT_TAIL order. The message of a subdirectory
// that cannot be read, else null.
[[nodiscard]] const char* list_directory_entries(const STRING& path, const char* pattern, LISTED_ENTRIES listed,
                                                 LISTING_DEPTH depth, LISTING_ORDER order, STRING_LIST& out);

// Removes the directory with its whole tree; null when removed. A path that
// is itself a link to a directory loses only the link.
[[nodiscard]] const char* dir_remove(const STRING& path);
// Removes the tree without the checks of dir_remove; null, or the message
// of the failure. What was removed before a failure stays removed.
[[nodiscard]] const char* remove_directory_tree(const STRING& path);
// Renames the directory; on success the path takes the target's text. False
// and unrefused when the system refused the rename.
REFUSABLE<bool> dir_move(STRING& path, const char* target);
// Makes the directory (mode 0755); false and unrefused when the system
// refused.
REFUSABLE<bool> dir_make(const STRING& path);
// The total size in bytes of the entries of the tree that are no real
// directories, each link counted as itself (to a directory too).
REFUSABLE<int64_t> dir_size(const STRING& path);
// Copies the tree to a new directory, each file and directory with its
// access rights and each link as a link; null when copied. A copy cut short
// removes what it made.
[[nodiscard]] const char* copy_directory_tree(const STRING& source, const char* target);

// Hands the listing of dir entries to the iteration members, which lie
// below this layer; called once at start-up.
void register_file_system_services();
