#include "front/node_numbers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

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

/*
 * The records by value, in an open-addressed table that doubles when it is
 * three quarters full: a value costs its slot, not a node of a chained set.
 * The records are never freed: a tree may name them as long as the process
 * lives.
 */
struct NODE_NUMBERS {
    struct SLOT {
        long long value;
        const BIG_REAL* record;  // null: the slot is free
    };

    std::mutex lock;
    std::vector<SLOT> slots = std::vector<SLOT>(64, SLOT{0, nullptr});
    std::size_t used = 0;

    static std::size_t start_of(long long value, std::size_t mask) {
        auto mixed = static_cast<std::uint64_t>(value) * 0x9E3779B97F4A7C15ULL;
        return static_cast<std::size_t>(mixed >> 32) & mask;
    }

    SLOT& slot_of(long long value) {
        std::size_t mask = slots.size() - 1;
        std::size_t index = start_of(value, mask);
        while (slots[index].record != nullptr && slots[index].value != value) index = (index + 1) & mask;
        return slots[index];
    }

    void grow() {
        std::vector<SLOT> old(2 * slots.size(), SLOT{0, nullptr});
        old.swap(slots);
        for (const SLOT& slot : old) {
            if (slot.record != nullptr) slot_of(slot.value) = slot;
        }
    }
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
    NODE_NUMBERS::SLOT* slot = &numbers.slot_of(value);
    if (slot->record != nullptr) return slot->record;
    if (4 * (numbers.used + 1) > 3 * numbers.slots.size()) {
        numbers.grow();
        slot = &numbers.slot_of(value);
    }
    *slot = NODE_NUMBERS::SLOT{value, new BIG_REAL(text)};
    numbers.used++;
    return slot->record;
}
