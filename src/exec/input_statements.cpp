// The input statements in, sin, pin and inl and the statements that set the
// terminal's input separators, output separator and output columns for
// good.
#include <vector>

#include "base/str_data.h"
#include "base/stream_format.h"
#include "base/terminal.h"
#include "base/token_reader.h"
#include "eval/builtin_error.h"
#include "eval/eval_args.h"
#include "eval/input_builtins.h"
#include "exec/input_value.h"
#include "front/display.h"
#include "front/tree_node.h"
#include "object/object.h"

namespace {

// The payload is read as a str without a test, so each caller runs check_type on that argument
// first.
const char* str_text(OBJECT* value) { return value->data.str->text.text(); }

}  // namespace

void TREE_NODE::stmt_in(const CALL_ARG& context) { read_into_variables(this, context, nullptr); }

void TREE_NODE::stmt_inl(const CALL_ARG& context) {
    EVAL_ARGS values(left, context, true);
    check_builtin_statement(this, values.check_count(1));
    check_builtin_statement(this, values.check_is_variable(0, true));
    // Tested before the terminal is read, so that a refused variable costs the user no line of
    // input.
    check_not_hash_key(this, values.items[0].object, "", "sys:inl");
    STRING line;
    REFUSABLE<bool> read = read_line(terminal, line);
    check_builtin_statement(this, read.refusal);
    // Without a line the statement ends here and the variable keeps its value.
    if (!read.value) return;
    check_builtin_statement(this, read_input_value(this, values.items[0].object->follow_alias_chain(), line.text()));
}

void TREE_NODE::stmt_set_in_spc(const CALL_ARG& context) {
    EVAL_ARGS values(left, context, true);
    // With no arguments the loop below adds nothing and the separators are set from a count of 0.
    check_builtin_statement(this, values.check_count_range(0, -1));
    std::vector<const char*> texts;
    for (int i = 0; i < values.count; i++) {
        check_builtin_statement(this, values.check_type(i, TYPE_LETTER::STR, true));
        // Only pointers are gathered: the texts stay with the objects in `values`, which must live
        // until the separators are set.
        texts.push_back(str_text(values.value(i)));
    }
    // Set once, after the loop has checked every argument, so that a wrong type in the last one
    // leaves the earlier separators in force.
    check_builtin_statement(this, terminal_format.set_input_separators(texts.data(), values.count));
}

void TREE_NODE::stmt_set_out_spc(const CALL_ARG& context) {
    EVAL_ARGS values(left, context, true);
    check_builtin_statement(this, values.check_count(1));
    check_builtin_statement(this, values.check_type(0, TYPE_LETTER::STR, false));
    terminal_format.set_output_separator(str_text(values.value(0)));
}

void TREE_NODE::stmt_set_out_fmt(const CALL_ARG& context) {
    EVAL_ARGS values(left, context, true);
    check_builtin_statement(this, values.check_count_range(1, 2));
    // The fill is optional and comes first. With one argument, `format` stays 0 and the fill is a
    // blank; with two, argument 0 is the fill char and `format` becomes 1.
    char fill = ' ';
    int format = 0;
    if (values.count == 2) {
        check_builtin_statement(this, values.check_type(0, TYPE_LETTER::CHAR, true));
        fill = values.value(0)->char_value();
        format = 1;
    }
    check_builtin_statement(this, values.check_type(format, TYPE_LETTER::STR, false));
    check_builtin_statement(this, terminal_format.parse_columns(str_text(values.value(format)), fill));
}
