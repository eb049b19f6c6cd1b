// The message table: every text that the interpreter shows to a user (except
// the version banner and the internal error of an empty list) is looked up
// here by a short lower-case key. Texts hold placeholders (%s, %d, %c) that
// callers fill in with the formatted STRING constructor; user text is never
// used as a format.
//
// A key is checked while compiling: MESSAGE_KEY is made from a literal only
// at compile time, so a misspelt key does not build, and the lookup is an
// index into the table.
#pragma once

struct MESSAGE_PAIR {
    const char* key;
    const char* text;
};

// Every pair, ended by a pair whose key is null. Keys are unique.
extern const MESSAGE_PAIR message_table[];

inline constexpr const char* message_keys[] = {
#define MESSAGE(key, text) key,
#include "base/message_list.inc"
#undef MESSAGE
};
inline constexpr int message_count = sizeof(message_keys) / sizeof(message_keys[0]);

constexpr bool same_message_key(const char* a, const char* b) {
    while (*a != 0 && *a == *b) {
        a++;
        b++;
    }
    return *a == *b;
}

// The index of a key; a key that is not in the table stops the compilation.
consteval int message_index(const char* key) {
    for (int i = 0; i < message_count; i++) {
        if (same_message_key(message_keys[i], key)) return i;
    }
    throw "unknown message key";
}

// A key of the table, made from its literal at compile time.
class MESSAGE_KEY {
public:
    consteval MESSAGE_KEY(const char* key) : index_(message_index(key)) {}
    int index() const { return index_; }

private:
    int index_;
};

// The text of the key, never freed.
const char* message_text(MESSAGE_KEY key);

// The text of a key known only while running (a name read or computed); the
// empty text for an unknown name.
const char* message_text_named(const char* key);

// The texts of two keys joined, in one buffer that the next call (or the
// end of the run) overwrites.
const char* message_text2(MESSAGE_KEY first_key, MESSAGE_KEY second_key);
