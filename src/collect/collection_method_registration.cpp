#include "collect/collection_method_registration.h"

#include "collect/collection_methods.h"
#include "eval/method_handlers.h"

namespace {

// list and args share their handlers, told apart by a flag (1 list, 0 args).
template <int LIST>
METHOD_HANDLERS list_handlers() {
    METHOD_HANDLERS handlers;
    handlers.functions = [](TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                            CALL_ARG context) {
        return builtin_list_functions(node, args, results, receiver, context, LIST);
    };
    handlers.procedures = [](TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context) {
        return builtin_list_procedures(node, args, receiver, context, LIST);
    };
    return handlers;
}

METHOD_HANDLERS array2_handlers() {
    METHOD_HANDLERS handlers;
    handlers.functions = builtin_array2_functions;
    handlers.procedures = [](TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG) {
        return builtin_array2_procedures(node, args, receiver);
    };
    return handlers;
}

METHOD_HANDLERS any2_handlers() {
    METHOD_HANDLERS handlers;
    handlers.functions = [](TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                            CALL_ARG) { return builtin_any2_functions(node, args, results, receiver); };
    handlers.procedures = [](TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG) {
        return builtin_any2_procedures(node, args, receiver);
    };
    return handlers;
}

}  // namespace

void register_collection_methods() {
    register_method_handlers('a', METHOD_HANDLERS{builtin_array_functions, builtin_array_procedures});
    register_method_handlers('g', METHOD_HANDLERS{builtin_graph_functions, builtin_graph_procedures});
    register_method_handlers('h', METHOD_HANDLERS{builtin_hash_functions, builtin_hash_procedures});
    register_method_handlers('l', list_handlers<1>());
    register_method_handlers('m', METHOD_HANDLERS{builtin_set_functions, builtin_set_procedures});
    register_method_handlers('u', any2_handlers());
    register_method_handlers('y', list_handlers<0>());
    register_method_handlers('z', array2_handlers());
}
