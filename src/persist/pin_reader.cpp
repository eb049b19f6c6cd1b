#include "persist/pin_reader.h"

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/error.h"
#include <cstdint>
#include "base/stream_format.h"
#include "base/string.h"
#include "object/object.h"
#include "object/element_services.h"
#include "object/object_text.h"
#include "object/type_id.h"
#include "persist/persist_message.h"
#include "persist/persist_row.h"
#include "persist/pin_completed_keys.h"
#include "persist/pin_scanner.h"
#include "persist/pin_state.h"
#include "persist/value_walk.h"
#include "storage/nesting_guard.h"
#include "storage/value_hash.h"

namespace {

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
    PIN_DIGITS digits;
    char c;
    for (;;) {
        if (const char* refusal = byte(c, word)) return refusal;
        if (c == delimiter || (second != 0 && c == second)) break;
        digits.add(c);
    }
    if (digits.value(result)) return nullptr;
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
    return target->move_from_built(built);
}

const char* PIN_STATE::read(OBJECT* target, OBJECT* model, MARKS& marks) {
    NESTING_GUARD depth;
    char lead;
    if (const char* refusal = byte(lead, "?")) return refusal;
    // Instances check their target once their type is known.
    // (An `any` without a value, every element being read, takes every
    // type: asked without a call.)
    if (TYPE_LETTER letter = pout_lead_type(pout_lead(lead));
        letter != TYPE_LETTER::NONE && model->type != TYPE_LETTER::ANY) {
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
    case POUT_LEAD::TYPE_TABLE:
    case POUT_LEAD::INSTANCE: return read_instance(*this, form, target, model);
    default: {
        // Every other typed value is read by its type's row.
        TYPE_LETTER letter = pout_lead_type(form);
        const PERSIST_ROW* row = letter != TYPE_LETTER::NONE ? persist_row(letter) : nullptr;
        if (row == nullptr || row->read == nullptr) return persist_message_with_byte("unbdattyp", lead);
        return row->read(*this, letter, target);
    }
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
        if (const char* error = value->move_from_built(built.get())) return error;
    }
    state.retarget(marks, built.get(), value);
    const char* refusal = link_references(state, value, true);
    // Keys that are references to the value lie in the bucket of its address.
    if (top_linked) place_completed_keys(state);
    settle_completed_keys(state);
    return refusal;
}
