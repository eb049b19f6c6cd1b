// The option values of a run, read first from the configuration file
// zelno.sys and then from the command line, so that a single-valued option
// given in both takes the command line's value.
#pragma once

#include "base/linked_list.h"
#include "base/string.h"

extern STRING_LIST include_dirs;  // searched for included files, in order
extern STRING input_file_name;    // terminal input file; empty: keyboard
extern bool input_binary;         // ... read in binary mode (-ib)
extern STRING output_file_name;   // terminal output file; empty: stdout
extern bool output_binary;        // ... written in binary mode (-ob, -Ob)
extern bool output_append;        // ... appended to (-O, -Ob)
extern STRING application_name;   // application for conditional inclusion
extern bool show_version;         // write the version banner first (-v)

// Sets the option of a value-taking key ("n", "i", "ib", "o", "ob", "O",
// "Ob", "a"; the command-line option without its "-"). Returns false for
// any other key. The value of "a" is stored unchecked.
[[nodiscard]] bool set_option_value(const char* key, const STRING& value);

// Empties every option value and clears the flags (end of the run).
void clear_option_values();
