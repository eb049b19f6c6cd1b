/*
 * Winds up the global state: the run is finished first, then the stopwatch, include directories,
 * terminal files, stream formats, option values and banner text are released.
 */
#include "app/release.h"

#include "base/banner.h"
#include "base/messages.h"
#include "base/options.h"
#include "base/run_state.h"
#include "base/stopwatch.h"
#include "base/stream_format.h"
#include "base/terminal.h"

namespace {

void clear_format(STREAM_FORMAT& format) {
    format.clear_input_separators();
    format.clear_output_separator();
    format.clear_columns();
}

}  // namespace

void release_globals() {
    run.finish();
    delete stopwatch;
    // Set to null so that a repeated call deletes nothing twice.
    stopwatch = nullptr;
    include_dirs.clear();
    terminal.close_files();
    clear_format(terminal_format);
    clear_format(string_format);
    clear_format(file_format);
    clear_option_values();
    banner_text.clear();
}
