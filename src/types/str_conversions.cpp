// The str conversions and character tests: int and real read the text as
// a number, isint and isreal tell whether they would, and isupper,
// islower, isalpha and isdigit test every character (ASCII classes only).
#include "base/messages.h"
#include "base/str_data.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "types/str_methods.h"
#include "object/signature.h"

namespace {

// A real text whose exponent would build an enormous number is refused
// like any other text that is no real.
bool is_real_text(const STRING& text) { return text.is_real() && real_text_exponent_fits(text.text()); }

[[noreturn]] void not_a_number(const MEMBER_CALL& call, MESSAGE_KEY key, const STRING& text) {
    call.fail(STRING(0, message_text(key), text.text()).text());
}

}  // namespace

bool str_conversion_functions(const MEMBER_CALL& call, CALL_ARG receiver, RESULT_LIST* results) {
    const CALL_ARGS* args = call.args;
    enum class TEST { NONE, UPPER, LOWER, ALPHA, DIGIT, INTEGER, REAL } test = TEST::NONE;
    bool to_int = key_is(args, "int" SIGNATURE_SEPARATOR_TEXT);
    bool to_real = !to_int && key_is(args, "real" SIGNATURE_SEPARATOR_TEXT);
    if (to_int || to_real) {
        const STRING& text = call.receiver_value(receiver, false)->data.str->text;
        if (to_int) {
            if (!text.is_integer()) not_a_number(call, "zeiketxxxkeiint", text);
            results->append(CALL_ARG::of_int(BIG_INT(text.text()), PASS::LITERAL));
        } else {
            if (!is_real_text(text)) not_a_number(call, "zeiketxxxkeirea", text);
            results->append(CALL_ARG::of_real(BIG_REAL(text.text())));
        }
        return true;
    }
    if (key_is(args, "isupper" SIGNATURE_SEPARATOR_TEXT))
        test = TEST::UPPER;
    else if (key_is(args, "islower" SIGNATURE_SEPARATOR_TEXT))
        test = TEST::LOWER;
    else if (key_is(args, "isalpha" SIGNATURE_SEPARATOR_TEXT))
        test = TEST::ALPHA;
    else if (key_is(args, "isdigit" SIGNATURE_SEPARATOR_TEXT))
        test = TEST::DIGIT;
    else if (key_is(args, "isint" SIGNATURE_SEPARATOR_TEXT))
        test = TEST::INTEGER;
    else if (key_is(args, "isreal" SIGNATURE_SEPARATOR_TEXT))
        test = TEST::REAL;
    if (test == TEST::NONE) return false;
    const STRING& text = call.receiver_value(receiver, false)->data.str->text;
    bool truth = false;
    switch (test) {
    case TEST::UPPER: truth = text.all_upper(); break;
    case TEST::LOWER: truth = text.all_lower(); break;
    case TEST::ALPHA: truth = text.all_alpha(); break;
    case TEST::DIGIT: truth = text.all_digits(); break;
    case TEST::INTEGER: truth = text.is_integer(); break;
    case TEST::REAL: truth = is_real_text(text); break;
    case TEST::NONE: break;
    }
    results->append(CALL_ARG::of_bool(truth ? 1 : 0, PASS::LITERAL));
    return true;
}
