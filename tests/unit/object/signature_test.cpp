// Signature keys: splitting and matching against routine tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "object/signature.h"

namespace {

// Test keys are written with '|' for the separator byte 0xA7.
STRING key(const char* text) {
    std::string s(text);
    for (char& c : s)
        if (c == '|') c = SIGNATURE_SEPARATOR;
    return STRING(s.c_str());
}

std::string shown(const STRING& s) {
    std::string out(s.text());
    for (char& c : out)
        if (c == SIGNATURE_SEPARATOR) c = '|';
    return out;
}

// The key that a table of these definitions gives for the call.
std::string match(const std::vector<const char*>& definitions, const char* call, bool strict) {
    ROUTINE_TABLE table(nullptr);
    for (const char* d : definitions) table.at(key(d)) = nullptr;
    return shown(match_signature(table, key(call), strict));
}

struct PARSE_CASE {
    const char* key;
    const char* name;  // name after the call; "=" when it keeps the caller's value
    std::vector<std::string> types;
    int variadic;
    bool well_formed;
};

TEST(ParseSignature, SplitsNameTypesAndVariadicRuns) {
    const PARSE_CASE cases[] = {
        {"p|int;str;|", "p", {"int", "str"}, 0, true},
        {"p|", "p", {}, 0, true},
        {"|int;|", "=", {"int"}, 0, true},
        {"f|args;args;|", "f", {"args", "args"}, 2, true},
        {"f|int;args:$;args:$;str;|", "f", {"int", "args:$", "args:$", "str"}, 2, true},
        {"f|args;int;args;|", "f", {"args", "int", "args"}, 2, false},
        {"f|args;args:$;|", "f", {"args", "args:$"}, 2, false},
        {"f|args:$;args;|", "f", {"args:$", "args"}, 2, false},
        // An escaped separator or ";" belongs to the name or type, backslash kept.
        {"a\\;b\\|c|x\\;y;|", "a\\;b\\|c", {"x\\;y"}, 0, true},
        {"f|T\\|U;|", "f", {"T\\|U"}, 0, true},
    };
    for (const PARSE_CASE& c : cases) {
        STRING name("=");
        STRING_LIST types;
        bool well_formed = true;
        int variadic = parse_signature(key(c.key), name, types, well_formed);
        std::vector<std::string> got;
        for (auto* cell = types.head; cell != nullptr; cell = cell->next) got.push_back(shown(cell->item));
        EXPECT_EQ(shown(name), c.name) << c.key;
        EXPECT_EQ(got, c.types) << c.key;
        EXPECT_EQ(variadic, c.variadic) << c.key;
        EXPECT_EQ(well_formed, c.well_formed) << c.key;
    }
}

TEST(ParseSignature, LeavesAClearedFlagCleared) {
    STRING name;
    STRING_LIST types;
    bool well_formed = false;
    parse_signature(key("f|int;|"), name, types, well_formed);
    EXPECT_FALSE(well_formed);
}

struct MATCH_CASE {
    const char* definition;
    const char* call;
    bool strict;
    bool matches;
};

TEST(MatchSignature, OneDefinitionAgainstACall) {
    const MATCH_CASE cases[] = {
        // Plain types and the wildcard `any`.
        {"f|int;str;|", "f|int;str;|", true, true},
        {"f|any;str;|", "f|int;str;|", true, true},
        {"f|any;any;|", "f|int;str;|", true, true},
        {"f|int;|", "f|int;str;|", true, false},
        {"f|str;int;|", "f|int;str;|", true, false},
        {"f|int;str;|", "f|any;str;|", true, false},
        {"f|int;str;|", "f|any;str;|", false, true},
        {"g|int;str;|", "f|int;str;|", true, false},
        {"f|", "f|", true, true},
        {"f|", "f|int;|", true, false},
        {"|int;|", "|int;|", true, true},
        {"f|int;|", "|int;|", true, false},
        // Variadic definitions.
        {"f|args;|", "f|", true, true},
        {"f|args;|", "f|int;str;bool;|", true, true},
        {"f|int;args;|", "f|int;|", true, true},
        {"f|int;args;|", "f|int;str;bool;|", true, true},
        {"f|int;args;|", "f|int;int;|", true, true},
        {"f|int;args;|", "f|str;|", true, false},
        {"f|args;str;|", "f|int;bool;str;|", true, true},
        {"f|args;str;|", "f|int;bool;int;|", true, false},
        {"f|args;int;str;|", "f|bool;bool;str;|", true, false},
        {"f|args:$;|", "f|int;|", true, true},
        {"f|int;args;str;|", "f|int;bool;bool;str;|", true, true},
        {"f|int;args;str;|", "f|int;str;|", true, true},
        // Each fixed type of a variadic definition needs its own argument.
        {"f|int;args;int;|", "f|int;|", true, false},
        {"f|int;args;int;|", "f|int;int;|", true, true},
        {"f|int;str;args;|", "f|", true, false},
        {"f|int;str;args;|", "f|int;|", true, false},
        {"f|args;int;|", "f|", true, false},
        // A strict call's `args` is one argument of type args, nothing more.
        {"f|args;|", "f|args;|", true, true},
        {"f|any;|", "f|args;|", true, true},
        {"f|any;|", "f|args;int;|", true, false},
        {"f|any;any;|", "f|args;|", true, false},
        {"f|int;|", "f|args;|", true, false},
        // Definitions compared with each other (not strict) are symmetric.
        {"f|int;int;|", "f|int;args;|", false, true},
        {"f|args;|", "f|int;args;int;|", false, true},
        {"f|int;|", "f|int;int;args;|", false, false},
        {"f|int;int;args;|", "f|str;args;|", false, false},
        {"f|int;args;|", "f|args;str;|", false, true},
        {"f|any;|", "f|str;|", false, true},
        {"f|str;|", "f|any;|", false, true},
    };
    for (const MATCH_CASE& c : cases) {
        std::string expected = c.matches ? c.definition : "";
        EXPECT_EQ(match({c.definition}, c.call, c.strict), expected)
            << c.definition << " <- " << c.call << (c.strict ? " strict" : " not strict");
    }
}

TEST(MatchSignature, MalformedCallKey) {
    // Only the definition check refuses a malformed key; a strict call is
    // matched as it stands.
    EXPECT_EQ(match({"f|args;int;args;|"}, "f|args;int;args;|", false), "!");
    EXPECT_EQ(match({"f|args;args:$;|"}, "f|args;args:$;|", false), "!");
    EXPECT_EQ(match({}, "f|args;int;args;|", false), "!");
    EXPECT_EQ(match({"f|args;int;args;|"}, "f|args;int;args;|", true), "f|args;int;args;|");
    EXPECT_EQ(match({"f|args;|"}, "f|args;int;args;|", true), "f|args;|");
}

TEST(MatchSignature, FirstMatchInBucketOrderWins) {
    // Two definitions that both accept the call; whichever lies in the lower
    // bucket is the answer, whatever the order of filing and even when the
    // other one matches exactly.
    STRING exact = key("h|int;|");
    STRING wildcard = key("h|any;|");
    int exact_bucket = exact.hash16() % 97;
    int wildcard_bucket = wildcard.hash16() % 97;
    ASSERT_NE(exact_bucket, wildcard_bucket);
    std::string first = shown(exact_bucket < wildcard_bucket ? exact : wildcard);
    EXPECT_EQ(match({"h|int;|", "h|any;|"}, "h|int;|", true), first);
    EXPECT_EQ(match({"h|any;|", "h|int;|"}, "h|int;|", true), first);
}

TEST(MatchSignature, SameBucketInFilingOrder) {
    // A second definition in the bucket of "k|ab;|", found by trying names.
    int bucket = key("k|ab;|").hash16() % 97;
    std::string companion;
    for (char a = 'a'; a <= 'z' && companion.empty(); ++a)
        for (char b = 'a'; b <= 'z' && companion.empty(); ++b) {
            std::string candidate = std::string("k|q") + a + b + ";|";
            if (key(candidate.c_str()).hash16() % 97 == bucket) companion = candidate;
        }
    ASSERT_FALSE(companion.empty());
    // Both accept an `any` in a comparison that is not strict: the one filed first wins.
    EXPECT_EQ(match({"k|ab;|", companion.c_str()}, "k|any;|", false), "k|ab;|");
    EXPECT_EQ(match({companion.c_str(), "k|ab;|"}, "k|any;|", false), companion);
}

}  // namespace

namespace {

struct TWO_TABLES {
    ROUTINE_TABLE procedures{nullptr};
    ROUTINE_TABLE functions{nullptr};
};

TEST(MatchSignature, ProceduresAndFunctionsApart) {
    TWO_TABLES scope;
    scope.procedures.at(key("f|int;|")) = nullptr;
    scope.functions.at(key("g|int;|")) = nullptr;
    EXPECT_EQ(shown(match_signature(&scope, key("f|int;|"), true, true)), "f|int;|");
    EXPECT_EQ(shown(match_signature(&scope, key("f|int;|"), false, true)), "");
    EXPECT_EQ(shown(match_signature(&scope, key("g|int;|"), false, true)), "g|int;|");
    EXPECT_EQ(shown(match_signature(&scope, key("g|int;|"), true, true)), "");
}

}  // namespace
