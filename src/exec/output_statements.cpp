// The output statements out, outl, pout, sout, soutl, fout, foutl, fsout and
// fsoutl: one handler, told apart by the letters of the name. The f and s
// forms change the terminal's columns or output separator for their own
// duration only; guards put them back however the statement ends.
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/str_data.h"
#include "base/stream_format.h"
#include "base/terminal.h"
#include "eval/arg_cache.h"
#include "eval/builtin_error.h"
#include "eval/call_args.h"
#include "eval/eval_args.h"
#include "eval/perform_call.h"
#include "exec/pending_exception.h"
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

// Puts the terminal's columns, fill character and current column back as
// they were.
class COLUMNS_GUARD {
public:
    COLUMNS_GUARD()
        : widths(terminal_format.column_widths),
          fill(terminal_format.fill_char),
          column(terminal_format.current_column) {}
    ~COLUMNS_GUARD() {
        terminal_format.set_columns(widths.data(), static_cast<int>(widths.size()));
        terminal_format.fill_char = fill;
        terminal_format.current_column = column;
    }
    COLUMNS_GUARD(const COLUMNS_GUARD&) = delete;
    COLUMNS_GUARD& operator=(const COLUMNS_GUARD&) = delete;

private:
    std::vector<int> widths;
    char fill;
    int column;
};

// Puts the terminal's output separator back (none stays none).
class SEPARATOR_GUARD {
public:
    SEPARATOR_GUARD() : had(terminal_format.has_output_separator), text(terminal_format.output_separator) {}
    ~SEPARATOR_GUARD() { terminal_format.set_output_separator(had ? text.c_str() : nullptr); }
    SEPARATOR_GUARD(const SEPARATOR_GUARD&) = delete;
    SEPARATOR_GUARD& operator=(const SEPARATOR_GUARD&) = delete;

private:
    bool had;
    std::string text;
};

void write_terminal(const char* text, bool formatted) {
    const char* ignored;
    terminal.write(text, formatted, ignored);
}


const char* str_text(OBJECT* value) { return value->data.str->text.text(); }

// Owns the values that a call appended to a result list.
class RESULTS_OWNER {
public:
    ~RESULTS_OWNER() {
        for (auto* cell = results.head; cell != nullptr; cell = cell->next)
            if (cell->item.owned) delete cell->item.object;
    }
    RESULT_LIST results;
};

enum class OWN_OUT { NONE, WRITTEN, PENDING };

// An instance whose type has a function `out` without arguments is written
// as the one str that the function returns.
OWN_OUT write_by_own_out(TREE_NODE* node, OBJECT* receiver, OBJECT* instance) {
    TREE_NODE* type = instance->data.instance->type;
    if (type == nullptr) return OWN_OUT::NONE;
    static const STRING key("out" SIGNATURE_SEPARATOR_TEXT);
    TYPE_ID qualifier;
    qualifier.id.definition = type;
    qualifier.builtin = false;
    TREE_NODE* body = last_sequence_element(type);
    if (body == nullptr || lookup_definition(body, key, 'f', &qualifier, false, node, nullptr) == nullptr)
        return OWN_OUT::NONE;
    CALL_ARGS arguments;
    arguments.key = key;
    RESULTS_OWNER owner;
    PENDING_THROW* before = pending_throw;
    STRING refusal = perform_call(node, CALL_ARG(receiver, PASS::CONSTANT_INPUT, false), &qualifier, true,
                                  &owner.results, &arguments, CALL_ARG(), false);
    if (pending_throw != before) return OWN_OUT::PENDING;
    if (!refusal.empty() || owner.results.count != 1) return OWN_OUT::NONE;
    OBJECT* value = owner.results.head->item.object;
    if (value == nullptr) return OWN_OUT::NONE;
    value = value->follow_alias_chain_then_reference();
    if (lower_letter(value->type) != 's' || !value->is_defined()) return OWN_OUT::NONE;
    write_terminal(str_text(value), true);
    return OWN_OUT::WRITTEN;
}

// Writes one value in its output text, formatted. False when the type's own
// `out` left an exception pending: the statement then ends.
bool write_value(TREE_NODE* node, OBJECT* object) {
    OBJECT* chain_end = object->follow_alias_chain();
    OBJECT* value = object->follow_alias_chain_then_reference();
    if (lower_letter(value->type) == 'k') {
        OWN_OUT own = write_by_own_out(node, chain_end, value);
        if (own == OWN_OUT::WRITTEN) return true;
        if (own == OWN_OUT::PENDING) return false;
    }
    const char* refusal = nullptr;
    const char* text = object_to_text(chain_end, &refusal);
    check_builtin_statement(node, refusal);
    write_terminal(text, true);
    return true;
}

[[noreturn]] void write_persistent(TREE_NODE* node) {
    raise_not_built(node, "value persistence ('pout')");
}

// Writes the values from `first` on; false when a value's own `out` left an
// exception pending.
bool write_values(TREE_NODE* node, EVAL_ARGS& values, int first, const OUTPUT_FORM& form) {
    for (int i = first; i < values.count; i++) {
        if (form.persistent) write_persistent(node);
        if (!write_value(node, values.items[i].object)) return false;
        if (i + 1 < values.count && terminal_format.has_output_separator)
            write_terminal(terminal_format.output_separator.c_str(), false);
    }
    return true;
}

}  // namespace

void TREE_NODE::stmt_out(const CALL_ARG& context) {
    OUTPUT_FORM form = form_of(text);
    PENDING_THROW* before = pending_throw;
    EVAL_ARGS values(left, context, true);
    // An argument that left an exception pending ends the statement: it
    // writes nothing.
    if (pending_throw != before) return;
    int leading = (form.columns ? 1 : 0) + (form.separator ? 1 : 0);
    check_builtin_statement(this, values.check_count_range(leading, -1));
    int next = 0;
    {
        std::unique_ptr<COLUMNS_GUARD> columns;
        if (form.columns) {
            char fill = ' ';
            if (lower_letter(values.value(0)->type) == 'c') {
                // A fill character stands before the format text.
                check_builtin_statement(this, values.check_count_range(leading + 1, -1));
                fill = values.value(0)->char_value();
                next = 1;
            }
            check_builtin_statement(this, values.check_type(next, 's', false));
            const char* format = str_text(values.value(next));
            next++;
            columns = std::make_unique<COLUMNS_GUARD>();
            // A format that the parser refuses leaves no columns for this
            // statement; it is not reported.
            terminal_format.parse_columns(format, fill);
        }
        std::unique_ptr<SEPARATOR_GUARD> separator;
        if (form.separator) {
            check_builtin_statement(this, values.check_type(next, 's', false));
            separator = std::make_unique<SEPARATOR_GUARD>();
            terminal_format.set_output_separator(str_text(values.value(next)));
            next++;
        }
        if (!write_values(this, values, next, form)) return;
    }
    if (form.newline) write_terminal("\n", false);
}
