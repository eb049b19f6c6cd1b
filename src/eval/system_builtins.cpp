// The built-in functions that read the process and the terminal's settings:
// system, get_cwd, get_env, the two clocks, and the terminal's input
// separators, output columns and output separator.
#include <cstdio>
#include <cstdlib>

#include "base/stopwatch.h"
#include "base/str_data.h"
#include "base/stream_format.h"
#include "eval/builtin_error.h"
#include "eval/eval_args.h"
#include "eval/shell_command.h"
#include "front/tree_node.h"
#include "number/big_real.h"
#include "object/object.h"
#include "base/process_directory.h"

namespace {

// Checks that the call has no argument.
void expect_none(TREE_NODE* node, const CALL_ARG& context) {
    // The argument list is evaluated even though no value is wanted, as only the count of its
    // values shows whether the call has any.
    EVAL_ARGS arguments(node->left, context, true);
    check_builtin_function(node, arguments.check_count(0));
}

// Seconds as a real of six significant digits, as "%g" writes them.
CALL_ARG seconds_value(double seconds) {
    char text[64];
    // The real is made from the printed digits, not from the double itself, so it holds the
    // rounded decimal: 1234.5678 gives 1234.57.
    std::snprintf(text, sizeof text, "%g", seconds);
    return CALL_ARG::of_real(BIG_REAL(text));
}

}  // namespace

void TREE_NODE::builtin_system(const CALL_ARG& context, RESULT_LIST& values) {
    EVAL_ARGS arguments(left, context, true);
    // The count comes first, since the type check and value(0) below need a value at place 0.
    check_builtin_function(this, arguments.check_count(1));
    check_builtin_function(this, arguments.check_type(0, TYPE_LETTER::STR, true));
    // The status is an ordinary result: a command that fails raises nothing here, and the program
    // has to compare the number.
    values.append(CALL_ARG::of_int(static_cast<long>(run_shell_command(arguments.value(0)->data.str->text.text()))));
}

void TREE_NODE::builtin_get_cwd(const CALL_ARG& context, RESULT_LIST& values) {
    expect_none(this, context);
    values.append(CALL_ARG::of_str(current_directory().text()));
}

void TREE_NODE::builtin_get_env(const CALL_ARG& context, RESULT_LIST& values) {
    EVAL_ARGS arguments(left, context, true);
    check_builtin_function(this, arguments.check_count(1));
    check_builtin_function(this, arguments.check_type(0, TYPE_LETTER::STR, true));
    const char* value = std::getenv(arguments.value(0)->data.str->text.text());
    // getenv gives null for an unset variable; the program then gets the same empty str as for one
    // set to nothing.
    values.append(CALL_ARG::of_str(value != nullptr ? value : ""));
}

void TREE_NODE::builtin_get_calctime(const CALL_ARG& context, RESULT_LIST& values) {
    expect_none(this, context);
    values.append(seconds_value(stopwatch_cpu_seconds()));
}

void TREE_NODE::builtin_get_realtime(const CALL_ARG& context, RESULT_LIST& values) {
    expect_none(this, context);
    // Six significant digits make the steps grow with the value: from 1000 seconds on they are
    // 0.01 or coarser.
    values.append(seconds_value(stopwatch_wall_seconds()));
}

void TREE_NODE::builtin_get_in_spc(const CALL_ARG& context, RESULT_LIST& values) {
    expect_none(this, context);
    // Three separators give three results in their stored order; an empty list gives none.
    for (const std::string& separator : terminal_format.input_separators) {
        values.append(CALL_ARG::of_str(separator.c_str()));
    }
}

void TREE_NODE::builtin_get_out_fmt(const CALL_ARG& context, RESULT_LIST& values) {
    expect_none(this, context);
    values.append(CALL_ARG::of_char(terminal_format.fill_char));
    values.append(CALL_ARG::of_str(terminal_format.columns_to_text().text()));
}

void TREE_NODE::builtin_get_out_spc(const CALL_ARG& context, RESULT_LIST& values) {
    expect_none(this, context);
    // The flag decides, not the stored text; without a separator the call still gives one result,
    // an empty str.
    values.append(
        CALL_ARG::of_str(terminal_format.has_output_separator ? terminal_format.output_separator.c_str() : ""));
}
