// Entry of the interpreter: start-up, the command line, the configuration
// file and the run of the program file.
#pragma once

int zelno_main(int argc, char** argv);
