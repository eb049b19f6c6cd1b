// Shell commands run by the program (the statement and the built-in
// function `system`).
#pragma once

// Runs the command through the shell with the interpreter's own standard
// streams and waits for it. The interpreter's output is flushed first, so
// that what the program and the command write appears in program order.
// Returns the command's exit status, 128 + the signal number when a signal
// ended it, or -1 when it could not be started: a command that failed
// never reads as 0.
[[nodiscard]] int run_shell_command(const char* command);
