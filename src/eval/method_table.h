// The built-in methods of a type as a table: one row per method, found
// from a call's signature key by one hash look-up of the method's name,
// instead of a walk of key comparisons.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "base/string.h"
#include "eval/call_args.h"
#include "object/signature.h"

struct TREE_NODE;

// What a row asks of a call's arguments (the key's part after the name).
enum class ARGUMENTS : char {
    ANY,      // any arguments, or none
    NONE,     // none: the key is exactly the name and the separator
    SOME,     // at least one
    EXACTLY,  // exactly the row's argument types, in order
    LEADING,  // the row's argument types first, then any others
};

// The two forms of a method written in lower case and with an initial
// capital: the capital form counts its positions from the end (Get, Set,
// Ins, Del, Get0, Find, Repl) or works in the opposite order. Rows name it.
enum class DIRECTION : char { FORWARD, BACKWARD };
// Whether a search or a replacement takes the first match (find, repl) or
// every one (find_all, repl_all). Rows name it.
enum class MATCHES : char { FIRST, ALL };

// The part of a row by which a call finds it.
struct METHOD_PATTERN {
    const char* name;
    ARGUMENTS arguments = ARGUMENTS::ANY;
    // With EXACTLY and LEADING: each argument's type name followed by ";"
    // ("int;char;").
    const char* types = "";
};

/*
 * The index of a table's patterns. The distinct names are filed by their
 * first byte (the empty name by the separator, with which its keys begin);
 * a look-up compares the key only with the few names of its first byte,
 * each as a whole name followed by the separator. A name's rows keep the
 * order in which they were written, which is their order of precedence
 * (the form without arguments before the general one), and the first row
 * whose arguments the key satisfies answers it; rows of different names
 * never compete.
 */
class METHOD_INDEX {
public:
    explicit METHOD_INDEX(const std::vector<METHOD_PATTERN>& patterns);

    // The number of the row the key calls; -1 when no row answers it.
    int find(const STRING& key) const;
    // The same for the key of the call node `call`, whose site remembers the
    // row that it found last time: a call that repeats its table and its key
    // (known by the key's serial) takes that row without the look-up. A call
    // without a site, or with a key without a serial, looks its row up.
    int find_at(const TREE_NODE* call, const CALL_ARGS& args) const;

private:
    // Out of line: the look-up of a key that the site does not remember.
    [[gnu::noinline]] int find_and_remember(const TREE_NODE* call, const CALL_ARGS& args) const;

    struct NAME_RUN {
        const char* name;
        int length;
        int first;  // into tests_
        int count;
    };
    struct ROW_TEST {
        int row;
        ARGUMENTS arguments;
        const char* types;
        int types_length;
    };

    std::vector<NAME_RUN> runs_;     // by filing byte
    std::vector<int> bucket_start_;  // 257 entries: the runs of byte b are [b, b + 1)
    std::vector<ROW_TEST> tests_;    // each run's rows together, in table order

    static bool satisfies(const ROW_TEST& test, const char* rest, int rest_length) {
        switch (test.arguments) {
        case ARGUMENTS::ANY: return true;
        case ARGUMENTS::NONE: return rest_length == 0;
        case ARGUMENTS::SOME: return rest_length > 0;
        default: return satisfies_types(test, rest, rest_length);
        }
    }
    // The forms that compare argument types.
    static bool satisfies_types(const ROW_TEST& test, const char* rest, int rest_length);
};

// A built-in method's name holds neither the separator nor a backslash, so
// a key calls a name when it begins with the name and the separator. Inline:
// every call of a built-in method looks its row up.
inline int METHOD_INDEX::find(const STRING& key) const {
    const char* text = key.text();
    int length = key.length();
    if (length == 0) return -1;
    unsigned char byte = static_cast<unsigned char>(text[0]);
    for (int r = bucket_start_[byte]; r < bucket_start_[byte + 1u]; r++) {
        const NAME_RUN& run = runs_[static_cast<std::size_t>(r)];
        if (length <= run.length || text[run.length] != SIGNATURE_SEPARATOR) continue;
        int i = 1;
        while (i < run.length && text[i] == run.name[i]) i++;
        if (i < run.length) continue;
        const char* rest = text + run.length + 1;
        int rest_length = length - run.length - 1;
        for (int t = run.first; t < run.first + run.count; t++) {
            const ROW_TEST& test = tests_[static_cast<std::size_t>(t)];
            if (satisfies(test, rest, rest_length)) return test.row;
        }
        return -1;
    }
    return -1;
}

// A type's table of ROWs, each with its METHOD_PATTERN as member `pattern`
// and whatever a handler of that type needs: the function to run and the
// variant of the method it serves.
template <class ROW>
class METHOD_TABLE {
public:
    METHOD_TABLE(std::initializer_list<ROW> rows) : rows_(rows), index_(patterns_of(rows_)) {}
    // A table put together from groups of rows (shared by several types):
    // a name's rows must all lie in one group, in their order of precedence.
    explicit METHOD_TABLE(std::vector<ROW> rows) : rows_(std::move(rows)), index_(patterns_of(rows_)) {}

    // The row the key calls, or null.
    const ROW* find(const STRING& key) const { return row_at(index_.find(key)); }
    // The row that the key of the call node `call` calls, remembered at the
    // call's site; or null.
    const ROW* find(const CALL_ARGS& args, const TREE_NODE* call) const { return row_at(index_.find_at(call, args)); }

private:
    std::vector<ROW> rows_;
    METHOD_INDEX index_;

    const ROW* row_at(int row) const { return row < 0 ? nullptr : &rows_[static_cast<std::size_t>(row)]; }

    static std::vector<METHOD_PATTERN> patterns_of(const std::vector<ROW>& rows) {
        std::vector<METHOD_PATTERN> patterns;
        patterns.reserve(rows.size());
        for (const ROW& row : rows) patterns.push_back(row.pattern);
        return patterns;
    }
};
