#include "base/stream.h"

#include <cstring>
#include <string>

#include "base/stream_format.h"

const char* STREAM_DATA::open_input() { return nullptr; }

bool STREAM_DATA::read_char(char&) { return false; }

bool STREAM_DATA::is_binary() { return false; }

const char* STREAM_DATA::write(const char*, bool) { return nullptr; }

const char* STREAM_DATA::pad_before(const char* text) {
    int width = format().current_width();
    long length = (long)std::strlen(text);
    if (width <= 0 || length >= width) return nullptr;
    const char fill[2] = {format().fill_char, 0};
    for (long i = length; i < width; ++i) {
        if (const char* error = write(fill, false)) return error;
    }
    return nullptr;
}

const char* STREAM_DATA::pad_after(const char* text) {
    int width = format().current_width();
    long length = (long)std::strlen(text);
    if (width < 0 && length < -(long)width) {
        const char fill[2] = {format().fill_char, 0};
        for (long i = length; i < -(long)width; ++i) {
            if (const char* error = write(fill, false)) return error;
        }
    }
    format().advance_column();
    return nullptr;
}

namespace {

// A line is kept whole until the program is parsed: a fitted block keeps a
// line of a dozen characters at 24 bytes instead of the 256 of the block
// rule, and the blocks that the pool keeps afterwards are the small ones
// that the tree's texts and lists reuse.
void append_line(STRING_LIST& lines, const std::string& line) {
    STRING text(line.c_str());
    text.fit();
    lines.append(std::move(text));
}

}  // namespace

bool STREAM_DATA::read_line_bytes(std::string& line) {
    bool got = false;
    bool binary = is_binary();
    char c;
    while (!read_char(c)) {
        got = true;
        if (c == '\n' || (c == '\r' && !binary)) break;
        line.push_back(c == 0 ? '\xFF' : c);
    }
    return got;
}

void STREAM_DATA::read_lines(STRING_LIST& lines) {
    // Collected in a growable buffer and stored once per line, so a long
    // line costs linear time.
    std::string line;
    while (read_line_bytes(line)) {
        append_line(lines, line);
        line.clear();
    }
}
