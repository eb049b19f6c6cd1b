#include "eval/method_table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "eval/routine_record.h"
#include "front/tree_node.h"
#include "object/signature.h"

namespace {

// The byte by which a name is filed: its first, or the separator for the
// empty name (the key of a call of the type itself begins with it).
unsigned char filing_byte(const char* name, int length) {
    return static_cast<unsigned char>(length > 0 ? name[0] : SIGNATURE_SEPARATOR);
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
    }
    // The runs by their filing byte, each byte's runs together.
    std::vector<int> run_order(runs_.size());
    for (std::size_t run = 0; run < runs_.size(); run++) run_order[run] = static_cast<int>(run);
    std::stable_sort(run_order.begin(), run_order.end(), [&](int a, int b) {
        return filing_byte(runs_[a].name, runs_[a].length) < filing_byte(runs_[b].name, runs_[b].length);
    });
    std::vector<NAME_RUN> sorted;
    std::vector<int> new_number(runs_.size());
    for (int run : run_order) {
        new_number[static_cast<std::size_t>(run)] = static_cast<int>(sorted.size());
        sorted.push_back(runs_[static_cast<std::size_t>(run)]);
    }
    runs_ = sorted;
    for (int& run : run_of_row) run = new_number[static_cast<std::size_t>(run)];
    bucket_start_.assign(257, 0);
    for (const NAME_RUN& run : runs_) bucket_start_[filing_byte(run.name, run.length) + 1u]++;
    for (std::size_t byte = 1; byte < bucket_start_.size(); byte++) bucket_start_[byte] += bucket_start_[byte - 1];
    // Each run's rows, in table order, one after the other.
    int first = 0;
    for (NAME_RUN& run : runs_) {
        run.first = first;
        first += run.count;
        run.count = 0;
    }
    tests_.resize(patterns.size());
    for (std::size_t row = 0; row < patterns.size(); row++) {
        NAME_RUN& run = runs_[static_cast<std::size_t>(run_of_row[row])];
        const METHOD_PATTERN& pattern = patterns[row];
        tests_[static_cast<std::size_t>(run.first + run.count++)] = ROW_TEST{
            static_cast<int>(row), pattern.arguments, pattern.types, static_cast<int>(std::strlen(pattern.types))};
    }
}

bool METHOD_INDEX::satisfies_types(const ROW_TEST& test, const char* rest, int rest_length) {
    switch (test.arguments) {
    case ARGUMENTS::ANY:
    case ARGUMENTS::NONE:
    case ARGUMENTS::SOME: break;
    case ARGUMENTS::EXACTLY:
        return rest_length == test.types_length + 1 && std::memcmp(rest, test.types, test.types_length) == 0 &&
               rest[test.types_length] == SIGNATURE_SEPARATOR;
    case ARGUMENTS::LEADING:
        return rest_length >= test.types_length && std::memcmp(rest, test.types, test.types_length) == 0;
    }
    return false;
}

// The remembered row is checked inline; the look-up and the remembering
// of a key that the site does not hold are out of line.
int METHOD_INDEX::find_at(const TREE_NODE* call, const CALL_ARGS& args) const {
    if (call == nullptr || args.key_serial == 0) return find(args.key);
    const BUILTIN_CALL_SITE* site = existing_builtin_call_site(call);
    if (site != nullptr && site->method_key_serial == args.key_serial && site->method_index == this)
        return site->method_row;
    return find_and_remember(call, args);
}

int METHOD_INDEX::find_and_remember(const TREE_NODE* call, const CALL_ARGS& args) const {
    int row = find(args.key);
    // A key that no row answers is not remembered: the call goes on to
    // another table (that of `any`), whose row the site remembers instead.
    if (row < 0) return row;
    BUILTIN_CALL_SITE* memory = builtin_call_site(call);
    if (memory == nullptr) return row;
    memory->method_index = this;
    memory->method_row = row;
    memory->method_key_serial = args.key_serial;
    return row;
}
