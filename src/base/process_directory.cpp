/*
 * Finds the working directory and the directory of the running executable. program_directory takes
 * a name containing "/" at its word; for any other it asks /proc/self/exe first and falls back to
 * program_directory_from_name when the link cannot be read.
 */
#include "base/process_directory.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/file_data.h"

namespace {

bool regular_file_here(const std::string& path) {
    FILE_DATA file(path.c_str());
    return file.exists();
}

// The text before the last separator; a name directly below the root
// directory gives "/" (an empty result would mean the current directory).
STRING directory_part(const char* name, size_t last) {
    if (last == 0) return STRING("/");
    STRING result;
    result.append_bytes(name, (int)last);
    return result;
}

}  // namespace

STRING current_directory() {
    std::vector<char> buffer(1024);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size())) return STRING(buffer.data());
        // ERANGE means that the path did not fit, so the buffer is doubled and the call repeated;
        // any other error gives the empty result.
        if (errno != ERANGE) return STRING();
        buffer.resize(buffer.size() * 2);
    }
}

STRING program_directory_from_name(const char* name) {
    const char* slash = std::strrchr(name, '/');
    if (slash) return directory_part(name, (size_t)(slash - name));
    // Reached only without a "/", so in a name with both separators the last "/" decides.
    const char* backslash = std::strrchr(name, '\\');
    if (backslash) return directory_part(name, (size_t)(backslash - name));

    std::string bare = name;
    if (regular_file_here(bare)) return STRING();
    std::string second = bare;
    // "abc" gives "abc.exe" as the second candidate; a name already ending in ".exe" stays as it
    // is, and the size test keeps the subtraction from wrapping around.
    if (second.size() < 4 || second.compare(second.size() - 4, 4, ".exe") != 0) second += ".exe";
    if (regular_file_here(second)) return STRING();

    const char* path = std::getenv("path");
    if (!path) return STRING();
    std::string entries = path;
    size_t start = 0;
    for (;;) {
        // For "a;b" the first pass takes "a" and moves start to 2; the second finds no ";" and
        // takes the rest, "b".
        size_t end = entries.find(';', start);
        std::string entry = entries.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (regular_file_here(entry + "/" + bare) || regular_file_here(entry + "/" + second))
            return STRING(entry.c_str());
        if (end == std::string::npos) return STRING();
        start = end + 1;
    }
}

STRING program_directory(const char* name) {
    if (!std::strchr(name, '/')) {
        std::vector<char> buffer(4096);
        for (;;) {
            ssize_t got = readlink("/proc/self/exe", buffer.data(), buffer.size());
            if (got < 0) break;
            // readlink cuts a long path silently and adds no terminating zero. A completely filled
            // buffer may therefore hold a cut path and is retried at twice the size, and the
            // string is built from the returned length.
            if ((size_t)got < buffer.size()) {
                std::string exe(buffer.data(), (size_t)got);
                size_t last = exe.rfind('/');
                if (last == std::string::npos) break;
                return directory_part(exe.c_str(), last);
            }
            buffer.resize(buffer.size() * 2);
        }
    }
    return program_directory_from_name(name);
}
