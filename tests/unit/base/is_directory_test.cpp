/*
 * Checks is_directory against a real temporary folder, a file in it, a missing path, the root and
 * the two dot names.
 */
#include "base/directory_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

TEST(IsDirectory, TellsDirectoriesFromEverythingElse) {
    char pattern[] = "/tmp/zelno-isdir-XXXXXX";
    // mkdtemp replaces the X characters in place, so the pattern must be a writable array.
    std::string folder = mkdtemp(pattern);
    std::ofstream(folder + "/file") << "x";
    struct CASE {
        std::string path;
        bool directory;
    };
    // A trailing slash does not matter, and a missing path is simply no directory.
    const CASE cases[] = {
        {folder, true},
        {folder + "/", true},
        {folder + "/file", false},
        {folder + "/missing", false},
        {"/", true},
        // "." and ".." count as no directory, without a look at the disk.
        {".", false},
        {"..", false},
    };
    for (const CASE& c : cases) EXPECT_EQ(is_directory(c.path.c_str()), c.directory) << c.path;
    std::system(("rm -rf '" + folder + "'").c_str());
}
