// The str search functions: find_str and find_str_all look for texts,
// find and find_all run a piece of code on each character, def tells
// whether a text occurs; the capitalised twins search from the end. Every
// position reported counts from the start.
#include <string.h>

#include <algorithm>
#include <string>

#include "base/messages.h"
#include "base/str_data.h"
#include "eval/eval_args.h"
#include "object/code_value.h"
#include "types/str_methods.h"
#include "object/signature.h"

namespace {

const STRING& receiver_text(const MEMBER_CALL& call, CALL_ARG receiver) {
    return call.receiver_value(receiver, false)->data.str->text;
}

// Starts of the occurrences of the needle in the text, each found at or
// after the end of the one before (none overlap), the first only unless
// `all`. The platform's memmem searches in linear time.
template <class FOUND>
void forward_occurrences(const char* text, int length, const char* needle, int k, bool all, FOUND found) {
    if (k == 0 || k > length) return;
    int at = 0;
    while (at <= length - k) {
        const void* hit = memmem(text + at, length - at, needle, k);
        if (hit == nullptr) return;
        int start = static_cast<int>(static_cast<const char*>(hit) - text);
        found(start);
        if (!all) return;
        at = start + k;
    }
}

// From the end: the last occurrence first, then the last that ends before
// its start, and so on. Searched forward in the reversed text, where those
// are the first occurrences of the reversed needle.
void find_from_end(const STRING& text, const STRING& needle, bool all, RESULT_LIST* results) {
    int n = text.length();
    int k = needle.length();
    if (k == 0 || k > n) return;
    std::string reversed_text(text.text(), n);
    std::string reversed_needle(needle.text(), k);
    std::reverse(reversed_text.begin(), reversed_text.end());
    std::reverse(reversed_needle.begin(), reversed_needle.end());
    forward_occurrences(reversed_text.data(), n, reversed_needle.data(), k, all,
                        [&](int r) { results->append(CALL_ARG::of_int(n - r - k)); });
}

void find_texts(const MEMBER_CALL& call, CALL_ARG receiver, RESULT_LIST* results, bool from_end, bool all) {
    const STRING& text = receiver_text(call, receiver);
    for (int i = 0; i < call.args->count; i++) {
        call.check(check_arg_type(call.args, i, TYPE_LETTER::STR, true));
        const STRING& needle = call.arg(i)->data.str->text;
        if (from_end) {
            find_from_end(text, needle, all, results);
        } else {
            forward_occurrences(text.text(), text.length(), needle.text(), needle.length(), all,
                                [&](int start) { results->append(CALL_ARG::of_int(start)); });
        }
    }
}

// The character at position i of the receiver's current text: the code
// may have changed the text, or even released it.
char current_char(CALL_ARG receiver, int i) {
    OBJECT* value = receiver.object->follow_alias_chain_then_reference();
    if (value == nullptr || lower_letter(value->type) != TYPE_LETTER::STR || value->data.str == nullptr) return 0;
    return value->data.str->text.char_at(i);
}

// Whether the code yields true for the char now in the variable.
bool code_selects(const MEMBER_CALL& call, TREE_NODE* code, CALL_ARG context) {
    // Empty curly brackets yield no value.
    if (code->is_empty_node()) call.fail(message_text("erwevacod"));
    CODE_RUNNING running(code);
    EVAL_ARGS values(code, context, true);
    if (values.count == 0) call.fail(message_text("erwevacod"));
    if (values.count > 1) call.fail(message_text("erwcodmitgeneinwer"));
    OBJECT* value = values.value(0);
    if (value == nullptr || lower_letter(value->type) != TYPE_LETTER::BOOL) call.fail(message_text("erwcodmitboower"));
    // An undefined bool selects too: only false does not.
    return value->bool_value() != 0;
}

void find_by_code(const MEMBER_CALL& call, CALL_ARG receiver, CALL_ARG context, RESULT_LIST* results, bool from_end,
                  bool all) {
    int length = receiver_text(call, receiver).length();
    call.check(check_arg_count(call.args, 2));
    call.check(check_all_args_defined(call.args));
    call.check(check_arg_is_variable(call.args, 0, false));
    call.check(check_arg_type(call.args, 1, TYPE_LETTER::CODE, false));
    TREE_NODE* code = call.arg(1)->data.code->code;
    if (code == nullptr) call.fail(message_text("insistlee"));
    OBJECT* variable = call.args->items[0].object;
    if (variable->type == TYPE_LETTER::CALL_ALIAS || variable->type == held_letter(TYPE_LETTER::CALL_ALIAS))
        variable = variable->data.target;
    for (int step = 0; step < length; step++) {
        int i = from_end ? length - 1 - step : step;
        call.check(variable->assign_char(current_char(receiver, i)));
        if (!code_selects(call, code, context)) continue;
        results->append(CALL_ARG::of_int(i));
        if (!all) return;
    }
}

// def: whether the text occurs.
void contains(const MEMBER_HOW& how) {
    const STRING& text = receiver_text(how.call, how.receiver);
    // A released argument has no text to look for.
    how.call.check(check_arg_defined(how.call.args, 0));
    const STRING& needle = how.call.arg(0)->data.str->text;
    bool found = false;
    forward_occurrences(text.text(), text.length(), needle.text(), needle.length(), false, [&](int) { found = true; });
    how.results->append(CALL_ARG::of_bool(found ? 1 : 0, PASS::LITERAL));
}

void texts_run(const MEMBER_HOW& how) { find_texts(how.call, how.receiver, how.results, how.from_end(), how.all()); }

void code_run(const MEMBER_HOW& how) {
    find_by_code(how.call, how.receiver, how.context, how.results, how.from_end(), how.all());
}

}  // namespace

std::vector<MEMBER_METHOD> str_search_rows() {
    return {
        {{"find_str"}, texts_run},
        {{"Find_str"}, texts_run, DIRECTION::BACKWARD},
        {{"find_str_all"}, texts_run, DIRECTION::FORWARD, MATCHES::ALL},
        {{"Find_str_all"}, texts_run, DIRECTION::BACKWARD, MATCHES::ALL},
        {{"find"}, code_run},
        {{"Find"}, code_run, DIRECTION::BACKWARD},
        {{"find_all"}, code_run, DIRECTION::FORWARD, MATCHES::ALL},
        {{"Find_all"}, code_run, DIRECTION::BACKWARD, MATCHES::ALL},
        {{"def", ARGUMENTS::EXACTLY, "str;"}, contains},
    };
}
