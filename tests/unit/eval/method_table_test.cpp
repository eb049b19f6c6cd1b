// The method tables: which row a call's signature key finds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eval/method_table.h"
#include "object/signature.h"

namespace {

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

int row_of(const std::string& key) {
    STRING text(key.c_str());
    const ROW* row = table.find(text);
    return row == nullptr ? -1 : row->number;
}

const std::string S = SIGNATURE_SEPARATOR_TEXT;

}  // namespace

TEST(MethodTable, AKeyFindsTheFirstRowOfItsNameThatItsArgumentsSatisfy) {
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
    const std::string keys[] = {"gets" + S, "ge" + S, "get", "", "GET" + S, "get\\" + S + "x" + S, "g" + S};
    for (const std::string& key : keys) EXPECT_EQ(row_of(key), -1) << key;
}

TEST(MethodTable, ATablePutTogetherFromGroupsKeepsEachNamesOrder) {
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
