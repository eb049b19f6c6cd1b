// STREAM_DATA: the abstract character stream behind every input and output
// of Zelno programs. The terminal, string values and files implement it;
// the token readers, the error printer and the value writer and reader use
// only its five virtual operations.
#pragma once

#include <string>

#include "base/linked_list.h"
#include "base/string.h"

struct STREAM_FORMAT;

/*
 * A stream knows only the settings of its class (`format()`): input
 * separators, output separator, column widths, fill character and current
 * column are shared by all terminals, all strings or all files.
 *
 * Inside texts the byte 0xFF stands for the character NUL: readers store a
 * NUL that they read as 0xFF, writers write 0xFF as NUL.
 *
 * There is no virtual destructor: a stream is always destroyed as its own
 * class (it is embedded in the object that owns it), which the protected
 * destructor enforces.
 */
class STREAM_DATA {
public:
    STREAM_DATA() = default;
    STREAM_DATA(const STREAM_DATA&) = delete;
    STREAM_DATA& operator=(const STREAM_DATA&) = delete;

    // Prepares the stream for reading; null on success, else the finished
    // message text. Readers call it before their first read_char.
    [[nodiscard]] virtual const char* open_input();
    // Stores the next character in c and returns false; returns true at the
    // end of input, leaving c alone.
    [[nodiscard]] virtual bool read_char(char& c);
    // The same without the line-end translation of text input: value
    // persistence reads back exactly the bytes that it wrote.
    [[nodiscard]] virtual bool read_byte(char& c) { return read_char(c); }
    virtual bool is_binary();
    virtual bool is_terminal() = 0;
    // Appends the rest of the current line to `line`, each NUL as 0xFF, and
    // reads its end too: LF, or CR unless the stream is binary (a CR LF of
    // text input is one end). False when no character at all was left.
    // Not for a terminal, whose line reader undoes backspaces as it goes. A
    // file overrides it to read its buffer without a call per character.
    [[nodiscard]] virtual bool read_line_bytes(std::string& line);
    // A stream whose unread input already lies in memory shows it here, so
    // that a reader can scan it at once instead of a character at a time:
    // the characters from the read position to the end of input, or null
    // when the input does not lie in memory. `advance_reading` then moves
    // the read position past `count` of them.
    virtual const char* unread_input(int& count) {
        count = 0;
        return nullptr;
    }
    virtual void advance_reading(int /*count*/) {}
    // Writes the text; `formatted` asks for the column padding of the
    // class's format around it. Null, or the finished message text.
    [[nodiscard]] virtual const char* write(const char* text, bool formatted);
    // write of a text whose length the caller knows; a stream that stores
    // the text saves measuring it again.
    [[nodiscard]] virtual const char* write_counted(const char* text, int /*length*/, bool formatted) {
        return write(text, formatted);
    }

    // Sends on what was written but is still held back; the finished
    // message when it cannot be written. Only a file holds anything back.
    [[nodiscard]] virtual const char* flush_written() { return nullptr; }

    // Column padding of a formatted write: fill characters before a text
    // shorter than a positive width, and after one shorter than a negative
    // width, then the move to the next column.
    [[nodiscard]] const char* pad_before(const char* text);
    [[nodiscard]] const char* pad_after(const char* text);

    // Reads the (already opened) stream to its end and appends one STRING
    // per line. LF ends a line, and so does CR unless the stream is binary;
    // a NUL read is stored as 0xFF.
    void read_lines(STRING_LIST& lines);

    // The settings of the stream's class. Asked of the class rather than
    // kept in every stream: each str value is one.
    virtual STREAM_FORMAT& format() const = 0;

protected:
    ~STREAM_DATA() = default;
};
