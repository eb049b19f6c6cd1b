#include "base/file_data.h"

#include <sys/stat.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/stream_format.h"
#include "base/directory_test.h"
#include "base/fast_paths.h"

namespace {

// Messages with a file name; a returned text stays valid until the next.
STRING file_message;

const char* message_with(MESSAGE_KEY key, const char* name) {
    file_message = STRING(0, message_text(key), name);
    return file_message.text();
}

const char* not_initialised() { return message_text("datmusini"); }

// "Output file '%s' cannot be written" as an error text: the message ends
// with the line end that the end of the run prints it with.
const char* not_written(const char* name) {
    file_message = STRING(0, message_text("outdatkannicgeschwer"), name);
    std::string text(file_message.text());
    if (!text.empty() && text.back() == '\n') text.pop_back();
    file_message = STRING(text.c_str());
    return file_message.text();
}

// The values with an open write handle, and the names of the files whose
// data a close that could not report lost.
FILE_DATA* first_writer = nullptr;
std::vector<std::string> lost_files;

// Opens two files at once; when either fails, neither stays open and the
// message names the file that could not be opened.
const char* open_both(const char* first_name, const char* first_mode, FILE*& first, const char* second_name,
                      const char* second_mode, FILE*& second) {
    first = std::fopen(first_name, first_mode);
    if (!first) return message_with("datkannicgeower", first_name);
    second = std::fopen(second_name, second_mode);
    if (!second) {
        std::fclose(first);
        return message_with("datkannicgeower", second_name);
    }
    return nullptr;
}

// Platform mode of each open mode, the read modes first.
struct OPEN_MODE {
    const char* mode;
    const char* platform;
    bool reads;
};
const OPEN_MODE open_modes[] = {
    {"i", "r", true},    {"ib", "rb", true}, {"o", "w", false},
    {"ob", "wb", false}, {"O", "a", false},  {"Ob", "ab", false},
};

const OPEN_MODE* find_mode(const char* mode) {
    for (const OPEN_MODE& entry : open_modes)
        if (std::strcmp(entry.mode, mode) == 0) return &entry;
    return nullptr;
}

void close_handle(FILE*& handle) {
    if (handle) std::fclose(handle);
    handle = nullptr;
}

// Whether anything at all stands at the path, a link without a target,
// a pipe or a device included.
bool anything_at(const char* path) {
    struct stat status;
    return lstat(path, &status) == 0;
}

}  // namespace

