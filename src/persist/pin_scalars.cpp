// The scalar cases of the pin reader: bool, char, int, real, oper, str and
// error, each built in an object of its own type, or put straight into an
// `any` being read when nothing links to it.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/fast_paths.h"
#include "base/str_data.h"
#include "base/stream_format.h"
#include "base/string.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "object/object.h"
#include "object/object_text.h"
#include "persist/pin_scanner.h"
#include "persist/pin_state.h"
#include "persist/persist_row.h"

namespace {

const char* read_text_until(PIN_STATE& state, TYPE_LETTER letter, std::string& text) {
    text.clear();
    POUT_LEAD lead = pout_lead_of(letter);
    const char* word = pin_type_word(lead);
    char c;
    for (;;) {
        if (const char* refusal = state.byte(c, word)) return refusal;
        if (c == pout_byte(lead)) return nullptr;
        text += c;
    }
}

// The counted bytes of a str or error record, left where they stand in the
// text.
const char* read_counted_text(PIN_STATE& state, TYPE_LETTER letter, std::string_view& text) {
    int length;
    POUT_LEAD lead = pout_lead_of(letter);
    const char* word = pin_type_word(lead);
    if (const char* refusal = state.non_negative(pout_byte(lead), word, length)) return refusal;
    if (length > state.remaining()) return incomplete_type_message(word);
    text = std::string_view(state.take(length), static_cast<size_t>(length));
    return nullptr;
}

}  // namespace

bool takes_payload_directly(const OBJECT* target) {
    return fast_paths_on && target->type == TYPE_LETTER::ANY && target->data.word == nullptr && !target->is_linked();
}

void put_payload(OBJECT* target, TYPE_LETTER letter, OBJECT::DATA data) {
    target->note_proof_change();
    target->type = upper_letter(letter);
    target->data = data;
}

