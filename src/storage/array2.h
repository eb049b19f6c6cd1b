// ARRAY2: the payload of `array2` values, a table of rows x columns cells,
// each undefined or holding one element of any type.
#pragma once

#include <cstddef>

#include "base/copy_proof.h"
#include "base/small_pool.h"
#include "object/object.h"
#include "storage/element_row.h"
#include "storage/element_slot.h"

/*
 * Representation
 *
 * The cells are an ELEMENT_ROW (element_row.h) of rows x columns slots in
 * row-major order: the cell of row r and column c is slot r * columns + c.
 * Ownership and element building are those of ARRAY. The product of the
 * dimensions is formed in 64 bits and refused beyond the int range, so no
 * cell array is ever sized from a wrapped product.
 *
 * Invariants: cells exist exactly when rows and columns are at least 1.
 * The iteration count is the last field and is only changed by the for/For
 * iterations.
 */
class ARRAY2 {
public:
    SMALL_POOL_ALLOCATED

    int row_count() const { return rows_; }
    int column_count() const { return columns_; }
    // The number of cells that hold an element.
    int defined_count() const { return cells_.defined_count(); }
    // The row-major place of a row and a column that the caller found
    // inside the table.
    [[gnu::always_inline]] std::size_t place_inside(int row, int column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
    }
    // The word of the cell at such a row and column: the element reads in
    // place take it per access.
    [[gnu::always_inline]] ELEMENT_WORD word_inside(int row, int column) const {
        return cells_.word(place_inside(row, column));
    }
    // The element at such a row and column, as get().
    [[gnu::always_inline]] OBJECT* element_inside(int row, int column) {
        return cells_.element(place_inside(row, column));
    }
    // The cells, for the walks of the takeover proof.
    const ELEMENT_ROW& row() const { return cells_; }
    // The slots, for the element reads in place.
    ELEMENT_ROW& row() { return cells_; }
    // The count of running for/For iterations, which only they change.
    int& iteration_counter() { return iteration_count_; }
    // The stamp of the takeover proof (eval/result_takeover.cpp).
    COPY_PROOF_STAMP& copy_proof() { return cells_.copy_proof(); }

    ARRAY2() = default;
    ARRAY2(const ARRAY2&) = delete;
    ARRAY2& operator=(const ARRAY2&) = delete;

    // Makes the table new_rows x new_columns undefined cells; true (refused,
    // nothing changed) when a dimension is below 1, their product exceeds the
    // int range or the cell array cannot be had.
    [[nodiscard]] bool resize(int new_rows, int new_columns);
    void clear() { cells_.clear(); }
    // Raises "infeasible during iteration" when an element is held: asked
    // before anything changes by every path that drops elements.
    void refuse_removal_of_all() const { cells_.refuse_removal_of_all(); }
    bool is_defined(int row, int column) const {
        return valid(row, column) && cells_.is_defined(place_inside(row, column));
    }
    void undefine(int row, int column) {
        if (valid(row, column)) cells_.undefine(place_inside(row, column));
    }
    // The element at the row and column, null for none; an element kept in
    // its cell's word becomes an object here (element_row.h).
    OBJECT* get(int row, int column) { return valid(row, column) ? element_inside(row, column) : nullptr; }
    void set(int row, int column, OBJECT* source, ASSIGN mode) {
        if (valid(row, column)) cells_.set(place_inside(row, column), source, mode);
    }
    // The same with ASSIGN::VALUE for a scalar source that lies outside the
    // table (element_slot.h).
    void set_scalar(int row, int column, OBJECT* source) {
        if (valid(row, column)) set_scalar_inside(place_inside(row, column), source);
    }
    // The same for the cell at a row-major place that the caller found
    // inside the table.
    void set_scalar_inside(std::size_t place, OBJECT* source) { cells_.set_scalar(place, source); }
    bool equals(ARRAY2* other) {
        return rows_ == other->rows_ && columns_ == other->columns_ && cells_.equals(other->cells_);
    }
    // This table becomes a copy of the source: the same shape, each present
    // element taken with ASSIGN::REFERENCE_OR_VALUE.
    void copy_from(const ARRAY2* source);

    int cell_count() const { return rows_ * columns_; }  // fits: checked by resize

private:
    int rows_ = 0;
    int columns_ = 0;
    ELEMENT_ROW cells_;
    int iteration_count_ = 0;

    bool valid(int row, int column) const {
        return cells_.count() > 0 && row >= 0 && row < rows_ && column >= 0 && column < columns_;
    }
};
