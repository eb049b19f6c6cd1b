// libFuzzer target: any bytes as a whole program file, run the way the
// interpreter runs one (start-up, reading, parsing, analysis, run, output
// check, release of every global), in a scratch folder of its own.
//
// What a fuzzed program could do to the machine is made harmless here:
// - a program that names `exit` or `system` anywhere is not run (the one
//   would end the fuzzer's process, the other start shell commands);
// - while a program runs, shell commands, directory changes and every file
//   operation on a path with a '/' are refused by the functions below,
//   which stand in for the platform's: a program reaches only the files it
//   made itself in the scratch folder, which is emptied after each input;
// - a statement observer ends the run after a number of statements or a
//   time, so that endless loops end as an ordinary pending error;
// - number literals of more than four digits are not run: arithmetic on
//   such numbers (towers of powers, ranges, repetitions) is a legitimate
//   way to spend any amount of time and memory.
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "input_lines.h"
#include "app/startup.h"
#include "base/error.h"
#include "base/string.h"
#include "exec/block.h"
#include "front/node_list.h"
#include "front/parser.h"
#include "front/tree_node.h"

namespace {

bool guarding = false;  // a fuzzed program runs
char scratch_folder[] = "/tmp/zelno-fuzz-XXXXXX";
long steps = 0;
std::chrono::steady_clock::time_point started;
constexpr long max_steps = 20000;
constexpr auto max_time = std::chrono::milliseconds(1500);

template <class F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool refused(const char* path) {
    if (!guarding) return false;
    if (path == nullptr || std::strchr(path, '/') != nullptr) {
        errno = EACCES;
        return true;
    }
    return false;
}

void bound_run(const TREE_NODE*) {
    steps++;
    if (steps > max_steps || std::chrono::steady_clock::now() - started > max_time) {
        throw ERROR("fuzz.zel", 0, "the fuzz run's bound is reached", ERROR_KIND::SYSTEM);
    }
}

// The names that a run must not reach, anywhere in the tree.
bool names_forbidden(TREE_NODE* root) {
    ALL_NODES nodes;
    collect_all_nodes(root, nodes);
    for (TREE_NODE* node : nodes) {
        const char* text = node->text;
        if (text != nullptr && (std::strstr(text, "exit") != nullptr || std::strstr(text, "system") != nullptr)) {
            return true;
        }
    }
    return false;
}

bool long_number(const uint8_t* data, size_t size) {
    size_t run = 0;
    for (size_t i = 0; i < size; i++) {
        run = (data[i] >= '0' && data[i] <= '9') ? run + 1 : 0;
        if (run > 4) return true;
    }
    return false;
}

// Whether the program may run: it parses, and it names nothing forbidden.
bool admissible(const uint8_t* data, size_t size) {
    if (long_number(data, size)) return false;
    STRING_LIST lines;
    input_lines(data, size, lines);
    try {
        TREE_NODE* root = parse_program("fuzz.zel", lines, true);
        if (root == nullptr) return true;
        bool forbidden = names_forbidden(root);
        delete root;
        return !forbidden;
    } catch (const ERROR&) {
        return true;  // the run reports the syntax error itself
    }
}

// Removes what the last program left in the scratch folder.
void empty_scratch_folder() {
    DIR* folder = opendir(".");
    if (folder == nullptr) return;
    while (dirent* entry = readdir(folder)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (unlink(name) != 0) rmdir(name);
    }
    closedir(folder);
}

void remove_scratch_folder() {
    empty_scratch_folder();
    rmdir(scratch_folder);
}

}  // namespace

// Stand-ins for the platform's functions, in force while a program runs.
extern "C" {

// libFuzzer itself starts its merge and fork jobs through these.
int system(const char* command) {
    if (guarding) return -1;
    return real<int (*)(const char*)>("system")(command);
}

FILE* popen(const char* command, const char* mode) {
    if (guarding) {
        errno = EACCES;
        return nullptr;
    }
    return real<FILE* (*)(const char*, const char*)>("popen")(command, mode);
}

int chdir(const char* path) {
    if (guarding) {
        errno = EACCES;
        return -1;
    }
    return real<int (*)(const char*)>("chdir")(path);
}

int fchdir(int) {
    errno = EACCES;
    return -1;
}

FILE* fopen(const char* path, const char* mode) {
    if (refused(path)) return nullptr;
    return real<FILE* (*)(const char*, const char*)>("fopen")(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    if (refused(path)) return nullptr;
    return real<FILE* (*)(const char*, const char*)>("fopen64")(path, mode);
}

int remove(const char* path) {
    if (refused(path)) return -1;
    return real<int (*)(const char*)>("remove")(path);
}

int rename(const char* from, const char* to) {
    if (refused(from) || refused(to)) return -1;
    return real<int (*)(const char*, const char*)>("rename")(from, to);
}

int unlink(const char* path) {
    if (refused(path)) return -1;
    return real<int (*)(const char*)>("unlink")(path);
}

int rmdir(const char* path) {
    if (refused(path)) return -1;
    return real<int (*)(const char*)>("rmdir")(path);
}

int mkdir(const char* path, mode_t mode) {
    if (refused(path)) return -1;
    return real<int (*)(const char*, mode_t)>("mkdir")(path, mode);
}

int chmod(const char* path, mode_t mode) {
    if (refused(path)) return -1;
    return real<int (*)(const char*, mode_t)>("chmod")(path, mode);
}

DIR* opendir(const char* path) {
    if (refused(path)) return nullptr;
    return real<DIR* (*)(const char*)>("opendir")(path);
}

void exit(int status) {
    if (guarding) {
        std::fputs("a fuzzed program reached exit\n", stderr);
        std::abort();
    }
    real<void (*)(int)>("exit")(status);
    std::abort();
}

int LLVMFuzzerInitialize(int*, char***) {
    if (mkdtemp(scratch_folder) == nullptr || chdir(scratch_folder) != 0) std::abort();
    std::atexit(remove_scratch_folder);
    // Keyboard input ends at once; program output goes nowhere.
    if (std::freopen("/dev/null", "r", stdin) == nullptr) std::abort();
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    return 0;
}

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!admissible(data, size)) return -1;
    FILE* file = fopen("fuzz.zel", "wb");
    if (file == nullptr) std::abort();
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);

    char program_name[] = "zelno";
    char file_name[] = "fuzz.zel";
    char* words[] = {program_name, file_name, nullptr};
    steps = 0;
    started = std::chrono::steady_clock::now();
    statement_observer = bound_run;
    guarding = true;
    zelno_main(2, words, PROCESS_END::RETURN);
    guarding = false;
    statement_observer = nullptr;
    std::clearerr(stdout);
    empty_scratch_folder();
    return 0;
}

}  // extern "C"
