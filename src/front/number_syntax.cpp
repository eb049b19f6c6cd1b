// Stands in for the scanner's number syntax until the scanner is built; the
// scanner's own definition replaces this file.
#include "front/number_syntax.h"

#include "base/error.h"

int number_prefix_end(const char*) {
    throw ERROR("", 0, "internal error: the scanner's number syntax (number_prefix_end) is not built yet", 's');
}
