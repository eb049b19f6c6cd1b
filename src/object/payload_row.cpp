#include "object/payload_row.h"

// Each payload letter's row at its byte; every other byte null.
constexpr std::array<const PAYLOAD_ROW*, 128> payload_rows = [] {
    std::array<const PAYLOAD_ROW*, 128> rows{};
#define TYPE_LETTER_ROW(name, letter, type_name, kind) TYPE_LETTER_ROW_##kind(name, letter)
#define TYPE_LETTER_ROW_PAYLOAD(name, letter) rows[letter] = &name##_PAYLOAD;
#define TYPE_LETTER_ROW_INSTANCE(name, letter)
#define TYPE_LETTER_ROW_STATE(name, letter)
#define TYPE_LETTER_ROW_LINK(name, letter)
#include "object/type_letters.inc"
    return rows;
}();
