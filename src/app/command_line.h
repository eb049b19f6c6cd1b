// The command line: options before the program file, then the program file
// and its arguments, which go to the program whatever they look like.
#pragma once

// Reads argv[1] to argv[argc-1] into the option values and run.program_args.
// Returns true on an error; the message (after the version banner) is
// already printed on standard output.
[[nodiscard]] bool parse_command_line(int argc, char** argv);
