// Test support: a fresh temporary folder for one test, removed with all
// it holds afterwards, and helpers that make files, folders and links in it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

struct SCRATCH_FOLDER {
    std::string root;

    SCRATCH_FOLDER() {
        char pattern[] = "/tmp/zelno-fs-XXXXXX";
        // mkdtemp overwrites the X's in place, so it needs a writable array; the string keeps its
        // own copy of the path.
        root = mkdtemp(pattern);
    }
    ~SCRATCH_FOLDER() { std::system(("rm -rf '" + root + "'").c_str()); }
    // A copy would share the root, and whichever object died first would delete the folder under
    // the other.
    SCRATCH_FOLDER(const SCRATCH_FOLDER&) = delete;
    SCRATCH_FOLDER& operator=(const SCRATCH_FOLDER&) = delete;

    std::string path(const std::string& name) const { return root + "/" + name; }
    void file(const std::string& name, const std::string& content) const {
        // The temporary stream closes at the end of the statement, so the content is written out
        // before the test goes on.
        std::ofstream(path(name), std::ios::binary) << content;
    }
    void folder(const std::string& name) const { mkdir(path(name).c_str(), 0755); }
    void link(const std::string& target, const std::string& name) const {
        if (symlink(target.c_str(), path(name).c_str()) != 0) std::abort();
    }
    bool exists(const std::string& name) const {
        struct stat status;
        // lstat does not follow links, so a dangling link still counts as existing.
        return lstat(path(name).c_str(), &status) == 0;
    }
    std::string content(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};
