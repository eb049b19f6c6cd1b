// The str conversions and character tests: int and real read the text as
// a number, isint and isreal tell whether they would, and isupper,
// islower, isalpha and isdigit test every character (ASCII classes only).
#include <cstddef>

#include "base/messages.h"
#include "base/str_data.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "types/str_methods.h"
#include "object/signature.h"

bool text_all_upper(const STRING& text) { return text.all_upper(); }
bool text_all_lower(const STRING& text) { return text.all_lower(); }
bool text_all_alpha(const STRING& text) { return text.all_alpha(); }
bool text_all_digits(const STRING& text) { return text.all_digits(); }
bool text_is_integer(const STRING& text) { return text.is_integer(); }
// A real text whose exponent would build an enormous number is refused
// like any other text that is no real.
bool text_is_real(const STRING& text) { return text.is_real() && real_text_exponent_fits(text.text()); }

CALL_ARG int_of_text(const STRING& text) {
    long long value;
    if (plain_word_of_text(text, value)) return CALL_ARG::of_int(value);
    return CALL_ARG::of_int(BIG_INT(text.text()), PASS::LITERAL);
}

namespace {

[[noreturn]] void not_a_number(const MEMBER_CALL& call, MESSAGE_KEY key, const STRING& text) {
    call.fail(STRING(0, message_text(key), text.text()).text());
}

const STRING& receiver_text(const MEMBER_HOW& how) {
    return how.call.receiver_value(how.receiver, false)->data.str->text;
}

void to_int(const MEMBER_HOW& how) {
    const STRING& text = receiver_text(how);
    if (!text.is_integer()) not_a_number(how.call, "zeiketxxxkeiint", text);
    how.results->append(int_of_text(text));
}

void to_real(const MEMBER_HOW& how) {
    const STRING& text = receiver_text(how);
    if (!text_is_real(text)) not_a_number(how.call, "zeiketxxxkeirea", text);
    how.results->append(CALL_ARG::of_real(BIG_REAL(text.text())));
}

// A test of the whole text, answered as a bool.
template <bool (*TEST)(const STRING& text)>
void test_text(const MEMBER_HOW& how) {
    how.results->append(CALL_ARG::of_bool(TEST(receiver_text(how)) ? 1 : 0, PASS::LITERAL));
}

}  // namespace

std::vector<MEMBER_METHOD> str_conversion_rows() {
    return {
        {{"int", ARGUMENTS::NONE}, to_int},
        {{"real", ARGUMENTS::NONE}, to_real},
        {{"isupper", ARGUMENTS::NONE}, test_text<text_all_upper>},
        {{"islower", ARGUMENTS::NONE}, test_text<text_all_lower>},
        {{"isalpha", ARGUMENTS::NONE}, test_text<text_all_alpha>},
        {{"isdigit", ARGUMENTS::NONE}, test_text<text_all_digits>},
        {{"isint", ARGUMENTS::NONE}, test_text<text_is_integer>},
        {{"isreal", ARGUMENTS::NONE}, test_text<text_is_real>},
    };
}
