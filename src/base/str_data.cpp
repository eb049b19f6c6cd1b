#include "base/str_data.h"

#include "base/stream_format.h"

STR_DATA::STR_DATA() : STREAM_DATA(&string_format) {}

STR_DATA::STR_DATA(const char* initial) : STREAM_DATA(&string_format), text(initial) {}

void STR_DATA::open_input(const char*& error) {
    error = nullptr;
    if (reading) return;
    reading = true;
    read_length = text.length();
    read_position = 0;
}

bool STR_DATA::read_char(char& c) {
    if (!reading || read_position >= read_length || read_position >= text.length()) return true;
    c = text.text()[read_position++];
    return false;
}

void STR_DATA::write(const char* piece, bool formatted, const char*& error) {
    error = nullptr;
    bool padded = formatted && format->has_columns();
    if (padded) {
        pad_before(piece, error);
        if (error) return;
    }
    restart_reading();
    text.append(piece);
    if (padded) pad_after(piece, error);
}
