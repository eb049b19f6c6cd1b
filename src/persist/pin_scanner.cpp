#include "persist/pin_scanner.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "base/file_data.h"
#include "base/stream.h"
#include "base/stream_format.h"
#include "base/string.h"
#include "object/object.h"
#include "object/type_id.h"
#include "persist/persist_message.h"
#include "persist/type_table_fields.h"
#include "storage/nesting_guard.h"

namespace {

// Member counts of the type table in force, by type index; an index without
// an entry counts none.
using MEMBER_COUNTS = std::unordered_map<int, int>;

class SCANNER {
public:
    explicit SCANNER(STREAM_DATA& stream) : stream(stream), file(dynamic_cast<FILE_DATA*>(&stream)) {}
    // One value; see pin_scan_value.
    bool value(const MEMBER_COUNTS* counts, const char*& error);

private:
    bool byte(char& c, const char* word, const char*& error) {
        if (next_byte(c)) {
            incomplete_type_message(word, error);
            return false;
        }
        copy.push_back(c == 0 ? '\xFF' : c);
        return true;
    }
    bool number(char delimiter, const char* word, int& result, const char*& error, char second = 0);
    bool non_negative(char delimiter, const char* word, int& result, const char*& error, char second = 0);
    bool field(const char* word, std::string& text, const char*& error);
    bool values(int64_t count, const MEMBER_COUNTS* counts, const char* word, const char*& error);
    bool closed_text(char letter, const char*& error);
    bool counted_bytes(char letter, const char* word, const char*& error);
    bool graph(const MEMBER_COUNTS* counts, const char*& error);
    bool type_table(const char*& error);
    bool instance(const MEMBER_COUNTS* counts, const char*& error);

    // The next byte as read_byte gives it; a file's straight from its
    // handle, without a virtual call per byte.
    bool next_byte(char& c) { return file != nullptr ? file->FILE_DATA::read_byte(c) : stream.read_byte(c); }

