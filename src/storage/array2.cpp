#include "storage/array2.h"

#include <climits>
#include <cstdint>

bool ARRAY2::resize(int new_rows, int new_columns) {
    if (new_rows < 1 || new_columns < 1) return true;
    refuse_removal_of_all();
    std::int64_t product = static_cast<std::int64_t>(new_rows) * new_columns;
    if (product > INT_MAX) return true;
    // A table of another shape with as many cells keeps the slots.
    if (cells_.resize(static_cast<int>(product))) return true;
    rows_ = new_rows;
    columns_ = new_columns;
    return false;
}

void ARRAY2::copy_from(const ARRAY2* source) {
    // A copy that fails part-way leaves a table without cells.
    rows_ = columns_ = 0;
    cells_.copy_from(source->cells_);
    rows_ = source->rows_;
    columns_ = source->columns_;
}
