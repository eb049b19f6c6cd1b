#include "eval/builtin_dispatch.h"

#include "base/error.h"
#include "base/messages.h"
#include "eval/call_args.h"
#include "eval/method_handlers.h"
#include "eval/perform_call.h"
#include "eval/routine_record.h"
#include "exec/block.h"
#include "front/tree_node.h"
#include "object/object.h"
#include "object/type_id.h"

namespace {

// The system functions and statements (letter n) are evaluation's own; every
// other type's handlers are registered by the layer that holds them.
bool function_form(TYPE_LETTER letter, TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                   CALL_ARG context) {
    if (letter == TYPE_LETTER::SYS) return call->bind_builtin_function(CALL_ARG(), *results);
    const METHOD_HANDLERS& handlers = method_handlers_of(letter);
    return handlers.functions != nullptr && handlers.functions(call, args, results, receiver, context);
}

bool procedure_form(TYPE_LETTER letter, TREE_NODE* call, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context) {
    if (letter == TYPE_LETTER::SYS) {
        if (!call->bind_builtin_statement()) return false;
        execute_statement(call, CALL_ARG());
        return true;
    }
    const METHOD_HANDLERS& handlers = method_handlers_of(letter);
    return handlers.procedures != nullptr && handlers.procedures(call, args, receiver, context);
}

// The function form (with `results`) or the procedure form of the type.
bool dispatch_by_letter(TYPE_LETTER letter, TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                        CALL_ARG context) {
    if (results != nullptr) return function_form(letter, call, args, results, receiver, context);
    return procedure_form(letter, call, args, receiver, context);
}

}  // namespace

bool dispatch_to_builtin_type(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                              const TYPE_ID* qualifier, CALL_ARG context) {
    TYPE_LETTER letter;
    if (receiver.object != nullptr) {
        letter = lower_letter(receiver.object->final_target()->type);
    } else {
        letter = qualifier->builtin ? type_letter_of_name(qualifier->id.builtin_name) : TYPE_LETTER::INSTANCE;
    }
    if (qualifier != nullptr && qualifier->id.builtin_name != nullptr) {
        TYPE_ID type =
            receiver.object != nullptr ? type_id_of(receiver.object->follow_alias_chain(), true) : *qualifier;
        if (!(*qualifier == type)) {
            STRING text(0, message_text("typspedattypnicerl"), qualifier->name(0), type.name(1));
            raise_error(call, ROUTINE_KIND::NONE, nullptr, text.text(), ERROR_KIND::SYSTEM);
        }
    }
    return dispatch_by_letter(letter, call, args, results, receiver, context);
}

namespace {

// Binds the site to the call's inputs and its key, which complete_signature_key
// made and remembered (a key with a serial is the kept text); a call with too
// many values binds nothing. Only a type with both of its handlers is bound.
void bind_site(TREE_NODE* call, const CALL_ARGS& args, TYPE_LETTER receiver, bool procedure) {
    if (args.key_serial == 0 || args.count > BUILTIN_CALL_SITE::MAX_VALUES || args.key_name != nullptr) return;
    const METHOD_HANDLERS& handlers = method_handlers_of(receiver);
    if (handlers.functions == nullptr || handlers.procedures == nullptr) return;
    BUILTIN_CALL_SITE* site = builtin_call_site(call);
    if (site == nullptr) return;
    site->handlers = &handlers;
    site->receiver = receiver;
    site->procedure = procedure;
    site->count = static_cast<std::int8_t>(args.count);
    site->names_user_type = false;
    for (int i = 0; i < args.count; i++) {
        site->values[i] = held_type_letter(args.items[i]);
        site->definitions[i] = held_user_type(args.items[i]);
        if (site->values[i] == TYPE_LETTER::INSTANCE) site->names_user_type = true;
    }
    site->shown_from = run.current_statement;
    site->key = &args.key.view();
    site->key_serial = args.key_serial;
}

}  // namespace

[[gnu::noinline]] bool dispatch_and_bind_builtin(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results,
                                                 CALL_ARG receiver, CALL_ARG context, TYPE_LETTER letter) {
    bool unbound_key = args->key.empty() && args->key_name == nullptr;
    complete_signature_key(call, args);
    // Bound before the handler runs: the handler may run program code,
    // which may bind other calls. The system type's calls are evaluation's
    // own and bind nothing.
    if (unbound_key && letter != TYPE_LETTER::SYS) bind_site(call, *args, letter, results == nullptr);
    return dispatch_by_letter(letter, call, args, results, receiver, context);
}

[[gnu::noinline]] bool dispatch_builtin_method_out_of_line(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results,
                                                           CALL_ARG receiver, CALL_ARG context) {
    return dispatch_builtin_method(call, args, results, receiver, context);
}
