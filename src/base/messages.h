// The message table: every text that the interpreter shows to a user (except
// the version banner and the internal error of an empty list) is looked up
// here by a short lower-case key. Texts hold placeholders (%s, %d, %c) that
// callers fill in with the formatted STRING constructor; user text is never
// used as a format.
#pragma once

struct MESSAGE_PAIR {
    const char* key;
    const char* text;
};

// Every pair, ended by a pair whose key is null. Keys are unique.
extern const MESSAGE_PAIR message_table[];

// The text of the key, never freed; the empty text for an unknown key.
const char* message_text(const char* key);

// The texts of two keys joined, in one buffer that the next call (or
// message_clear_statics) overwrites.
const char* message_text2(const char* first_key, const char* second_key);

// Empties the buffer of message_text2 (part of the release at the end).
void message_clear_statics();
