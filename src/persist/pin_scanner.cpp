#include "persist/pin_scanner.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "base/file_data.h"
#include "base/stream.h"
#include "base/stream_format.h"
#include "base/string.h"
#include "object/object.h"
#include "object/type_id.h"
#include "persist/persist_message.h"
#include "persist/persist_row.h"
#include "persist/type_table_fields.h"
#include "storage/nesting_guard.h"

namespace {

// Member counts of the type table in force, by type index; an index without
// an entry counts none.
using MEMBER_COUNTS = std::unordered_map<int, int>;

// Each part of a value answers null when it was read whole, else the
// message; only `value` also says whether a value began at all.
class SCANNER {
public:
    explicit SCANNER(STREAM_DATA& stream) : stream(stream), file(dynamic_cast<FILE_DATA*>(&stream)) {
        kept_ = limit_ = copy.data();
    }
    // One value; see pin_scan_value.
    REFUSABLE<bool> value(const MEMBER_COUNTS* counts);

private:
    [[nodiscard]] const char* byte(char& c, const char* word) {
        if (next_byte(c)) return incomplete_type_message(word);
        keep(c);
        return nullptr;
    }
    // Copies a byte read, a NUL as its stand-in.
    void keep(char c) {
        if (kept_ == limit_) grow();
        *kept_++ = c == 0 ? '\xFF' : c;
    }
    void grow() {
        std::size_t length = kept();
        copy.resize(copy.empty() ? 256 : 2 * copy.size());
        kept_ = copy.data() + length;
        limit_ = copy.data() + copy.size();
    }
    char last_kept() const { return kept_[-1]; }
    [[nodiscard]] const char* number(char delimiter, const char* word, int& result, char second = 0);
    [[nodiscard]] const char* non_negative(char delimiter, const char* word, int& result, char second = 0);
    [[nodiscard]] const char* field(const char* word, std::string& text);
    [[nodiscard]] const char* values(int64_t count, const MEMBER_COUNTS* counts, const char* word);
    [[nodiscard]] const char* closed_text(char letter);
    [[nodiscard]] const char* counted_bytes(char letter, const char* word);
    [[nodiscard]] const char* graph(const MEMBER_COUNTS* counts);
    [[nodiscard]] const char* type_table();
    [[nodiscard]] const char* instance(const MEMBER_COUNTS* counts);

    // The next byte as read_byte gives it; a file's straight from its
    // handle, without a virtual call per byte.
    bool next_byte(char& c) { return file != nullptr ? file->FILE_DATA::read_byte(c) : stream.read_byte(c); }
    // The next byte as read_char gives it, the same way.
    bool next_char(char& c) { return file != nullptr ? file->FILE_DATA::read_char(c) : stream.read_char(c); }

