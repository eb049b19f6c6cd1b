// ARRAY2: the payload of `array2` values, a table of rows x columns cells,
// each undefined or holding one element of any type.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "base/copy_proof.h"
#include "base/small_pool.h"
#include "object/object.h"

/*
 * Representation
 *
 * `cells_` holds rows x columns object pointers in row-major order: the cell
 * of row r and column c is entry r * columns + c; null is an undefined cell.
 * Ownership and element building are those of ARRAY. The product of the
 * dimensions is formed in 64 bits and refused beyond the int range, so no
 * cell array is ever sized from a wrapped product.
 *
 * Invariants: defined_count_ is the number of non-null cells; cells exist
 * exactly when rows and columns are at least 1. The iteration count is the
 * last field and is only changed by the for/For iterations.
 */
class ARRAY2 {
public:
    SMALL_POOL_ALLOCATED

    int row_count() const { return rows_; }
    int column_count() const { return columns_; }
    // The number of cells that hold an element.
    int defined_count() const { return defined_count_; }
    // The cells in row-major order: each an element or null.
    std::span<OBJECT* const> cells() const { return {cells_.get(), static_cast<std::size_t>(cell_count())}; }
    // The cell at a row and a column that the caller found inside, read
    // without the span: the element reads in place take it per access.
    [[gnu::always_inline]] OBJECT* cell_inside(int row, int column) const {
        return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                      static_cast<std::size_t>(column)];
    }
    // The count of running for/For iterations, which only they change.
    int& iteration_counter() { return iteration_count_; }
    // The stamp of the takeover proof (eval/result_takeover.cpp).
    COPY_PROOF_STAMP& copy_proof() { return copy_proof_; }

    ARRAY2() = default;
    ~ARRAY2();
    ARRAY2(const ARRAY2&) = delete;
    ARRAY2& operator=(const ARRAY2&) = delete;

    // Makes the table new_rows x new_columns undefined cells; true (refused,
    // nothing changed) when a dimension is below 1, their product exceeds the
    // int range or the cell array cannot be had.
    [[nodiscard]] bool resize(int new_rows, int new_columns);
    void clear();
    // Raises "infeasible during iteration" when an element is held: asked
    // before anything changes by every path that drops elements.
    void refuse_removal_of_all() const;
    bool is_defined(int row, int column) const;
    void undefine(int row, int column);
    OBJECT* get(int row, int column) const;
    void set(int row, int column, OBJECT* source, ASSIGN mode);
    // The same with ASSIGN::VALUE for a scalar source that lies outside the
    // table (element_slot.h).
    void set_scalar(int row, int column, OBJECT* source);
    // The same for the cell at a row-major place that the caller found
    // inside the table.
    void set_scalar_inside(std::size_t place, OBJECT* source);
    bool equals(ARRAY2* other);
    // This table becomes a copy of the source: the same shape, each present
    // element taken with ASSIGN::REFERENCE_OR_VALUE.
    void copy_from(const ARRAY2* source);

    int cell_count() const { return rows_ * columns_; }  // fits: checked by resize

private:
    int rows_ = 0;
    int columns_ = 0;
    int defined_count_ = 0;
    std::unique_ptr<OBJECT*[]> cells_;
    COPY_PROOF_STAMP copy_proof_;
    int iteration_count_ = 0;

    bool valid(int row, int column) const {
        return cells_ != nullptr && row >= 0 && row < rows_ && column >= 0 && column < columns_;
    }
};
