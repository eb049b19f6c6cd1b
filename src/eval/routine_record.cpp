#include "eval/routine_record.h"

#include "eval/clear_statics.h"

std::vector<std::unique_ptr<ROUTINE_RECORD>> routine_records;

ROUTINE_RECORD& routine_record(int number) {
    auto index = static_cast<std::size_t>(number);
    if (index >= routine_records.size()) routine_records.resize(index + 1);
    if (routine_records[index] == nullptr) routine_records[index] = std::make_unique<ROUTINE_RECORD>();
    return *routine_records[index];
}

void routine_records_clear_statics() {
    routine_records.clear();
    routine_records.shrink_to_fit();
}
