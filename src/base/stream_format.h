// STREAM_FORMAT: the input and output settings of one class of streams
// (the terminal, all strings, all files): input separators, output
// separator, column widths, fill character and current column.
#pragma once

#include <string>
#include <vector>

#include "base/string.h"

/*
 * Exactly three records exist, alive for the whole process:
 * `terminal_format`, `string_format` and `file_format`. Every stream points
 * to the record of its class, so a program's settings hold for every stream
 * of that class and the current column is shared by them.
 *
 *   input_separators  the separator texts, in the order given (never empty
 *                     texts); the token readers split input at them
 *   longest_separator the greatest separator length: the size of the
 *                     look-ahead window of `read_token`
 *   work_buffer       that window, made once per change of the separators
 *   output_separator  written between output values; meaningful only when
 *                     has_output_separator is set
 *   column_widths     one signed width per column: > 0 right-justifies,
 *                     < 0 left-justifies, 0 only advances the column
 *   fill_char         written by the padding; blank whenever the columns
 *                     are cleared or set anew
 *   current_column    index of the width the next formatted write uses
 *
 * Callers read the fields; they change separators, output separator and
 * columns only through the setters, which keep the derived fields right.
 */
struct STREAM_FORMAT {
    std::vector<std::string> input_separators;
    int longest_separator = 0;
    std::string work_buffer;
    std::string output_separator;
    bool has_output_separator = false;
    std::vector<int> column_widths;
    char fill_char = ' ';
    int current_column = 0;

    int separator_count() const { return (int)input_separators.size(); }
    int column_count() const { return (int)column_widths.size(); }
    bool has_columns() const { return !column_widths.empty(); }

    void clear_input_separators();
    // Replaces the separators by copies of the n texts (null texts only
    // clear). Returns null, or the message for an empty separator, in which
    // case no separator at all remains.
    [[nodiscard]] const char* set_input_separators(const char* const* texts, int n);
    // Exchanges the separators with `held`, texts accepted before, so that
    // a guard keeps them aside and gives them back without copying them.
    void exchange_input_separators(std::vector<std::string>& held);
    void clear_output_separator();
    // A copy of text; null clears.
    void set_output_separator(const char* text);
    void clear_columns();
    // Copies the n widths (null only clears); fill blank, column 0.
    void set_columns(const int* widths, int n);
    // Parses signed widths such as "+10-5". Returns null, or a message text
    // valid until the next message of this unit; after an error no columns
    // remain.
    [[nodiscard]] const char* parse_columns(const char* text, char fill);
    // The widths as text, "+" before positive ones: 10, -5, 0 give "+10-50".
    STRING columns_to_text() const;

    // The width of the current column, 0 without columns.
    int current_width() const;
    // Moves to the next column, back to the first after the last.
    void advance_column();
};

extern STREAM_FORMAT terminal_format;
extern STREAM_FORMAT string_format;
extern STREAM_FORMAT file_format;

// "Incomplete type" followed by the context in quotes; the text lives in
// this unit's message buffer.
[[nodiscard]] const char* incomplete_type_message(const char* context);
