/*
 * Moves bytes between the interpreter and the keyboard, standard output or the files that replace
 * them. The reading and writing methods look at input_file and output_file on every call, so
 * redirect, close_files and finish_output switch a side just by changing its pointer. Text from
 * write is padded and, if the console needs it, converted, while write_unconverted skips both
 * steps. Both end in flush_or_hold, which shares a hold counter with the TERMINAL_FLUSH_HOLD
 * objects.
 */
#include "base/terminal.h"

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstring>

#include "base/file_data.h"
#include "base/messages.h"
#include "base/stream_format.h"

TERMINAL_DATA terminal;

namespace {

const char escape = 0x1B;
const char backspace = 8;

// Latin-1 letters and signs and their code page 850 codes.
struct CODE_PAGE_ENTRY {
    unsigned char latin1;
    unsigned char cp850;
};
const CODE_PAGE_ENTRY code_page_table[] = {
    {0xA7, 0x15}, {0xB0, 0xF8}, {0xB2, 0xFD}, {0xB3, 0xFC}, {0xB5, 0xE6}, {0xC4, 0x8E},
    {0xD6, 0x99}, {0xDC, 0x9A}, {0xDF, 0xE1}, {0xE4, 0x84}, {0xF6, 0x94}, {0xFC, 0x81},
};

// Writes one character of keyboard echo at once.
void echo(char c) {
    // An echoed key has no newline after it, so without the flush it could sit in the stdout
    // buffer while the user types on.
    put_char(c);
    std::fflush(stdout);
}

}  // namespace

// The result is not NUL-terminated, and for 0xFF its single byte is itself 0, so callers must go
// by the returned count. A byte outside the table passes unchanged: 0xE4 gives 0x84, 'A' stays
// 'A'.
int code_page_850_bytes(unsigned char c, char out[3]) {
    if (c == 0x80) {
        out[0] = 'E';
        out[1] = 'U';
        out[2] = 'R';
        return 3;
    }
    if (c == 0xFF) {
        out[0] = 0;
        return 1;
    }
    for (const CODE_PAGE_ENTRY& entry : code_page_table) {
        if (entry.latin1 == c) {
            out[0] = (char)entry.cp850;
            return 1;
        }
    }
    out[0] = (char)c;
    return 1;
}

void TERMINAL_DATA::choose_code_page() {
    // Only the character set is read: the interpreter's own character
    // classes and number texts stay those of the "C" locale.
    code_page_850 = false;
    // nl_langinfo answers for the locale in force, so it must be asked before LC_CTYPE goes back
    // to "C". If the user's locale cannot be set, the flag stays false.
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        const char* codeset = nl_langinfo(CODESET);
        code_page_850 =
            codeset != nullptr && (std::strcmp(codeset, "IBM850") == 0 || std::strcmp(codeset, "CP850") == 0);
    }
    std::setlocale(LC_CTYPE, "C");
}

void put_char(char c) { std::putchar((unsigned char)c); }

int read_key_no_echo() {
    struct termios saved;
    bool changed = false;
    // This fails when standard input is no terminal, such as a pipe; the key is then read with no
    // mode changed and none restored.
    if (tcgetattr(STDIN_FILENO, &saved) == 0) {
        struct termios raw = saved;
        raw.c_lflag &= ~(ICANON | ECHO);
        changed = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
    }
    int c = std::getchar();
    if (changed) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return c;
}

TERMINAL_DATA::TERMINAL_DATA() = default;

TERMINAL_DATA::~TERMINAL_DATA() { close_files(); }

void TERMINAL_DATA::close_files() {
    if (input_file) std::fclose(input_file);
    // The null pointers let redirect, finish_output and the destructor follow one another without
    // closing a file twice.
    input_file = nullptr;
    if (output_file) std::fclose(output_file);
    output_file = nullptr;
}

bool TERMINAL_DATA::finish_output() {
    bool files_lost = finish_file_output();
    // ferror also reports a write that failed earlier, even when this last flush succeeds.
    bool stdout_lost = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    bool file_lost = false;
    if (output_file) {
        file_lost = std::fflush(output_file) != 0 || std::ferror(output_file) != 0;
        // fclose stands left of the || so that it runs even after a failed flush.
        file_lost = std::fclose(output_file) != 0 || file_lost;
        output_file = nullptr;
    }
    if (file_lost) std::fprintf(stderr, message_text("outdatkannicgeschwer"), output_name.text());
    if (stdout_lost) std::fputs(message_text("staoutkannicgeschwer"), stderr);
    return stdout_lost || file_lost || files_lost;
}

