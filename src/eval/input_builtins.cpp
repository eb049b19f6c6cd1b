// The input built-ins in, sin, pin and inl: tokens, values and lines from
// the terminal stream into variables. sin replaces the terminal's input
// separators for one call only; a guard puts them back however it ends.
#include "eval/input_builtins.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/messages.h"
#include "base/str_data.h"
#include "base/stream_format.h"
#include "base/stream_format_guards.h"
#include "base/terminal.h"
#include "base/token_reader.h"
#include "eval/builtin_error.h"
#include "eval/eval_args.h"
#include "exec/input_value.h"
#include "front/tree_node.h"
#include "front/display.h"
#include "object/object.h"
#include "object/persistence.h"

namespace {

// Reads one value in pout text into the target i; false when the input held
// no value. A value under iteration is not replaced.
bool read_persistent(TREE_NODE* node, EVAL_ARGS& values, int i) {
    check_not_hash_key(node, values.items[i].object, "", "sys:pin");
    check_not_iterated(node, values.items[i], "", "sys:pin");
    OBJECT* target = values.items[i].object->follow_alias_chain();
    check_not_iterated_value(node, target->follow_one_link(), "", "sys:pin");
    STRING copy;
    REFUSABLE<bool> taken = persistence.scan_value(terminal, copy);
    if (taken.refused()) raise_builtin_function(node, taken.refusal);
    if (!taken.value) return false;
    check_builtin_function(node, persistence.read_value(target, copy, node));
    return true;
}

// The first target of sin: the start of the longest run of variables at
// the end of the values.
int first_sin_target(TREE_NODE* node, EVAL_ARGS& values) {
    int first = values.count;
    while (first > 0 && !is_constant_mode(values.items[first - 1].mode)) first--;
    if (first == 0) raise_builtin_function(node, message_text("erwbegmin1nicvararg"));
    if (first == values.count) raise_builtin_function(node, message_text("erwendmin1vararg"));
    for (int i = 0; i < first; i++) check_builtin_function(node, values.check_type(i, TYPE_LETTER::STR, true));
    for (int i = first; i < values.count; i++) check_builtin_function(node, values.check_defined(i));
    return first;
}

// Stores a text read for value i; its refusal is raised.
void store(TREE_NODE* node, EVAL_ARGS& values, int i, const STRING& text) {
    OBJECT* target = values.items[i].object->follow_alias_chain();
    check_builtin_function(node, read_input_value(node, target, text.text()));
}

// Reads one token per target from `first` on; false when the input ended
// first.
bool read_tokens(TREE_NODE* node, EVAL_ARGS& values, int first, bool persistent) {
    for (int i = first; i < values.count; i++) {
        if (persistent) {
            if (!read_persistent(node, values, i)) return false;
            continue;
        }
        check_not_hash_key(node, values.items[i].object, "", "sys:in");
        STRING token;
        REFUSABLE<bool> read = read_token(terminal, token);
        if (read.refused()) raise_builtin_function(node, read.refusal);
        if (!read.value) return false;
        store(node, values, i, token);
    }
    return true;
}

}  // namespace

void read_into_variables(TREE_NODE* call, const CALL_ARG& context, RESULT_LIST* results) {
    bool separators = std::strcmp(call->text, "sin") == 0;
    bool persistent = std::strcmp(call->text, "pin") == 0;
    EVAL_ARGS values(call->left, context, true);
    check_builtin_function(call, values.check_count_range(separators ? 2 : 1, -1));
    bool complete;
    if (separators) {
        int first = first_sin_target(call, values);
        std::vector<const char*> texts;
        for (int i = 0; i < first; i++) texts.push_back(values.value(i)->data.str->text.text());
        INPUT_SEPARATORS_GUARD guard(terminal_format);
        check_builtin_function(call, terminal_format.set_input_separators(texts.data(), first));
        complete = read_tokens(call, values, first, false);
    } else {
        for (int i = 0; i < values.count; i++) check_builtin_function(call, values.check_is_variable(i, true));
        complete = read_tokens(call, values, 0, persistent);
    }
    if (results != nullptr) results->append(CALL_ARG::of_bool(complete ? 1 : 0, PASS::CONSTANT_RESULT));
}

void TREE_NODE::builtin_in(const CALL_ARG& context, RESULT_LIST& values) {
    read_into_variables(this, context, &values);
}

void TREE_NODE::builtin_inl(const CALL_ARG& context, RESULT_LIST& values) {
    EVAL_ARGS arguments(left, context, true);
    check_builtin_function(this, arguments.check_count(1));
    check_builtin_function(this, arguments.check_is_variable(0, true));
    STRING line;
    REFUSABLE<bool> read = read_line(terminal, line);
    if (read.refused()) raise_builtin_function(this, read.refusal);
    if (read.value) store(this, arguments, 0, line);
    values.append(CALL_ARG::of_bool(read.value ? 1 : 0, PASS::CONSTANT_RESULT));
}
