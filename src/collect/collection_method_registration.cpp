/*
 * Fills the dispatch tables at start-up: the included list expands once per collection type into a
 * registration call that pairs a type letter with its function and procedure handlers. List and
 * args go through one template, which fixes the flag their common handlers expect. In-place
 * methods are then registered for list alone.
 */
#include "collect/collection_method_registration.h"

#include "collect/collection_methods.h"
#include "eval/method_handlers.h"
#include "object/object.h"

namespace {

// list and args share their handlers, told apart by a flag (1 list, 0 args).
template <bool (*FUNCTIONS)(TREE_NODE*, CALL_ARGS*, RESULT_LIST*, CALL_ARG, CALL_ARG, LIST_TYPE),
          bool (*PROCEDURES)(TREE_NODE*, CALL_ARGS*, CALL_ARG, CALL_ARG, LIST_TYPE), LIST_TYPE LIST>
METHOD_HANDLERS list_handlers() {
    METHOD_HANDLERS handlers;
    // The handlers and the flag are template arguments, so the lambda captures nothing and needs
    // no state at call time.
    handlers.functions = [](TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                            CALL_ARG context) { return FUNCTIONS(node, args, results, receiver, context, LIST); };
    handlers.procedures = [](TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context) {
        return PROCEDURES(node, args, receiver, context, LIST);
    };
    return handlers;
}

// The registration entries of the list form.
#define METHOD_HANDLERS_OF_LIST(functions, procedures) list_handlers<functions, procedures, LIST_TYPE::LIST>()
#define METHOD_HANDLERS_OF_ARGS(functions, procedures) list_handlers<functions, procedures, LIST_TYPE::ARGS>()

}  // namespace

void register_collection_methods() {
// The form is pasted into a macro name: LIST picks METHOD_HANDLERS_OF_LIST, and type hash yields
// builtin_hash_functions.
#define COLLECTION_METHODS(letter, type, form) \
    register_method_handlers(letter,           \
                             METHOD_HANDLERS_OF_##form(builtin_##type##_functions, builtin_##type##_procedures));
#include "collect/collection_method_list.inc"
    register_in_place_methods(TYPE_LETTER::LIST, list_in_place_method);
}
