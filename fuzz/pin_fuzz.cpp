// libFuzzer target: any bytes as the input of pin. The scanner takes one
// value, the reader builds it into an `any`, and what was built is written
// again and read back, whose text must then be the same. Refusals are
// expected outcomes; crashes, leaks, hangs and a round trip that changes the
// text are not.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/error.h"
#include "base/str_data.h"
#include "base/string.h"
#include "object/object.h"
#include "persist/pin_reader.h"
#include "persist/pin_scanner.h"
#include "persist/pout_writer.h"

namespace {

// One value of `text` into `target`; false when nothing was built.
bool read_into(OBJECT* target, const std::string& text) {
    STR_DATA stream;
    stream.text.append_bytes(text.data(), static_cast<int>(text.size()));
    STRING copy;
    const char* error = nullptr;
    if (!pin_scan_value(stream, copy, &error) || error != nullptr) return false;
    return pin_read_value(target, copy, nullptr) == nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text;
    text.reserve(size);
    // As the streams deliver it: NUL is read as 0xFF.
    for (size_t i = 0; i < size; i++) text.push_back(data[i] == 0 ? '\xFF' : static_cast<char>(data[i]));
    try {
        OBJECT value(TYPE_LETTER::ANY);
        if (!read_into(&value, text)) return 0;
        const char* refusal = nullptr;
        std::string first = pout_to_text(&value, nullptr, &refusal);
        if (refusal != nullptr) return 0;
        OBJECT again(TYPE_LETTER::ANY);
        if (!read_into(&again, first)) __builtin_trap();
        std::string second = pout_to_text(&again, nullptr, &refusal);
        if (refusal != nullptr || first != second) __builtin_trap();
    } catch (const ERROR&) {
    }
    return 0;
}
