#include "eval/builtin_dispatch.h"

#include "base/error.h"
#include "base/messages.h"
#include "eval/method_handlers.h"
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
    if (results != nullptr) return function_form(letter, call, args, results, receiver, context);
    return procedure_form(letter, call, args, receiver, context);
}
