/*
 * Lets a text in memory be read and written as a stream. Opening fixes the end of input at the
 * text's present length, and reads then move one index forward until a write clears `reading`.
 * Padding uses the column shared by all strings, so a formatted write to one value moves the
 * column for the next.
 */
#include "base/str_data.h"

#include "base/copy_proof.h"
#include "base/stream_format.h"

STR_DATA::STR_DATA() = default;

STR_DATA::STR_DATA(const char* initial) : text(initial) {}

const char* STR_DATA::open_input() {
    // A second open keeps the position, so successive readers continue where the last one stopped.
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
    // The nearer end counts: opened at length 10, cut to 6 and read to 4, the text shows 2
    // characters.
    int end = read_length < text.length() ? read_length : text.length();
    count = reading && read_position < end ? end - read_position : 0;
    return text.text() + (reading ? read_position : 0);
}

namespace {

// The write of a piece, appended by `append` between the padding that the
// strings' columns ask for.
template <typename APPEND>
const char* write_piece(STR_DATA& data, const char* piece, bool formatted, APPEND append) {
    // The padding comes back through `write` with `formatted` false, so it is not padded itself.
    bool padded = formatted && string_format.has_columns();
    if (padded) {
        if (const char* error = data.pad_before(piece)) return error;
    }
    data.restart_reading();
    append();
    return padded ? data.pad_after(piece) : nullptr;
}

}  // namespace

const char* STR_DATA::write(const char* piece, bool formatted) {
    return write_piece(*this, piece, formatted, [&] { text.append(piece); });
}

// With columns set, a formatted piece must end in a NUL, because the padding measures it with
// strlen.
const char* STR_DATA::write_counted(const char* piece, int length, bool formatted) {
    return write_piece(*this, piece, formatted, [&] { text.append_bytes(piece, length); });
}

STREAM_FORMAT& STR_DATA::format() const { return string_format; }