bool is_regular_file(const char* path) {
    struct stat status;
    return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

bool is_readable_kind(const char* path) {
    struct stat status;
    return stat(path, &status) == 0 && !S_ISDIR(status.st_mode);
}

bool path_exists(const char* path) {
    struct stat status;
    return stat(path, &status) == 0;
}

bool same_file(const char* a, const char* b) {
    struct stat first;
    struct stat second;
    if (stat(a, &first) != 0 || stat(b, &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

FILE_DATA::FILE_DATA() = default;

FILE_DATA::FILE_DATA(const char* name) : file_name(name) {}

const char* FILE_DATA::open(const char* mode) {
    if (file_name.empty()) return not_initialised();
    const OPEN_MODE* wanted = find_mode(mode);
    if (!wanted) return message_with("unzmod", mode);
    if (wanted->reads ? read_handle != nullptr : write_handle != nullptr) {
        if (std::strcmp(open_mode, mode) == 0) return nullptr;
    }
    // A writer replaced by another mode is closed here: its data was
    // flushed with every write, so a failed close is only noted.
    close();
    FILE* handle = std::fopen(file_name.text(), wanted->platform);
    if (!handle) return message_with("datkannicgeower", file_name.text());
    if (wanted->reads)
        read_handle = handle;
    else
        open_writer(handle);
    std::strcpy(open_mode, mode);
    return nullptr;
}

void FILE_DATA::open_writer(FILE* handle) {
    write_handle = handle;
    next_writer = first_writer;
    previous_writer = nullptr;
    if (first_writer != nullptr) first_writer->previous_writer = this;
    first_writer = this;
}

bool FILE_DATA::close_writer() {
    if (write_handle == nullptr) return true;
    if (previous_writer != nullptr)
        previous_writer->next_writer = next_writer;
    else
        first_writer = next_writer;
    if (next_writer != nullptr) next_writer->previous_writer = previous_writer;
    next_writer = previous_writer = nullptr;
    // A failed write that was reported cleared the error mark: one still
    // set is data that stdio could not write without anyone asking.
    bool kept = std::fflush(write_handle) == 0 && std::ferror(write_handle) == 0;
    kept = std::fclose(write_handle) == 0 && kept;
    write_handle = nullptr;
    return kept;
}

void FILE_DATA::close() {
    close_handle(read_handle);
    if (!close_writer()) lost_files.emplace_back(file_name.text());
    open_mode[0] = 0;
}

const char* FILE_DATA::close_reporting() {
    close_handle(read_handle);
    bool kept = close_writer();
    open_mode[0] = 0;
    return kept ? nullptr : not_written(file_name.text());
}

const char* FILE_DATA::check_written(bool written) {
    if (written && flush_deferred) return nullptr;
    return flushed(written);
}

const char* FILE_DATA::flush_written() { return write_handle != nullptr ? flushed(true) : nullptr; }

void FILE_DATA::flush_quietly() {
    if (write_handle != nullptr) (void)std::fflush(write_handle);
}

const char* FILE_DATA::flushed(bool written) {
    written = std::fflush(write_handle) == 0 && written;
    if (written) return nullptr;
    // The failed data is gone; the next write tries afresh.
    std::clearerr(write_handle);
    return not_written(file_name.text());
}

bool finish_file_output() {
    while (first_writer != nullptr) first_writer->close();
    for (const std::string& name : lost_files) std::fprintf(stderr, message_text("outdatkannicgeschwer"), name.c_str());
    bool lost = !lost_files.empty();
    lost_files.clear();
    return lost;
}

const char* FILE_DATA::open_input() { return read_handle ? nullptr : open("i"); }

bool FILE_DATA::is_binary() { return std::strcmp(open_mode, "ib") == 0; }

bool FILE_DATA::line_end_after_return(char& c) {
    if (is_binary()) return false;
    int next = getc_unlocked(read_handle);
    if (next == '\n')
        c = '\n';
    else if (next != EOF)
        std::ungetc(next, read_handle);
    return false;
}

namespace {

// Where a line read stops: its end (LF, and CR unless the read is
// binary) and a NUL, which the line keeps as 0xFF.
enum class LINE_STOP : unsigned char { NONE, END, NUL };

struct LINE_STOPS {
    LINE_STOP text[256] = {};
    LINE_STOP binary[256] = {};
    LINE_STOPS() {
        text['\n'] = binary['\n'] = LINE_STOP::END;
        text['\r'] = LINE_STOP::END;
        text[0] = binary[0] = LINE_STOP::NUL;
    }
};
const LINE_STOPS line_stops;

// After a CR that ended a text line: an LF right behind it belongs to the
// same end, any other byte is given back for the next read.
void skip_lf_after_cr(FILE* handle) {
    int next = getc_unlocked(handle);
    if (next != '\n' && next != EOF) std::ungetc(next, handle);
}

// A byte at a time through stdio's reader.
bool read_line_by_bytes(FILE* handle, bool binary, std::string& line) {
    bool got = false;
    // The bytes go to the line a chunk at a time: an append per byte costs
    // more than the read of it.
    char chunk[128];
    int filled = 0;
    for (int byte; (byte = getc_unlocked(handle)) != EOF;) {
        got = true;
        if (byte == '\n') break;
        if (byte == '\r' && !binary) {
            skip_lf_after_cr(handle);
            break;
        }
        chunk[filled++] = byte == 0 ? '\xFF' : static_cast<char>(byte);
        if (filled == static_cast<int>(sizeof chunk)) {
            line.append(chunk, sizeof chunk);
            filled = 0;
        }
    }
    line.append(chunk, static_cast<std::size_t>(filled));
    return got;
}

#ifdef __GLIBC__
// Skips the bytes up to the first that stops a line read, eight at a time:
// the first stop, or the place where less than eight bytes are left.
const char* skip_plain_words(const char* p, const char* end, bool binary) {
    // A borrow of the test below runs toward the later bytes of a word
    // only where the machine puts its low byte first.
    if constexpr (std::endian::native != std::endian::little) return p;
    constexpr uint64_t ones = 0x0101010101010101u;
    constexpr uint64_t highs = 0x8080808080808080u;
    // The high bit of some byte is set when the word holds a zero byte.
    auto zero_byte = [](uint64_t word) { return (word - ones) & ~word & highs; };
    while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        uint64_t stop = zero_byte(word) | zero_byte(word ^ (ones * '\n'));
        if (!binary) stop |= zero_byte(word ^ (ones * '\r'));
        // The lowest high bit set marks the first stop: a borrow marks
        // only bytes behind a true one.
        if (stop != 0) return p + std::countr_zero(stop) / 8;
        p += 8;
    }
    return p;
}

// A line read as read_line_by_bytes reads it, but scanning the bytes that
// stdio has already read into its buffer where they lie and moving its read
// position past those taken. Every other read of the file (a byte, a token,
// a pout value) goes through stdio too, so each finds the position where
// this one left it; an empty buffer is refilled by stdio's own read of one
// byte, which is then given back.
bool read_line_in_buffer(FILE* handle, bool binary, std::string& line) {
    const LINE_STOP* stops = binary ? line_stops.binary : line_stops.text;
    bool got = false;
    for (;;) {
        const char* start = handle->_IO_read_ptr;
        const char* end = handle->_IO_read_end;
        if (start == end) {
            int byte = getc_unlocked(handle);
            if (byte == EOF) return got;
            std::ungetc(byte, handle);
            continue;
        }
        got = true;
        const char* p = skip_plain_words(start, end, binary);
        while (p != end && stops[static_cast<unsigned char>(*p)] == LINE_STOP::NONE) ++p;
        line.append(start, static_cast<std::size_t>(p - start));
        if (p == end) {
            handle->_IO_read_ptr = const_cast<char*>(end);
            continue;
        }
        handle->_IO_read_ptr = const_cast<char*>(p + 1);
        if (stops[static_cast<unsigned char>(*p)] == LINE_STOP::NUL) {
            line.push_back('\xFF');
            continue;
        }
        if (*p == '\r') skip_lf_after_cr(handle);
        return true;
    }
}
#endif

}  // namespace

bool FILE_DATA::read_line_bytes(std::string& line) {
    if (!read_handle) return false;
#ifdef __GLIBC__
    if (fast_paths_on) return read_line_in_buffer(read_handle, is_binary(), line);
#endif
    return read_line_by_bytes(read_handle, is_binary(), line);
}

const char* FILE_DATA::write(const char* text, bool formatted) {
    if (!write_handle) {
        if (const char* error = open("o")) return error;
    }
    bool padded = formatted && format().has_columns();
    if (padded) {
        if (const char* error = pad_before(text)) return error;
    }
    // The runs between stand-ins for NUL go out in one call each.
    bool written = true;
    for (const char* p = text; *p != 0;) {
        const char* run = p;
        // (The library's search for the one byte stops at the end as well.)
        p += std::strcspn(p, "\xFF");
        size_t length = static_cast<size_t>(p - run);
        if (length > 0 && std::fwrite(run, 1, length, write_handle) != length) written = false;
        if (*p == '\xFF') {
            if (std::fputc(0, write_handle) == EOF) written = false;
            ++p;
        }
    }
    if (const char* error = check_written(written)) return error;
    return padded ? pad_after(text) : nullptr;
}

const char* FILE_DATA::write_out_separator() {
    // Written only behind a value, so a handle is open; without one there
    // is nothing to separate.
    if (!format().has_output_separator || !write_handle) return nullptr;
    return check_written(std::fputs(format().output_separator.c_str(), write_handle) != EOF);
}

bool FILE_DATA::exists() {
    if (read_handle || write_handle) return true;
    return is_regular_file(file_name.text());
}

const char* FILE_DATA::named_file_missing() {
    if (file_name.empty()) return not_initialised();
    if (!exists()) return message_with("datexinic", file_name.text());
    return nullptr;
}

REFUSABLE<bool> FILE_DATA::remove() {
    if (const char* error = named_file_missing()) return {false, error};
    close();
    return {std::remove(file_name.text()) == 0, nullptr};
}

REFUSABLE<bool> FILE_DATA::move(const char* new_name) {
    if (const char* error = named_file_missing()) return {false, error};
    close();
    if (is_directory(new_name)) return {false, message_with("verexisch", new_name)};
    // Nor is a link, pipe or device replaced.
    if (is_regular_file(new_name) || anything_at(new_name)) return {false, message_with("datexisch", new_name)};
    if (std::rename(file_name.text(), new_name) != 0) return {false, nullptr};
    file_name = new_name;
    return {true, nullptr};
}

REFUSABLE<bool> FILE_DATA::make() {
    if (file_name.empty()) return {false, not_initialised()};
    // A directory of that name is no file that exists: the file cannot be
    // made there.
    struct stat status;
    if (stat(file_name.text(), &status) == 0 && S_ISDIR(status.st_mode))
        return {false, message_with("datkannicerzwer", file_name.text())};
    // A link, pipe or device of that name counts as existing: making the
    // file must neither write through the one nor wait on the other.
    if (exists() || anything_at(file_name.text())) return {false, message_with("datexisch", file_name.text())};
    FILE* made = std::fopen(file_name.text(), "wx");
    if (!made) return {false, nullptr};
    return {std::fclose(made) == 0, nullptr};
}

REFUSABLE<int64_t> FILE_DATA::size() {
    if (const char* error = named_file_missing()) return {0, error};
    close();
    struct stat status;
    if (stat(file_name.text(), &status) != 0) return {0, nullptr};
    return {(int64_t)status.st_size, nullptr};
}

REFUSABLE<bool> FILE_DATA::copy(const char* new_name) {
    if (const char* error = named_file_missing()) return {false, error};
    if (is_directory(new_name)) return {false, message_with("verexisch", new_name)};
    // Writing through a link or into a pipe or device is no copy either.
    if (is_regular_file(new_name) || anything_at(new_name)) return {false, message_with("datexisch", new_name)};
    // Only a target that this copy creates may be removed again when the
    // copy fails: never a device, pipe or link that stood there before.
    struct stat before;
    bool target_was_absent = lstat(new_name, &before) != 0;
    FILE* source;
    FILE* target;
    if (const char* error = open_both(file_name.text(), "rb", source, new_name, "wbx", target)) return {false, error};
    char buffer[8192];
    size_t got;
    bool written = true;
    while ((got = std::fread(buffer, 1, sizeof buffer, source)) > 0)
        if (std::fwrite(buffer, 1, got, target) != got) written = false;
    bool read_failed = std::ferror(source) != 0;
    std::fclose(source);
    if (std::fclose(target) != 0) written = false;
    // A copy that lost bytes is no copy: it goes, and the failure is
    // reported rather than a success.
    if (!written || read_failed) {
        if (target_was_absent) std::remove(new_name);
        return {false, message_with("datkannicgeower", written ? file_name.text() : new_name)};
    }
    struct stat status;
    if (stat(file_name.text(), &status) != 0 || chmod(new_name, status.st_mode & 07777) != 0)
        return {false, message_with("zugrecfuedatkannicgeswer", new_name)};
    return {true, nullptr};
}

REFUSABLE<bool> FILE_DATA::compare(const char* other_name) {
    if (const char* error = named_file_missing()) return {false, error};
    if (!is_regular_file(other_name)) return {false, message_with("datexinic", other_name)};
    if (std::strcmp(file_name.text(), other_name) == 0) return {true, nullptr};
    FILE* first;
    FILE* second;
    if (const char* error = open_both(file_name.text(), "rb", first, other_name, "rb", second)) return {false, error};
    char a[8192], b[8192];
    bool equal = true;
    for (;;) {
        size_t got_a = std::fread(a, 1, sizeof a, first);
        size_t got_b = std::fread(b, 1, sizeof b, second);
        if (got_a != got_b || std::memcmp(a, b, got_a) != 0) {
            equal = false;
            break;
        }
        if (got_a == 0) break;
    }
    std::fclose(first);
    std::fclose(second);
    return {equal, nullptr};
}

STREAM_FORMAT& FILE_DATA::format() const { return file_format; }
