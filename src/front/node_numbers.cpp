#include "front/node_numbers.h"

#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "number/big_real.h"

namespace {

// More digits could leave the machine word; such literals are rare enough
// to keep records of their own.
constexpr std::size_t MAX_SHARED_DIGITS = 18;

// Whether `text` is an int as the value would print it: "0", or an
// optional "-" and digits without a leading zero.
bool is_plain_int_text(const char* text) {
    const char* digits = text[0] == '-' ? text + 1 : text;
    if (digits[0] < '0' || digits[0] > '9') return false;
    if (digits[0] == '0') return digits[1] == '\0' && digits == text;
    std::size_t count = 0;
    for (; digits[count] != '\0'; count++) {
        if (digits[count] < '0' || digits[count] > '9' || count == MAX_SHARED_DIGITS) return false;
    }
    return true;
}

// The records by value. They are never freed: a tree may name them as
// long as the process lives.
struct NODE_NUMBERS {
    std::mutex lock;
    std::unordered_map<long long, const BIG_REAL*> records;
};

NODE_NUMBERS& node_numbers() {
    static NODE_NUMBERS* numbers = new NODE_NUMBERS;  // never destroyed: trees may outlive static destruction
    return *numbers;
}

}  // namespace

const BIG_REAL* shared_node_number(const char* text) {
    if (!is_plain_int_text(text)) return nullptr;
    long long value = std::strtoll(text, nullptr, 10);
    NODE_NUMBERS& numbers = node_numbers();
    std::lock_guard<std::mutex> guard(numbers.lock);
    const BIG_REAL*& record = numbers.records[value];
    if (record == nullptr) record = new BIG_REAL(text);
    return record;
}
