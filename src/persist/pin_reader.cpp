#include "persist/pin_reader.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/fast_paths.h"
#include "base/str_data.h"
#include <cstdint>
#include "base/stream_format.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "base/string.h"
#include "object/object.h"
#include "object/element_services.h"
#include "object/object_text.h"
#include "object/type_id.h"
#include "persist/persist_message.h"
#include "persist/pin_completed_keys.h"
#include "persist/pin_scanner.h"
#include "persist/pin_state.h"
#include "persist/value_walk.h"
#include "storage/nesting_guard.h"
#include "storage/value_hash.h"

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

// Whether a payload may be put straight into the target: an `any` without a
// value that nothing links to (every element being read, the top value). It
// ends exactly as moving a built object of the payload's type in would leave
// it, without the built object.
bool takes_payload_directly(const OBJECT* target) {
    return fast_paths_on && target->type == TYPE_LETTER::ANY && target->data.word == nullptr && !target->is_linked();
}

void put_payload(OBJECT* target, TYPE_LETTER letter, OBJECT::DATA data) {
    target->type = upper_letter(letter);
    target->data = data;
}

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

// An int or real whose text is a plain number, made straight from the text
// in place. False, with nothing read, for every other text: the general
// reading below decides on those.
bool read_plain_number(PIN_STATE& state, TYPE_LETTER letter, OBJECT* target) {
    if (!takes_payload_directly(target)) return false;
    const char* start = state.cursor();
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
        data.int_value = new BIG_INT(digits);
    } else if (!integer && machine_real_digits(start, close, digits, scale)) {
        data.real_value = new BIG_REAL(BIG_INT(digits), scale);
    } else {
        // Through the text, which an int written otherwise keeps.
        char text[short_number_text];
        std::memcpy(text, start, static_cast<size_t>(close - start));
        text[close - start] = 0;
        if (integer)
            data.int_value = new BIG_INT(text);
        else
            data.real_value = new BIG_REAL(text);
    }
    put_payload(target, letter, data);
    state.take(close + 1 - start);
    return true;
}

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