    STREAM_DATA& stream;
    FILE_DATA* file;
    // The end of the bytes taken in `copy`, and the end of its room.
    char* kept_ = nullptr;
    char* limit_ = nullptr;

public:
    // The count of bytes taken so far.
    std::size_t kept() const { return static_cast<std::size_t>(kept_ - copy.data()); }
    // The bytes taken, in the first kept() bytes. Kept apart from the
    // caller's STRING, which grows in small steps, so that a long value is
    // copied once.
    std::string copy;
};

// Read like every count of text input (with the line-end translation), and
// copied as read.
const char* SCANNER::number(char delimiter, const char* word, int& result, char second) {
    std::size_t start = kept();
    PIN_DIGITS digits;
    char c;
    for (;;) {
        if (next_char(c)) return incomplete_type_message(word);
        keep(c);
        if (c == delimiter || (second != 0 && c == second)) break;
        digits.add(c);
    }
    if (digits.value(result)) return nullptr;
    if (!pin_parse_int(copy.data() + start, kept_ - 1, result)) return incomplete_type_message(word);
    return nullptr;
}

// A count, length, index or label: the text never writes a negative one.
const char* SCANNER::non_negative(char delimiter, const char* word, int& result, char second) {
    if (const char* error = number(delimiter, word, result, second)) return error;
    return result >= 0 ? nullptr : incomplete_type_message(word);
}

const char* SCANNER::field(const char* word, std::string& text) {
    text.clear();
    char c;
    for (;;) {
        if (const char* error = byte(c, word)) return error;
        if (c == pout_byte(POUT_MARK::FIELD_SEPARATOR)) return nullptr;
        text += c;
    }
}

// `count` values inside the value whose type is `word`; the end of input
// where one should begin leaves the enclosing value incomplete.
const char* SCANNER::values(int64_t count, const MEMBER_COUNTS* counts, const char* word) {
    for (int64_t i = 0; i < count; i++) {
        REFUSABLE<bool> taken = value(counts);
        if (taken.refused()) return taken.refusal;
        if (!taken.value) return incomplete_type_message(word);
    }
    return nullptr;
}

const char* SCANNER::closed_text(char letter) {
    const char* word = pin_type_word(pout_lead(letter));
    if (file != nullptr && file->read_handle != nullptr) {
        // A file's bytes straight from its handle, which no byte kept
        // changes.
        FILE* handle = file->read_handle;
        for (;;) {
            int byte = getc_unlocked(handle);
            if (byte == EOF) return incomplete_type_message(word);
            keep(static_cast<char>(byte));
            if (static_cast<char>(byte) == letter) return nullptr;
        }
    }
    char c;
    do {
        if (const char* error = byte(c, word)) return error;
    } while (c != letter);
    return nullptr;
}

const char* SCANNER::counted_bytes(char letter, const char* word) {
    int length;
    if (const char* error = non_negative(letter, word, length)) return error;
    if (file != nullptr && file->read_handle != nullptr) {
        FILE* handle = file->read_handle;
        for (int i = 0; i < length; i++) {
            int byte = getc_unlocked(handle);
            if (byte == EOF) return incomplete_type_message(word);
            keep(static_cast<char>(byte));
        }
        return nullptr;
    }
    char c;
    for (int i = 0; i < length; i++) {
        if (const char* error = byte(c, word)) return error;
    }
    return nullptr;
}

const char* SCANNER::graph(const MEMBER_COUNTS* counts) {
    int nodes, edges, ignored;
    const char graph_lead = pout_byte(POUT_LEAD::GRAPH);
    if (const char* error = non_negative(graph_lead, "graph", nodes)) return error;
    if (const char* error = non_negative(graph_lead, "graph", edges)) return error;
    for (int i = 0; i < nodes; i++) {
        for (int f = 0; f < 2; f++) {
            if (const char* error = number(pout_byte(POUT_MARK::FIELD_END), "graph", ignored)) return error;
        }
        if (const char* error = values(1, counts, "graph")) return error;
    }
    for (int i = 0; i < edges; i++) {
        for (int f = 0; f < 7; f++) {
            if (const char* error = number(pout_byte(POUT_MARK::FIELD_END), "graph", ignored)) return error;
        }
        if (const char* error = values(1, counts, "graph")) return error;
    }
    return nullptr;
}

const char* SCANNER::type_table() {
    MEMBER_COUNTS counts;
    int entries;
    if (const char* error = non_negative(pout_byte(POUT_LEAD::TYPE_TABLE), "type", entries)) return error;
    std::string text;
    for (int i = 0; i < entries; i++) {
        do {
            if (const char* error = field("type", text)) return error;
        } while (text.empty() || !is_count_field(text));
        int members;
        if (!count_of_field(text, members)) return incomplete_type_message("type");
        counts[i] = members;
        for (int m = 0; m < members; m++) {
            if (const char* error = field("type", text)) return error;
        }
    }
    // The instance that the table belongs to follows directly.
    char c;
    if (const char* error = byte(c, "type")) return error;
    return instance(&counts);
}

const char* SCANNER::instance(const MEMBER_COUNTS* counts) {
    int slots;
    const char members_follow = pout_byte(POUT_MARK::MEMBERS_FOLLOW);
    const char without_members = pout_byte(POUT_MARK::WITHOUT_MEMBERS);
    if (const char* error = non_negative(members_follow, "type", slots, without_members)) return error;
    if (last_kept() == without_members) return nullptr;
    for (int s = 0; s < slots; s++) {
        int index;
        if (const char* error = non_negative(members_follow, "type", index, without_members)) return error;
        if (last_kept() == without_members) continue;
        int members = 0;
        if (counts != nullptr) {
            auto found = counts->find(index);
            if (found != counts->end()) members = found->second;
        }
        if (const char* error = values(members, counts, "type")) return error;
    }
    return nullptr;
}

// A value whose part was read whole, or refused inside: not taken then.
REFUSABLE<bool> whole(const char* error) { return {error == nullptr, error}; }

REFUSABLE<bool> SCANNER::value(const MEMBER_COUNTS* counts) {
    NESTING_GUARD depth;
    char c;
    if (next_byte(c)) return {false, nullptr};
    keep(c);
    const char* word = pin_type_word(pout_lead(c));
    int count, columns;
    switch (pout_lead(c)) {
    case POUT_LEAD::NUMBERED:
        if (const char* error = non_negative(c, "ref", count)) return whole(error);
        return whole(values(1, counts, "ref"));
    case POUT_LEAD::REFERENCE:
        // -1 is the reference to nothing; no other number is negative.
        if (const char* error = number(c, "ref", count)) return whole(error);
        return whole(count >= -1 ? nullptr : incomplete_type_message("ref"));
    case POUT_LEAD::UNDEFINED:
    case POUT_LEAD::NUL_CHAR: return whole(nullptr);
    case POUT_LEAD::BOOL:
    case POUT_LEAD::CHAR: return whole(byte(c, word));
    case POUT_LEAD::INT:
    case POUT_LEAD::OPER:
    case POUT_LEAD::REAL: return whole(closed_text(c));
    case POUT_LEAD::STR:
    case POUT_LEAD::ERROR: return whole(counted_bytes(c, word));
    case POUT_LEAD::ARRAY:
    case POUT_LEAD::LIST:
    case POUT_LEAD::ARGS:
    case POUT_LEAD::SET:
        if (const char* error = non_negative(c, word, count)) return whole(error);
        return whole(values(count, counts, word));
    case POUT_LEAD::HASH:
        if (const char* error = non_negative(c, word, count)) return whole(error);
        return whole(values(2 * static_cast<int64_t>(count), counts, word));
    case POUT_LEAD::ARRAY2:
        if (const char* error = non_negative(c, word, count)) return whole(error);
        if (const char* error = non_negative(c, word, columns)) return whole(error);
        return whole(values(count > 0 && columns > 0 ? static_cast<int64_t>(count) * columns : 0, counts, word));
    case POUT_LEAD::GRAPH: return whole(graph(counts));
    case POUT_LEAD::TYPE_TABLE: return whole(type_table());
    case POUT_LEAD::INSTANCE: return whole(instance(counts));
    // The byte that begins no form is taken, and refused.
    default: return {true, persist_message_with_byte("unbdattyp", c)};
    }
}

}  // namespace

namespace {

// Made at start-up rather than on first use: looked up for every value read.
const std::array<const char*, 256> type_words = [] {
    std::array<const char*, 256> table{};
    for (int byte = 0; byte < 256; byte++)
        table[byte] = type_name_of_letter(pout_lead_type(pout_lead(static_cast<char>(byte))));
    return table;
}();

}  // namespace

const char* pin_type_word(POUT_LEAD lead) { return type_words[static_cast<unsigned char>(pout_byte(lead))]; }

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
    if (const char* failure = stream.open_input()) return {false, failure};
    SCANNER scanner(stream);
    REFUSABLE<bool> taken = scanner.value(nullptr);
    copy.append_bytes(scanner.copy.data(), static_cast<int>(scanner.kept()));
    return taken;
}
