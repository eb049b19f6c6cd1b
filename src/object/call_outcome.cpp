/*
 * Puts together the message for an unanswered call without rendering its key, and renders the key
 * on the first read. The constructor stores a mark, two ten-digit offsets and then the three texts
 * in a row. show_key cuts the key out by those offsets and replaces the whole text, so the mark is
 * gone and later reads return at once.
 */
#include "object/call_outcome.h"

namespace {

// How waiting keys are shown: the same for every message, given by whoever
// makes one.
UNANSWERED_MESSAGE::SHOW_KEY key_shower = nullptr;

void append_position(STRING& text, int position, int digits) {
    char written[16];
    // Digits come out lowest first, so the buffer is filled from its end; 37 becomes 0000000037,
    // which keeps the head at one width.
    for (int i = digits - 1; i >= 0; i--) {
        written[i] = static_cast<char>('0' + position % 10);
        position /= 10;
    }
    text.append_bytes(written, digits);
}

int read_position(const char* text, int digits) {
    int position = 0;
    for (int i = 0; i < digits; i++) position = position * 10 + (text[i] - '0');
    return position;
}

}  // namespace

UNANSWERED_MESSAGE::UNANSWERED_MESSAGE(const STRING& before, const STRING& key, const STRING& after, SHOW_KEY show) {
    key_shower = show;
    text_.append_char(WAITING_MARK);
    append_position(text_, before.length(), POSITION_DIGITS);
    append_position(text_, before.length() + key.length(), POSITION_DIGITS);
    text_.append_string(before);
    text_.append_string(key);
    text_.append_string(after);
}

void UNANSWERED_MESSAGE::show_key() const {
    const char* body = text_.text() + 1 + 2 * POSITION_DIGITS;
    int key_start = read_position(text_.text() + 1, POSITION_DIGITS);
    // Both offsets count from the body, not from the mark: a text of 5 bytes before a key of 3
    // gives 5 and 8.
    int key_end = read_position(text_.text() + 1 + POSITION_DIGITS, POSITION_DIGITS);
    STRING made;
    made.append_bytes(body, key_start);
    STRING key;
    key.append_bytes(body + key_start, key_end - key_start);
    made.append(key_shower(key.text()));
    made.append(body + key_end);
    text_ = made;
}