const char* read_str(PIN_STATE& state, OBJECT* target) {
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

// The record "kind:file:line:message"; the message keeps every further ":".
const char* read_error(PIN_STATE& state, OBJECT* target) {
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
    record->file = STRING();
    record->file.append_bytes(fields[0].data(), static_cast<int>(fields[0].size()));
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

const char* read_numbered(PIN_STATE& state, OBJECT* target, OBJECT* model, MARKS& marks) {
    int number;
    if (const char* refusal = state.non_negative(pout_byte(POUT_LEAD::NUMBERED), "?", number)) return refusal;
    state.numbered[number] = target;
    marks.numbers.push_back(number);
    return state.read(target, model, marks);
}

const char* read_reference(PIN_STATE& state, OBJECT* target, MARKS& marks) {
    int number;
    if (const char* refusal = state.number(pout_byte(POUT_LEAD::REFERENCE), "?", number)) return refusal;
    // -1 is the reference to nothing: the target keeps its value.
    if (number == -1) return nullptr;
    if (number < 0) return state.incomplete("?");
    marks.pending.push_back(state.pending.size());
    state.pending.emplace_back(number, target);
    return nullptr;
}

}  // namespace

const char* PIN_STATE::byte(char& c, const char* word) {
    if (position >= end) {
        c = 0;
        return incomplete(word);
    }
    c = *position++;
    return nullptr;
}

const char* PIN_STATE::number(char delimiter, const char* word, int& result, char second) {
    const char* start = position;
    char c;
    for (;;) {
        if (const char* refusal = byte(c, word)) return refusal;
        if (c == delimiter || (second != 0 && c == second)) break;
    }
    return pin_parse_int(start, position - 1, result) ? nullptr : incomplete(word);
}

const char* PIN_STATE::non_negative(char delimiter, const char* word, int& result, char second) {
    if (const char* refusal = number(delimiter, word, result, second)) return refusal;
    return result >= 0 ? nullptr : incomplete(word);
}

const char* PIN_STATE::incomplete(const char* word) const { return incomplete_type_message(word); }

const char* PIN_STATE::count_fits(int64_t count, const char* word) const {
    return count <= remaining() ? nullptr : incomplete(word);
}

void PIN_STATE::retarget(const MARKS& marks, OBJECT* from, OBJECT* to) {
    for (int number : marks.numbers) {
        auto found = numbered.find(number);
        if (found != numbered.end() && found->second == from) found->second = to;
    }
    for (size_t index : marks.pending) {
        if (pending[index].second == from) pending[index].second = to;
    }
}

const char* check_reading_type(OBJECT* model, TYPE_LETTER letter) {
    OBJECT* value = is_link_letter(model->type) ? model->data.target : model;
    if (is_any_letter(value->type) || value->type == letter) return nullptr;
    const char* read_name = letter == TYPE_LETTER::INSTANCE ? "type" : type_name_of_letter(letter);
    return persist_message("einnurfuegledattyp", {type_name_of(model, 0), read_name});
}

const char* place_built_value(OBJECT* target, OBJECT* built) {
    // Nothing links to a value being built: only the end of the read makes
    // links.
    if (takes_payload_directly(target) && is_typed_letter(built->type) && built->type != TYPE_LETTER::INSTANCE) {
        put_payload(target, built->type, built->data);
        built->data.word = nullptr;
        return nullptr;
    }
    return target->move_from(built);
}

const char* PIN_STATE::read(OBJECT* target, OBJECT* model, MARKS& marks) {
    NESTING_GUARD depth;
    char lead;
    if (const char* refusal = byte(lead, "?")) return refusal;
    // Instances check their target once their type is known.
    if (TYPE_LETTER letter = pout_lead_type(pout_lead(lead)); letter != TYPE_LETTER::NONE) {
        if (const char* refusal = check_reading_type(model, letter)) return refusal;
    }
    return dispatch(lead, target, model, marks);
}

const char* PIN_STATE::dispatch(char lead, OBJECT* target, OBJECT* model, MARKS& marks) {
    switch (POUT_LEAD form = pout_lead(lead)) {
    case POUT_LEAD::NUMBERED: return read_numbered(*this, target, model, marks);
    case POUT_LEAD::REFERENCE: return read_reference(*this, target, marks);
    case POUT_LEAD::UNDEFINED: target->reset(); return nullptr;
    case POUT_LEAD::NUL_CHAR: {
        OBJECT built(TYPE_LETTER::CHAR);
        built.set_char_value(0);
        return place_built_value(target, &built);
    }
    case POUT_LEAD::BOOL:
    case POUT_LEAD::CHAR: return read_single_byte(*this, pout_lead_type(form), target);
    case POUT_LEAD::INT:
    case POUT_LEAD::REAL:
    case POUT_LEAD::OPER: return read_closed_scalar(*this, pout_lead_type(form), target);
    case POUT_LEAD::STR: return read_str(*this, target);
    case POUT_LEAD::ERROR: return read_error(*this, target);
    case POUT_LEAD::LIST:
    case POUT_LEAD::ARGS: return read_list(*this, pout_lead_type(form), target);
    case POUT_LEAD::ARRAY: return read_array(*this, target);
    case POUT_LEAD::ARRAY2: return read_array2(*this, target);
    case POUT_LEAD::HASH:
    case POUT_LEAD::SET: return read_hash(*this, pout_lead_type(form), target);
    case POUT_LEAD::GRAPH: return read_graph(*this, target);
    case POUT_LEAD::TYPE_TABLE:
    case POUT_LEAD::INSTANCE: return read_instance(*this, form, target, model);
    default: return persist_message_with_byte("unbdattyp", lead);
    }
}

namespace {

// Every queued reference must name a registered number before anything is
// linked: a reference to nothing is refused, not dropped.
const char* check_references(const PIN_STATE& state) {
    for (const auto& [number, object] : state.pending) {
        if (object != nullptr && state.numbered.find(number) == state.numbered.end())
            return persist_message("pinrefohnobj", {std::to_string(number)});
    }
    return nullptr;
}

// The objects of the dropped values: the references queued inside them are
// forgotten, and a reference from the result to one of them is refused like
// one to a number that no object carries.
const char* settle_dropped(PIN_STATE& state) {
    if (state.dropped.empty()) return nullptr;
    std::unordered_set<OBJECT*> inside;
    std::vector<OBJECT*> walk;
    for (const std::unique_ptr<OBJECT>& value : state.dropped) walk.push_back(value.get());
    while (!walk.empty()) {
        OBJECT* object = walk.back();
        walk.pop_back();
        inside.insert(object);
        contained_objects(object, walk);
    }
    for (auto& entry : state.pending) {
        if (inside.count(entry.second) != 0) entry.second = nullptr;
    }
    for (const auto& [number, object] : state.pending) {
        if (object == nullptr) continue;
        auto found = state.numbered.find(number);
        if (found != state.numbered.end() && inside.count(found->second) != 0)
            return persist_message("pinrefohnobj", {std::to_string(number)});
    }
    return nullptr;
}

// Makes the queued references that involve `top` (with `involving`) or
// those that do not: the ones inside the built value are made before it is
// put in place, those of the top object itself after.
const char* link_references(PIN_STATE& state, OBJECT* top, bool involving) {
    for (const auto& [number, object] : state.pending) {
        if (object == nullptr) continue;
        OBJECT* target = state.numbered.at(number);
        if ((object == top || target == top) != involving) continue;
        if (const char* refusal = object->make_link(target, TYPE_LETTER::REFERENCE)) return refusal;
    }
    return nullptr;
}

// Points the queued references to the top object at the value while it is
// still built apart, so that the keys holding them can be completed and
// compared before the target changes; they are made again once the value is
// in place. True when there was one.
REFUSABLE<bool> link_into_built(PIN_STATE& state, OBJECT* built) {
    bool linked = false;
    for (const auto& [number, object] : state.pending) {
        if (object == nullptr || object == built || state.numbered.at(number) != built) continue;
        if (const char* refusal = object->make_link(built, TYPE_LETTER::REFERENCE)) return {linked, refusal};
        linked = true;
    }
    return {linked};
}

// The leading byte of the value's own case, after its number prefixes.
char leading_case(const STRING& text) {
    const char* p = text.text();
    const char numbered = pout_byte(POUT_LEAD::NUMBERED);
    while (*p == numbered) {
        p = std::strchr(p + 1, numbered);
        if (p == nullptr) return 0;
        p++;
    }
    return *p;
}

}  // namespace

const char* pin_read_value(OBJECT* target, const STRING& text, TREE_NODE* node) {
    OBJECT* value = is_link_letter(target->type) ? target->data.target : target;
    PIN_STATE state(text.text(), text.length(), node);
    // The value is built apart and put in place only when it is complete, so
    // a refusal leaves the target as it was.
    std::unique_ptr<OBJECT> built(new OBJECT(TYPE_LETTER::ANY));
    MARKS marks;
    if (const char* error = state.read(built.get(), target, marks)) return error;
    if (const char* error = settle_dropped(state)) return error;
    if (const char* error = check_references(state)) return error;
    if (const char* error = check_reference_keys(state, built.get())) return error;
    if (const char* error = link_references(state, built.get(), false)) return error;
    bool top_linked = false;
    if (!state.changed_keys.empty()) {
        REFUSABLE<bool> linked = link_into_built(state, built.get());
        if (linked.refused()) return linked.refusal;
        top_linked = linked.value;
        place_completed_keys(state);
        if (const char* error = check_completed_keys(state)) return error;
    }
    POUT_LEAD lead = pout_lead(leading_case(text));
    if (lead == POUT_LEAD::UNDEFINED) {
        value->reset();
    } else if (lead != POUT_LEAD::REFERENCE && built->type != TYPE_LETTER::ANY) {
        // (An instance without slot records builds nothing and leaves the
        // target as it was.)
        if (const char* error = value->move_from(built.get())) return error;
    }
    state.retarget(marks, built.get(), value);
    const char* refusal = link_references(state, value, true);
    // Keys that are references to the value lie in the bucket of its address.
    if (top_linked) place_completed_keys(state);
    settle_completed_keys(state);
    return refusal;
}
