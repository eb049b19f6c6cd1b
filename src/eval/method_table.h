// The built-in methods of a type as a table: one row per method, found
// from a call's signature key by one hash look-up of the method's name,
// instead of a walk of key comparisons.
#pragma once

#include <initializer_list>
#include <vector>

#include "base/string.h"

// What a row asks of a call's arguments (the key's part after the name).
enum class ARGUMENTS : char {
    ANY,      // any arguments, or none
    NONE,     // none: the key is exactly the name and the separator
    SOME,     // at least one
    EXACTLY,  // exactly the row's argument types, in order
    LEADING,  // the row's argument types first, then any others
};

// The part of a row by which a call finds it.
struct METHOD_PATTERN {
    const char* name;
    ARGUMENTS arguments = ARGUMENTS::ANY;
    // With EXACTLY and LEADING: each argument's type name followed by ";"
    // ("int;char;").
    const char* types = "";
};

/*
 * The index of a table's patterns. Each distinct name has one slot of an
 * open-addressing hash table (a power of two, at most half full); the slot
 * names the run of rows of that name, in table order. A look-up hashes the
 * key's name, then takes the first row of the run whose arguments the key
 * satisfies: rows of one name keep the order of precedence in which they
 * were written (the form without arguments before the general one), and
 * rows of different names never compete.
 */
class METHOD_INDEX {
public:
    explicit METHOD_INDEX(const std::vector<METHOD_PATTERN>& patterns);

    // The number of the row the key calls; -1 when no row answers it.
    int find(const STRING& key) const;

private:
    struct NAME_RUN {
        const char* name;
        int length;
        int first;  // into order_
        int count;
    };
    struct ROW_TEST {
        ARGUMENTS arguments;
        const char* types;
        int types_length;
    };

    std::vector<NAME_RUN> runs_;
    std::vector<int> slots_;  // a run's number, or -1
    std::vector<int> order_;  // row numbers, grouped by name
    std::vector<ROW_TEST> tests_;
    unsigned mask_ = 0;

    int run_of(const char* name, int length) const;
    bool satisfies(const ROW_TEST& test, const char* rest, int rest_length) const;
};

// A type's table of ROWs, each with its METHOD_PATTERN as member `pattern`
// and whatever a handler of that type needs: the function to run and the
// variant of the method it serves.
template <class ROW>
class METHOD_TABLE {
public:
    METHOD_TABLE(std::initializer_list<ROW> rows) : rows_(rows), index_(patterns_of(rows_)) {}

    // The row the key calls, or null.
    const ROW* find(const STRING& key) const {
        int row = index_.find(key);
        return row < 0 ? nullptr : &rows_[static_cast<std::size_t>(row)];
    }

private:
    std::vector<ROW> rows_;
    METHOD_INDEX index_;

    static std::vector<METHOD_PATTERN> patterns_of(const std::vector<ROW>& rows) {
        std::vector<METHOD_PATTERN> patterns;
        patterns.reserve(rows.size());
        for (const ROW& row : rows) patterns.push_back(row.pattern);
        return patterns;
    }
};