    STREAM_DATA& stream;
    FILE_DATA* file;

public:
    // The bytes taken so far. Kept apart from the caller's STRING, which
    // grows in small steps, so that a long value is copied once.
    std::string copy;
};

// Read like every count of text input (with the line-end translation), and
// copied as read.
bool SCANNER::number(char delimiter, const char* word, int& result, const char*& error, char second) {
    std::size_t start = copy.size();
    char c;
    for (;;) {
        if (stream.read_char(c)) {
            incomplete_type_message(word, error);
            return false;
        }
        copy.push_back(c == 0 ? '\xFF' : c);
        if (c == delimiter || (second != 0 && c == second)) break;
    }
    if (!pin_parse_int(copy.data() + start, copy.data() + copy.size() - 1, result)) {
        incomplete_type_message(word, error);
        return false;
    }
    return true;
}

// A count, length, index or label: the text never writes a negative one.
bool SCANNER::non_negative(char delimiter, const char* word, int& result, const char*& error, char second) {
    if (!number(delimiter, word, result, error, second)) return false;
    if (result >= 0) return true;
    incomplete_type_message(word, error);
    return false;
}

bool SCANNER::field(const char* word, std::string& text, const char*& error) {
    text.clear();
    char c;
    for (;;) {
        if (!byte(c, word, error)) return false;
        if (c == ':') return true;
        text += c;
    }
}

// `count` values inside the value whose type is `word`; the end of input
// where one should begin leaves the enclosing value incomplete.
bool SCANNER::values(int64_t count, const MEMBER_COUNTS* counts, const char* word, const char*& error) {
    for (int64_t i = 0; i < count; i++) {
        if (!value(counts, error)) {
            if (error == nullptr) incomplete_type_message(word, error);
            return false;
        }
        if (error != nullptr) return false;
    }
    return true;
}

bool SCANNER::closed_text(char letter, const char*& error) {
    const char* word = pin_type_word(letter);
    char c;
    do {
        if (!byte(c, word, error)) return false;
    } while (c != letter);
    return true;
}

bool SCANNER::counted_bytes(char letter, const char* word, const char*& error) {
    int length;
    if (!non_negative(letter, word, length, error)) return false;
    char c;
    for (int i = 0; i < length; i++) {
        if (!byte(c, word, error)) return false;
    }
    return true;
}

bool SCANNER::graph(const MEMBER_COUNTS* counts, const char*& error) {
    int nodes, edges, ignored;
    if (!non_negative('g', "graph", nodes, error) || !non_negative('g', "graph", edges, error)) return false;
    for (int i = 0; i < nodes; i++) {
        for (int f = 0; f < 2; f++) {
            if (!number('&', "graph", ignored, error)) return false;
        }
        if (!values(1, counts, "graph", error)) return false;
    }
    for (int i = 0; i < edges; i++) {
        for (int f = 0; f < 7; f++) {
            if (!number('&', "graph", ignored, error)) return false;
        }
        if (!values(1, counts, "graph", error)) return false;
    }
    return true;
}

bool SCANNER::type_table(const char*& error) {
    MEMBER_COUNTS counts;
    int entries;
    if (!non_negative('K', "type", entries, error)) return false;
    std::string text;
    for (int i = 0; i < entries; i++) {
        do {
            if (!field("type", text, error)) return false;
        } while (text.empty() || !is_count_field(text));
        int members;
        if (!count_of_field(text, members)) {
            incomplete_type_message("type", error);
            return false;
        }
        counts[i] = members;
        for (int m = 0; m < members; m++) {
            if (!field("type", text, error)) return false;
        }
    }
    // The instance that the table belongs to follows directly.
    char c;
    if (!byte(c, "type", error)) return false;
    return instance(&counts, error);
}

bool SCANNER::instance(const MEMBER_COUNTS* counts, const char*& error) {
    int slots;
    if (!non_negative('k', "type", slots, error, 'c')) return false;
    if (copy.back() == 'c') return true;
    for (int s = 0; s < slots; s++) {
        int index;
        if (!non_negative('k', "type", index, error, 'c')) return false;
        if (copy.back() == 'c') continue;
        int members = 0;
        if (counts != nullptr) {
            auto found = counts->find(index);
            if (found != counts->end()) members = found->second;
        }
        if (!values(members, counts, "type", error)) return false;
    }
    return true;
}

bool SCANNER::value(const MEMBER_COUNTS* counts, const char*& error) {
    NESTING_GUARD depth;
    char c;
    if (next_byte(c)) return false;
    copy.push_back(c == 0 ? '\xFF' : c);
    const char* word = pin_type_word(c);
    int count, columns;
    switch (c) {
    case '$':
        if (!non_negative('$', "ref", count, error)) return false;
        return values(1, counts, "ref", error);
    case '@':
        // -1 is the reference to nothing; no other number is negative.
        if (!number('@', "ref", count, error)) return false;
        if (count >= -1) return true;
        incomplete_type_message("ref", error);
        return false;
    case 'v':
    case 'x': return true;
    case 'b':
    case 'c': return byte(c, word, error);
    case 'i':
    case 'o':
    case 'r': return closed_text(c, error);
    case 's':
    case 'e': return counted_bytes(c, word, error);
    case 'a':
    case 'l':
    case 'y':
    case 'm':
        if (!non_negative(c, word, count, error)) return false;
        return values(count, counts, word, error);
    case 'h':
        if (!non_negative(c, word, count, error)) return false;
        return values(2 * static_cast<int64_t>(count), counts, word, error);
    case 'z':
        if (!non_negative('z', word, count, error) || !non_negative('z', word, columns, error)) return false;
        return values(count > 0 && columns > 0 ? static_cast<int64_t>(count) * columns : 0, counts, word, error);
    case 'g': return graph(counts, error);
    case 'K': return type_table(error);
    case 'k': return instance(counts, error);
    default: error = persist_message_with_byte("unbdattyp", c); return true;
    }
}

}  // namespace

namespace {

// Made at start-up rather than on first use: looked up for every value read.
const std::array<const char*, 256> type_words = [] {
    std::array<const char*, 256> table{};
    for (int byte = 0; byte < 256; byte++)
        table[byte] = type_name_of_letter(type_letter_from_char(static_cast<char>(byte)));
    return table;
}();

}  // namespace

const char* pin_type_word(char letter) { return type_words[static_cast<unsigned char>(letter)]; }

bool pin_parse_int(const char* begin, const char* end, int& result) {
    const char* p = begin;
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) p++;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    int64_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; p++) {
        value = value * 10 + (*p - '0');
        if (value > INT32_MAX + int64_t{1}) break;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return false;
    result = static_cast<int>(value);
    return true;
}

REFUSABLE<bool> pin_scan_value(STREAM_DATA& stream, STRING& copy) {
    const char* failure = nullptr;
    stream.open_input(failure);
    if (failure != nullptr) return {false, failure};
    SCANNER scanner(stream);
    bool taken = scanner.value(nullptr, failure);
    copy.append_bytes(scanner.copy.data(), static_cast<int>(scanner.copy.size()));
    return {taken, failure};
}
