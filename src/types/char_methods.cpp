// The methods of char: the four classification functions and the
// procedures that set a char from another or change its case in place.
// Only the ASCII letters and digits belong to a class; the bytes from 0x80
// up belong to none and never change case.
#include <cstring>

#include "base/run_scoped.h"
#include "eval/method_table.h"
#include "front/display.h"
#include "object/signature.h"
#include "types/member_call.h"
#include "types/type_methods.h"

namespace {

// The display names of the latest function and procedure calls.
RUN_SCOPED<LATEST_CALL_NAME> function_name("char");
RUN_SCOPED<LATEST_CALL_NAME> procedure_name("char");

bool is_upper_ascii(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower_ascii(char c) { return c >= 'a' && c <= 'z'; }
bool is_alpha_ascii(char c) { return is_upper_ascii(c) || is_lower_ascii(c); }
bool is_digit_ascii(char c) { return c >= '0' && c <= '9'; }

struct CHAR_CLASS {
    METHOD_PATTERN pattern;
    bool (*test)(char);
};

const METHOD_TABLE<CHAR_CLASS> char_classes{
    {{"isupper", ARGUMENTS::NONE}, is_upper_ascii},
    {{"islower", ARGUMENTS::NONE}, is_lower_ascii},
    {{"isalpha", ARGUMENTS::NONE}, is_alpha_ascii},
    {{"isdigit", ARGUMENTS::NONE}, is_digit_ascii},
};

// What a procedure of char does to the receiver.
enum class CHAR_CHANGE { SET, LOWER, UPPER };

struct CHAR_PROCEDURE {
    METHOD_PATTERN pattern;
    CHAR_CHANGE change;
};

const METHOD_TABLE<CHAR_PROCEDURE> char_procedures{
    {{"", ARGUMENTS::EXACTLY, "char;"}, CHAR_CHANGE::SET},
    {{"tolower", ARGUMENTS::NONE}, CHAR_CHANGE::LOWER},
    {{"toupper", ARGUMENTS::NONE}, CHAR_CHANGE::UPPER},
};

// The char after a change of case; only ASCII letters change.
char changed_case(char c, CHAR_CHANGE change) {
    if (change == CHAR_CHANGE::LOWER && is_upper_ascii(c)) return static_cast<char>(c - 'A' + 'a');
    if (change == CHAR_CHANGE::UPPER && is_lower_ascii(c)) return static_cast<char>(c - 'a' + 'A');
    return c;
}

// A method of char that runs in place, with the key that its handler
// notes: a class test, or a change of case.
struct CHAR_IN_PLACE : IN_PLACE_METHOD {
    const char* name;
    const char* key;
    bool (*test)(char);
    CHAR_CHANGE change;
};

bool test_in_place(const IN_PLACE_METHOD& method, CALL_ARG receiver, bool& truth, RESULT_LIST*) {
    const auto& row = static_cast<const CHAR_IN_PLACE&>(method);
    OBJECT* value = plain_receiver_value(receiver, TYPE_LETTER::CHAR);
    // The empty char, byte 0, has no class: the handler refuses it.
    if (value == nullptr || value->char_value() == 0) return false;
    function_name.note_fixed(row.key);
    truth = row.test(value->char_value());
    return true;
}

bool change_in_place(const IN_PLACE_METHOD& method, CALL_ARG receiver, bool&, RESULT_LIST*) {
    const auto& row = static_cast<const CHAR_IN_PLACE&>(method);
    OBJECT* value = plain_receiver_value(receiver, TYPE_LETTER::CHAR);
    if (value == nullptr || !plainly_mutable(receiver)) return false;
    procedure_name.note_fixed(row.key);
    char c = value->char_value();
    char changed = changed_case(c, row.change);
    if (changed != c) value->set_char_value(changed);
    return true;
}

#define CHAR_KEY(name) name SIGNATURE_SEPARATOR_TEXT
const CHAR_IN_PLACE char_in_place_rows[] = {
    {{IN_PLACE_FORM::TRUTH, test_in_place}, "isupper", CHAR_KEY("isupper"), is_upper_ascii, CHAR_CHANGE::SET},
    {{IN_PLACE_FORM::TRUTH, test_in_place}, "islower", CHAR_KEY("islower"), is_lower_ascii, CHAR_CHANGE::SET},
    {{IN_PLACE_FORM::TRUTH, test_in_place}, "isalpha", CHAR_KEY("isalpha"), is_alpha_ascii, CHAR_CHANGE::SET},
    {{IN_PLACE_FORM::TRUTH, test_in_place}, "isdigit", CHAR_KEY("isdigit"), is_digit_ascii, CHAR_CHANGE::SET},
    {{IN_PLACE_FORM::PROCEDURE, change_in_place}, "tolower", CHAR_KEY("tolower"), nullptr, CHAR_CHANGE::LOWER},
    {{IN_PLACE_FORM::PROCEDURE, change_in_place}, "toupper", CHAR_KEY("toupper"), nullptr, CHAR_CHANGE::UPPER},
};
#undef CHAR_KEY

}  // namespace

const IN_PLACE_METHOD* char_in_place_method(const char* name, IN_PLACE_FORM form) {
    return in_place_row(char_in_place_rows, name, form);
}

bool builtin_char_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver) {
    function_name.note(*args);
    MEMBER_CALL call{node, args, &function_name, ROUTINE_KIND::FUNCTION};
    const CHAR_CLASS* entry = char_classes.find(*args, node);
    if (entry == nullptr) return false;
    char c = call.receiver_value(receiver, true)->char_value();
    results->append(CALL_ARG::of_bool(entry->test(c) ? 1 : 0, PASS::LITERAL));
    return true;
}

bool builtin_char_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    procedure_name.note(*args);
    MEMBER_CALL call{node, args, &procedure_name, ROUTINE_KIND::PROCEDURE};
    const CHAR_PROCEDURE* procedure = char_procedures.find(*args, node);
    if (procedure == nullptr) return false;
    bool set = procedure->change == CHAR_CHANGE::SET;
    OBJECT* value = call.receiver_value(receiver, false);
    // A released argument has no byte to copy.
    if (set) call.check(check_arg_defined(args, 0));
    check_mutable(node, receiver, "char", args->key.text(), true);
    char c = value->char_value();
    char changed = set ? call.arg(0)->char_value() : changed_case(c, procedure->change);
    if (set || changed != c) value->set_char_value(changed);
    return true;
}
