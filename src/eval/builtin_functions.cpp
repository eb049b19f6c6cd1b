// The binding of the built-in system functions by name. A call node is
// bound to one only after perform_call found no user-defined routine for
// it; where a user-defined function of the same name is visible from the
// call, the built-in runs this time but the node keeps its call handler, so
// that later arguments matching the user-defined function reach it.
#include <cstring>

#include "base/error.h"
#include "eval/user_routine.h"
#include "front/tree_node.h"

namespace {

struct BUILTIN_FUNCTION {
    const char* name;
    TREE_NODE::EVAL_HANDLER handler;
};

const BUILTIN_FUNCTION builtin_functions[] = {
    {"in", &TREE_NODE::builtin_in},
    {"pin", &TREE_NODE::builtin_in},
    {"sin", &TREE_NODE::builtin_in},
    {"inl", &TREE_NODE::builtin_inl},
    {"if", &TREE_NODE::builtin_if},
    {"argc", &TREE_NODE::builtin_argc},
    {"argv", &TREE_NODE::builtin_argv},
    {"def", &TREE_NODE::builtin_def},
    {"empty", &TREE_NODE::builtin_empty},
    {"ref", &TREE_NODE::builtin_ref},
    {"alias", &TREE_NODE::builtin_alias},
    {"system", &TREE_NODE::builtin_system},
    {"get_cwd", &TREE_NODE::builtin_get_cwd},
    {"get_env", &TREE_NODE::builtin_get_env},
    {"count", &TREE_NODE::builtin_count},
    {"min", &TREE_NODE::builtin_min_max},
    {"max", &TREE_NODE::builtin_min_max},
    {"and", &TREE_NODE::builtin_and_or},
    {"or", &TREE_NODE::builtin_and_or},
    {"sum", &TREE_NODE::builtin_sum_prod},
    {"prod", &TREE_NODE::builtin_sum_prod},
    {"func", &TREE_NODE::builtin_func},
    {"get_calctime", &TREE_NODE::builtin_get_calctime},
    {"get_realtime", &TREE_NODE::builtin_get_realtime},
    {"get_out_fmt", &TREE_NODE::builtin_get_out_fmt},
    {"get_out_spc", &TREE_NODE::builtin_get_out_spc},
    {"get_in_spc", &TREE_NODE::builtin_get_in_spc},
};

}  // namespace

bool TREE_NODE::bind_builtin_function(const CALL_ARG& context, RESULT_LIST& values) {
    if (!is_call()) return false;
    for (const BUILTIN_FUNCTION& entry : builtin_functions) {
        if (std::strcmp(text, entry.name) != 0) continue;
        if (bracket_kind == 0 && !user_routine_visible(this, false)) eval_handler = entry.handler;
        (this->*entry.handler)(context, values);
        return true;
    }
    return false;
}
