// The methods of char: the four classification functions and the
// procedures that set a char from another or change its case in place.
// Only the ASCII letters and digits belong to a class; the bytes from 0x80
// up belong to none and never change case.
#include "base/run_scoped.h"
#include "eval/method_table.h"
#include "front/display.h"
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

}  // namespace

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
    bool lower = procedure->change == CHAR_CHANGE::LOWER;
    bool upper = procedure->change == CHAR_CHANGE::UPPER;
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
