// Guards that put the settings of one stream class back as they were when
// the guard was made, however the scope ends: the column widths with fill
// character and current column, the output separator, the input
// separators. The members and statements that replace a setting for one
// call only hold one of them.
#pragma once

#include <string>
#include <vector>

#include "base/stream_format.h"

class COLUMNS_GUARD {
public:
    explicit COLUMNS_GUARD(STREAM_FORMAT& format)
        : format_(format), widths_(format.column_widths), fill_(format.fill_char), column_(format.current_column) {}
    ~COLUMNS_GUARD() {
        format_.set_columns(widths_.data(), static_cast<int>(widths_.size()));
        format_.fill_char = fill_;
        format_.current_column = column_;
    }
    COLUMNS_GUARD(const COLUMNS_GUARD&) = delete;
    COLUMNS_GUARD& operator=(const COLUMNS_GUARD&) = delete;

private:
    STREAM_FORMAT& format_;
    std::vector<int> widths_;
    char fill_;
    int column_;
};

// None stays none.
class OUTPUT_SEPARATOR_GUARD {
public:
    explicit OUTPUT_SEPARATOR_GUARD(STREAM_FORMAT& format)
        : format_(format), had_(format.has_output_separator), text_(format.output_separator) {}
    ~OUTPUT_SEPARATOR_GUARD() { format_.set_output_separator(had_ ? text_.c_str() : nullptr); }
    OUTPUT_SEPARATOR_GUARD(const OUTPUT_SEPARATOR_GUARD&) = delete;
    OUTPUT_SEPARATOR_GUARD& operator=(const OUTPUT_SEPARATOR_GUARD&) = delete;

private:
    STREAM_FORMAT& format_;
    bool had_;
    std::string text_;
};

class INPUT_SEPARATORS_GUARD {
public:
    // The separators step aside until the guard ends: the holder sets its
    // own at once.
    explicit INPUT_SEPARATORS_GUARD(STREAM_FORMAT& format) : format_(format) {
        format_.exchange_input_separators(saved_);
    }
    ~INPUT_SEPARATORS_GUARD() { format_.exchange_input_separators(saved_); }
    INPUT_SEPARATORS_GUARD(const INPUT_SEPARATORS_GUARD&) = delete;
    INPUT_SEPARATORS_GUARD& operator=(const INPUT_SEPARATORS_GUARD&) = delete;

private:
    STREAM_FORMAT& format_;
    std::vector<std::string> saved_;
};
