/*
 * Checks how the directory of the program is found from the name it was started under, and that
 * the current directory is reported. A name with a separator is cut at the last one. A bare name
 * is looked for in the current directory, which gives the empty text, and then in the entries of
 * the variable path, separated by semicolons; program_directory instead answers a bare name with
 * the place of the running executable. Each scene changes the working directory and environment of
 * the whole process, so scenes must not overlap.
 */
#include "base/process_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Runs a test inside a fresh temporary folder with the variable `path` as
// given (null: unset), and restores both afterwards.
struct SCENE {
    std::string folder;
    std::string old_cwd;
    SCENE(const char* path_value) {
        char pattern[] = "/tmp/zelno-dir-XXXXXX";
        folder = mkdtemp(pattern);
        // Must be read before the chdir below, or the way back would be lost.
        old_cwd = current_directory().text();
        if (chdir(folder.c_str()) != 0) std::abort();
        if (path_value)
            setenv("path", path_value, 1);
        else
            unsetenv("path");
    }
    ~SCENE() {
        unsetenv("path");
        // Leaves the folder before it is deleted.
        if (chdir(old_cwd.c_str()) != 0) std::abort();
        std::system(("rm -rf '" + folder + "'").c_str());
    }
    void make_file(const std::string& name) { std::ofstream(folder + "/" + name) << "x"; }
    void make_dir(const std::string& name) { mkdir((folder + "/" + name).c_str(), 0755); }
};

}  // namespace

TEST(ProgramDirectory, CutsAtTheLastSeparator) {
    struct CASE {
        const char* name;
        const char* directory;
    };
    // Both slashes separate, and the last of either kind counts: "a/b\\c/x" is cut at the final
    // slash and keeps the backslash.
    const CASE cases[] = {
        {"/usr/local/bin/x", "/usr/local/bin"},
        {"./x", "."},
        {"a/b\\c/x", "a/b\\c"},
        {"a\\b\\x", "a\\b"},
        // Directly below the root: the root itself, never the current
        // directory.
        {"/x", "/"},
    };
    for (const CASE& c : cases) EXPECT_STREQ(program_directory_from_name(c.name).text(), c.directory) << c.name;
}

TEST(ProgramDirectory, BareNameInTheCurrentDirectory) {
    // No folder "elsewhere" is made, so both hits must come from the current directory.
    SCENE scene("elsewhere");
    scene.make_file("zz");
    // "yy" is found through this file: a bare name also matches with ".exe" added.
    scene.make_file("yy.exe");
    EXPECT_STREQ(program_directory_from_name("zz").text(), "");
    EXPECT_STREQ(program_directory_from_name("yy").text(), "");
}

TEST(ProgramDirectory, BareNameSearchedInPathEntries) {
    // The empty entry between the semicolons is passed over. "zz" lies in two and three, and the
    // earlier entry wins.
    SCENE scene("one;;two;three");
    scene.make_dir("one");
    scene.make_dir("two");
    scene.make_dir("three");
    scene.make_file("two/zz");
    scene.make_file("three/zz");
    scene.make_file("three/yy.exe");
    EXPECT_STREQ(program_directory_from_name("zz").text(), "two");
    EXPECT_STREQ(program_directory_from_name("yy").text(), "three");
    EXPECT_STREQ(program_directory_from_name("none").text(), "");
}

TEST(ProgramDirectory, BareNameWithoutPathIsUnknown) {
    SCENE scene(nullptr);
    EXPECT_STREQ(program_directory_from_name("zz").text(), "");
}

TEST(ProgramDirectory, BareNameTakesTheRunningExecutablesDirectory) {
    // The name under which a shell found the interpreter says nothing about
    // where it lies; the executable itself does.
    SCENE scene(nullptr);
    // A file of the same name in the current directory, which the search by name alone would
    // settle for.
    scene.make_file("unit_types");
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    // readlink writes no closing zero, so the length it returned is needed.
    std::string path(exe, (size_t)n);
    EXPECT_EQ(std::string(program_directory("unit_types").text()), path.substr(0, path.rfind('/')));
    // A name with a separator is still cut as written, whatever the executable's place.
    EXPECT_STREQ(program_directory("./unit_types").text(), ".");
}

TEST(CurrentDirectory, IsTheWorkingDirectory) {
    SCENE scene(nullptr);
    // The temporary path may contain links, while the current directory is reported with them
    // resolved.
    char* real = realpath(scene.folder.c_str(), nullptr);
    EXPECT_STREQ(current_directory().text(), real);
    std::free(real);
}
