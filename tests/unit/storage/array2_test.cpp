/*
 * Checks that a two-dimensional table keeps its cells in one row-major run and turns down bad
 * sizes and addresses without losing its contents. Each table starts without cells, so resize has
 * to come before a set that is meant to take effect. resize answers true when it refuses, hence
 * the ASSERT_FALSE around calls that should work. Values go in through set and come back through
 * get, is_defined and defined_count tell what is stored, and row() opens the underlying storage
 * where the layout matters.
 */
#include "storage/array2.h"

#include <gtest/gtest.h>

#include "values.h"

namespace {

TEST(Array2, CellsAreRowMajor) {
    ARRAY2 table;
    ASSERT_FALSE(table.resize(2, 3));
    EXPECT_EQ(table.cell_count(), 6);
    // An undefined cell is a zero word, and resize must leave all six that way.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(table.row().word(static_cast<std::size_t>(i)), 0u);
    struct CELL {
        int row;
        int column;
        int entry;
    };
    // With three columns the entry is row * 3 + column, so (1, 0) lands on 3 and (1, 2) on 5.
    const CELL cells[] = {{0, 0, 0}, {0, 2, 2}, {1, 0, 3}, {1, 2, 5}};
    char c = 'a';
    for (const CELL& cell : cells) {
        table.set(cell.row, cell.column, make_char(c).get(), ASSIGN::VALUE);
        OBJECT* entry = table.row().element(static_cast<std::size_t>(cell.entry));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->char_value(), c);
        EXPECT_EQ(table.get(cell.row, cell.column), entry);
        ++c;
    }
    EXPECT_EQ(table.defined_count(), 4);
}

TEST(Array2, InvalidAddressesChangeNothing) {
    ARRAY2 table;
    ASSERT_FALSE(table.resize(2, 3));
    // Row and column need a check each: (0, 3) would compute entry 3, which exists but belongs to
    // (1, 0). (2, 0) would be entry 6, one past the end.
    const int addresses[][2] = {{2, 0}, {-1, 0}, {0, 3}, {0, -1}, {5, 5}};
    for (const auto& a : addresses) {
        table.set(a[0], a[1], make_char('x').get(), ASSIGN::VALUE);
        EXPECT_EQ(table.get(a[0], a[1]), nullptr);
        EXPECT_FALSE(table.is_defined(a[0], a[1]));
        table.undefine(a[0], a[1]);
    }
    EXPECT_EQ(table.defined_count(), 0);
    ARRAY2 fresh;
    EXPECT_EQ(fresh.get(0, 0), nullptr);
    fresh.set(0, 0, make_char('x').get(), ASSIGN::VALUE);
    EXPECT_EQ(fresh.defined_count(), 0);
}

TEST(Array2, ResizeRefusals) {
    struct CASE {
        int rows;
        int columns;
        bool refused;
    };
    // Checking the product alone is not enough: -1 times -1 is a harmless-looking 1. 46341 squared
    // is 2147488281, while 2147483647 is the largest int.
    const CASE cases[] = {
        {0, 3, true},         {3, -1, true}, {-1, -1, true}, {65536, 65536, true},  // the product leaves the int range
        {46341, 46341, true},                                                       // just above 2^31 - 1
        {3, 2, false},
    };
    for (const CASE& c : cases) {
        ARRAY2 table;
        ASSERT_FALSE(table.resize(2, 3));
        table.set(1, 1, make_char('k').get(), ASSIGN::VALUE);
        EXPECT_EQ(table.resize(c.rows, c.columns), c.refused) << c.rows << "x" << c.columns;
        if (c.refused) {
            EXPECT_EQ(table.row_count(), 2);
            EXPECT_EQ(table.column_count(), 3);
            EXPECT_EQ(table.defined_count(), 1);
            EXPECT_TRUE(table.is_defined(1, 1));
        } else {
            EXPECT_EQ(table.row_count(), c.rows);
            EXPECT_EQ(table.column_count(), c.columns);
            EXPECT_EQ(table.defined_count(), 0);
            // (1, 1) lies inside the 3x2 table too, so false here means the cell was emptied, not
            // that the address is out of range.
            EXPECT_FALSE(table.is_defined(1, 1));
        }
    }
}

TEST(Array2, ResizeToTheSameDimensionsUndefinesEveryCell) {
    ARRAY2 table;
    ASSERT_FALSE(table.resize(2, 2));
    const ELEMENT_WORD* cells = table.row().words();
    table.set(0, 1, make_char('a').get(), ASSIGN::VALUE);
    ASSERT_FALSE(table.resize(2, 2));
    // The same storage is kept, so the cells are empty because resize cleared them and not because
    // new ones were allocated.
    EXPECT_EQ(table.row().words(), cells);
    EXPECT_EQ(table.defined_count(), 0);
    EXPECT_FALSE(table.is_defined(0, 1));
}

TEST(Array2, SetReplacesAndUndefineFrees) {
    ARRAY2 table;
    ASSERT_FALSE(table.resize(1, 2));
    table.set(0, 0, make_char('a').get(), ASSIGN::VALUE);
    table.set(0, 0, table.get(0, 0), ASSIGN::VALUE);  // from its own element
    table.set(0, 0, make_char('b').get(), ASSIGN::VALUE);
    EXPECT_EQ(table.defined_count(), 1);
    EXPECT_EQ(table.get(0, 0)->char_value(), 'b');
    table.undefine(0, 0);
    EXPECT_EQ(table.defined_count(), 0);
    EXPECT_EQ(table.get(0, 0), nullptr);
}

// Each comparison uses fresh tables: element equality marks partners that
// only a top-level comparison clears.
TEST(Array2, Equality) {
    struct CASE {
        int dimensions[2][2];  // rows and columns of each side
        char cell[2];          // the value at (1, 1) on each side, 0 for undefined
        bool equal;
    };
    // The case with one defined cell appears both ways round, since a comparison that walked just
    // the left side's defined cells would miss {0, 'a'}.
    const CASE cases[] = {
        {{{2, 3}, {3, 2}}, {0, 0}, false},  // equal cell counts, other dimensions
        {{{2, 3}, {2, 3}}, {0, 0}, true},      {{{2, 3}, {2, 3}}, {'a', 0}, false},
        {{{2, 3}, {2, 3}}, {0, 'a'}, false},   {{{2, 3}, {2, 3}}, {'a', 'a'}, true},
        {{{2, 3}, {2, 3}}, {'a', 'b'}, false},
    };
    for (const CASE& c : cases) {
        ARRAY2 sides[2];
        for (int side = 0; side < 2; ++side) {
            ASSERT_FALSE(sides[side].resize(c.dimensions[side][0], c.dimensions[side][1]));
            if (c.cell[side] != 0) sides[side].set(1, 1, make_char(c.cell[side]).get(), ASSIGN::VALUE);
        }
        EXPECT_EQ(sides[0].equals(&sides[1]), c.equal) << c.cell[0] << " / " << c.cell[1];
    }
}

}  // namespace
