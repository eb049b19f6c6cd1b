// The methods of file. The members that work on the file as a whole come
// from their own unit; making, naming, opening and closing a file value and
// its stream members are not built yet and fail loudly.
#include "base/error.h"
#include "front/tree_node.h"
#include "types/clear_statics.h"
#include "types/file_system_members.h"
#include "types/type_methods.h"

bool builtin_file_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver) {
    if (file_system_functions(node, args, results, receiver)) return true;
    raise_not_built(node, "the making, opening, closing and stream members of file (builtin_file_functions)");
}

bool builtin_file_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    if (file_system_procedures(node, args, receiver)) return true;
    raise_not_built(node, "the making, opening, closing and stream members of file (builtin_file_procedures)");
}

void file_clear_statics() { file_system_members_clear_statics(); }
