/*
 * Grows a table of owned records on demand by routine number and empties it between runs.
 */
#include "eval/routine_record.h"

#include "base/run_scoped.h"

std::vector<std::unique_ptr<ROUTINE_RECORD>> routine_records;

ROUTINE_RECORD& routine_record(int number) {
    auto index = static_cast<std::size_t>(number);
    // Growing the vector moves only the pointers, so references to records stay valid.
    if (index >= routine_records.size()) routine_records.resize(index + 1);
    if (routine_records[index] == nullptr) routine_records[index] = std::make_unique<ROUTINE_RECORD>();
    return *routine_records[index];
}

namespace {

void empty_for_next_run() {
    routine_records.clear();
    routine_records.shrink_to_fit();
}

RUN_RESET at_end_of_run(empty_for_next_run);

}  // namespace
