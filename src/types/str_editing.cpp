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

void trim(const MEMBER_CALL& call, CALL_ARG receiver, bool defaults) {
    STR_DATA& data = edited_str(call, receiver, EDIT_CHECKS::CHANGES_LENGTH);
    std::vector<const char*> texts;
    if (defaults) {
        texts.assign(std::begin(default_trimmed), std::end(default_trimmed));
    } else {
        for (int i = 0; i < call.args->count; i++) call.check(check_arg_type(call.args, i, TYPE_LETTER::STR, true));
        for (int i = 0; i < call.args->count; i++) texts.push_back(arg_text(call, i).text());
    }
    char which = call.args->key.char_at(0);  // chop, Chop, cChop
    int count = static_cast<int>(texts.size());
    data.restart_reading();
    if (which != 'C') data.text.strip_leading(texts.data(), count);
    if (which != 'c' || call.args->key.char_at(1) == 'C') data.text.strip_trailing(texts.data(), count);
}

bool is_lower_ascii(char c) { return c >= 'a' && c <= 'z'; }
bool is_upper_ascii(char c) { return c >= 'A' && c <= 'Z'; }

// Only the ASCII letters change; any character not yet in the wanted case
// unsets the read pointer, even when it cannot change.
void change_case(const MEMBER_CALL& call, CALL_ARG receiver, bool upper) {
    STR_DATA& data = edited_str(call, receiver, EDIT_CHECKS::KEEPS_LENGTH);
    int length = data.text.length();
    const char* text = data.text.text();
    for (int i = 0; i < length; i++) {
        char c = text[i];
        if (upper ? is_upper_ascii(c) : is_lower_ascii(c)) continue;
        data.restart_reading();
        if (upper && is_lower_ascii(c)) data.text.set_char(i, static_cast<char>(c - 'a' + 'A'));
        if (!upper && is_upper_ascii(c)) data.text.set_char(i, static_cast<char>(c - 'A' + 'a'));
    }
}

}  // namespace

bool str_replace_procedures(const MEMBER_CALL& call, CALL_ARG receiver) {
    const CALL_ARGS* args = call.args;
    bool first = key_is(args, "repl" SIGNATURE_SEPARATOR_TEXT "str;str;" SIGNATURE_SEPARATOR_TEXT);
    bool last = !first && key_is(args, "Repl" SIGNATURE_SEPARATOR_TEXT "str;str;" SIGNATURE_SEPARATOR_TEXT);
    bool all_first =
        !first && !last && key_is(args, "repl_all" SIGNATURE_SEPARATOR_TEXT "str;str;" SIGNATURE_SEPARATOR_TEXT);
    bool all_last = !first && !last && !all_first &&
                    key_is(args, "Repl_all" SIGNATURE_SEPARATOR_TEXT "str;str;" SIGNATURE_SEPARATOR_TEXT);
    if (!first && !last && !all_first && !all_last) return false;
    STR_DATA& data = edited_str(call, receiver, EDIT_CHECKS::CHANGES_LENGTH);
    // A released argument has no text to read.
    call.check(check_all_args_defined(call.args));
    const char* pattern = arg_text(call, 0).text();
    const char* replacement = arg_text(call, 1).text();
    data.restart_reading();
    if (first || all_first) {
        data.text.replace(pattern, replacement, all_first);
    } else {
        data.text.replace_last(pattern, replacement, all_last);
    }
    return true;
}

bool str_set_procedures(const MEMBER_CALL& call, CALL_ARG receiver) {
    const CALL_ARGS* args = call.args;
    if (key_starts(args, "set" SIGNATURE_SEPARATOR_TEXT) || key_starts(args, "Set" SIGNATURE_SEPARATOR_TEXT)) {
        set_chars(call, receiver, args->key.char_at(0) == 'S');
        return true;
    }
    if (key_is(args, "setp" SIGNATURE_SEPARATOR_TEXT "int;int;str;" SIGNATURE_SEPARATOR_TEXT) ||
        key_is(args, "Setp" SIGNATURE_SEPARATOR_TEXT "int;int;str;" SIGNATURE_SEPARATOR_TEXT)) {
        set_stretch(call, receiver, args->key.char_at(0) == 'S');
        return true;
    }
    return false;
}

bool str_trim_procedures(const MEMBER_CALL& call, CALL_ARG receiver) {
    const CALL_ARGS* args = call.args;
    if (key_is(args, "chop" SIGNATURE_SEPARATOR_TEXT) || key_is(args, "Chop" SIGNATURE_SEPARATOR_TEXT) ||
        key_is(args, "cChop" SIGNATURE_SEPARATOR_TEXT)) {
        trim(call, receiver, true);
        return true;
    }
    if (key_starts(args, "chop" SIGNATURE_SEPARATOR_TEXT) || key_starts(args, "Chop" SIGNATURE_SEPARATOR_TEXT) ||
        key_starts(args, "cChop" SIGNATURE_SEPARATOR_TEXT)) {
        trim(call, receiver, false);
        return true;
    }
    return false;
}

bool str_case_procedures(const MEMBER_CALL& call, CALL_ARG receiver) {
    if (key_is(call.args, "tolower" SIGNATURE_SEPARATOR_TEXT) ||
        key_is(call.args, "toupper" SIGNATURE_SEPARATOR_TEXT)) {
        change_case(call, receiver, call.args->key.char_at(2) == 'u');
        return true;
    }
    if (key_is(call.args, "flip" SIGNATURE_SEPARATOR_TEXT)) {
        STR_DATA& data = edited_str(call, receiver, EDIT_CHECKS::CHANGES_LENGTH);
        data.restart_reading();
        data.text.reverse();
        return true;
    }
    return false;
}

bool str_position_procedures(const MEMBER_CALL& call, CALL_ARG receiver) {
    const CALL_ARGS* args = call.args;
    if (key_starts(args, "Ins0" SIGNATURE_SEPARATOR_TEXT) || key_starts(args, "ins0" SIGNATURE_SEPARATOR_TEXT)) {
        insert_at_end(call, receiver, args->key.char_at(0) == 'I');
        return true;
    }
    if (key_starts(args, "ins" SIGNATURE_SEPARATOR_TEXT) || key_starts(args, "Ins" SIGNATURE_SEPARATOR_TEXT)) {
        insert_texts(call, receiver, args->key.char_at(0) == 'I');
        return true;
    }
    if (key_is(args, "del0" SIGNATURE_SEPARATOR_TEXT) || key_is(args, "Del0" SIGNATURE_SEPARATOR_TEXT)) {
        delete_end(call, receiver, args->key.char_at(0) == 'D');
        return true;
    }
    if (key_is(args, "delp" SIGNATURE_SEPARATOR_TEXT "int;int;" SIGNATURE_SEPARATOR_TEXT) ||
        key_is(args, "Delp" SIGNATURE_SEPARATOR_TEXT "int;int;" SIGNATURE_SEPARATOR_TEXT)) {
        delete_stretch(call, receiver, args->key.char_at(0) == 'D');
        return true;
    }
    // del() without arguments belongs to the methods of any.
    if ((key_starts(args, "del" SIGNATURE_SEPARATOR_TEXT) && !key_is(args, "del" SIGNATURE_SEPARATOR_TEXT)) ||
        key_starts(args, "Del" SIGNATURE_SEPARATOR_TEXT)) {
        delete_chars(call, receiver, args->key.char_at(0) == 'D');
        return true;
    }
    return false;
}
