#include "base/token_reader.h"

#include <climits>
#include <cstring>
#include <string>

#include "base/fast_paths.h"
#include "base/stream_format.h"

namespace {

const char backspace = 8;

// Removes the last character of what this call collected, or else of the
// text the caller passed in.
void drop_last(std::string& collected, STRING& target) {
    if (!collected.empty())
        collected.pop_back();
    else
        target.erase_last();
}

void store(STRING& target, const std::string& collected) {
    if (!collected.empty()) target.append_bytes(collected.data(), (int)collected.size());
}

bool read_all(STREAM_DATA& stream, STRING& token) {
    std::string collected;
    bool got = false;
    bool terminal = stream.is_terminal();
    char c;
    while (!stream.read_char(c)) {
        if (c == backspace && terminal) {
            drop_last(collected, token);
            continue;
        }
        collected.push_back(c == 0 ? '\xFF' : c);
        got = true;
    }
    store(token, collected);
    return got;
}

// The first separator, in the order set, that ends the window's content.
int matching_separator(const STREAM_FORMAT& format, const char* window, int filled) {
    for (int k = 0; k < format.separator_count(); ++k) {
        const std::string& sep = format.input_separators[k];
        int length = (int)sep.size();
        if (length <= filled && sep.compare(0, length, window + filled - length, length) == 0) return k;
    }
    return -1;
}

// Appends `count` characters, each NUL as 0xFF, as a reader stores it.
void store_span(STRING& target, const char* chars, int count) {
    if (std::memchr(chars, 0, count) == nullptr) {
        target.append_bytes(chars, count);
        return;
    }
    std::string mapped(chars, count);
    for (char& c : mapped)
        if (c == 0) c = '\xFF';
    target.append_bytes(mapped.data(), count);
}

// The separator, in the order set, that ends at `end` in `input` within
// the `available` characters before it; -1 when none does.
int separator_ending_at(const STREAM_FORMAT& format, const char* input, int end, int available) {
    char last = input[end - 1] == 0 ? '\xFF' : input[end - 1];
    for (int k = 0; k < format.separator_count(); ++k) {
        const std::string& sep = format.input_separators[k];
        int length = (int)sep.size();
        if (length > available || sep[length - 1] != last) continue;
        const char* start = input + end - length;
        bool same = true;
        for (int i = 0; i < length && same; ++i) same = (start[i] == 0 ? '\xFF' : start[i]) == sep[i];
        if (same) return k;
    }
    return -1;
}

// read_token_in_memory with one separator of one byte other than 0xFF (which
// a NUL of the input also matches), the usual split: each separator is
// found with memchr instead of a match at every position.
bool read_token_at_byte(STREAM_DATA& stream, const char* input, int count, char separator, STRING& token) {
    int start = 0;
    while (start < count) {
        const void* found = std::memchr(input + start, separator, static_cast<std::size_t>(count - start));
        int end = found != nullptr ? static_cast<int>(static_cast<const char*>(found) - input) : count;
        if (end > start) {
            store_span(token, input + start, end - start);
            stream.advance_reading(end < count ? end + 1 : count);
            return true;
        }
        start = end + 1;  // a leading separator is skipped
    }
    stream.advance_reading(count);
    return false;
}

// read_token over input that lies in memory: the same tokens, found by
// scanning the characters where they stand. A character that the window of
// read_token would still hold is exactly one of the last `longest` since
// the token began, so a separator is matched at every end position against
// the characters since the token's start.
bool read_token_in_memory(STREAM_DATA& stream, const char* input, int count, STRING& token) {
    const STREAM_FORMAT& format = stream.format();
    if (format.separator_count() == 1 && format.input_separators[0].size() == 1 &&
        format.input_separators[0][0] != '\xFF')
        return read_token_at_byte(stream, input, count, format.input_separators[0][0], token);
    int start = 0;  // the token's first character: after the separators skipped
    for (int end = 1; end <= count; ++end) {
        int k = separator_ending_at(format, input, end, end - start);
        if (k < 0) continue;
        int token_end = end - (int)format.input_separators[k].size();
        if (token_end > start) {
            store_span(token, input + start, token_end - start);
            stream.advance_reading(end);
            return true;
        }
        start = end;  // a leading separator is skipped
    }
    stream.advance_reading(count);
    if (count == start) return false;
    store_span(token, input + start, count - start);
    return true;
}

}  // namespace

