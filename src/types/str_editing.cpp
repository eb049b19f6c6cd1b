// The str procedures that change the text: by position (set, setp, ins,
// ins0, del, del0, delp and their twins counting from the end) and as a
// whole (repl and repl_all with their twins, chop, Chop, cChop, flip,
// tolower, toupper). Every member checks all that it can before the text
// changes, and unsets the read pointer before it changes it.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "base/messages.h"
#include "base/str_data.h"
#include "front/display.h"
#include "types/str_methods.h"
#include "object/signature.h"

namespace {

// What a member checks of its receiver beyond "exists" and "defined".
enum class EDIT_CHECKS { KEEPS_LENGTH, CHANGES_LENGTH };

// The receiver's payload after the checks: it exists and has a value (with
// `not_empty` a non-empty text), may be changed and, unless the member
// keeps the length, is not under iteration.
STR_DATA& edited_str(const MEMBER_CALL& call, CALL_ARG receiver, EDIT_CHECKS checks, bool not_empty = false) {
    OBJECT* value = call.receiver_value(receiver, not_empty);
    check_mutable(call.node, receiver, "str", call.args->key.text(), true);
    if (checks == EDIT_CHECKS::CHANGES_LENGTH) check_not_iterated(call.node, receiver, "str", call.args->key.text());
    return *value->data.str;
}

const STRING& arg_text(const MEMBER_CALL& call, int i) { return call.arg(i)->data.str->text; }

[[noreturn]] void infeasible_index(const MEMBER_CALL& call, int index, int length) {
    call.fail(STRING(0, message_text("unzindstrlae"), index, length).text());
}

void check_pairs(const MEMBER_CALL& call) {
    if (call.args->count == 0 || call.args->count % 2 != 0) call.fail(message_text("anzargposger"));
}

// ---- set, setp -----------------------------------------------------------

void set_chars(const MEMBER_CALL& call, CALL_ARG receiver, bool from_end) {
    STR_DATA& data = edited_str(call, receiver, EDIT_CHECKS::KEEPS_LENGTH);
    check_pairs(call);
    int length = data.text.length();
    for (int i = 0; i < call.args->count; i += 2) {
        call.check(check_arg_type(call.args, i, TYPE_LETTER::INT, true));
        long long position = str_position(int_value_32(call.arg(i)), length, from_end);
        if (position < 0 || position >= length) infeasible_position(call, position);
        call.check(check_arg_type(call.args, i + 1, TYPE_LETTER::CHAR, true));
        data.restart_reading();
        data.text.set_char(static_cast<int>(position), call.arg(i + 1)->char_value());
    }
}

void set_stretch(const MEMBER_CALL& call, CALL_ARG receiver, bool from_end) {
    STR_DATA& data = edited_str(call, receiver, EDIT_CHECKS::CHANGES_LENGTH);
    int length = data.text.length();
    int first = stretch_end(call, 0, length, from_end);
    int second = stretch_end(call, 1, length, from_end);
    call.check(check_arg_defined(call.args, 2));
    data.restart_reading();
    data.text.replace_range(std::min(first, second), std::max(first, second), arg_text(call, 2).text());
}

// ---- ins, ins0 -----------------------------------------------------------

struct INSERTION {
    int position;  // in the text before the call
    const STRING* text;
};

// Every pair is checked before anything changes; the texts then land where
// their positions named them in the old text, equal positions in argument
// order. Built in one pass.
void insert_texts(const MEMBER_CALL& call, CALL_ARG receiver, bool from_end) {
    STR_DATA& data = edited_str(call, receiver, EDIT_CHECKS::CHANGES_LENGTH);
    check_pairs(call);
    int length = data.text.length();
    std::vector<INSERTION> insertions;
    insertions.reserve(call.args->count / 2);
    for (int i = 0; i < call.args->count; i += 2) {
        call.check(check_arg_type(call.args, i, TYPE_LETTER::INT, true));
        int index = int_value_32(call.arg(i));
        if (index < 0 || index > length) infeasible_index(call, index, length);
        call.check(check_arg_type(call.args, i + 1, TYPE_LETTER::STR, false));
        insertions.push_back({from_end ? length - index : index, &arg_text(call, i + 1)});
    }
    std::stable_sort(insertions.begin(), insertions.end(),
                     [](const INSERTION& a, const INSERTION& b) { return a.position < b.position; });
    const char* old_text = data.text.text();
    STRING built;
    int done = 0;
    for (const INSERTION& insertion : insertions) {
        built.append_bytes(old_text + done, insertion.position - done);
        built.append_string(*insertion.text);
        done = insertion.position;
    }
    built.append_bytes(old_text + done, length - done);
    data.restart_reading();
    data.text = static_cast<STRING&&>(built);
}

// ins0 puts each text before the whole text, Ins0 after it; a failing
// argument leaves the ones before it done.
void insert_at_end(const MEMBER_CALL& call, CALL_ARG receiver, bool at_end) {
    STR_DATA& data = edited_str(call, receiver, EDIT_CHECKS::CHANGES_LENGTH);
    int valid = 0;
    const char* failure = nullptr;
    for (; valid < call.args->count; valid++) {
        failure = check_arg_type(call.args, valid, TYPE_LETTER::STR, false);
        if (failure != nullptr) break;
    }
    if (valid > 0) {
        STRING built;
        if (at_end) built = data.text;
        for (int i = 0; i < valid; i++) {
            int k = at_end ? i : valid - 1 - i;
            built.append_string(arg_text(call, k));
        }
        if (!at_end) built.append_string(data.text);
        data.restart_reading();
        data.text = static_cast<STRING&&>(built);
    }
    call.check(failure);
}

// ---- del, del0, delp -----------------------------------------------------

void delete_chars(const MEMBER_CALL& call, CALL_ARG receiver, bool from_end) {
    STR_DATA& data = edited_str(call, receiver, EDIT_CHECKS::CHANGES_LENGTH);
    call.check(check_arg_count_range(call.args, 1, -1));
    int length = data.text.length();
    int count = call.args->count;
    std::vector<int> indices(count);
    std::vector<int> positions(count);
    for (int i = 0; i < count; i++) {
        call.check(check_arg_type(call.args, i, TYPE_LETTER::INT, true));
        int index = int_value_32(call.arg(i));
        if (index < 0 || index >= length) infeasible_index(call, index, length);
        indices[i] = index;
        positions[i] = from_end ? length - 1 - index : index;
    }
    // The first argument that a later one repeats is the one reported.
    std::unordered_map<int, int> first_seen;
    first_seen.reserve(count);
    int repeated = -1;
    for (int i = 0; i < count; i++) {
        auto [entry, fresh] = first_seen.emplace(positions[i], i);
        if (!fresh && (repeated < 0 || entry->second < repeated)) repeated = entry->second;
    }
    if (repeated >= 0) call.fail(STRING(0, message_text("mehind"), indices[repeated]).text());
    std::vector<char> removed(length, 0);
    for (int position : positions) removed[position] = 1;
    const char* old_text = data.text.text();
    STRING built;
    int run = 0;  // start of the run of kept characters
    for (int i = 0; i <= length; i++) {
        if (i < length && !removed[i]) continue;
        built.append_bytes(old_text + run, i - run);
        run = i + 1;
    }
    data.restart_reading();
    data.text = static_cast<STRING&&>(built);
}

void delete_end(const MEMBER_CALL& call, CALL_ARG receiver, bool last) {
    STR_DATA& data = edited_str(call, receiver, EDIT_CHECKS::CHANGES_LENGTH, true);
    data.restart_reading();
    if (last) {
        data.text.erase_last();
    } else {
        data.text.erase_first();
    }
}

void delete_stretch(const MEMBER_CALL& call, CALL_ARG receiver, bool from_end) {
    STR_DATA& data = edited_str(call, receiver, EDIT_CHECKS::CHANGES_LENGTH, true);
    int length = data.text.length();
    int first = stretch_end(call, 0, length, from_end);
    int second = stretch_end(call, 1, length, from_end);
    data.restart_reading();
    data.text.erase_range(std::min(first, second), std::max(first, second));
}

// ---- chop, case, flip ----------------------------------------------------

// The texts that trimming removes without arguments.
const char* const default_trimmed[] = {" ", "\t", "\f", "\v", "\n", "\xFF"};

// The ends of the text that a trim works on: chop the start, Chop the end,
// cChop both.
enum class TRIMMED_ENDS { START, END, BOTH };

void trim(const MEMBER_CALL& call, CALL_ARG receiver, TRIMMED_ENDS ends, bool defaults) {
    STR_DATA& data = edited_str(call, receiver, EDIT_CHECKS::CHANGES_LENGTH);
    std::vector<const char*> texts;
    if (defaults) {
        texts.assign(std::begin(default_trimmed), std::end(default_trimmed));
    } else {
        for (int i = 0; i < call.args->count; i++) call.check(check_arg_type(call.args, i, TYPE_LETTER::STR, true));
        for (int i = 0; i < call.args->count; i++) texts.push_back(arg_text(call, i).text());
    }
    int count = static_cast<int>(texts.size());
    data.restart_reading();
    if (ends != TRIMMED_ENDS::END) data.text.strip_leading(texts.data(), count);
    if (ends != TRIMMED_ENDS::START) data.text.strip_trailing(texts.data(), count);
}

bool is_lower_ascii(char c) { return c >= 'a' && c <= 'z'; }
bool is_upper_ascii(char c) { return c >= 'A' && c <= 'Z'; }

// tolower and toupper after the checks of an edit that keeps the length.
void change_case(const MEMBER_CALL& call, CALL_ARG receiver, bool upper) {
    change_text_case(edited_str(call, receiver, EDIT_CHECKS::KEEPS_LENGTH), upper);
}

void replace_run(const MEMBER_HOW& how) {
    STR_DATA& data = edited_str(how.call, how.receiver, EDIT_CHECKS::CHANGES_LENGTH);
    // A released argument has no text to read.
    how.call.check(check_all_args_defined(how.call.args));
    const char* pattern = arg_text(how.call, 0).text();
    const char* replacement = arg_text(how.call, 1).text();
    data.restart_reading();
    if (how.from_end()) {
        data.text.replace_last(pattern, replacement, how.all());
    } else {
        data.text.replace(pattern, replacement, how.all());
    }
}

void flip(const MEMBER_HOW& how) {
    STR_DATA& data = edited_str(how.call, how.receiver, EDIT_CHECKS::CHANGES_LENGTH);
    data.restart_reading();
    data.text.reverse();
}

// A trim of these ends; without arguments of the whitespace.
template <TRIMMED_ENDS ENDS, bool DEFAULTS>
void trim_run(const MEMBER_HOW& how) {
    trim(how.call, how.receiver, ENDS, DEFAULTS);
}

void set_run(const MEMBER_HOW& how) { set_chars(how.call, how.receiver, how.from_end()); }
void set_stretch_run(const MEMBER_HOW& how) { set_stretch(how.call, how.receiver, how.from_end()); }
void insert_run(const MEMBER_HOW& how) { insert_texts(how.call, how.receiver, how.from_end()); }
void insert_at_end_run(const MEMBER_HOW& how) { insert_at_end(how.call, how.receiver, how.from_end()); }
void delete_run(const MEMBER_HOW& how) { delete_chars(how.call, how.receiver, how.from_end()); }
void delete_end_run(const MEMBER_HOW& how) { delete_end(how.call, how.receiver, how.from_end()); }
void delete_stretch_run(const MEMBER_HOW& how) { delete_stretch(how.call, how.receiver, how.from_end()); }

}  // namespace

