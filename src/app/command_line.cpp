/*
 * Walks argv once from left to right, applying options until the first word that does not begin
 * with a dash. That word and everything behind it go to run.program_args. The first error prints
 * its message and ends the walk, so options applied before it stay in force.
 */
#include "app/command_line.h"

#include <cstdio>
#include <cstring>

#include "base/banner.h"
#include "base/messages.h"
#include "base/options.h"
#include "base/run_state.h"
#include "front/identifier.h"
#include "base/process_directory.h"

namespace {

// Spelled with the dash as on the command line; the key passed to set_option_value is the same
// word without it, so "-ib" becomes "ib".
const char* const value_options[] = {"-n", "-i", "-ib", "-o", "-ob", "-O", "-Ob", "-a"};

bool takes_value(const char* word) {
    for (const char* option : value_options)
        if (std::strcmp(word, option) == 0) return true;
    return false;
}

void add_program_arg(const char* word) { run.program_args->items[run.program_args->count++] = word; }

// Each include directory once more below the interpreter's own directory,
// behind all the entries there were before.
void add_include_dirs_below(const STRING& directory) {
    // The new paths are gathered in a list of their own, since appending to include_dirs while
    // looping over it would make the loop visit its own additions. With directory "/opt/z", the
    // entry "lib" adds "/opt/z/lib".
    STRING_LIST below;
    for (const STRING& dir : include_dirs) below.append(STRING(0, "%s/%s", directory.text(), dir.text()));
    for (const STRING& dir : below) include_dirs.append(dir);
}

}  // namespace

bool parse_command_line(int argc, char** argv) {
    bool program_file_seen = false;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        // With "-n 5 a.zel -v" the final "-v" is an argument of the program, not an option,
        // because a.zel came first.
        if (program_file_seen || word[0] != '-') {
            add_program_arg(word);
            program_file_seen = true;
            continue;
        }
        if (takes_value(word)) {
            const char* name = word + 1;
            if (i + 1 >= argc) {
                std::printf("%s", version_banner());
                std::printf(message_text("prooptistunv"), name);
                return true;
            }
            // The next word is taken as the value even if it begins with a dash, and the increment
            // keeps the loop from reading it again as an option.
            STRING value(argv[++i]);
            // takes_value knows only keys that set_option_value takes.
            (void)set_option_value(name, value);
            if (std::strcmp(name, "a") == 0 && !is_identifier(value)) {
                std::printf("%s", version_banner());
                std::printf(message_text("prooptkeizulnamapp"), name, value.text());
                return true;
            }
            continue;
        }
        if (std::strcmp(word, "-v") == 0) {
            show_version = true;
            continue;
        }
        std::printf("%s", version_banner());
        std::printf(message_text("unbproopt"), word);
        std::printf("\n%s", message_text("zulopt"));
        print_option_list(true);
        return true;
    }
    // Done only after the loop, when every include directory given as an option is in the list.
    STRING directory = program_directory(argc > 0 ? argv[0] : "");
    if (!directory.empty() && include_dirs.count > 0) add_include_dirs_below(directory);
    return false;
}
