#include "types/type_method_registration.h"

#include "eval/method_handlers.h"
#include "object/type_id.h"
#include "types/type_methods.h"

namespace {

// The handlers that need no context are adapted to the common form.
template <bool (*FUNCTIONS)(TREE_NODE*, CALL_ARGS*, RESULT_LIST*, CALL_ARG),
          bool (*PROCEDURES)(TREE_NODE*, CALL_ARGS*, CALL_ARG)>
METHOD_HANDLERS without_context() {
    METHOD_HANDLERS handlers;
    handlers.functions = [](TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                            CALL_ARG) { return FUNCTIONS(node, args, results, receiver); };
    handlers.procedures = [](TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG) {
        return PROCEDURES(node, args, receiver);
    };
    return handlers;
}

}  // namespace

void register_type_methods() {
    register_method_handlers('b', without_context<builtin_bool_functions, builtin_bool_procedures>());
    register_method_handlers('c', without_context<builtin_char_functions, builtin_char_procedures>());
    register_method_handlers('d', without_context<builtin_dir_functions, builtin_dir_procedures>());
    register_method_handlers('e', without_context<builtin_error_functions, builtin_error_procedures>());
    register_method_handlers('f', without_context<builtin_file_functions, builtin_file_procedures>());
    register_method_handlers('i', without_context<builtin_int_functions, builtin_int_procedures>());
    register_method_handlers('o', without_context<builtin_oper_functions, builtin_oper_procedures>());
    register_method_handlers('r', without_context<builtin_real_functions, builtin_real_procedures>());
    register_method_handlers('s', METHOD_HANDLERS{builtin_str_functions, builtin_str_procedures});
    register_method_handlers('x', without_context<builtin_code_functions, builtin_code_procedures>());
    fallback_method_handlers.any_functions = builtin_any_functions;
    fallback_method_handlers.any_procedures = builtin_any_procedures;
    fallback_method_handlers.user_type_functions = builtin_user_type_functions;
}
