#include <gtest/gtest.h>

#include "front/display.h"

TEST(Display, NamesOfRoutines) {
    const struct {
        const char* prefix;
        const char* key;
        bool arguments;
        const char* shown;
    } cases[] = {
        {"sys", "del\xA7", false, "sys:del"},
        {"str", "cChop\xA7", true, "str:cChop()"},
        {"str", "cChop\xA7", false, "str:cChop"},
        {"real", "set_prec\xA7int;\xA7", true, "real:set_prec(int)"},
        {"real", "set_prec\xA7int;\xA7", false, "real:set_prec"},
        {"", "f\xA7int;str;\xA7", true, "f(int,str)"},
        {"", "a\x1B" "f\xA7int;\xA7", true, "a::f(int)"},
        {"", "a\x1B" "f\xA7" "b\x1BT;\xA7", true, "a::f(b::T)"},
        {"", "a\\;b\xA7int;\xA7", true, "a;b(int)"},
        {"", "name\xA7\xA7", true, "name()"},
        {"list", "\xA7int;\xA7", true, "list:(int)"},
    };
    for (const auto& c : cases) EXPECT_STREQ(display_name(c.prefix, c.key, c.arguments), c.shown) << c.shown;
}

TEST(Display, KeyTexts) {
    int position = 0;
    EXPECT_STREQ(decode_key_text("a\x1Bx\\\xA7y\xA7s\xFF", position), "a::x\xA7y\xA7s\\0");
    EXPECT_EQ(position, 6);
    EXPECT_STREQ(decode_key_text("plain", position), "plain");
    EXPECT_EQ(position, -1);
    EXPECT_STREQ(escape_key_text("a;b\\c\xA7" "d"), "a\\;b\\\\c\\\xA7" "d");
    const char* first = module_qualified_name("m\x1Bn\x1By", 0);
    const char* second = module_qualified_name("k\x1Bz", 1);
    EXPECT_STREQ(first, "m::n::y");
    EXPECT_STREQ(second, "k::z");
    EXPECT_STREQ(routine_kind_word(false, true), "Procedure");
    EXPECT_STREQ(routine_kind_word(false, false), "Function");
    EXPECT_STREQ(routine_kind_word(true, true), "Type procedure");
    EXPECT_STREQ(routine_kind_word(true, false), "Type function");
    display_clear_statics();
    EXPECT_STREQ(display_name("", "f\xA7", false), "f");
}
