// LINKED_LIST: the interpreter's doubly linked list with a count. Its
// instances are POINTER_LIST (one word per item), STRING_LIST (one STRING per
// item) and RESULT_LIST (one CALL_ARG per item, instantiated where CALL_ARG
// is defined). The buckets and order lists of HASH_TABLE are lists too.
#pragma once

#include <utility>

#include "base/chain_iterator.h"
#include "base/error.h"
#include "base/small_pool.h"

/*
 * A cell holds its item by value and links to both neighbours; the list owns
 * its cells (and so the items held by value), never what a pointer item
 * points to. Cells are allocated one by one and never move, so an item may be
 * an object that others point at. A range-for walks the items from head to
 * tail; `cells()` walks the cells, for loops that need a cell's neighbours.
 * `count` is kept exact by every operation.
 */
template <class T>
struct LIST_CELL {
    T item;
    LIST_CELL* next;      // null at the tail
    LIST_CELL* previous;  // null at the head

    SMALL_POOL_ALLOCATED
};

template <class T>
class LINKED_LIST {
public:
    using CELL = LIST_CELL<T>;

    int count = 0;
    CELL* head = nullptr;
    CELL* tail = nullptr;

    SMALL_POOL_ALLOCATED

    LINKED_LIST() = default;
    LINKED_LIST(const LINKED_LIST&) = delete;
    LINKED_LIST& operator=(const LINKED_LIST&) = delete;
    ~LINKED_LIST() { clear(); }

    // Exchanges the cells of two lists; no cell moves.
    void swap_cells(LINKED_LIST& other) {
        std::swap(count, other.count);
        std::swap(head, other.head);
        std::swap(tail, other.tail);
    }

    using ITERATOR = CHAIN_ITERATOR<CELL, CELL_ITEM>;
    using CONST_ITERATOR = CHAIN_ITERATOR<const CELL, CELL_ITEM>;
    ITERATOR begin() { return ITERATOR(head); }
    ITERATOR end() { return ITERATOR(); }
    CONST_ITERATOR begin() const { return CONST_ITERATOR(head); }
    CONST_ITERATOR end() const { return CONST_ITERATOR(); }
    CHAIN_RANGE<CELL, CELL_ITSELF> cells() { return CHAIN_RANGE<CELL, CELL_ITSELF>(head); }
    CHAIN_RANGE<const CELL, CELL_ITSELF> cells() const { return CHAIN_RANGE<const CELL, CELL_ITSELF>(head); }

    // Appends a new cell at the tail (a copy of the item).
    CELL* append(const T& item) { return link(new CELL{item, nullptr, tail}); }
    CELL* append(T&& item) { return link(new CELL{std::move(item), nullptr, tail}); }
    // Puts a new cell before the head (a copy of the item).
    CELL* prepend(const T& item) {
        CELL* cell = new CELL{item, head, nullptr};
        if (head != nullptr) {
            head->previous = cell;
        } else {
            tail = cell;
        }
        head = cell;
        count++;
        return cell;
    }

    // Moves one of the list's cells to the tail of `other`, a list of its
    // own: an item changes lists without a cell made or freed.
    void move_cell_to_tail(CELL* cell, LINKED_LIST& other) {
        if (cell->previous != nullptr) {
            cell->previous->next = cell->next;
        } else {
            head = cell->next;
        }
        if (cell->next != nullptr) {
            cell->next->previous = cell->previous;
        } else {
            tail = cell->previous;
        }
        count--;
        cell->next = nullptr;
        cell->previous = other.tail;
        other.link(cell);
    }

    // Removes the first cell and returns its item. An empty list is an
    // internal error of the interpreter; the list stays empty.
    T pop_front() {
        if (head == nullptr) throw ERROR("", 0, "internal error in pop(): list is empty", ERROR_KIND::SYSTEM);
        CELL* cell = head;
        head = cell->next;
        if (head != nullptr) {
            head->previous = nullptr;
        } else {
            tail = nullptr;
        }
        count--;
        T item = std::move(cell->item);
        delete cell;
        return item;
    }

    // Frees every cell from the head on.
    void clear() {
        CELL* cell = head;
        while (cell != nullptr) {
            CELL* next = cell->next;
            delete cell;
            cell = next;
        }
        head = tail = nullptr;
        count = 0;
    }

private:
    CELL* link(CELL* cell) {
        if (tail != nullptr) {
            tail->next = cell;
        } else {
            head = cell;
        }
        tail = cell;
        count++;
        return cell;
    }
};

class STRING;

// One word per item; the parser's operator stack uses LINKED_LIST<char>.
using POINTER_LIST = LINKED_LIST<void*>;
// include_dirs, the lines of a file, directory listings.
using STRING_LIST = LINKED_LIST<STRING>;
