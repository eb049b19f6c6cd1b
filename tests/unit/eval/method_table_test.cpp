// The method tables: which row a call's signature key finds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/run_scoped.h"
#include "base/fast_paths.h"
#include "eval/call_args.h"
#include "eval/method_table.h"
#include "front/tree_node.h"
#include "object/signature.h"

namespace {

// The table looks at the pattern alone; the number identifies the row that was found.
struct ROW {
    METHOD_PATTERN pattern;
    int number;
};

// Rows of one name in an order of precedence, rows of many names so that
// the hash slots collide, and the nameless constructor row.
const METHOD_TABLE<ROW> table{
    {{"size", ARGUMENTS::NONE}, 0},
    {{"size", ARGUMENTS::EXACTLY, "int;char;"}, 1},
    {{"sort", ARGUMENTS::NONE}, 2},
    {{"sort"}, 3},
    {{"del", ARGUMENTS::SOME}, 4},
    {{""}, 5},
    {{"get"}, 6},
    {{"Get"}, 7},
    {{"get0", ARGUMENTS::NONE}, 8},
    {{"[]"}, 9},
    {{"a"}, 10},
    {{"b"}, 11},
    {{"c"}, 12},
    {{"d"}, 13},
    {{"e"}, 14},
    {{"f"}, 15},
    {{"find_all"}, 16},
    {{"func", ARGUMENTS::LEADING, "str;str;"}, 17},
};

// Gives -1 when no row matches, a number that no row carries.
int row_of(const std::string& key) {
    STRING text(key.c_str());
    const ROW* row = table.find(text);
    return row == nullptr ? -1 : row->number;
}

// Ends the name in a key and, if there are arguments, their type list as well.
const std::string S = SIGNATURE_SEPARATOR_TEXT;

}  // namespace

TEST(MethodTable, AKeyFindsTheFirstRowOfItsNameThatItsArgumentsSatisfy) {
    // A key is the name, the separator, and for a call with arguments each type with a semicolon
    // and a closing separator. "sort" without arguments meets row 2 first; with arguments that row
    // does not fit and the open row 3 takes it. LEADING accepts further types after "str;str;",
    // EXACTLY does not, and SOME refuses an empty list.
    struct CASE {
        std::string key;
        int row;
    } cases[] = {
        {"size" + S, 0},
        {"size" + S + "int;char;" + S, 1},
        {"size" + S + "int;" + S, -1},
        {"size" + S + "int;char;int;" + S, -1},
        {"size" + S + "int;cha" + S, -1},
        {"sort" + S, 2},
        {"sort" + S + "int;code;" + S, 3},
        {"del" + S, -1},
        {"del" + S + "int;" + S, 4},
        {S, 5},
        {S + "int;str;" + S, 5},
        {"get" + S + "int;" + S, 6},
        {"Get" + S, 7},
        {"get0" + S, 8},
        {"get0" + S + "int;" + S, -1},
        {"[]" + S + "int;" + S, 9},
        {"f" + S, 15},
        {"find_all" + S + "x;code;" + S, 16},
        {"func" + S + "str;str;" + S, 17},
        {"func" + S + "str;str;int;" + S, 17},
        {"func" + S + "str;" + S, -1},
        {"func" + S + "str;int;" + S, -1},
        {"func" + S, -1},
    };
    for (const CASE& c : cases) EXPECT_EQ(row_of(c.key), c.row) << c.key;
}

TEST(MethodTable, OnlyTheWholeNameCalls) {
    // Near misses of "get": longer, shorter, in other case, or without the separator. The empty
    // key fails too, although the separator alone finds the nameless row.
    const std::string keys[] = {"gets" + S, "ge" + S, "get", "", "GET" + S, "get\\" + S + "x" + S, "g" + S};
    for (const std::string& key : keys) EXPECT_EQ(row_of(key), -1) << key;
}

TEST(MethodTable, ATablePutTogetherFromGroupsKeepsEachNamesOrder) {
    // The row for no arguments has to stay ahead of the open one. If building the table swapped
    // them, "split" without arguments would give 1 instead of 0.
    std::vector<ROW> rows{{{"split", ARGUMENTS::NONE}, 0}, {{"split"}, 1}};
    std::vector<ROW> group{{{"set", ARGUMENTS::EXACTLY, "str;"}, 2}, {{"set", ARGUMENTS::EXACTLY, "char;str;"}, 3}};
    rows.insert(rows.end(), group.begin(), group.end());
    const METHOD_TABLE<ROW> joined(rows);
    struct CASE {
        std::string key;
        int row;
    } cases[] = {
        {"split" + S, 0},
        {"split" + S + "str;" + S, 1},
        {"set" + S + "str;" + S, 2},
        {"set" + S + "char;str;" + S, 3},
        {"set" + S + "char;" + S, -1},
        {"spli" + S, -1},
    };
    for (const CASE& c : cases) {
        STRING key(c.key.c_str());
        const ROW* row = joined.find(key);
        EXPECT_EQ(row == nullptr ? -1 : row->number, c.row) << c.key;
    }
}

// A call site remembers the row of its last key: the same table and the same
// key serial take it again, another serial or another table looks up anew,
// and a key without a serial is always looked up.
TEST(MethodTable, ACallSiteRemembersTheRowOfItsKeyInItsTable) {
    // Shares names with the first table but has other numbers, so a row remembered from the wrong
    // table shows in the result.
    const METHOD_TABLE<ROW> other{{{"get"}, 100}, {{"size", ARGUMENTS::NONE}, 101}};
    TREE_NODE call{"call", nullptr, -1, 1, 1};
    // All the lookups below use this one call node, so each case meets what the cases before it
    // left there.
    call.set_call_site(0, 3);
    bool fast_paths = fast_paths_on;
    // Both settings must find the same rows; the switch may not change a result.
    for (bool on : {true, false}) {
        fast_paths_on = on;
        // Starts each round without anything remembered from the round before.
        RUN_SCOPED_BASE::reset_all();
        struct CASE {
            const METHOD_TABLE<ROW>* table;
            std::string key;
            std::uint64_t serial;
            int row;
        } cases[] = {
            {&table, "get" + S + "int;" + S, 1, 6},
            {&table, "get" + S + "int;" + S, 1, 6},
            {&table, "size" + S, 2, 0},
            {&table, "get" + S + "int;" + S, 1, 6},
            {&other, "get" + S + "int;" + S, 1, 100},
            {&other, "size" + S, 2, 101},
            {&table, "size" + S + "int;" + S, 3, -1},
            {&table, "size" + S, 2, 0},
            {&table, "Get" + S, 0, 7},
            {&table, "size" + S, 0, 0},
        };
        // The order of the cases is part of the test. Serial 1 finds row 6 twice, is displaced by
        // serial 2 and must find 6 again, then 100 in the other table. Serial 3 finds nothing, and
        // that miss must not stick to the next key. The last two keys share serial 0 but need rows
        // 7 and 0.
        for (const CASE& c : cases) {
            CALL_ARGS args;
            args.key = c.key.c_str();
            args.key_serial = c.serial;
            const ROW* row = c.table->find(args, &call);
            EXPECT_EQ(row == nullptr ? -1 : row->number, c.row) << c.key << " fast paths " << on;
        }
    }
    // The switch is global, so its former value is restored for the tests that follow.
    fast_paths_on = fast_paths;
    RUN_SCOPED_BASE::reset_all();
}
