/*
 * Asks stat whether a path is a directory; stat follows links, so a link to a directory counts as
 * one.
 */
#include "base/directory_test.h"

#include <sys/stat.h>

#include <cstring>

bool is_directory(const char* path) {
    if (std::strcmp(path, ".") == 0 || std::strcmp(path, "..") == 0) return false;
    struct stat status;
    return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}
