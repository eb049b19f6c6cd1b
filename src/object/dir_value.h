// The payload of a directory value (type letter d).
#pragma once

#include "base/string.h"

struct DIR_VALUE {
    STRING path;              // empty in a new value
    int iteration_count = 0;  // running for/For iterations over the directory
};
