#include "base/str_data.h"

#include "base/copy_proof.h"
#include "base/stream_format.h"

STR_DATA::STR_DATA() = default;

STR_DATA::STR_DATA(const char* initial) : text(initial) {}

const char* STR_DATA::open_input() {
    if (reading) return nullptr;
    // A copy would not read on where this one does.
    copy_proof_lapse();
    reading = true;
    read_length = text.length();
    read_position = 0;
    return nullptr;
}

bool STR_DATA::read_char(char& c) {
    if (!reading || read_position >= read_length || read_position >= text.length()) return true;
    c = text.text()[read_position++];
    return false;
}

const char* STR_DATA::unread_input(int& count) {
    int end = read_length < text.length() ? read_length : text.length();
    count = reading && read_position < end ? end - read_position : 0;
    return text.text() + (reading ? read_position : 0);
}

const char* STR_DATA::write(const char* piece, bool formatted) {
    bool padded = formatted && format().has_columns();
    if (padded) {
        if (const char* error = pad_before(piece)) return error;
    }
    restart_reading();
    text.append(piece);
    return padded ? pad_after(piece) : nullptr;
}

STREAM_FORMAT& STR_DATA::format() const { return string_format; }
