#include "app/startup.h"

#include <cstdio>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/command_line.h"
#include "app/config_file.h"
#include "app/layer_registration.h"
#include "app/release.h"
#include "base/banner.h"
#include "base/error.h"
#include "base/fast_paths.h"
#include "base/file_data.h"
#include "base/messages.h"
#include "base/options.h"
#include "base/run_state.h"
#include "base/stopwatch.h"
#include "base/terminal.h"
#include "exec/block.h"
#include "exec/program_run.h"

namespace {

// The program runs on a thread of its own (for its large stack). The C
// library would give that thread a heap of its own, which it grows one page
// per system call; a program that builds a large value would spend a system
// call on every 4 KB. With one heap for every thread, the heap grows by
// large steps instead. Only the run thread allocates while a program runs,
// so sharing the heap costs nothing.
void use_one_heap() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

// Blocks of a megabyte and more (the text of a large pout or pin, the list
// of a walk over a large value) are mapped apart and go back to the system
// once freed. The C library would raise that bound after the first such
// block is freed, and later ones would stay in the heap, where the records
// of values (cut from slabs mapped apart) never reuse them. Setting the
// bound fixes the heap's trim bound too: it is kept high, so that a program
// that frees values and makes new ones does not shrink and regrow the heap
// by system calls.
void map_large_blocks_apart() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
}

// Error reports go through the terminal stream, so they follow its
// redirection to an output file; the bytes they quote stay as they are.
void write_report_to_terminal(const char* text) { terminal.write_unconverted(text); }

// Everything between the creation of the globals and their release; the
// result is the exit code.
int start_and_run(int argc, char** argv) {
    if (read_config_file(argc > 0 ? argv[0] : "")) return 1;
    if (parse_command_line(argc, argv)) return 1;
    // The output file is replaced before the program file and the input
    // file are read: either of them named as output would be lost.
    if (!output_file_name.empty() &&
        ((run.program_args->count > 0 && same_file(output_file_name.text(), run.program_args->items[0].text())) ||
         (!input_file_name.empty() && same_file(output_file_name.text(), input_file_name.text())))) {
        std::printf(message_text("outdatkannicgeower"), output_file_name.text());
        return 1;
    }
    if (terminal.redirect(input_file_name.text(), input_binary, output_file_name.text(), output_binary, output_append))
        return 1;
    if (run.program_args->count == 0) {
        print_usage();
        return 1;
    }
    // The terminal refuses no write.
    if (show_version) (void)terminal.write(version_banner(), false);
    STRING program_file(run.program_args->items[0]);
    return run_program_file(run.program_tree, program_file.text()) ? 1 : 0;
}

}  // namespace

int zelno_main(int argc, char** argv, PROCESS_END end) {
    use_one_heap();
    map_large_blocks_apart();
    read_fast_path_switch();
    register_layers();
    RELEASE_GUARD release;
    error_report_writer = write_report_to_terminal;
    stopwatch = new STOPWATCH;
    stopwatch->start_cpu();
    stopwatch->start_wall();
    run.start(argc);
    terminal.choose_code_page();
    program_values_may_stay = end == PROCESS_END::EXIT_HERE;
    int code = start_and_run(argc, argv);
    if (terminal.finish_output()) code = 1;
    if (program_values_kept()) {
        // As after the statement `exit`: the run's state holds the values
        // that the run left to the end of the process.
        terminal.close_files();
        std::exit(code);
    }
    return code;
}
