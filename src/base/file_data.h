// FILE_DATA: the stream over one named file, the payload of every `file`
// value, also made on the spot wherever the interpreter reads a file (the
// configuration file, program files, included files). Besides the stream
// operations it offers the file operations behind the `file` methods.
#pragma once

#include <cstdint>
#include <cstdio>

#include "base/refusal.h"
#include "base/stream.h"
#include "base/string.h"

/*
 * A FILE_DATA keeps at most one handle open, for reading or for writing,
 * and opens it on demand:
 *
 *   file_name        the path; empty: the value is not initialised
 *   read_handle      open for reading ("i" text, "ib" binary), else null
 *   write_handle     open for writing ("o", "ob" replace; "O", "Ob"
 *                    append), else null
 *   open_mode        the mode of the open handle, "" when closed
 *   iteration_count  running `for`/`For` iterations over the file; changes
 *                    are refused while it is above 0
 *
 * Operations that can be refused answer with the finished message text
 * (valid until the next message of this unit) or null; those that also
 * answer whether they succeeded or a size answer with a REFUSABLE. A file
 * operation that the system declines without a message of its own (a
 * rename or a removal that fails) answers false, unrefused.
 * Text reads turn CR LF into LF; writes turn 0xFF into NUL.
 *
 * No write is lost without a word: every write is flushed at once and a
 * failed write, flush or close is an error of the operation that wrote. A
 * close that cannot report (a value released, a handle replaced) keeps the
 * file's name in a list, and every file still open for writing when the
 * run ends is closed by finish_file_output, which reports that list:
 *
 *   next_writer, previous_writer  the chain of values with an open write
 *                                 handle, so that the end of the run finds
 *                                 them
 */
class FILE_DATA : public STREAM_DATA {
public:
    FILE_DATA();
    explicit FILE_DATA(const char* name);
    ~FILE_DATA() { close(); }

    [[nodiscard]] const char* open_input() override;
    // Inline but for a CR, which may begin a line end.
    [[nodiscard]] bool read_char(char& c) override {
        if (read_byte(c)) return true;
        return c == '\r' && line_end_after_return(c);
    }
    // Inline, so that a reader that knows its stream is a file (the value
    // reader, byte by byte) can call it without a virtual call.
    [[nodiscard]] bool read_byte(char& c) override {
        if (!read_handle) return true;
        // Only the run's one thread reads a file: no lock per byte.
        int byte = getc_unlocked(read_handle);
        if (byte == EOF) return true;
        c = static_cast<char>(byte);
        return false;
    }
    bool is_binary() override;
    bool is_terminal() override { return false; }
    [[nodiscard]] bool read_line_bytes(std::string& line) override;
    STREAM_FORMAT& format() const override;
    [[nodiscard]] const char* write(const char* text, bool formatted) override;
    // Flushes the write handle: a writer that held pieces back by
    // `flush_deferred` ends with it.
    [[nodiscard]] const char* flush_written() override;
    // The same where no one can be told of a failure: it stays marked on
    // the handle, and the close reports the data as lost.
    void flush_quietly();

    // Opens in one of the modes "i", "ib", "o", "ob", "O", "Ob".
    [[nodiscard]] const char* open(const char* mode);
    // Closes both handles; a failed close of the write handle is kept for
    // finish_file_output.
    void close();
    // Closes both handles; the message when written data was lost.
    [[nodiscard]] const char* close_reporting();
    // Writes the files' output separator, if any.
    [[nodiscard]] const char* write_out_separator();

    bool exists();
    // The message that the operations on a named, existing file give when
    // there is no name or no such file; null when there is.
    [[nodiscard]] const char* named_file_missing();
    REFUSABLE<bool> remove();
    REFUSABLE<bool> move(const char* new_name);
    REFUSABLE<bool> make();
    REFUSABLE<int64_t> size();
    REFUSABLE<bool> copy(const char* new_name);
    // True when both files hold the same bytes.
    REFUSABLE<bool> compare(const char* other_name);

    STRING file_name;
    FILE* read_handle = nullptr;
    FILE* write_handle = nullptr;
    char open_mode[4] = {0, 0, 0, 0};
    int iteration_count = 0;
    // While set, a write leaves its data in the handle's buffer for a later
    // flush_written instead of flushing it at once: a flush is a system
    // call, and one output member writes many pieces. A piece that cannot
    // be buffered is still flushed and reported at once.
    bool flush_deferred = false;

private:
    // read_char after a CR: a text read takes CR LF as LF. Always false.
    bool line_end_after_return(char& c);
    // The message when the write handle cannot take what was written.
    [[nodiscard]] const char* check_written(bool written);
    // The same, flushing also where flushes are deferred.
    [[nodiscard]] const char* flushed(bool written);
    void open_writer(FILE* handle);
    // Closes the write handle; false when data was lost.
    [[nodiscard]] bool close_writer();

    FILE_DATA* next_writer = nullptr;
    FILE_DATA* previous_writer = nullptr;
    friend bool finish_file_output();
};

// At the end of the run: closes every file still open for writing and
// reports, on standard error, each file whose written data was lost
// anywhere without an error of its own. True when any was.
[[nodiscard]] bool finish_file_output();

// True when the status of the path can be read and it is a regular file.
bool is_regular_file(const char* path);

// True when the status of the path can be read and it is no directory: a
// regular file, a device, a pipe or a socket, all of which can be read
// from start to end.
bool is_readable_kind(const char* path);

// True when the status of the path can be read: something of that name
// exists, whatever its kind.
bool path_exists(const char* path);

// True when both paths name one existing file (the same device and inode),
// whatever the names and links that lead to it.
bool same_file(const char* a, const char* b);
