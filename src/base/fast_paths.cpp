/*
 * Sets the fast-path switch from the environment: only the exact text "off" clears it, so "OFF" or
 * "0" leaves it on.
 */
#include "base/fast_paths.h"

#include <cstdlib>
#include <cstring>

bool fast_paths_on = true;

void read_fast_path_switch() {
    const char* value = std::getenv("ZELNO_FAST_PATHS");
    fast_paths_on = value == nullptr || std::strcmp(value, "off") != 0;
}
