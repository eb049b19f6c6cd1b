#include "object/object_message.h"

#include <string>

#include "base/messages.h"
#include "base/run_scoped.h"

namespace {
RUN_SCOPED<std::string> message_buffer;
}  // namespace

const char* object_message(MESSAGE_KEY key) { return message_text(key); }

const char* object_message_format(MESSAGE_KEY key, const char* first, const char* second, const char* third) {
    // The placeholders are filled by hand: the values are user text and are
    // never read as a format.
    const char* values[3] = {first, second, third};
    int next = 0;
    std::string text;
    for (const char* p = message_text(key); *p != 0; ++p) {
        if (p[0] == '%' && p[1] == 's' && next < 3) {
            text += values[next++];
            ++p;
        } else {
            text += *p;
        }
    }
    message_buffer.swap(text);
    return message_buffer.c_str();
}
