#include "storage/array2.h"

#include "object/held_value.h"

#include <climits>
#include <cstdint>
#include <new>

#include "storage/element_slot.h"
#include "storage/nesting_guard.h"
#include "storage/release_queue.h"
#include "object/element_services.h"

ARRAY2::~ARRAY2() { clear(); }

void ARRAY2::refuse_removal_of_all() const {
    if (held_values == 0 || cells_ == nullptr) return;
    int n = cell_count();
    for (int i = 0; i < n; ++i)
        if (cells_[i] != nullptr) refuse_removal_of_held(cells_[i]);
}

bool ARRAY2::resize(int new_rows, int new_columns) {
    if (new_rows < 1 || new_columns < 1) return true;
    refuse_removal_of_all();
    std::int64_t product = static_cast<std::int64_t>(new_rows) * new_columns;
    if (product > INT_MAX) return true;
    OBJECT** table = cells_.get();
    bool same = new_rows == rows_ && new_columns == columns_;
    if (!same) {
        table = new (std::nothrow) OBJECT*[product];
        if (table == nullptr) return true;
    }
    clear();
    if (!same) {
        cells_.reset(table);
        rows_ = new_rows;
        columns_ = new_columns;
    }
    for (int i = 0; i < cell_count(); ++i) cells_[i] = nullptr;
    return false;
}

void ARRAY2::clear() {
    if (cells_ == nullptr) return;
    RELEASE_BATCH batch;
    int n = cell_count();
    for (int i = 0; i < n; ++i) {
        if (cells_[i] != nullptr) release_detached_element(cells_[i]);
        cells_[i] = nullptr;
    }
    defined_count_ = 0;
}

bool ARRAY2::is_defined(int row, int column) const {
    return valid(row, column) && cells_[row * columns_ + column] != nullptr;
}

void ARRAY2::undefine(int row, int column) {
    if (!is_defined(row, column)) return;
    OBJECT*& cell = cells_[row * columns_ + column];
    refuse_removal_of_held(cell);
    OBJECT* element = cell;
    cell = nullptr;
    --defined_count_;
    release_object(element);
}

OBJECT* ARRAY2::get(int row, int column) const {
    return valid(row, column) ? cells_[row * columns_ + column] : nullptr;
}

void ARRAY2::set(int row, int column, OBJECT* source, ASSIGN mode) {
    if (!valid(row, column)) return;
    if (cells_[row * columns_ + column] != nullptr) refuse_removal_of_held(cells_[row * columns_ + column]);
    // Built before the old cell goes: the source may be that cell or inside it.
    OBJECT* element = new OBJECT(source, mode);
    copy_proof_.note_new_part();
    OBJECT*& cell = cells_[row * columns_ + column];
    OBJECT* old = cell;
    cell = element;
    if (old == nullptr) {
        ++defined_count_;
    } else {
        release_object(old);
    }
}

void ARRAY2::set_scalar(int row, int column, OBJECT* source) {
    if (!valid(row, column)) return;
    set_scalar_inside(
        static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column), source);
}

void ARRAY2::set_scalar_inside(std::size_t place, OBJECT* source) {
    OBJECT*& cell = cells_[place];
    OBJECT* old = cell;
    if (old != nullptr) {
        refuse_removal_of_held(old);
        if (scalar_stored_in_place(old, source)) return;
    }
    OBJECT* element = element_for_scalar(old, source);
    if (element != old) copy_proof_.note_new_part();
    cell = element;
    if (old == nullptr) {
        ++defined_count_;
    } else if (cell != old) {
        release_object(old);
    }
}

bool ARRAY2::equals(ARRAY2* other) {
    if (rows_ != other->rows_ || columns_ != other->columns_) return false;
    NESTING_GUARD guard;
    int n = cell_count();
    for (int i = 0; i < n; ++i) {
        OBJECT* a = cells_[i];
        OBJECT* b = other->cells_[i];
        if (a == nullptr && b == nullptr) continue;
        if (a == nullptr || b == nullptr) return false;
        if (!objects_equal(a, b, false)) return false;
    }
    return true;
}

void ARRAY2::copy_from(const ARRAY2* source) {
    copy_proof_.note_new_part();
    clear();
    cells_.reset();
    rows_ = columns_ = 0;
    cells_.reset(copy_slots(source->cells_.get(), source->cell_count()));
    rows_ = source->rows_;
    columns_ = source->columns_;
    defined_count_ = source->defined_count_;
}
