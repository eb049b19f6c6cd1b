/*
 * Checks that equal node texts are stored once, so that comparing pointers is enough to compare
 * the texts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "front/node_texts.h"

// Equal texts share one copy, whatever bytes they hold and however long;
// different texts, even one the prefix of another, never do.
TEST(NodeTexts, EqualTextsShareOneCopy) {
    std::string long_text(100000, 'z');
    const char* texts[] = {"x",
                           "",
                           "x1",
                           "05",
                           "-0",
                           "1.50",
                           "\xA7"
                           "a\xA7",
                           "m\x1B"
                           "f",
                           long_text.c_str()};
    for (const char* text : texts) {
        // A separate buffer shows that the shared text is a copy and not the caller's pointer.
        std::string own(text);
        const char* shared = shared_node_text(own.c_str());
        ASSERT_NE(shared, nullptr);
        EXPECT_NE(shared, own.c_str());
        EXPECT_STREQ(shared, text);
        EXPECT_EQ(shared_node_text(own.c_str()), shared) << text;
        // The length is asked with the shared pointer, so only texts returned by shared_node_text
        // are passed here.
        EXPECT_EQ(shared_node_text_length(shared), static_cast<int>(own.size())) << text;
    }
    EXPECT_NE(shared_node_text("x"), shared_node_text("x1"));
    EXPECT_NE(shared_node_text(""), shared_node_text("x"));
    // Null stays null and is distinct from the empty text.
    EXPECT_EQ(shared_node_text(nullptr), nullptr);
}
