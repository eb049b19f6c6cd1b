// TERMINAL_DATA: the terminal stream of the interpreter, the keyboard and
// the screen, or the input and output files named on the command line.
// Program output, error reports and keyboard input all pass through the
// one global `terminal`.
#pragma once

#include <cstdio>

#include "base/stream.h"
#include "base/string.h"

/*
 * Fields:
 *   input_name, output_name  the files named with -i/-ib and -o/-ob/-O/-Ob,
 *                            empty when none
 *   input_file               open input file, null when reading the keyboard
 *   output_file              open output file, null when writing standard
 *                            output
 *   input_binary             the input file was named with -ib (CR stays CR)
 *
 *   code_page_850            standard output is a console of code page 850
 *                            (the user's locale says so): program text is
 *                            converted for it
 *
 * Every text goes out as the program holds it, except that 0xFF is written
 * as NUL. Only on a code page 850 console, program text written by `write`
 * shows twelve Latin-1 characters as their code page 850 codes and the byte
 * 0x80 as "EUR"; a UTF-8 terminal would show those bytes, which are parts of
 * its own characters, garbled. `pout` text and messages are never converted:
 * what `pout` wrote, `pin` reads back. Every write is flushed at once, so
 * output is complete however the process ends; only the texts of one output
 * statement go out together, in one flush when it ends (TERMINAL_FLUSH_HOLD),
 * which no program can tell from a flush after each.
 *
 * Keyboard input is read key by key with the terminal's echo and line
 * editing off and echoed by the interpreter; ESC (or the end of standard
 * input) ends the input.
 */
class TERMINAL_DATA : public STREAM_DATA {
public:
    TERMINAL_DATA();
    ~TERMINAL_DATA();

    [[nodiscard]] bool read_char(char& c) override;
    [[nodiscard]] bool read_byte(char& c) override;
    bool is_binary() override { return input_binary; }
    bool is_terminal() override { return true; }
    STREAM_FORMAT& format() const override;
    [[nodiscard]] const char* write(const char* text, bool formatted) override;
    // Writes the text as it is (0xFF as NUL), unformatted, whatever the
    // console: `pout` text and messages.
    void write_unconverted(const char* text);
    // Sets code_page_850 from the user's locale (its character set is
    // IBM850 or CP850); the process's own locale stays "C".
    void choose_code_page();

    // Opens the named files in place of the keyboard and standard output
    // (an empty name leaves that side alone). Returns true when an error
    // was printed on standard output.
    [[nodiscard]] bool redirect(const char* input, bool binary_input, const char* output, bool binary_output,
                                bool append);
    // Closes and forgets the input and the output file.
    void close_files();
    // Closes the files that the program still has open for writing,
    // flushes standard output and closes the output file. When any output
    // was lost on the way (a failed write, flush or close), says so on
    // standard error and returns true.
    [[nodiscard]] bool finish_output();
    // Flushes what waits while flushes are held (TERMINAL_FLUSH_HOLD):
    // asked before the program's own code runs inside a statement that
    // writes, so that what the statement wrote so far is out before it.
    void flush_now();

    STRING input_name;
    STRING output_name;
    FILE* input_file = nullptr;
    FILE* output_file = nullptr;
    bool input_binary = false;
    bool code_page_850 = false;

private:
    friend class TERMINAL_FLUSH_HOLD;
    // Flushes the stream now, or when the last hold ends.
    void flush_or_hold(FILE* out);
    int flushes_held_ = 0;
    bool flush_waits_ = false;
};

// Holds the terminal's flushes while one output statement writes its
// texts: they go out in one system call when the statement ends, however
// it ends, instead of one each. Nothing of the program runs between them
// (a type's own `out` is preceded by TERMINAL_DATA::flush_now), and an
// error is reported only after the hold ended, so every text and message
// keeps its place in the output.
class TERMINAL_FLUSH_HOLD {
public:
    TERMINAL_FLUSH_HOLD();
    ~TERMINAL_FLUSH_HOLD();
    TERMINAL_FLUSH_HOLD(const TERMINAL_FLUSH_HOLD&) = delete;
    TERMINAL_FLUSH_HOLD& operator=(const TERMINAL_FLUSH_HOLD&) = delete;
};

extern TERMINAL_DATA terminal;

// Writes one byte to standard output (buffered as standard output is).
void put_char(char c);

// The bytes that stand for byte c on a code page 850 console; returns their
// count (1, or 3 for "EUR").
int code_page_850_bytes(unsigned char c, char out[3]);

// One key from standard input with line mode and echo off; EOF at the end
// of standard input.
int read_key_no_echo();