bool TERMINAL_DATA::redirect(const char* input, bool binary_input, const char* output, bool binary_output,
                             bool append) {
    // After a failure the names stay set, and an input file opened before the output failed stays
    // open until close_files.
    input_name = input;
    output_name = output;
    close_files();
    if (input[0] != 0) {
        // A pipe, a device or /dev/stdin is read like a file, so that the
        // interpreter can stand in a pipeline; a directory cannot be read.
        if (!is_readable_kind(input)) {
            std::printf(message_text("inpdatexinic"), input);
            return true;
        }
        input_file = std::fopen(input, binary_input ? "rb" : "r");
        if (!input_file) {
            std::printf(message_text("inpdatkannicgeower"), input);
            return true;
        }
        input_binary = binary_input;
    }
    if (output[0] != 0) {
        const char* mode = binary_output ? (append ? "ab" : "wb") : (append ? "a" : "w");
        output_file = std::fopen(output, mode);
        if (!output_file) {
            std::printf(message_text("outdatkannicgeower"), output);
            return true;
        }
    }
    return false;
}

bool TERMINAL_DATA::read_byte(char& c) {
    // Keys typed at the keyboard keep their translation.
    if (!input_file) return read_char(c);
    int byte = std::fgetc(input_file);
    // The test is made on the int: once narrowed to char, a data byte 0xFF could not be told from
    // EOF.
    if (byte == EOF) return true;
    c = (char)byte;
    return false;
}

bool TERMINAL_DATA::read_char(char& c) {
    if (input_file) {
        int byte = std::fgetc(input_file);
        if (byte == EOF) return true;
        // CR LF becomes one LF, while a lone CR stays and the byte read after it is pushed back.
        // "\r\r\n" therefore arrives as CR, then LF.
        if (byte == '\r' && !input_binary) {
            int next = std::fgetc(input_file);
            if (next == '\n')
                byte = '\n';
            else if (next != EOF)
                std::ungetc(next, input_file);
        }
        c = (char)byte;
        return false;
    }
    int key = read_key_no_echo();
    if (key == EOF || key == escape) return true;
    if (key == '\r' && !input_binary) key = '\n';
    if (key == 0) key = 0xFF;
    c = (char)key;
    if (c == backspace) {
        // Stepping back, writing a blank and stepping back again wipes the character on the
        // screen. The backspace is still returned, since the caller must drop the character from
        // its own text.
        if (is_terminal()) {
            echo(backspace);
            echo(' ');
            echo(backspace);
        }
    } else {
        echo(c);
    }
    return false;
}

void TERMINAL_DATA::write_unconverted(const char* text) {
    FILE* out = output_file ? output_file : stdout;
    // The runs between stand-ins for NUL go out in one call each.
    for (const char* p = text; *p != 0;) {
        // "ab", 0xFF, "c" goes out as a run of two bytes, a NUL and a run of one.
        const char* run = p;
        while (*p != 0 && *p != '\xFF') ++p;
        if (p > run) std::fwrite(run, 1, static_cast<size_t>(p - run), out);
        if (*p == '\xFF') {
            std::fputc(0, out);
            ++p;
        }
    }
    flush_or_hold(out);
}

void TERMINAL_DATA::flush_or_hold(FILE* out) {
    if (flushes_held_ > 0) {
        // Only the fact that a flush is due is kept, not the stream; flush_now picks the stream
        // anew, so output_file should not change during a hold.
        flush_waits_ = true;
        return;
    }
    std::fflush(out);
}

void TERMINAL_DATA::flush_now() {
    if (!flush_waits_) return;
    flush_waits_ = false;
    std::fflush(output_file ? output_file : stdout);
}

TERMINAL_FLUSH_HOLD::TERMINAL_FLUSH_HOLD() { terminal.flushes_held_++; }

TERMINAL_FLUSH_HOLD::~TERMINAL_FLUSH_HOLD() {
    // Holds may nest: with two alive the count goes 2, 1, 0, and only the last one to end flushes.
    if (--terminal.flushes_held_ == 0) terminal.flush_now();
}

const char* TERMINAL_DATA::write(const char* text, bool formatted) {
    bool padded = formatted && format().has_columns();
    if (padded) {
        // An error here returns before any of the text is written; null means success.
        if (const char* error = pad_before(text)) return error;
    }
    if (output_file || !code_page_850) {
        write_unconverted(text);
    } else {
        char bytes[3];
        for (const char* p = text; *p; ++p) {
            int n = code_page_850_bytes((unsigned char)*p, bytes);
            for (int i = 0; i < n; ++i) put_char(bytes[i]);
        }
        flush_or_hold(stdout);
    }
    return padded ? pad_after(text) : nullptr;
}

STREAM_FORMAT& TERMINAL_DATA::format() const { return terminal_format; }
