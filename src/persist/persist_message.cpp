/*
 * Builds refusal texts in one shared buffer, so each call overwrites the text behind a pointer
 * returned earlier.
 */
#include "persist/persist_message.h"

#include "base/messages.h"
#include "base/run_scoped.h"

namespace {

RUN_SCOPED<std::string> buffer;

}  // namespace

const char* persist_message(MESSAGE_KEY key, std::initializer_list<std::string> fills) {
    const char* format = message_text(key);
    buffer.clear();
    auto fill = fills.begin();
    for (const char* p = format; *p != 0; p++) {
        bool placeholder = p[0] == '%' && (p[1] == 's' || p[1] == 'd' || p[1] == 'c');
        // Once the fills run out, a placeholder is copied as it stands: "%s: %d" with the single
        // fill "a" gives "a: %d".
        if (placeholder && fill != fills.end()) {
            buffer += *fill++;
            p++;
        } else {
            buffer += *p;
        }
    }
    return buffer.c_str();
}

const char* persist_message_with_byte(MESSAGE_KEY key, char byte) {
    buffer = message_text(key);
    buffer += " '";
    buffer += byte;
    buffer += "'";
    return buffer.c_str();
}
