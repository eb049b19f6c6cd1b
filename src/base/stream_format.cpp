/*
 * Keeps the settings that all streams of one class share and checks the texts that set them. The
 * separator setters bring the longest length and the look-ahead buffer into line with the list,
 * and the column setters go back to the first column, so that `current_column` stays a valid
 * index. A formatted write asks for `current_width`, pads by it and then calls `advance_column`.
 * Some messages live in one buffer of this unit, so a caller must use or copy such a text before
 * the next is made.
 */
#include "base/stream_format.h"

#include <cstdlib>
#include <cstring>

#include "base/messages.h"
#include "base/run_scoped.h"

STREAM_FORMAT terminal_format;
STREAM_FORMAT string_format;
STREAM_FORMAT file_format;

namespace {

// Messages of this unit; a returned text stays valid until the next one.
RUN_SCOPED<STRING> format_message;

// Widths beyond this are refused rather than allowed to ask for padding
// that no output could ever need (and that would overflow an int).
const long max_column_width = 1000000;

}  // namespace

void STREAM_FORMAT::clear_input_separators() {
    input_separators.clear();
    input_separators.shrink_to_fit();
    longest_separator = 0;
    work_buffer.clear();
    work_buffer.shrink_to_fit();
}

const char* STREAM_FORMAT::set_input_separators(const char* const* texts, int n) {
    // The old list goes first, so `texts` must not point into it.
    clear_input_separators();
    if (!texts) return nullptr;
    for (int i = 0; i < n; ++i) {
        if (texts[i][0] == 0) {
            clear_input_separators();
            return message_text("leezeiketsepunz");
        }
        input_separators.emplace_back(texts[i]);
        int length = (int)input_separators.back().size();
        if (length > longest_separator) longest_separator = length;
    }
    // Separators ", " and ";" give a longest length of 2 and a buffer of 3.
    work_buffer.assign(longest_separator + 1, '\0');
    return nullptr;
}

void STREAM_FORMAT::exchange_input_separators(std::vector<std::string>& held) {
    input_separators.swap(held);
    longest_separator = 0;
    for (const std::string& text : input_separators)
        if ((int)text.size() > longest_separator) longest_separator = (int)text.size();
    // The buffer only grows here. If a guard holds a separator of length 3 while "," is set, the
    // buffer has 2 characters; giving the old list back makes it 4 again.
    if ((int)work_buffer.size() < longest_separator + 1) work_buffer.assign(longest_separator + 1, '\0');
}

void STREAM_FORMAT::clear_output_separator() {
    output_separator.clear();
    output_separator.shrink_to_fit();
    has_output_separator = false;
}

void STREAM_FORMAT::set_output_separator(const char* text) {
    clear_output_separator();
    if (!text) return;
    output_separator = text;
    // The flag tells an empty separator from none.
    has_output_separator = true;
}

void STREAM_FORMAT::clear_columns() {
    column_widths.clear();
    column_widths.shrink_to_fit();
    fill_char = ' ';
    current_column = 0;
}

void STREAM_FORMAT::set_columns(const int* widths, int n) {
    clear_columns();
    if (!widths) return;
    // Widths are taken as given; only `parse_columns` applies the limit.
    column_widths.assign(widths, widths + n);
}

const char* STREAM_FORMAT::parse_columns(const char* text, char fill) {
    clear_columns();
    if (text[0] == 0) return nullptr;
    int signs = 0;
    for (const char* p = text; *p; ++p)
        if (*p == '+' || *p == '-') ++signs;
    if (signs == 0) return message_text("forzeiketentwedplunocminzei");
    if (text[0] != '+' && text[0] != '-') return message_text("forzeiketmuspluminzeibeg");

    std::vector<int> widths;
    int start = 0;
    // Each piece runs from its sign to the next sign or the end: "+10-5" is cut at 3 and 5, giving
    // 10 and -5.
    for (int i = 1;; ++i) {
        char c = text[i];
        if (c != '+' && c != '-' && c != 0) continue;
        STRING piece;
        piece.append_bytes(text + start, i - start);
        // strtol stops at the ends of long, so a number with too many digits still fails the
        // limit. A lone sign, as in "++5", is no integer.
        long value = piece.is_integer() ? std::strtol(piece.text(), nullptr, 10) : 0;
        if (!piece.is_integer() || value > max_column_width || value < -max_column_width) {
            format_message = STRING(0, message_text("zeiketforzeiketkeiint"), piece.text());
            return format_message.text();
        }
        widths.push_back((int)value);
        if (c == 0) break;
        start = i;
    }
    // Stored only once every piece has passed, so an error leaves the columns cleared.
    column_widths = std::move(widths);
    fill_char = fill;
    return nullptr;
}

STRING STREAM_FORMAT::columns_to_text() const {
    STRING result;
    for (int width : column_widths) {
        // "%d" writes the minus itself.
        if (width > 0) result.append_char('+');
        result.append(STRING(0, "%d", width).text());
    }
    return result;
}

int STREAM_FORMAT::current_width() const {
    if (column_widths.empty()) return 0;
    return column_widths[current_column];
}

void STREAM_FORMAT::advance_column() {
    if (column_widths.empty()) return;
    if (++current_column >= (int)column_widths.size()) current_column = 0;
}

const char* incomplete_type_message(const char* context) {
    // This overwrites the buffer, so `context` must not be an earlier message of this unit.
    format_message = message_text("unvdattyp");
    format_message.append(" '");
    format_message.append(context);
    format_message.append("'");
    return format_message.text();
}
