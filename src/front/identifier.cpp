/*
 * Tests names against plain ASCII ranges, so the locale plays no part.
 */
#include "front/identifier.h"

namespace {

bool is_name_character(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

bool is_word_character(char c) { return is_name_character(c) || (c >= '0' && c <= '9'); }

}  // namespace

bool is_identifier(const STRING& text) {
    const char* p = text.text();
    // This also refuses the empty text, whose first character is the NUL.
    if (!is_name_character(*p)) return false;
    for (; *p; ++p)
        if (!is_word_character(*p)) return false;
    return true;
}
