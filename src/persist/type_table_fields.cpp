/*
 * Tells a type's member count from the parts of its name and converts it; count_of_field checks no
 * characters itself, so it needs a field that is_count_field accepted.
 */
#include "persist/type_table_fields.h"

#include <cstdint>

bool is_count_field(const std::string& field) {
    size_t i = !field.empty() && field[0] == '-' ? 1 : 0;
    // An empty field and a lone "-" have no digit and are no count.
    if (i >= field.size()) return false;
    for (; i < field.size(); i++) {
        if (field[i] < '0' || field[i] > '9') return false;
    }
    return true;
}

bool count_of_field(const std::string& field, int& count) {
    bool negative = field[0] == '-';
    int64_t value = 0;
    for (size_t i = negative ? 1 : 0; i < field.size(); i++) {
        value = value * 10 + (field[i] - '0');
        // Tested after each digit, so a long field stops here before the 64-bit value can
        // overflow: 2147483647 passes, 2147483648 does not.
        if (value > INT32_MAX) return false;
    }
    if (negative && value != 0) return false;
    count = static_cast<int>(value);
    return true;
}
