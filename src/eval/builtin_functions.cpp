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
#define BUILTIN_FUNCTION(handler, name) {name, EVAL_HANDLER::handler},
#define BUILTIN_FUNCTION_ALSO BUILTIN_FUNCTION
#include "front/expression_handlers.inc"
};

}  // namespace

bool TREE_NODE::bind_builtin_function(const CALL_ARG& context, RESULT_LIST& values) {
    if (!is_call()) return false;
    for (const BUILTIN_FUNCTION& entry : builtin_functions) {
        if (std::strcmp(text, entry.name) != 0) continue;
        if (bracket_kind == BRACKET_KIND::PLAIN && !user_routine_visible(this, false)) eval_handler = entry.handler;
        run_eval_handler(context, values, entry.handler);
        return true;
    }
    return false;
}
