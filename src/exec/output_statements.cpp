// The output statements out, outl, pout, sout, soutl, fout, foutl, fsout and
// fsoutl: one handler, told apart by the letters of the name. The f and s
// forms change the terminal's columns or output separator for their own
// duration only; guards put them back however the statement ends.
#include <memory>

#include "base/error.h"
#include "base/str_data.h"
#include "base/stream_format.h"
#include "base/stream_format_guards.h"
#include "base/terminal.h"
#include "eval/builtin_error.h"
#include "eval/eval_args.h"
#include "exec/pending_exception.h"
#include "exec/value_output.h"
#include "front/tree_node.h"
#include "object/object.h"
#include "object/persistence.h"

namespace {

// What the letters of the statement's name ask for.
struct OUTPUT_FORM {
    bool columns = false;     // f: a format text of column widths first
    bool separator = false;   // s: a separator for this statement
    bool newline = false;     // l: a line end at the end
    bool persistent = false;  // p: the values' pout text
};

OUTPUT_FORM form_of(const char* name) {
    OUTPUT_FORM form;
    if (*name == 'p') {
        form.persistent = true;
        name++;
    }
    if (*name == 'f') {
        form.columns = true;
        name++;
    }
    if (*name == 's') {
        form.separator = true;
        name++;
    }
    form.newline = name[0] && name[1] && name[2] && name[3] == 'l';  // "outl"
    return form;
}

void write_terminal(const char* text, bool formatted) {
    // The terminal refuses no write: its padding writes to itself.
    (void)terminal.write(text, formatted);
}

const char* str_text(OBJECT* value) { return value->data.str->text.text(); }

// Writes one value in its output text, formatted. False when the type's own
// `out` left an exception pending: the statement then ends.
bool write_value(TREE_NODE* node, OBJECT* object) {
    bool pending = false;
    const char* refusal = write_value_text(node, object, terminal, pending);
    if (pending) return false;
    check_builtin_statement(node, refusal);
    return true;
}

// Writes the pout text of one value unformatted and unconverted: what pout
// writes, pin reads back byte for byte, on any console. A reference is handed on as it is and refused as
// external.
void write_persistent(TREE_NODE* node, OBJECT* object) {
    REFUSABLE<std::string> text = persistence.write_value(object->follow_alias_chain(), node);
    check_builtin_statement(node, text.refusal);
    terminal.write_unconverted(text.value.c_str());
}

// Writes the values from `first` on; false when a value's own `out` left an
// exception pending.
bool write_values(TREE_NODE* node, EVAL_ARGS& values, int first, const OUTPUT_FORM& form) {
    for (int i = first; i < values.count; i++) {
        if (form.persistent) {
            write_persistent(node, values.items[i].object);
            continue;
        }
        if (!write_value(node, values.items[i].object)) return false;
        if (i + 1 < values.count && terminal_format.has_output_separator)
            write_terminal(terminal_format.output_separator.c_str(), false);
    }
    return true;
}

}  // namespace

void TREE_NODE::stmt_out(const CALL_ARG& context) {
    OUTPUT_FORM form = form_of(text);
    EVAL_ARGS values(left, context, true);
    TERMINAL_FLUSH_HOLD hold;
    int leading = (form.columns ? 1 : 0) + (form.separator ? 1 : 0);
    check_builtin_statement(this, values.check_count_range(leading, -1));
    int next = 0;
    {
        std::unique_ptr<COLUMNS_GUARD> columns;
        if (form.columns) {
            char fill = ' ';
            if (lower_letter(values.value(0)->type) == TYPE_LETTER::CHAR) {
                // A fill character stands before the format text.
                check_builtin_statement(this, values.check_count_range(leading + 1, -1));
                check_builtin_statement(this, values.check_defined(0));
                fill = values.value(0)->char_value();
                next = 1;
            }
            check_builtin_statement(this, values.check_type(next, TYPE_LETTER::STR, false));
            const char* format = str_text(values.value(next));
            next++;
            columns = std::make_unique<COLUMNS_GUARD>(terminal_format);
            // A format that the parser refuses leaves no columns for this
            // statement; it is not reported.
            (void)terminal_format.parse_columns(format, fill);
        }
        std::unique_ptr<OUTPUT_SEPARATOR_GUARD> separator;
        if (form.separator) {
            check_builtin_statement(this, values.check_type(next, TYPE_LETTER::STR, false));
            separator = std::make_unique<OUTPUT_SEPARATOR_GUARD>(terminal_format);
            terminal_format.set_output_separator(str_text(values.value(next)));
            next++;
        }
        if (!write_values(this, values, next, form)) return;
    }
    if (form.newline) write_terminal("\n", false);
}
