#include "types/file_system.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/file_data.h"
#include "base/messages.h"
#include "base/run_scoped.h"
#include "exec/iteration.h"

namespace {

// The message of the latest failing operation of this unit.
RUN_SCOPED<STRING> message_buffer;

const char* message_with(MESSAGE_KEY key, const char* path) {
    message_buffer = STRING(0, message_text(key), path);
    return message_buffer.text();
}

// The refusal of a rename or copy target that a directory or a file already
// holds; null when the name is free.
const char* target_taken(const char* target) {
    if (is_directory(target)) return message_with("verexisch", target);
    if (is_regular_file(target)) return message_with("datexisch", target);
    return nullptr;
}

std::string joined(const std::string& directory, const char* name) {
    std::string path = directory;
    path += '/';
    path += name;
    return path;
}

// One entry of a directory, classified once: by its status with links
// followed (what listings show) and by the link itself (what walks enter).
struct ENTRY {
    std::string name;
    bool directory;       // a directory, also through a link
    bool real_directory;  // a directory that is no link
    bool link;
};

// The entries of a directory in the system's order, "." and ".." left out;
// false when the directory cannot be read.
bool read_entries(const std::string& path, std::vector<ENTRY>& entries) {
    if (path.empty()) return false;
    DIR* stream = opendir(path.c_str());
    if (stream == nullptr) return false;
    while (dirent* item = readdir(stream)) {
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0) continue;
        ENTRY entry{item->d_name, false, false, false};
        std::string full = joined(path, item->d_name);
        struct stat status;
        if (lstat(full.c_str(), &status) == 0) {
            entry.link = S_ISLNK(status.st_mode);
            entry.real_directory = S_ISDIR(status.st_mode);
        }
        entry.directory = entry.real_directory || (entry.link && is_directory(full.c_str()));
        entries.push_back(std::move(entry));
    }
    closedir(stream);
    return true;
}

bool matches(const char* pattern, const std::string& name) { return fnmatch(pattern, name.c_str(), 0) == 0; }

bool lists_files(LISTED_ENTRIES listed) { return listed != LISTED_ENTRIES::DIRECTORIES; }
bool lists_directories(LISTED_ENTRIES listed) { return listed != LISTED_ENTRIES::FILES; }

// Adds the matching entries of one directory, each behind the prefix.
void add_matching(const std::vector<ENTRY>& entries, const std::string& prefix, const char* pattern,
                  LISTED_ENTRIES listed, STRING_LIST& out) {
    if (lists_files(listed)) {
        for (const ENTRY& entry : entries)
            if (!entry.directory && matches(pattern, entry.name)) out.append(STRING((prefix + entry.name).c_str()));
    }
    if (lists_directories(listed)) {
        for (const ENTRY& entry : entries)
            if (entry.directory && matches(pattern, entry.name)) out.append(STRING((prefix + entry.name).c_str()));
    }
}

// A subdirectory that cannot be read ends the walk with a message naming
// it, rather than a listing that silently misses its entries; the starting
// directory that cannot be read lists nothing, as one level does.
const char* list_tree_level(const std::string& path, const std::string& prefix, int depth, const char* pattern,
                            LISTED_ENTRIES listed, STRING_LIST& out) {
    std::vector<ENTRY> entries;
    if (!read_entries(path, entries)) return depth == 0 ? nullptr : message_with("datkannicgeower", path.c_str());
    add_matching(entries, prefix, pattern, listed, out);
    if (depth >= max_walk_depth) return nullptr;
    for (const ENTRY& entry : entries) {
        if (!entry.real_directory) continue;
        const char* failure = list_tree_level(joined(path, entry.name.c_str()), prefix + entry.name + "/", depth + 1,
                                              pattern, listed, out);
        if (failure != nullptr) return failure;
    }
    return nullptr;
}