REFUSABLE<bool> read_token(STREAM_DATA& stream, STRING& token) {
    if (const char* error = stream.open_input()) return {false, error};
    STREAM_FORMAT& format = stream.format();
    if (format.separator_count() == 0) return {read_all(stream, token), nullptr};
    int count = 0;
    const char* input = fast_paths_on ? stream.unread_input(count) : nullptr;
    if (input != nullptr) return {read_token_in_memory(stream, input, count, token), nullptr};

    // The window keeps the last `longest` characters, so a separator of
    // several characters is found however long ago its first character
    // arrived; a character leaves it for the token only when it can no
    // longer begin a separator.
    const int longest = format.longest_separator;
    if ((int)format.work_buffer.size() < longest + 1) format.work_buffer.assign(longest + 1, '\0');
    char* window = format.work_buffer.data();
    std::string collected;
    bool got = false;
    bool terminal = stream.is_terminal();
    int filled = 0;
    char c;
    while (!stream.read_char(c)) {
        if (c == backspace && terminal) {
            if (filled > 0)
                --filled;
            else
                drop_last(collected, token);
            continue;
        }
        window[filled++] = c == 0 ? '\xFF' : c;
        int k = matching_separator(format, window, filled);
        if (k >= 0) {
            int before = filled - (int)format.input_separators[k].size();
            if (before > 0) {
                collected.append(window, before);
                store(token, collected);
                return {true, nullptr};
            }
            if (got) {
                store(token, collected);
                return {true, nullptr};
            }
            filled = 0;  // a leading separator is skipped
            continue;
        }
        if (filled == longest) {
            collected.push_back(window[0]);
            got = true;
            std::memmove(window, window + 1, --filled);
        }
    }
    if (filled > 0) {
        collected.append(window, filled);
        got = true;
    }
    store(token, collected);
    return {got, nullptr};
}

REFUSABLE<bool> read_line(STREAM_DATA& stream, STRING& line) {
    if (const char* error = stream.open_input()) return {false, error};
    std::string collected;
    bool terminal = stream.is_terminal();
    if (!terminal) {
        bool got = stream.read_line_bytes(collected);
        store(line, collected);
        return {got, nullptr};
    }
    bool got = false;
    bool binary = stream.is_binary();
    char c;
    while (!stream.read_char(c)) {
        got = true;
        if (c == '\n' || (c == '\r' && !binary)) break;
        if (c == backspace) {
            drop_last(collected, line);
            continue;
        }
        collected.push_back(c == 0 ? '\xFF' : c);
    }
    store(line, collected);
    return {got, nullptr};
}

REFUSABLE<int> read_int_until(STREAM_DATA& stream, STRING& echo, char delimiter, const char* context,
                              char second_delimiter) {
    std::string digits;
    char c;
    for (;;) {
        if (stream.read_char(c)) return {0, incomplete_type_message(context)};
        echo.append_char(c == 0 ? '\xFF' : c);
        if (c == delimiter || (second_delimiter != 0 && c == second_delimiter)) break;
        digits.push_back(c);
    }
    // A signed decimal number after optional white space; the conversion
    // stops at the first character that is no digit, no digits give 0.
    size_t i = 0;
    while (i < digits.size() && (digits[i] == ' ' || (digits[i] >= '\t' && digits[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) negative = digits[i++] == '-';
    long long value = 0;
    for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i) {
        value = value * 10 + (digits[i] - '0');
        if (value > (long long)INT_MAX + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return {0, incomplete_type_message(context)};
    return {(int)value, nullptr};
}
