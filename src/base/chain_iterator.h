// CHAIN_ITERATOR: range-for over the interpreter's own linked lists, whose
// cells (or nodes, or edges) point to the next one through a `next` member
// that is null at the end. Each list says what a step hands out: the item a
// cell holds, the pointer it carries, or the cell itself.
#pragma once

#include <cstddef>

/*
 * The iterator is one pointer and the end is null, so a range-for compiles
 * to the loop it replaces: `for (cell = head; cell != nullptr; cell =
 * cell->next)`. The next cell is read only when the iterator advances: the
 * loop body may append to the list, but it must not unlink or free the
 * cell it is at (such loops keep their hand-written form, which reads
 * `next` first).
 *
 * VIEW is a class with one static function `of(CELL*)` that gives what the
 * loop variable is bound to. CELL may be const, for walks of const lists.
 */
template <class CELL, class VIEW>
class CHAIN_ITERATOR {
public:
    using difference_type = std::ptrdiff_t;

    CHAIN_ITERATOR() = default;
    explicit CHAIN_ITERATOR(CELL* cell) : cell_(cell) {}

    decltype(auto) operator*() const { return VIEW::of(cell_); }
    CHAIN_ITERATOR& operator++() {
        cell_ = cell_->next;
        return *this;
    }
    CHAIN_ITERATOR operator++(int) {
        CHAIN_ITERATOR before = *this;
        cell_ = cell_->next;
        return before;
    }
    bool operator==(const CHAIN_ITERATOR& other) const { return cell_ == other.cell_; }

    // The cell the iterator is at (null at the end).
    CELL* cell() const { return cell_; }

private:
    CELL* cell_ = nullptr;
};

// A range from a first cell to the end of its chain, for lists that hand out
// more than one kind of walk, and for walks that begin at a later cell.
template <class CELL, class VIEW>
class CHAIN_RANGE {
public:
    using ITERATOR = CHAIN_ITERATOR<CELL, VIEW>;

    explicit CHAIN_RANGE(CELL* first) : first_(first) {}
    ITERATOR begin() const { return ITERATOR(first_); }
    ITERATOR end() const { return ITERATOR(); }

private:
    CELL* first_;
};

// The views that the lists use.
struct CELL_ITEM {  // the item the cell holds by value
    template <class CELL>
    static auto& of(CELL* cell) {
        return cell->item;
    }
};
struct CELL_ITSELF {  // the cell (node, edge) itself
    template <class CELL>
    static CELL& of(CELL* cell) {
        return *cell;
    }
};