// The path without trailing "/" (the root keeps its one "/").
std::string without_trailing_slashes(const char* path) {
    std::string text = path;
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

bool is_symbolic_link(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

const char* remove_file_entry(const std::string& path, const ENTRY& entry) {
    if (entry.link) {
        // The link itself goes, never what it points at.
        if (unlink(path.c_str()) != 0) return message_with("datkannicgelwer", path.c_str());
        return nullptr;
    }
    FILE_DATA file(path.c_str());
    REFUSABLE<bool> removed = file.remove();
    if (removed.value) return nullptr;
    return removed.refused() ? removed.refusal : message_with("datkannicgelwer", path.c_str());
}

const char* remove_tree(const std::string& path, int depth) {
    if (depth > max_walk_depth) return message_with("verkannicgelwer", path.c_str());
    std::vector<ENTRY> entries;
    read_entries(path, entries);
    for (const ENTRY& entry : entries) {
        if (entry.real_directory) continue;
        if (const char* failure = remove_file_entry(joined(path, entry.name.c_str()), entry)) return failure;
    }
    for (const ENTRY& entry : entries) {
        if (!entry.real_directory) continue;
        if (const char* failure = remove_tree(joined(path, entry.name.c_str()), depth + 1)) return failure;
    }
    if (rmdir(path.c_str()) != 0) return message_with("verkannicgelwer", path.c_str());
    return nullptr;
}

// Whether the directory that the target would be is the source or lies
// inside it, judged by the resolved paths of the source and of the
// target's parent (the target itself does not exist yet).
bool target_inside_source(const char* source, const char* target) {
    char* resolved_source = realpath(source, nullptr);
    if (resolved_source == nullptr) return false;
    std::string source_text = resolved_source;
    std::free(resolved_source);

    std::string target_text = without_trailing_slashes(target);
    size_t slash = target_text.rfind('/');
    std::string parent = slash == std::string::npos ? "." : (slash == 0 ? "/" : target_text.substr(0, slash));
    std::string last = slash == std::string::npos ? target_text : target_text.substr(slash + 1);
    char* resolved_parent = realpath(parent.c_str(), nullptr);
    if (resolved_parent == nullptr) return false;
    std::string candidate = resolved_parent;
    std::free(resolved_parent);
    if (last == "." || last == "..") return true;  // names an existing directory: never a fresh target
    if (candidate != "/") candidate += '/';
    candidate += last;

    if (source_text == "/") return true;
    return candidate == source_text || candidate.compare(0, source_text.size() + 1, source_text + "/") == 0;
}

// The outcome of copying one level: the message, and whether the copy was
// cut short (then what it made is removed) or only the final access rights
// could not be set (then the complete copy stays, as for a single file).
struct COPY_OUTCOME {
    const char* message = nullptr;
    bool cut_short = false;
};

COPY_OUTCOME cut_short(const char* message) { return COPY_OUTCOME{message, true}; }

const char* copy_link(const std::string& source, const std::string& target) {
    std::vector<char> text(PATH_MAX + 1);
    ssize_t got = readlink(source.c_str(), text.data(), text.size() - 1);
    if (got < 0 || (size_t)got >= text.size() - 1) return message_with("verkannickopwer", source.c_str());
    text[(size_t)got] = 0;
    if (symlink(text.data(), target.c_str()) != 0) return message_with("verkannicerzwer", target.c_str());
    return nullptr;
}

COPY_OUTCOME copy_level(const std::string& source, const std::string& target, int depth, bool& made_target) {
    if (depth > max_walk_depth) return cut_short(message_with("verkannickopwer", source.c_str()));
    // The listing is taken before the target exists, so the copy never
    // sees its own output.
    std::vector<ENTRY> entries;
    if (!read_entries(source, entries)) return cut_short(message_with("verkannickopwer", source.c_str()));
    STRING target_path(target.c_str());
    REFUSABLE<bool> made = dir_make(target_path);
    if (made.refused()) return cut_short(made.refusal);
    if (!made.value) return cut_short(message_with("verkannicerzwer", target.c_str()));
    made_target = true;
    for (const ENTRY& entry : entries) {
        if (entry.directory) continue;
        if (entry.link) {
            // A link is copied as a link, whatever it points at or whether
            // its target exists at all.
            if (const char* refused = copy_link(joined(source, entry.name.c_str()), joined(target, entry.name.c_str())))
                return cut_short(refused);
            continue;
        }
        FILE_DATA file(joined(source, entry.name.c_str()).c_str());
        std::string copy_path = joined(target, entry.name.c_str());
        REFUSABLE<bool> copied = file.copy(copy_path.c_str());
        if (!copied.value) {
            return cut_short(copied.refused() ? copied.refusal : message_with("datkannicgeower", copy_path.c_str()));
        }
    }
    for (const ENTRY& entry : entries) {
        if (!entry.directory) continue;
        std::string from = joined(source, entry.name.c_str());
        std::string to = joined(target, entry.name.c_str());
        if (!entry.real_directory) {
            if (const char* refused = copy_link(from, to)) return cut_short(refused);
            continue;
        }
        bool inner_made = false;
        COPY_OUTCOME inner = copy_level(from, to, depth + 1, inner_made);
        if (inner.message != nullptr) return inner;
    }
    struct stat status;
    if (stat(source.c_str(), &status) != 0 || chmod(target.c_str(), status.st_mode & 07777) != 0)
        return COPY_OUTCOME{message_with("zugrecfueverkannicgeswer", target.c_str()), false};
    return COPY_OUTCOME{};
}

// Why a directory operation cannot start on the path: none named, or no
// directory there; null when it can.
const char* directory_failure(const STRING& path) {
    if (path.empty()) return message_text("vermusini");
    if (!is_directory(path)) return message_with("verexinic", path.text());
    return nullptr;
}

}  // namespace

bool is_directory(const STRING& path) { return is_directory(path.text()); }

void list_directory(const STRING& path, const char* pattern, LISTED_ENTRIES listed, STRING_LIST& out) {
    std::vector<ENTRY> entries;
    if (read_entries(path.text(), entries)) add_matching(entries, "", pattern, listed, out);
}

const char* list_directory_tree(const STRING& path, const char* pattern, LISTED_ENTRIES listed, STRING_LIST& out) {
    return list_tree_level(path.text(), "", 0, pattern, listed, out);
}

const char* list_directory_entries(const STRING& path, const char* pattern, LISTED_ENTRIES listed, LISTING_DEPTH depth,
                                   LISTING_ORDER order, STRING_LIST& out) {
    if (std::strcmp(pattern, "*.*") == 0) pattern = "*";
    STRING_LIST found;
    if (depth == LISTING_DEPTH::WHOLE_TREE) {
        if (const char* failure = list_directory_tree(path, pattern, listed, found)) return failure;
    } else {
        list_directory(path, pattern, listed, found);
    }
    for (const STRING& found_path : found) {
        if (order == LISTING_ORDER::AT_HEAD) {
            out.prepend(found_path);
        } else {
            out.append(found_path);
        }
    }
    return nullptr;
}

const char* dir_remove(const STRING& path) {
    std::string named = without_trailing_slashes(path.text());
    // The current directory and its parent exist but are never removed
    // (the directory test does not count them): that is the reason given.
    if (named == "." || named == "..") return message_with("verkannicgelwer", path.text());
    if (const char* failure = directory_failure(path)) return failure;
    if (is_symbolic_link(named)) {
        if (unlink(named.c_str()) == 0) return nullptr;
        return message_with("verkannicgelwer", path.text());
    }
    return remove_directory_tree(path);
}

const char* remove_directory_tree(const STRING& path) { return remove_tree(path.text(), 0); }

REFUSABLE<bool> dir_move(STRING& path, const char* target) {
    if (const char* failure = directory_failure(path)) return {false, failure};
    if (const char* failure = target_taken(target)) return {false, failure};
    if (std::rename(path.text(), target) != 0) return {false, nullptr};
    path = target;
    return {true, nullptr};
}

REFUSABLE<bool> dir_make(const STRING& path) {
    if (path.empty()) return {false, message_text("vermusini")};
    if (is_directory(path)) return {false, message_with("verexisch", path.text())};
    return {mkdir(path.text(), 0755) == 0, nullptr};
}

REFUSABLE<int64_t> dir_size(const STRING& path) {
    if (const char* failure = directory_failure(path)) return {0, failure};
    STRING_LIST entries;
    if (const char* failure = list_directory_tree(path, "*", LISTED_ENTRIES::BOTH, entries)) return {0, failure};
    int64_t total = 0;
    std::string base = path.text();
    for (const STRING& entry : entries) {
        // Each entry counts as itself: a link its own size, whether its
        // target exists, loops, or is a file or directory elsewhere; a real
        // directory only through its entries.
        std::string entry_path = joined(base, entry.text());
        struct stat status;
        if (lstat(entry_path.c_str(), &status) != 0) {
            // Gone since the listing: reported rather than leaving a total
            // that silently misses it.
            return {0, message_with("datexinic", entry_path.c_str())};
        }
        if (!S_ISDIR(status.st_mode) && status.st_size > 0) total += (int64_t)status.st_size;
    }
    return {total, nullptr};
}

const char* copy_directory_tree(const STRING& source, const char* target) {
    if (!is_directory(source)) return message_with("verexinic", source.text());
    if (const char* failure = target_taken(target)) return failure;
    // A copy into itself would grow without end.
    if (target_inside_source(source.text(), target)) return message_with("verkannickopwer", source.text());
    bool made = false;
    COPY_OUTCOME outcome = copy_level(source.text(), target, 0, made);
    if (outcome.message == nullptr) return nullptr;
    if (outcome.cut_short && made) {
        // Keep the first message: the clean-up's own would hide it.
        STRING reported(outcome.message);
        (void)remove_tree(target, 0);
        message_buffer = reported;
        return message_buffer.text();
    }
    return outcome.message;
}

namespace {

const char* list_for_iteration(const STRING& path, const char* pattern, bool files, bool directories, bool recursive,
                               bool reverse, STRING_LIST& entries) {
    LISTED_ENTRIES listed = files && directories ? LISTED_ENTRIES::BOTH
                            : files              ? LISTED_ENTRIES::FILES
                                                 : LISTED_ENTRIES::DIRECTORIES;
    return list_directory_entries(path, pattern, listed,
                                  recursive ? LISTING_DEPTH::WHOLE_TREE : LISTING_DEPTH::ONE_LEVEL,
                                  reverse ? LISTING_ORDER::AT_HEAD : LISTING_ORDER::AT_TAIL, entries);
}

}  // namespace

void register_file_system_services() { register_directory_lister(list_for_iteration); }
