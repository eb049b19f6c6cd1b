// The program's arguments (the program file first, as named on the command
// line), as the run state holds them (base/run_state.h).
#pragma once

#include <memory>

#include "base/string.h"

// The program file and the words after it. `items` has room for every
// command-line word; `count` of them are filled.
struct PROGRAM_ARGS {
    std::unique_ptr<STRING[]> items;
    int count = 0;
};
