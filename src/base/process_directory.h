// The process's own situation in the file system: its current working
// directory and the directory that holds the interpreter's executable.
#pragma once

#include "base/string.h"

// The absolute path of the current working directory; empty when it
// cannot be read (the directory was removed).
STRING current_directory();

// The interpreter's own directory, without a trailing "/", from the name
// under which it was started; empty stands for the current directory.
// A name without "/" is resolved through the running executable itself
// where the system tells it, so that an installed interpreter never takes
// its configuration from whatever directory the user stands in.
STRING program_directory(const char* name);

// The directory found from the name alone: the text before the last "/"
// (or backslash); for a bare name, empty when it (or it with ".exe") is a
// file in the current directory, else the first entry of the environment
// variable `path` (split at ";") that holds it.
STRING program_directory_from_name(const char* name);
