#include "eval/builtin_dispatch.h"

#include "base/error.h"
#include "base/messages.h"
#include "collect/collection_methods.h"
#include "exec/block.h"
#include "front/tree_node.h"
#include "object/object.h"
#include "object/type_id.h"
#include "types/type_methods.h"

namespace {

bool function_form(char letter, TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                   CALL_ARG context) {
    switch (letter) {
    case 'a': return builtin_array_functions(call, args, results, receiver, context);
    case 'b': return builtin_bool_functions(call, args, results, receiver);
    case 'c': return builtin_char_functions(call, args, results, receiver);
    case 'd': return builtin_dir_functions(call, args, results, receiver);
    case 'e': return builtin_error_functions(call, args, results, receiver);
    case 'f': return builtin_file_functions(call, args, results, receiver);
    case 'g': return builtin_graph_functions(call, args, results, receiver, context);
    case 'h': return builtin_hash_functions(call, args, results, receiver, context);
    case 'i': return builtin_int_functions(call, args, results, receiver);
    case 'l': return builtin_list_functions(call, args, results, receiver, context, 1);
    case 'm': return builtin_set_functions(call, args, results, receiver, context);
    case 'n': return call->bind_builtin_function(CALL_ARG(), *results);
    case 'o': return builtin_oper_functions(call, args, results, receiver);
    case 'r': return builtin_real_functions(call, args, results, receiver);
    case 's': return builtin_str_functions(call, args, results, receiver, context);
    case 'u': return builtin_any2_functions(call, args, results, receiver);
    case 'x': return builtin_code_functions(call, args, results, receiver);
    case 'y': return builtin_list_functions(call, args, results, receiver, context, 0);
    case 'z': return builtin_array2_functions(call, args, results, receiver, context);
    default: return false;
    }
}

bool procedure_form(char letter, TREE_NODE* call, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context) {
    switch (letter) {
    case 'a': return builtin_array_procedures(call, args, receiver, context);
    case 'b': return builtin_bool_procedures(call, args, receiver);
    case 'c': return builtin_char_procedures(call, args, receiver);
    case 'd': return builtin_dir_procedures(call, args, receiver);
    case 'e': return builtin_error_procedures(call, args, receiver);
    case 'f': return builtin_file_procedures(call, args, receiver);
    case 'g': return builtin_graph_procedures(call, args, receiver, context);
    case 'h': return builtin_hash_procedures(call, args, receiver, context);
    case 'i': return builtin_int_procedures(call, args, receiver);
    case 'l': return builtin_list_procedures(call, args, receiver, context, 1);
    case 'm': return builtin_set_procedures(call, args, receiver, context);
    case 'n':
        if (!call->bind_builtin_statement()) return false;
        execute_statement(call, CALL_ARG());
        return true;
    case 'o': return builtin_oper_procedures(call, args, receiver);
    case 'r': return builtin_real_procedures(call, args, receiver);
    case 's': return builtin_str_procedures(call, args, receiver, context);
    case 'u': return builtin_any2_procedures(call, args, receiver);
    case 'x': return builtin_code_procedures(call, args, receiver);
    case 'y': return builtin_list_procedures(call, args, receiver, context, 0);
    case 'z': return builtin_array2_procedures(call, args, receiver);
    default: return false;
    }
}

}  // namespace

bool dispatch_to_builtin_type(TREE_NODE* call, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                              const TYPE_ID* qualifier, CALL_ARG context) {
    char letter;
    if (receiver.object != nullptr) {
        letter = lower_letter(receiver.object->final_target()->type);
    } else {
        letter = qualifier->builtin ? type_letter_of_name(qualifier->id.builtin_name) : 'k';
    }
    if (qualifier != nullptr && qualifier->id.builtin_name != nullptr) {
        TYPE_ID type = receiver.object != nullptr ? type_id_of(receiver.object->follow_alias_chain(), true)
                                                  : *qualifier;
        if (!(*qualifier == type)) {
            STRING text(0, message_text("typspedattypnicerl"), qualifier->name(0), type.name(1));
            raise_error(call, ROUTINE_KIND::NONE, nullptr, text.text(), ERROR_KIND::SYSTEM);
        }
    }
    if (results != nullptr) return function_form(letter, call, args, results, receiver, context);
    return procedure_form(letter, call, args, receiver, context);
}
