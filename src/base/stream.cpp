#include "base/stream.h"

#include <cstring>
#include <string>

#include "base/stream_format.h"

void STREAM_DATA::open_input(const char*& error) { error = nullptr; }

bool STREAM_DATA::read_char(char&) { return false; }

bool STREAM_DATA::is_binary() { return false; }

void STREAM_DATA::write(const char*, bool, const char*& error) { error = nullptr; }

void STREAM_DATA::pad_before(const char* text, const char*& error) {
    error = nullptr;
    int width = format->current_width();
    long length = (long)std::strlen(text);
    if (width <= 0 || length >= width) return;
    const char fill[2] = {format->fill_char, 0};
    for (long i = length; i < width; ++i) {
        write(fill, false, error);
        if (error) return;
    }
}

void STREAM_DATA::pad_after(const char* text, const char*& error) {
    error = nullptr;
    int width = format->current_width();
    long length = (long)std::strlen(text);
    if (width < 0 && length < -(long)width) {
        const char fill[2] = {format->fill_char, 0};
        for (long i = length; i < -(long)width; ++i) {
            write(fill, false, error);
            if (error) return;
        }
    }
    format->advance_column();
}

void STREAM_DATA::read_lines(STRING_LIST& lines) {
    // Collected in a growable buffer and stored once per line, so a long
    // line costs linear time.
    std::string line;
    bool open_line = false;
    bool binary = is_binary();
    char c;
    while (!read_char(c)) {
        if (c == '\n' || (c == '\r' && !binary)) {
            lines.append(STRING(line.c_str()));
            line.clear();
            open_line = false;
            continue;
        }
        line.push_back(c == 0 ? '\xFF' : c);
        open_line = true;
    }
    if (open_line) lines.append(STRING(line.c_str()));
}
