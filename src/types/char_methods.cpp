// The methods of char: the four classification functions and the
// procedures that set a char from another or change its case in place.
// Only the ASCII letters and digits belong to a class; the bytes from 0x80
// up belong to none and never change case.
#include "front/display.h"
#include "types/clear_statics.h"
#include "types/member_call.h"
#include "types/type_methods.h"
#include "object/signature.h"

namespace {

// The display names of the latest function and procedure calls.
LATEST_CALL_NAME function_name("char");
LATEST_CALL_NAME procedure_name("char");

bool is_upper_ascii(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower_ascii(char c) { return c >= 'a' && c <= 'z'; }
bool is_alpha_ascii(char c) { return is_upper_ascii(c) || is_lower_ascii(c); }
bool is_digit_ascii(char c) { return c >= '0' && c <= '9'; }

struct CHAR_CLASS {
    const char* key;
    bool (*test)(char);
};

const CHAR_CLASS char_classes[] = {
    {"isupper" SIGNATURE_SEPARATOR_TEXT, is_upper_ascii},
    {"islower" SIGNATURE_SEPARATOR_TEXT, is_lower_ascii},
    {"isalpha" SIGNATURE_SEPARATOR_TEXT, is_alpha_ascii},
    {"isdigit" SIGNATURE_SEPARATOR_TEXT, is_digit_ascii},
};

}  // namespace

bool builtin_char_functions(TREE_NODE* node, CALL_ARGS* args, RESULT_LIST* results, CALL_ARG receiver) {
    function_name.note(args->key);
    MEMBER_CALL call{node, args, &function_name, ROUTINE_KIND::FUNCTION};
    for (const CHAR_CLASS& entry : char_classes) {
        if (!key_is(args, entry.key)) continue;
        char c = call.receiver_value(receiver, true)->char_value();
        results->append(CALL_ARG::of_bool(entry.test(c) ? 1 : 0, PASS::LITERAL));
        return true;
    }
    return false;
}

bool builtin_char_procedures(TREE_NODE* node, CALL_ARGS* args, CALL_ARG receiver) {
    procedure_name.note(args->key);
    MEMBER_CALL call{node, args, &procedure_name, ROUTINE_KIND::PROCEDURE};
    bool set = key_is(args, SIGNATURE_SEPARATOR_TEXT "char;" SIGNATURE_SEPARATOR_TEXT);
    bool lower = !set && key_is(args, "tolower" SIGNATURE_SEPARATOR_TEXT);
    bool upper = !set && !lower && key_is(args, "toupper" SIGNATURE_SEPARATOR_TEXT);
    if (!set && !lower && !upper) return false;
    OBJECT* value = call.receiver_value(receiver, false);
    // A released argument has no byte to copy.
    if (set) call.check(check_arg_defined(args, 0));
    check_mutable(node, receiver, "char", args->key.text(), true);
    char c = value->char_value();
    if (set) {
        value->set_char_value(call.arg(0)->char_value());
    } else if (lower && is_upper_ascii(c)) {
        value->set_char_value(static_cast<char>(c - 'A' + 'a'));
    } else if (upper && is_lower_ascii(c)) {
        value->set_char_value(static_cast<char>(c - 'a' + 'A'));
    }
    return true;
}

void char_clear_statics() {
    function_name.clear();
    procedure_name.clear();
}
