/*
 * Checks the table of message texts and the ways to look a text up: by a key checked while
 * compiling, by a name known only while running, or by two keys whose texts are joined. The
 * lookups must reach the same table entry, which relies on message_keys and message_table having
 * the same order. The table itself ends with a null key and must have unique keys and no empty
 * texts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "base/run_scoped.h"
#include "base/messages.h"

TEST(Messages, SampleKeysOfEveryArea) {
    struct CASE {
        const char* key;
        const char* text;
    };
    const CASE cases[] = {
        {"staueb", "Stack overflow"},
        {"indatzei", "%s in file '%s', line '%d':\n  %s\n"},
        {"datzei", "file '%s', line '%d'"},
        {"veralinicerl", "Movement of an alias not allowed"},
        {"verrefnicerl", "Movement of a reference not allowed"},
        {"unzfunarg", "Infeasible function argument '%s'"},
        {"coddatfuezelnicdef", "Program file for Zelno not defined\n\n"},
        {"outdatappbin", "Ob <binary output file (with append)>\n"},
        {"zeiketohnabs", "String without closing '\"'"},
        {"unbescseq", "Unknown escape sequence (feasible are \\', \\\", \\t, \\n and \\\\)"},
        {"!ope", "'!'-Operator"},
        {"str", "String"},
        {"typextnurerlaussco", "Type extension only allowed at outermost scope"},
        {"zuinkldatexinic", "File '%s' to be included does not exist"},
        {"kanexinic", "Edge '%d->%d' does not exist"},
        {"erwminarge", "Expect at least %d arguments"},
        {"erwevacod", "Expect evaluable code"},
        {"datkannicgelwer", "File '%s' cannot be removed"},
        {"zahargmusberlie", "Number of arguments must be in the range from %d to %d"},
        {"einnurfuegledattyp", "Reading only for equal types ('%s' <- '%s')"},
        {"teselenicdef", "%d-th element is not defined"},
        {"anzargger", "Number of arguments must be even"},
        {"erwvarfunlisrecpun", "Expect variable or function (or lists) right of '.'"},
        {"vardef", "variable definition"},
    };
    for (const CASE& c : cases) EXPECT_STREQ(message_text_named(c.key), c.text) << c.key;
}

// Keys written in the sources are checked while compiling; a name known only
// while running that is not in the table gives the empty text.
TEST(Messages, UnknownKeyNameGivesEmptyText) {
    // An unknown name gives an empty text and never null, so the result can be used as a string.
    ASSERT_NE(message_text_named("nosuchkey"), nullptr);
    EXPECT_STREQ(message_text_named("nosuchkey"), "");
    EXPECT_STREQ(message_text_named(""), "");
    // A real key with one more letter: the whole name must match, not just its beginning.
    EXPECT_STREQ(message_text_named("stauebx"), "");
}

TEST(Messages, KeysAndNamesFindTheSameText) {
    EXPECT_STREQ(message_text("staueb"), "Stack overflow");
    EXPECT_STREQ(message_text("!ope"), "'!'-Operator");
    // Compares the pointers, so both ways must reach the same entry and not merely equal texts.
    EXPECT_EQ(message_text("vardef"), message_text_named("vardef"));
    EXPECT_EQ(MESSAGE_KEY("anzargger").index(), message_index("anzargger"));
    // The closing null entry is not counted. Adding or removing a message means changing this
    // number and the one in the next test.
    EXPECT_EQ(message_count, 352);
    for (int i = 0; i < message_count; i++) {
        EXPECT_STREQ(message_table[i].key, message_keys[i]);
        EXPECT_EQ(message_text_named(message_keys[i]), message_table[i].text) << message_keys[i];
    }
}

TEST(Messages, TableHasUniqueKeysWithTexts) {
    std::set<std::string> keys;
    int count = 0;
    for (const MESSAGE_PAIR* pair = message_table; pair->key != nullptr; pair++, count++) {
        EXPECT_TRUE(keys.insert(pair->key).second) << "doubled key " << pair->key;
        // An empty text could not be told from the answer for an unknown key.
        EXPECT_GT(std::strlen(pair->text), 0u) << pair->key;
    }
    EXPECT_EQ(count, 352);
}

TEST(Messages, TwoKeysJoinedInOneBuffer) {
    EXPECT_STREQ(message_text2("operkledattyp", "erwbooerg"), "Operator '<' for type '%s': Expect boolean result");
    // The second call must replace the joined text of the first, not add to it.
    EXPECT_STREQ(message_text2("operkledattyp", "erwgen1erg"), "Operator '<' for type '%s': Expect exactly one result");
    // Empties the values that belong to a run; joining must work again afterwards.
    RUN_SCOPED_BASE::reset_all();
    // The texts are joined without a separator; the colon and blank seen above belong to the
    // messages.
    EXPECT_STREQ(message_text2("staueb", "zuw"), "Stack overflowAssignment");
}