namespace {

// The texts of the usual numbers are short: they are read from a copy on
// the stack, with the terminator that the number constructors need.
constexpr int short_number_text = 64;

// A signed run of digits, the whole text (what an int conversion accepts).
bool is_integer_text(const char* begin, const char* end) {
    if (begin < end && (*begin == '+' || *begin == '-')) begin++;
    if (begin == end) return false;
    for (; begin < end; begin++) {
        if (*begin < '0' || *begin > '9') return false;
    }
    return true;
}

// Digits with an optional sign and one optional point between digits: a
// real text without exponent, which every real conversion reads as it stands.
bool is_plain_real_text(const char* begin, const char* end) {
    if (begin < end && *begin == '-') begin++;
    const char* digits = begin;
    while (begin < end && *begin >= '0' && *begin <= '9') begin++;
    if (begin == digits) return false;
    if (begin == end) return true;
    if (*begin++ != '.') return false;
    const char* fraction = begin;
    while (begin < end && *begin >= '0' && *begin <= '9') begin++;
    return begin == end && begin != fraction;
}

// The value of an int text written as the int itself writes it (a sign only
// when negative, no leading zero, no zero) that fits a machine word with
// room to spare; false for every other text.
bool canonical_machine_int(const char* begin, const char* end, long& value) {
    bool negative = begin < end && *begin == '-';
    if (negative) begin++;
    if (begin == end || end - begin > 18 || *begin < '1' || *begin > '9') return false;
    long magnitude = 0;
    for (; begin < end; begin++) magnitude = magnitude * 10 + (*begin - '0');
    value = negative ? -magnitude : magnitude;
    return true;
}

// The digits (as one number) and the count of fraction digits of a plain
// real text of at most 18 digits that is not zero; false for every other.
bool machine_real_digits(const char* begin, const char* end, long& digits, int& scale) {
    bool negative = begin < end && *begin == '-';
    if (negative) begin++;
    long magnitude = 0;
    int count = 0;
    scale = 0;
    bool fraction = false;
    for (; begin < end; begin++) {
        if (*begin == '.') {
            fraction = true;
            continue;
        }
        if (++count > 18) return false;
        magnitude = magnitude * 10 + (*begin - '0');
        if (fraction) scale++;
    }
    digits = negative ? -magnitude : magnitude;
    return magnitude != 0;
}

// The usual number text read in one pass up to the byte `close` that ends
// it, what the tests above accept together: for an int one that
// canonical_machine_int takes, for a real one that is_plain_real_text and
// machine_real_digits take. The byte that ends it, or null for any other
// text.
const char* machine_number_text(const char* p, const char* limit, char close, bool integer, long& digits, int& scale) {
    bool negative = p < limit && *p == '-';
    if (negative) p++;
    const char* first = p;
    long magnitude = 0;
    int count = 0;
    scale = 0;
    for (; p < limit && *p >= '0' && *p <= '9'; p++) {
        if (++count > 18) return nullptr;
        magnitude = magnitude * 10 + (*p - '0');
    }
    if (p == first) return nullptr;
    if (integer) {
        if (*first == '0') return nullptr;
    } else if (p < limit && *p == '.') {
        const char* fraction = ++p;
        for (; p < limit && *p >= '0' && *p <= '9'; p++) {
            if (++count > 18) return nullptr;
            magnitude = magnitude * 10 + (*p - '0');
            scale++;
        }
        if (p == fraction || magnitude == 0) return nullptr;
    } else if (magnitude == 0) {
        return nullptr;
    }
    if (p == limit || *p != close) return nullptr;
    digits = negative ? -magnitude : magnitude;
    return p;
}

// An int or real whose text is a plain number, made straight from the text
// in place. False, with nothing read, for every other text: the general
// reading below decides on those.
bool read_plain_number(PIN_STATE& state, TYPE_LETTER letter, OBJECT* target) {
    if (!takes_payload_directly(target)) return false;
    const char* start = state.cursor();
    bool is_int = letter == TYPE_LETTER::INT;
    long number;
    int number_scale;
    const char close_byte = pout_byte(is_int ? POUT_LEAD::INT : POUT_LEAD::REAL);
    if (const char* end =
            machine_number_text(start, start + state.remaining(), close_byte, is_int, number, number_scale)) {
        OBJECT::DATA data;
        if (is_int) {
            data = OBJECT::fits_int_word(number) ? OBJECT::int_word_data(number)
                                                 : OBJECT::int_payload_data(new BIG_INT(number));
        } else {
            // Made from the digits in place, then scaled: no number between.
            data.real_value = new BIG_REAL(number);
            data.real_value->scale = number_scale;
        }
        put_payload(target, letter, data);
        state.take(end + 1 - start);
        return true;
    }
    const void* found = std::memchr(start, pout_byte(pout_lead_of(letter)), static_cast<size_t>(state.remaining()));
    if (found == nullptr) return false;
    const char* close = static_cast<const char*>(found);
    if (close - start >= short_number_text) return false;
    bool integer = letter == TYPE_LETTER::INT;
    if (integer ? !is_integer_text(start, close) : !is_plain_real_text(start, close)) return false;
    OBJECT::DATA data;
    long digits;
    int scale;
    if (integer && canonical_machine_int(start, close, digits)) {
        data = OBJECT::fits_int_word(digits) ? OBJECT::int_word_data(digits)
                                             : OBJECT::int_payload_data(new BIG_INT(digits));
    } else if (!integer && machine_real_digits(start, close, digits, scale)) {
        // Made from the digits in place, then scaled: no number between.
        data.real_value = new BIG_REAL(digits);
        data.real_value->scale = scale;
    } else {
        // Through the text, which an int written otherwise keeps.
        char text[short_number_text];
        std::memcpy(text, start, static_cast<size_t>(close - start));
        text[close - start] = 0;
        if (integer)
            data = OBJECT::int_payload_data(new BIG_INT(text));
        else
            data.real_value = new BIG_REAL(text);
    }
    put_payload(target, letter, data);
    state.take(close + 1 - start);
    return true;
}

}  // namespace

