// The two handlers of `str`, their tables, and its access members: the
// call of the value itself, size, get, get0, getp, str and args with their
// twins counting from the end. The rows of the other members come from
// their units.
#include <climits>
#include <cstring>

#include "base/fast_paths.h"
#include "base/messages.h"
#include "base/str_data.h"
#include "base/run_scoped.h"
#include "front/display.h"
#include "number/big_int.h"
#include "types/str_methods.h"
#include "types/stream_members.h"
#include "types/type_methods.h"
#include "object/signature.h"

namespace {

// The display names of the latest function and procedure calls.
RUN_SCOPED<LATEST_CALL_NAME> function_name("str");
RUN_SCOPED<LATEST_CALL_NAME> procedure_name("str");

const STRING& text_of(OBJECT* value) { return value->data.str->text; }

// A new empty str appended to the results as a function result.
STR_DATA& new_result_str(RESULT_LIST* results) {
    OBJECT* made = new OBJECT(TYPE_LETTER::STR);
    results->append(CALL_ARG(made, PASS::CONSTANT_RESULT, true));
    return *made->data.str;
}

// The position that index argument i names, which must lie in the text.
int checked_position(const MEMBER_CALL& call, int i, int length, bool from_end) {
    call.check(check_arg_type(call.args, i, TYPE_LETTER::INT, true));
    long long position = str_position(int_value_32(call.arg(i)), length, from_end);
    if (position < 0 || position >= length) infeasible_position(call, position);
    return static_cast<int>(position);
}

void get_chars(const MEMBER_CALL& call, CALL_ARG receiver, RESULT_LIST* results, bool from_end) {
    const STRING& text = text_of(call.receiver_value(receiver, false));
    call.check(check_arg_count_range(call.args, 1, -1));
    for (int i = 0; i < call.args->count; i++) {
        int position = checked_position(call, i, text.length(), from_end);
        results->append(CALL_ARG::of_char(text.char_at(position)));
    }
}

void get_end_char(const MEMBER_CALL& call, CALL_ARG receiver, RESULT_LIST* results, bool last) {
    const STRING& text = text_of(call.receiver_value(receiver, true));
    results->append(CALL_ARG::of_char(text.char_at(last ? text.length() - 1 : 0)));
}

void picked_chars(const MEMBER_CALL& call, CALL_ARG receiver, RESULT_LIST* results) {
    const STRING& text = text_of(call.receiver_value(receiver, false));
    STR_DATA& made = new_result_str(results);
    for (int i = 0; i < call.args->count; i++) {
        int position = checked_position(call, i, text.length(), false);
        made.restart_reading();
        made.text.append_char(text.char_at(position));
    }
}

void get_stretch(const MEMBER_CALL& call, CALL_ARG receiver, RESULT_LIST* results, bool from_end) {
    const STRING& text = text_of(call.receiver_value(receiver, false));
    STR_DATA& made = new_result_str(results);
    int first = stretch_end(call, 0, text.length(), from_end);
    int second = stretch_end(call, 1, text.length(), from_end);
    made.restart_reading();
    made.text = first < second ? text.substring(first, second) : text.substring(second, first);
}

void all_chars(const MEMBER_CALL& call, CALL_ARG receiver, RESULT_LIST* results) {
    const STRING& text = text_of(call.receiver_value(receiver, false));
    int length = text.length();
    const char* bytes = text.text();
    for (int i = 0; i < length; i++) results->append(CALL_ARG::of_char(bytes[i]));
}

void make_from_values(const MEMBER_HOW& how) {
    // A new str made of the arguments' texts; the receiver plays no part.
    STR_DATA& made = new_result_str(how.results);
    write_stream_values(how.call, made, STREAM_KIND::STRING_STREAM, 0);
}

void size(const MEMBER_HOW& how) {
    how.results->append(CALL_ARG::of_int(text_of(how.call.receiver_value(how.receiver, false)).length()));
}

// The input members do as statements what they do as functions.
void read_as_statement(const MEMBER_HOW& how) {
    (void)builtin_str_functions(how.call.node, how.call.args, nullptr, how.receiver, how.context);
}

std::vector<MEMBER_METHOD> function_rows() {
    std::vector<MEMBER_METHOD> rows{
        {{""}, make_from_values},
        {{"size", ARGUMENTS::NONE}, size},
        // get0 gives the first character, Get0 the last.
        {{"get0", ARGUMENTS::NONE},
         [](const MEMBER_HOW& how) { get_end_char(how.call, how.receiver, how.results, how.from_end()); }},
        {{"Get0", ARGUMENTS::NONE},
         [](const MEMBER_HOW& how) { get_end_char(how.call, how.receiver, how.results, how.from_end()); },
         DIRECTION::BACKWARD},
        {{"get"}, [](const MEMBER_HOW& how) { get_chars(how.call, how.receiver, how.results, how.from_end()); }},
        {{"Get"},
         [](const MEMBER_HOW& how) { get_chars(how.call, how.receiver, how.results, how.from_end()); },
         DIRECTION::BACKWARD},
        {{"str"}, [](const MEMBER_HOW& how) { picked_chars(how.call, how.receiver, how.results); }},
        {{"getp", ARGUMENTS::EXACTLY, "int;int;"},
         [](const MEMBER_HOW& how) { get_stretch(how.call, how.receiver, how.results, how.from_end()); }},
        {{"Getp", ARGUMENTS::EXACTLY, "int;int;"},
         [](const MEMBER_HOW& how) { get_stretch(how.call, how.receiver, how.results, how.from_end()); },
         DIRECTION::BACKWARD},
        {{"args", ARGUMENTS::NONE}, [](const MEMBER_HOW& how) { all_chars(how.call, how.receiver, how.results); }},
    };
    append_rows(rows, str_search_rows());
    append_rows(rows, str_conversion_rows());
    append_rows(rows, stream_function_rows(STREAM_KIND::STRING_STREAM));
    return rows;
}

std::vector<MEMBER_METHOD> procedure_rows() {
    std::vector<MEMBER_METHOD> rows{
        {{""}, [](const MEMBER_HOW& how) { rewrite_called_str(how.call, how.receiver); }},
        {{"in"}, read_as_statement},
        {{"pin"}, read_as_statement},
        {{"sin"}, read_as_statement},
        {{"inl"}, read_as_statement},
    };
    append_rows(rows, str_editing_rows());
    append_rows(rows, stream_procedure_rows(STREAM_KIND::STRING_STREAM));
    return rows;
}

const MEMBER_METHOD_TABLE str_functions(function_rows());
const MEMBER_METHOD_TABLE str_procedures(procedure_rows());

// A method of str that runs in place, with the key that its handler notes:
// a test of the whole text, its reading as an int, a change of case or a
// split at the whitespace. The edit keeps the length, so a walk of the text
// does not refuse it.
struct STR_IN_PLACE : IN_PLACE_METHOD {
    const char* name;
    const char* key;
    bool (*test)(const STRING& text);
    bool upper;
    bool typed = false;
};

bool test_in_place(const IN_PLACE_METHOD& method, CALL_ARG receiver, bool& truth, RESULT_LIST*) {
    const auto& row = static_cast<const STR_IN_PLACE&>(method);
    OBJECT* value = plain_receiver_value(receiver, TYPE_LETTER::STR);
    if (value == nullptr) return false;
    function_name.note_fixed(row.key);
    truth = row.test(value->data.str->text);
    return true;
}

bool change_case_in_place(const IN_PLACE_METHOD& method, CALL_ARG receiver, bool&, RESULT_LIST*) {
    const auto& row = static_cast<const STR_IN_PLACE&>(method);
    OBJECT* value = plain_receiver_value(receiver, TYPE_LETTER::STR);
    if (value == nullptr || !plainly_mutable(receiver)) return false;
    procedure_name.note_fixed(row.key);
    change_text_case(*value->data.str, row.upper);
    return true;
}

// The int that the text reads as; a text that is no int is refused by the
// handler.
bool int_in_place(const IN_PLACE_METHOD& method, CALL_ARG receiver, bool&, RESULT_LIST* results) {
    const auto& row = static_cast<const STR_IN_PLACE&>(method);
    OBJECT* value = plain_receiver_value(receiver, TYPE_LETTER::STR);
    if (value == nullptr || !value->data.str->text.is_integer()) return false;
    function_name.note_fixed(row.key);
    results->append(int_of_text(value->data.str->text));
    return true;
}

// The same int as a machine word, where the text is a plain decimal one
// that a word holds; every other text (no int, a longer one, one whose
// spelling the int keeps) is left to the handler.
bool int_word_in_place(const IN_PLACE_METHOD& method, CALL_ARG receiver, long long& value) {
    const auto& row = static_cast<const STR_IN_PLACE&>(method);
    OBJECT* str = plain_receiver_value(receiver, TYPE_LETTER::STR);
    if (str == nullptr || !plain_word_of_text(str->data.str->text, value)) return false;
    function_name.note_fixed(row.key);
    return true;
}

// The items of the text, texts for split and values for anysplit. The cut
// is the split's fast path: with the fast paths off the handler's token
// reader cuts them, so that the two are checked against each other.
bool split_in_place(const IN_PLACE_METHOD& method, CALL_ARG receiver, bool&, RESULT_LIST* results) {
    const auto& row = static_cast<const STR_IN_PLACE&>(method);
    OBJECT* value = fast_paths_on ? plain_receiver_value(receiver, TYPE_LETTER::STR) : nullptr;
    if (value == nullptr) return false;
    function_name.note_fixed(row.key);
    split_str_at_whitespace(*value->data.str, results, row.typed);
    return true;
}

#define STR_KEY(name) name SIGNATURE_SEPARATOR_TEXT
const STR_IN_PLACE str_in_place_rows[] = {
    {{IN_PLACE_FORM::TRUTH, test_in_place}, "isupper", STR_KEY("isupper"), text_all_upper, false},
    {{IN_PLACE_FORM::TRUTH, test_in_place}, "islower", STR_KEY("islower"), text_all_lower, false},
    {{IN_PLACE_FORM::TRUTH, test_in_place}, "isalpha", STR_KEY("isalpha"), text_all_alpha, false},
    {{IN_PLACE_FORM::TRUTH, test_in_place}, "isdigit", STR_KEY("isdigit"), text_all_digits, false},
    {{IN_PLACE_FORM::TRUTH, test_in_place}, "isint", STR_KEY("isint"), text_is_integer, false},
    {{IN_PLACE_FORM::TRUTH, test_in_place}, "isreal", STR_KEY("isreal"), text_is_real, false},
    {{IN_PLACE_FORM::VALUE, int_in_place, int_word_in_place}, "int", STR_KEY("int"), nullptr, false},
    {{IN_PLACE_FORM::PROCEDURE, change_case_in_place}, "tolower", STR_KEY("tolower"), nullptr, false},
    {{IN_PLACE_FORM::PROCEDURE, change_case_in_place}, "toupper", STR_KEY("toupper"), nullptr, true},
    {{IN_PLACE_FORM::VALUE, split_in_place}, "split", STR_KEY("split"), nullptr, false, false},
    {{IN_PLACE_FORM::VALUE, split_in_place}, "anysplit", STR_KEY("anysplit"), nullptr, false, true},
};
#undef STR_KEY

}  // namespace

