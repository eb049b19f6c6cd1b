/*
 * Keeps one entry of method handlers per type letter in a static table. The register functions
 * fill it, and method_handlers_of hands entries out by reference, so later registrations show
 * through. A letter outside a..z registers nothing and looks up an entry of null pointers.
 */
#include "eval/method_handlers.h"

#include "object/object.h"

namespace {

// Indexed by the letter's distance from 'a'; letters outside a..z have none.
METHOD_HANDLERS handlers_by_letter[26];
const METHOD_HANDLERS no_handlers;

bool is_type_letter(TYPE_LETTER letter) { return type_letter_char(letter) >= 'a' && type_letter_char(letter) <= 'z'; }

}  // namespace

FALLBACK_METHOD_HANDLERS fallback_method_handlers;

void register_method_handlers(TYPE_LETTER letter, const METHOD_HANDLERS& handlers) {
    // Overwrites the whole entry ('c' is slot 2), so a finder, maker or reader registered earlier
    // for the letter is lost.
    if (is_type_letter(letter)) handlers_by_letter[type_letter_char(letter) - 'a'] = handlers;
}

void register_in_place_methods(TYPE_LETTER letter, IN_PLACE_FINDER finder) {
    if (is_type_letter(letter)) handlers_by_letter[type_letter_char(letter) - 'a'].in_place = finder;
}

void register_text_maker(TYPE_LETTER letter, TEXT_MAKER maker) {
    if (is_type_letter(letter)) handlers_by_letter[type_letter_char(letter) - 'a'].made_from_text = maker;
}

void register_values_reader(TYPE_LETTER letter, VALUES_READER reader) {
    if (is_type_letter(letter)) handlers_by_letter[type_letter_char(letter) - 'a'].reads_values_only = reader;
}

const METHOD_HANDLERS& method_handlers_of(TYPE_LETTER letter) {
    return is_type_letter(letter) ? handlers_by_letter[type_letter_char(letter) - 'a'] : no_handlers;
}
