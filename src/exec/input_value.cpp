#include "exec/input_value.h"

#include "base/str_data.h"
#include "base/string.h"
#include "base/run_scoped.h"
#include "eval/call_args.h"
#include "eval/perform_call.h"
#include "front/name_lookup.h"
#include "front/scope_lookup.h"
#include "front/tree_node.h"
#include "object/call_arg.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/object_text.h"
#include "object/type_id.h"
#include "object/signature.h"

namespace {

// The last message of a user-defined input procedure.
RUN_SCOPED<STRING> procedure_message;

// The instance's own procedure `in` with one str, when its type has one:
// then the text has been handed to it and true is returned.
bool read_by_own_in(TREE_NODE* node, OBJECT* instance, const char* text, const char*& message) {
    TREE_NODE* type = instance->data.instance->type;
    if (type == nullptr) return false;
    static const STRING key("in" SIGNATURE_SEPARATOR_TEXT "str;" SIGNATURE_SEPARATOR_TEXT);
    TYPE_ID qualifier;
    qualifier.id.definition = type;
    qualifier.builtin = false;
    TREE_NODE* body = last_sequence_element(type);
    if (body == nullptr ||
        lookup_definition(body, key, DEFINITION_KIND::PROCEDURE, &qualifier, false, node, nullptr) == nullptr)
        return false;
    OBJECT* value = new OBJECT(TYPE_LETTER::STR);
    value->data.str->text = text;
    CALL_ARG item(value, PASS::CONSTANT_RESULT, true);
    CALL_ARGS arguments;
    arguments.key = key;
    arguments.items = &item;
    arguments.count = 1;
    STRING refusal;
    try {
        refusal = perform_call(node, CALL_ARG(instance, PASS::VARIABLE, false), &qualifier, true, nullptr, &arguments,
                               CALL_ARG(), false);
    } catch (...) {
        if (item.owned) delete item.object;
        throw;
    }
    if (item.owned) delete item.object;
    procedure_message = refusal;
    message = procedure_message.empty() ? nullptr : procedure_message.text();
    return true;
}

}  // namespace

const char* read_input_value(TREE_NODE* node, OBJECT* target, const char* text) {
    OBJECT* value = is_link_letter(target->type) ? target->follow_one_link() : target;
    if (lower_letter(value->type) == TYPE_LETTER::INSTANCE) {
        const char* message = nullptr;
        if (read_by_own_in(node, value, text, message)) return message;
    }
    return object_from_text(target, text);
}
