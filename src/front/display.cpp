#include "front/display.h"

#include "base/messages.h"
#include "base/string.h"
#include "front/clear_statics.h"

namespace {

STRING display_buffer;
STRING decoded_buffer;
STRING escaped_buffer;
STRING check_buffer;
STRING module_buffers[2];
STRING kind_buffer;

}  // namespace

const char* decode_key_text(const char* key, int& position) {
    decoded_buffer.clear();
    position = -1;
    for (const char* p = key; *p != 0; p++) {
        char c = *p;
        if (c == '\\') {
            if (p[1] == 0) break;
            decoded_buffer.append_char(*++p);
        } else if (c == '\x1B') {
            decoded_buffer.append("::");
        } else if (c == '\xFF') {
            decoded_buffer.append("\\0");
        } else {
            if (c == '\xA7' && position < 0) position = decoded_buffer.length();
            decoded_buffer.append_char(c);
        }
    }
    return decoded_buffer.text();
}

const char* display_name(const char* prefix, const char* key, bool with_arguments) {
    STRING result(prefix);
    if (!result.empty()) result.append_char(':');
    int p = result.length();
    int position;
    result.append(decode_key_text(key, position));
    if (position >= 0) {
        int q = p + position;
        if (!with_arguments) {
            result = result.substring(0, q - 1);
        } else {
            int e = result.length();
            result.set_char(q, '(');
            bool types = false;
            for (int i = q + 1; i < e; i++) {
                if (result.char_at(i) == ';') {
                    result.set_char(i, ',');
                    types = true;
                }
            }
            if (types) {
                result.set_char(e - 2, ')');
                result = result.substring(0, e - 2);
            } else {
                result = result.substring(0, q);
                result.append_char(')');
            }
        }
    }
    display_buffer = result;
    return display_buffer.text();
}

const char* escape_key_text(const char* name) {
    escaped_buffer.clear();
    for (const char* p = name; *p != 0; p++) {
        if (*p == ';' || *p == '\\' || *p == '\xA7') escaped_buffer.append_char('\\');
        escaped_buffer.append_char(*p);
    }
    return escaped_buffer.text();
}

const char* module_qualified_name(const char* text, int selector) {
    STRING& buffer = module_buffers[selector == 0 ? 0 : 1];
    buffer.clear();
    for (const char* p = text; *p != 0; p++) {
        if (*p == '\x1B') {
            buffer.append("::");
        } else {
            buffer.append_char(*p);
        }
    }
    return buffer.text();
}

const char* routine_kind_word(bool type_routine, bool procedure) {
    const char* key = type_routine ? (procedure ? "typpro" : "typfun") : (procedure ? "pro" : "fun");
    kind_buffer = message_text(key);
    return kind_buffer.text();
}

void display_clear_statics() {
    display_buffer.clear();
    decoded_buffer.clear();
    escaped_buffer.clear();
    check_buffer.clear();
    module_buffers[0].clear();
    module_buffers[1].clear();
    kind_buffer.clear();
}
