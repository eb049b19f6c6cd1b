/*
 * Turns message keys into texts, by index for keys checked while compiling and by a linear search
 * for names known only at run time. The table and message_keys expand the same list in the same
 * order, which is what makes an index into one valid in the other.
 */
#include "base/messages.h"

#include <cstring>

#include "base/run_scoped.h"
#include "base/string.h"

const MESSAGE_PAIR message_table[] = {
#define MESSAGE(key, text) {key, text},
#include "base/message_list.inc"
#undef MESSAGE
    {nullptr, nullptr},
};

namespace {

RUN_SCOPED<STRING> message_buffer;

}  // namespace

namespace {

constexpr bool keys_unique() {
    for (int i = 0; i < message_count; i++) {
        for (int j = i + 1; j < message_count; j++) {
            // message_index stops at the first match, so a second text under the same key could
            // not be reached through it.
            if (same_message_key(message_keys[i], message_keys[j])) return false;
        }
    }
    return true;
}
static_assert(keys_unique(), "a message key is in the list twice");

}  // namespace

const char* message_text(MESSAGE_KEY key) { return message_table[key.index()].text; }

const char* message_text_named(const char* key) {
    for (const MESSAGE_PAIR* pair = message_table; pair->key != nullptr; pair++) {
        if (pair->key[0] == key[0] && std::strcmp(pair->key, key) == 0) return pair->text;
    }
    return "";
}

const char* message_text2(MESSAGE_KEY first_key, MESSAGE_KEY second_key) {
    message_buffer.clear();
    message_buffer.append(message_text(first_key));
    message_buffer.append(message_text(second_key));
    return message_buffer.text();
}
