// Helpers for the stream tests: a temporary folder that is removed again,
// files with given bytes, the bytes of a file, and the answers of the
// stream and file operations taken apart.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "../refusal_answer.h"
#include "base/refusal.h"

struct TEMP_FOLDER {
    std::string path;
    TEMP_FOLDER() {
        char pattern[] = "/tmp/zelno-test-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TEMP_FOLDER() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

inline void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
