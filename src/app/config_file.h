// The configuration file zelno.sys in the interpreter's own directory: one
// option per line, its key (an option without "-"), white space and its
// value. A missing file is no error.
#pragma once

// Reads the configuration file of the interpreter started as argv0.
// Returns true when the file holds an error; the message (after the
// version banner) is already printed on standard output.
[[nodiscard]] bool read_config_file(const char* argv0);