std::vector<MEMBER_METHOD> str_editing_rows() {
    const DIRECTION backward = DIRECTION::BACKWARD;
    return {
        {{"repl", ARGUMENTS::EXACTLY, "str;str;"}, replace_run},
        {{"Repl", ARGUMENTS::EXACTLY, "str;str;"}, replace_run, backward},
        {{"repl_all", ARGUMENTS::EXACTLY, "str;str;"}, replace_run, DIRECTION::FORWARD, MATCHES::ALL},
        {{"Repl_all", ARGUMENTS::EXACTLY, "str;str;"}, replace_run, backward, MATCHES::ALL},
        {{"set"}, set_run},
        {{"Set"}, set_run, backward},
        {{"setp", ARGUMENTS::EXACTLY, "int;int;str;"}, set_stretch_run},
        {{"Setp", ARGUMENTS::EXACTLY, "int;int;str;"}, set_stretch_run, backward},
        {{"chop", ARGUMENTS::NONE}, trim_run<TRIMMED_ENDS::START, true>},
        {{"chop"}, trim_run<TRIMMED_ENDS::START, false>},
        {{"Chop", ARGUMENTS::NONE}, trim_run<TRIMMED_ENDS::END, true>},
        {{"Chop"}, trim_run<TRIMMED_ENDS::END, false>},
        {{"cChop", ARGUMENTS::NONE}, trim_run<TRIMMED_ENDS::BOTH, true>},
        {{"cChop"}, trim_run<TRIMMED_ENDS::BOTH, false>},
        {{"tolower", ARGUMENTS::NONE}, [](const MEMBER_HOW& how) { change_case(how.call, how.receiver, false); }},
        {{"toupper", ARGUMENTS::NONE}, [](const MEMBER_HOW& how) { change_case(how.call, how.receiver, true); }},
        {{"flip", ARGUMENTS::NONE}, flip},
        // ins0 puts the texts before the text, Ins0 after it.
        {{"ins0"}, insert_at_end_run},
        {{"Ins0"}, insert_at_end_run, backward},
        {{"ins"}, insert_run},
        {{"Ins"}, insert_run, backward},
        // del0 deletes the first character, Del0 the last.
        {{"del0", ARGUMENTS::NONE}, delete_end_run},
        {{"Del0", ARGUMENTS::NONE}, delete_end_run, backward},
        {{"delp", ARGUMENTS::EXACTLY, "int;int;"}, delete_stretch_run},
        {{"Delp", ARGUMENTS::EXACTLY, "int;int;"}, delete_stretch_run, backward},
        // del() without arguments belongs to the methods of any.
        {{"del", ARGUMENTS::SOME}, delete_run},
        {{"Del"}, delete_run, backward},
    };
}

// Only the ASCII letters change; any character not yet in the wanted case
// unsets the read pointer, even when it cannot change.
void change_text_case(STR_DATA& data, bool upper) {
    int length = data.text.length();
    const char* text = data.text.text();
    for (int i = 0; i < length; i++) {
        if (upper ? is_upper_ascii(text[i]) : is_lower_ascii(text[i])) continue;
        data.restart_reading();
        data.text.change_ascii_case(upper);
        return;
    }
}
