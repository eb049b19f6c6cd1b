// Entry of the interpreter: creates the globals of the run, reads the
// configuration file and the command line, redirects the terminal, prints
// the usage text or the version banner and runs the program file.
#pragma once

// How a call of zelno_main ends.
enum class PROCESS_END : char {
    // It returns, having freed everything (a caller that runs it again).
    RETURN,
    // The values that the program's variables hold at its end are left to
    // the end of the process (see program_values_may_stay), which a run
    // that left them ends here; it returns otherwise.
    EXIT_HERE,
};

// Returns the exit code of the process: 0 after a successful run, 1 after
// the usage text, a start-up error or a failed run.
int zelno_main(int argc, char** argv, PROCESS_END end);
