// Entry of the interpreter: creates the globals of the run, reads the
// configuration file and the command line, redirects the terminal, prints
// the usage text or the version banner and runs the program file.
#pragma once

// Returns the exit code of the process: 0 after a successful run, 1 after
// the usage text, a start-up error or a failed run.
int zelno_main(int argc, char** argv);
