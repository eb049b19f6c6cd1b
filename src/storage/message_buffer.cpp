/*
 * Measures a message-table pattern, then writes it into one reused string, so a returned pointer
 * lasts only until the next format or clear.
 */
#include "storage/message_buffer.h"

#include <cstdarg>
#include <cstdio>

#include "base/messages.h"

const char* MESSAGE_BUFFER::format(MESSAGE_KEY key, ...) {
    const char* pattern = message_text(key);
    va_list args;
    va_start(args, key);
    va_list again;
    // Measuring uses up args, so the writing pass needs this copy.
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    // A negative length, vsnprintf's failure, gives an empty text.
    text.assign(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, pattern, again);
    va_end(again);
    return text.c_str();
}

void MESSAGE_BUFFER::clear() {
    text.clear();
    text.shrink_to_fit();
}
