/*
 * Runs a command through std::system and folds its wait status into one int.
 */
#include "eval/shell_command.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "base/terminal.h"

int run_shell_command(const char* command) {
    std::fflush(stdout);
    if (terminal.output_file != nullptr) std::fflush(terminal.output_file);
    int status = std::system(command);
    if (status == -1) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A command ended by signal 9 gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}
