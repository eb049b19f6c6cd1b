#include "eval/method_table.h"

#include <cstdint>
#include <cstring>

#include "object/signature.h"

namespace {

std::uint32_t name_hash(const char* name, int length) {
    std::uint32_t hash = 2166136261u;
    for (int i = 0; i < length; i++) {
        hash ^= static_cast<unsigned char>(name[i]);
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

METHOD_INDEX::METHOD_INDEX(const std::vector<METHOD_PATTERN>& patterns) {
    std::vector<int> run_of_row;
    for (const METHOD_PATTERN& pattern : patterns) {
        int length = static_cast<int>(std::strlen(pattern.name));
        std::size_t run = 0;
        while (run < runs_.size() &&
               !(runs_[run].length == length && std::memcmp(runs_[run].name, pattern.name, length) == 0))
            run++;
        if (run == runs_.size()) runs_.push_back(NAME_RUN{pattern.name, length, 0, 0});
        runs_[run].count++;
        run_of_row.push_back(static_cast<int>(run));
        tests_.push_back(ROW_TEST{pattern.arguments, pattern.types, static_cast<int>(std::strlen(pattern.types))});
    }
    int first = 0;
    for (NAME_RUN& run : runs_) {
        run.first = first;
        first += run.count;
        run.count = 0;
    }
    order_.resize(patterns.size());
    for (std::size_t row = 0; row < patterns.size(); row++) {
        NAME_RUN& run = runs_[static_cast<std::size_t>(run_of_row[row])];
        order_[static_cast<std::size_t>(run.first + run.count++)] = static_cast<int>(row);
    }
    std::size_t size = 4;
    while (size < 2 * runs_.size()) size *= 2;
    slots_.assign(size, -1);
    mask_ = static_cast<unsigned>(size - 1);
    for (std::size_t run = 0; run < runs_.size(); run++) {
        unsigned slot = name_hash(runs_[run].name, runs_[run].length) & mask_;
        while (slots_[slot] >= 0) slot = (slot + 1) & mask_;
        slots_[slot] = static_cast<int>(run);
    }
}

int METHOD_INDEX::run_of(const char* name, int length) const {
    for (unsigned slot = name_hash(name, length) & mask_;; slot = (slot + 1) & mask_) {
        int run = slots_[slot];
        if (run < 0) return -1;
        const NAME_RUN& candidate = runs_[static_cast<std::size_t>(run)];
        if (candidate.length == length && std::memcmp(candidate.name, name, length) == 0) return run;
    }
}

bool METHOD_INDEX::satisfies(const ROW_TEST& test, const char* rest, int rest_length) const {
    switch (test.arguments) {
    case ARGUMENTS::ANY: return true;
    case ARGUMENTS::NONE: return rest_length == 0;
    case ARGUMENTS::SOME: return rest_length > 0;
    case ARGUMENTS::EXACTLY:
        return rest_length == test.types_length + 1 && std::memcmp(rest, test.types, test.types_length) == 0 &&
               rest[test.types_length] == SIGNATURE_SEPARATOR;
    case ARGUMENTS::LEADING:
        return rest_length >= test.types_length && std::memcmp(rest, test.types, test.types_length) == 0;
    }
    return false;
}

int METHOD_INDEX::find(const STRING& key) const {
    // A built-in method's name holds neither the separator nor a backslash,
    // so the first separator ends the name of any key that can call one.
    const char* text = key.text();
    int length = key.length();
    const void* separator = std::memchr(text, SIGNATURE_SEPARATOR, static_cast<std::size_t>(length));
    if (separator == nullptr) return -1;
    int name_length = static_cast<int>(static_cast<const char*>(separator) - text);
    int run = run_of(text, name_length);
    if (run < 0) return -1;
    const NAME_RUN& rows = runs_[static_cast<std::size_t>(run)];
    const char* rest = text + name_length + 1;
    int rest_length = length - name_length - 1;
    for (int i = rows.first; i < rows.first + rows.count; i++) {
        int row = order_[static_cast<std::size_t>(i)];
        if (satisfies(tests_[static_cast<std::size_t>(row)], rest, rest_length)) return row;
    }
    return -1;
}
