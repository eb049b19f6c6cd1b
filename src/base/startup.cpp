/*
 * Prints an internal error to stderr and returns 1, ignoring its arguments.
 */
#include "base/startup.h"

#include <cstdio>

int zelno_main(int, char**) {
    std::fprintf(stderr, "internal error: start-up is not built yet\n");
    return 1;
}
