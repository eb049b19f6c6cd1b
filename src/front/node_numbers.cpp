#include "front/node_numbers.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "number/big_int.h"
#include "number/big_real.h"

namespace {

// More digits could leave the machine word; such literals are rare enough
// to keep records of their own.
constexpr std::size_t MAX_SHARED_DIGITS = 18;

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
    std::size_t length = std::strlen(text);
    const std::size_t sign = text[0] == '-' ? 1 : 0;
    if (length - sign > MAX_SHARED_DIGITS || !is_plain_int_text(text, length)) return nullptr;
    long long value = std::strtoll(text, nullptr, 10);
    NODE_NUMBERS& numbers = node_numbers();
    std::lock_guard<std::mutex> guard(numbers.lock);
    const BIG_REAL*& record = numbers.records[value];
    if (record == nullptr) record = new BIG_REAL(text);
    return record;
}
