// The methods of `error`: an error value made from a message text at the
// position of the call, e.(t), and the readers of its file, line and kind.
#include <utility>

#include "base/fast_paths.h"
#include "base/str_data.h"
#include "base/run_scoped.h"
#include "eval/object_checks.h"
#include "front/tree_node.h"
#include "types/method_frame.h"
#include "types/type_methods.h"
#include "object/signature.h"
#include "types/latest_call_name.h"

namespace {

// The display names of the latest function and procedure calls.
RUN_SCOPED<LATEST_CALL_NAME> function_name("error");
RUN_SCOPED<LATEST_CALL_NAME> procedure_name("error");

// The message from the text, the position from the call; the kind stays.
void place_error(TREE_NODE* node, ERROR* error, STRING text) {
    error->message = std::move(text);
    error->file = error_file_of_node(node);
    error->line = node->line;
}

const char* kind_word(ERROR_KIND kind) {
    switch (kind) {
    case ERROR_KIND::SYNTAX: return "syntax";
    case ERROR_KIND::ANALYSIS: return "analysis";
    case ERROR_KIND::SYSTEM: return "system";
    default: return "user";
    }
}

// The receiver's error record, after the checks of the readers.
ERROR* receiver_error(TREE_NODE* node, CALL_ARG receiver) {
    raise_failure(node, FUNCTION_ERROR, function_name, check_object_exists(node, receiver));
    OBJECT* value = designated_value(receiver);
    raise_failure(node, FUNCTION_ERROR, function_name, check_object_defined(node, value));
    return value->data.error;
}

// The text of a str that the call owns and that nothing links to: a
// literal or a computed text, which dies with the call unread. Null for
// every other argument, whose text stays.
STRING* text_dying_with_call(const CALL_ARG& argument) {
    OBJECT* value = argument.object;
    if (!fast_paths_on || !argument.owned || value->type != TYPE_LETTER::STR || value->data.str == nullptr ||
        value->data.str->iteration_count != 0 || value->is_linked())
        return nullptr;
    return &value->data.str->text;
}

// A new error value appended to the results, for its text and place.
ERROR* appended_new_error(RESULT_LIST* results) {
    OBJECT* made = new OBJECT(TYPE_LETTER::ERROR);
    results->append(CALL_ARG(made, PASS::CONSTANT_RESULT, true));
    return made->data.error;
}

void made_from_text(const TYPE_CALL& how) {
    raise_failure(how.node, FUNCTION_ERROR, function_name, check_arg_defined(how.args, 0));
    ERROR* made = appended_new_error(how.results);
    if (STRING* dying = text_dying_with_call(how.args->items[0])) {
        place_error(how.node, made, std::move(*dying));
        return;
    }
    place_error(how.node, made, argument_value(how.args, 0)->data.str->text);
}

const TYPE_METHOD_TABLE error_functions{
    {{"", ARGUMENTS::EXACTLY, "str;"}, made_from_text},
    {{"file", ARGUMENTS::NONE},
     [](const TYPE_CALL& how) {
         how.results->append(CALL_ARG::of_str(receiver_error(how.node, how.receiver)->file.text()));
     }},
    {{"line", ARGUMENTS::NONE},
     [](const TYPE_CALL& how) {
         how.results->append(CALL_ARG::of_int(long(receiver_error(how.node, how.receiver)->line)));
     }},
    {{"error_type", ARGUMENTS::NONE},
     [](const TYPE_CALL& how) {
         how.results->append(CALL_ARG::of_str(kind_word(receiver_error(how.node, how.receiver)->kind)));
     }},
};

}  // namespace

bool builtin_error_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver) {
    function_name.note(*args);
    return run_type_method(error_functions, TYPE_CALL{node, args, results, receiver});
}

void error_made_from_written_text(TREE_NODE* call, const char* text, RESULT_LIST* results) {
    place_error(call, appended_new_error(results), STRING(text));
}

bool builtin_error_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    procedure_name.note(*args);
    if (!key_is(args, SIGNATURE_SEPARATOR_TEXT "str;" SIGNATURE_SEPARATOR_TEXT)) return false;
    OBJECT* value = replaced_receiver(node, args, receiver, procedure_name.text(), "error");
    place_error(node, value->data.error, argument_value(args, 0)->data.str->text);
    return true;
}
