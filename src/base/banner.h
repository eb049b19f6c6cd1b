// The version banner, the list of options and the usage text.
#pragma once

#include "base/string.h"

extern STRING banner_text;

// Rebuilds the banner and returns its text, valid until the next call or
// the end of the run.
const char* version_banner();

// The nine option lines on standard output, each behind "-" when
// with_dash is set.
void print_option_list(bool with_dash);

// The banner, the note that no program file was named, the usage line and
// the options, on standard output.
void print_usage();