const IN_PLACE_METHOD* str_in_place_method(const char* name, IN_PLACE_FORM form) {
    return in_place_row(str_in_place_rows, name, form);
}

void infeasible_position(const MEMBER_CALL& call, long long position) {
    long long shown = position > INT_MAX ? INT_MAX : position < INT_MIN ? INT_MIN : position;
    call.fail(STRING(0, message_text("unzarg"), static_cast<int>(shown)).text());
}

int stretch_end(const MEMBER_CALL& call, int i, int length, bool from_end) {
    long long position = str_position(str_index_value(call.arg(i)), length, from_end);
    if (position < 0 || position >= length) infeasible_position(call, position);
    return static_cast<int>(position);
}

int str_index_value(OBJECT* int_object) {
    if (int_object == nullptr || lower_letter(int_object->type) != TYPE_LETTER::INT || !int_object->is_defined())
        return 0;
    return int_value_32(int_object);
}

bool builtin_str_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver,
                           CALL_ARG context) {
    function_name.note(*args);
    MEMBER_CALL call{node, args, &function_name, ROUTINE_KIND::FUNCTION};
    return run_member_method(str_functions, call, receiver, context, results);
}

bool builtin_str_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver, CALL_ARG context) {
    procedure_name.note(*args);
    MEMBER_CALL call{node, args, &procedure_name, ROUTINE_KIND::PROCEDURE};
    return run_member_method(str_procedures, call, receiver, context, nullptr);
}

void note_str_function(const char* key) { function_name.note_fixed(key); }
