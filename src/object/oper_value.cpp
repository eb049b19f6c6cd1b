/*
 * Looks up one- and two-character texts in two fixed operator tables and splits a text into the
 * two characters of an operator value.
 */
#include "object/oper_value.h"

#include <cstring>

#include "base/build_settings.h"
#include "base/messages.h"
#include "object/object_message.h"

namespace {

const char one_character_operators[] = "+-*/%^!<>=@~?$";

// Searched in this order; the last two only with the build setting.
const char two_character_operators[][3] = {
    "**", "..", ".:", ":.", "||", "&&", "==", "!=", "@@", "!@", "??",
    "!?", "<=", ">=", "+=", "-=", "*=", "/=", "%=", "^=", ";;", ",,",
};
// The index of ";;" in the table above: a new plain operator goes before it and raises this count.
const int plain_two_character_count = 20;

}  // namespace

bool is_operator(char first, char second) {
    // strchr also finds the closing 0 of the table, so a `first` of 0 is ruled out beforehand.
    if (second == 0) return first != 0 && std::strchr(one_character_operators, first) != nullptr;
    int count = double_separators_enabled() ? plain_two_character_count + 2 : plain_two_character_count;
    for (int i = 0; i < count; ++i)
        if (two_character_operators[i][0] == first && two_character_operators[i][1] == second) return true;
    return false;
}

const char* oper_from_text(char& first, char& second, const char* text, bool check) {
    std::size_t length = std::strlen(text);
    if (check) {
        if (length < 1 || length > 2) return message_text("argmuslae1ode2hab");
        if (!is_operator(text[0], length == 2 ? text[1] : 0)) return object_message_format("unzope", text);
    }
    first = length >= 1 ? text[0] : 0;
    // Unchecked, a longer text is cut: "abc" gives a and b.
    second = length >= 2 ? text[1] : 0;
    return nullptr;
}
