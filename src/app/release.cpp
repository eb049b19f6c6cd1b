#include "app/release.h"

#include "base/banner.h"
#include "base/messages.h"
#include "base/options.h"
#include "base/program_globals.h"
#include "base/stopwatch.h"
#include "base/stream_format.h"
#include "base/terminal.h"
#include "collect/clear_statics.h"
#include "storage/clear_statics.h"
#include "eval/clear_statics.h"
#include "exec/clear_statics.h"
#include "front/clear_statics.h"
#include "number/clear_statics.h"
#include "object/clear_statics.h"
#include "persist/clear_statics.h"
#include "types/clear_statics.h"

namespace {

void clear_format(STREAM_FORMAT& format) {
    format.clear_input_separators();
    format.clear_output_separator();
    format.clear_columns();
}

void clear_unit_statics() {
    activation_frames_clear_statics();
    display_clear_statics();
    arg_check_clear_statics();
    code_clear_statics();
    array2_clear_statics();
    array_clear_statics();
    array_storage_clear_statics();
    bool_clear_statics();
    char_clear_statics();
    dir_clear_statics();
    file_system_clear_statics();
    error_clear_statics();
    eval_clear_statics();
    read_only_routines_clear_statics();
    signature_key_memo_clear_statics();
    keyed_searches_clear_statics();
    routine_records_clear_statics();
    argument_caches_clear_statics();
    statement_clear_statics();
    file_clear_statics();
    hash_clear_statics();
    int_clear_statics();
    user_type_clear_statics();
    list_clear_statics();
    value_list_clear_statics();
    set_clear_statics();
    oper_clear_statics();
    parser_clear_statics();
    real_clear_statics();
    real_series_clear_statics();
    real_trig_clear_statics();
    str_clear_statics();
    free_string_unit_statics();
    object_clear_statics();
    signature_clear_statics();
    any_clear_statics();
    pout_clear_statics();
    message_clear_statics();
    graph_methods_clear_statics();
    graph_clear_statics();
    any2_clear_statics();
}

}  // namespace

void release_globals() {
    release_program_globals();
    delete stopwatch;
    stopwatch = nullptr;
    include_dirs.clear();
    terminal.close_files();
    clear_format(terminal_format);
    clear_format(string_format);
    clear_format(file_format);
    clear_option_values();
    banner_text.clear();
    clear_unit_statics();
}