// A number, oper, bool or char built in an object of its own letter.
const char* read_closed_scalar(PIN_STATE& state, TYPE_LETTER letter, OBJECT* target) {
    if (letter != TYPE_LETTER::OPER && read_plain_number(state, letter, target)) return nullptr;
    std::string text;
    if (const char* refusal = read_text_until(state, letter, text)) return refusal;
    OBJECT built(letter);
    if (letter == TYPE_LETTER::OPER) {
        built.set_oper(text.empty() ? 0 : text[0], text.size() < 2 ? 0 : text[1]);
    } else if (!text.empty()) {
        if (const char* refusal = object_from_text(&built, text.c_str())) return refusal;
    }
    return place_built_value(target, &built);
}

const char* read_str(PIN_STATE& state, TYPE_LETTER, OBJECT* target) {
    std::string_view text;
    if (const char* error = read_counted_text(state, TYPE_LETTER::STR, text)) return error;
    int length = static_cast<int>(text.size());
    if (takes_payload_directly(target)) {
        OBJECT::DATA data;
        data.str = new STR_DATA();
        data.str->text.append_bytes(text.data(), length);
        put_payload(target, TYPE_LETTER::STR, data);
        return nullptr;
    }
    OBJECT built(TYPE_LETTER::STR);
    built.data.str->text.append_bytes(text.data(), length);
    return place_built_value(target, &built);
}

namespace {

// The line of an error record, read leniently like every number of the
// text; a line beyond the int range is taken as its nearest limit.
int line_of_text(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') i++;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) {
        value = value * 10 + (text[i] - '0');
        if (value > INT32_MAX) break;
    }
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<int>(negative ? -value : value);
}

bool is_error_kind(char kind) {
    switch (static_cast<ERROR_KIND>(kind)) {
    case ERROR_KIND::SYSTEM:
    case ERROR_KIND::SYNTAX:
    case ERROR_KIND::ANALYSIS:
    case ERROR_KIND::USER: return true;
    }
    return false;
}

}  // namespace

// The record "kind:file:line:message"; the message keeps every further ":".
const char* read_error(PIN_STATE& state, TYPE_LETTER, OBJECT* target) {
    std::string_view text;
    if (const char* error = read_counted_text(state, TYPE_LETTER::ERROR, text)) return error;
    // The kind is one of the four an error has; an empty record is a user's.
    if (!text.empty() && !is_error_kind(text[0])) return state.incomplete("error");
    OBJECT built(TYPE_LETTER::ERROR);
    ERROR* record = built.data.error;
    record->kind = ERROR_KIND::USER;
    std::string fields[3];
    int field = -1;
    for (size_t i = 0; i < text.size(); i++) {
        if (i == 0) {
            record->kind = static_cast<ERROR_KIND>(text[0]);
        } else if (text[i] == pout_byte(POUT_MARK::FIELD_SEPARATOR) && field < 2) {
            field++;
        } else if (field >= 0) {
            fields[field] += text[i];
        }
    }
    STRING file;
    file.append_bytes(fields[0].data(), static_cast<int>(fields[0].size()));
    record->file = ERROR_FILE(file);
    record->line = line_of_text(fields[1]);
    record->message = STRING();
    record->message.append_bytes(fields[2].data(), static_cast<int>(fields[2].size()));
    return place_built_value(target, &built);
}

const char* read_single_byte(PIN_STATE& state, TYPE_LETTER letter, OBJECT* target) {
    char c;
    if (const char* refusal = state.byte(c, pin_type_word(pout_lead_of(letter)))) return refusal;
    OBJECT built(letter);
    if (letter == TYPE_LETTER::BOOL) {
        built.set_bool_value(c == '2' ? -1 : c == '0' ? 0 : 1);
    } else {
        built.set_char_value(c == '\xFF' ? '\xFF' : c);
    }
    return place_built_value(target, &built);
}
