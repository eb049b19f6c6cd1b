/*
 * Gives an input text to a variable in one of two ways. An instance is offered to read_by_own_in
 * first, which looks for the type's procedure and calls it with the text. If that reports false,
 * or the value is no instance, object_from_text converts the text.
 */
#include "exec/input_value.h"

#include "base/refusal.h"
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
// then the text has been handed to it and the value is true, refused when
// nothing answered the call.
REFUSABLE<bool> read_by_own_in(TREE_NODE* node, OBJECT* instance, const char* text) {
    // An empty result has the value false, which sends the caller on to the ordinary conversion.
    TREE_NODE* type = instance->data.instance->type;
    if (type == nullptr) return {};
    static const STRING key("in" SIGNATURE_SEPARATOR_TEXT "str;" SIGNATURE_SEPARATOR_TEXT);
    TYPE_ID qualifier;
    qualifier.id.definition = type;
    qualifier.builtin = false;
    TREE_NODE* body = last_sequence_element(type);
    if (body == nullptr ||
        lookup_definition(body, key, DEFINITION_KIND::PROCEDURE, &qualifier, false, node, nullptr) == nullptr)
        return {};
    OBJECT* value = new OBJECT(TYPE_LETTER::STR);
    value->data.str->text = text;
    // The call works on this very record through `arguments.items` and may clear `owned`, so both
    // ways out test the flag before they delete the str.
    CALL_ARG item(value, PASS::CONSTANT_RESULT, true);
    CALL_ARGS arguments;
    arguments.key = key;
    arguments.items = &item;
    arguments.count = 1;
    CALL_OUTCOME outcome;
    try {
        outcome = perform_call(node, CALL_ARG(instance, PASS::VARIABLE, false), &qualifier, true, nullptr, &arguments,
                               CALL_ARG(), false);
    } catch (...) {
        if (item.owned) delete item.object;
        throw;
    }
    if (item.owned) delete item.object;
    if (outcome.answered) return {true, nullptr};
    // Kept beyond this function, because the caller receives a bare pointer to the text; the next
    // unanswered call replaces it.
    procedure_message = outcome.unanswered;
    return {true, procedure_message.text()};
}

}  // namespace

const char* read_input_value(TREE_NODE* node, OBJECT* target, const char* text) {
    // The link is followed only to learn the value's type: the conversion at the end still
    // receives `target` itself.
    OBJECT* value = is_link_letter(target->type) ? target->follow_one_link() : target;
    if (lower_letter(value->type) == TYPE_LETTER::INSTANCE) {
        REFUSABLE<bool> own = read_by_own_in(node, value, text);
        // A refusal also comes with true, so a failed call is reported and not followed by a
        // conversion.
        if (own.value) return own.refusal;
    }
    return object_from_text(target, text);
}
