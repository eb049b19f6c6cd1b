// The iteration members `for` and `For`. As a statement, L.for(v, {body})
// runs the body once per element of L with v bound to the element, and obeys
// the pending break, continue and return counts; inside an expression it
// yields every value that the code yields, element after element. `For`
// walks from the end. One walker per type decides the elements, their order
// and how they are bound; the frame around it (checks, passing modes, the
// iteration count, the loop protocol) is shared by both forms.
#pragma once

#include "base/linked_list.h"
#include "base/string.h"

struct TREE_NODE;
struct CALL_ARG;
class RESULT_LIST;
enum class TYPE_LETTER : char;  // the type letter of an object (object/object.h)

// Whether the type letter (lower case) has the iteration members `for` and
// `For`.
bool has_iteration_members(TYPE_LETTER letter);

// The member `call` (named "for" or "For") on the receiver, whose held type
// has the letter `letter` (one that has them), at the member node. With a result list it is the
// expression form and appends the yielded values; with null the statement
// form. Errors are raised under the routine "<type>:<member>".
void run_iteration_member(TREE_NODE* member, TREE_NODE* call, const CALL_ARG& receiver, TYPE_LETTER letter,
                          const CALL_ARG& context, RESULT_LIST* values);

// Whether the member statement is a walk `x.for(...)` or `x.For(...)` that
// the statement handler stmt_walk runs: a call of either name on a plain
// name or a member read. The tree alone decides, once per statement.
bool is_walk_statement(const TREE_NODE* statement);

// The listing of a directory's entries that the dir walker visits: those of
// `path` matching `pattern`, files or directories, one level or the whole
// tree, added at the tail of `entries` (at its head with `reverse`); the
// message of a subdirectory that cannot be read, else null. The
// file-system layer registers it at start-up.
using DIRECTORY_LISTER = const char* (*)(const STRING& path, const char* pattern, bool files, bool directories,
                                         bool recursive, bool reverse, STRING_LIST& entries);
void register_directory_lister(DIRECTORY_LISTER lister);
