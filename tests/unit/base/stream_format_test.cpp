/*
 * Turns column formats into lists of signed widths and back, then checks how a text stream pads
 * its writes by them. string_format is shared state outside the tests: STR_DATA::write goes by it
 * when its second argument is true, so a format must be parsed into it before such a write. The
 * last tests mix writing with reading, which starts at open_input and runs until read_char answers
 * true.
 */
#include "base/stream_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/str_data.h"

TEST(StreamFormat, ParsesColumnFormats) {
    struct CASE {
        const char* format;
        std::vector<int> widths;
        const char* message;  // null: accepted
    };
    const CASE cases[] = {
        {"", {}, nullptr},
        {"+10-5", {10, -5}, nullptr},
        {"+5", {5}, nullptr},
        {"-0", {0}, nullptr},
        {"+1000000-1000000", {1000000, -1000000}, nullptr},
        {"+5+", {}, "String '+' in format string is no integer value"},
        {"+5x", {}, "String '+5x' in format string is no integer value"},
        {"10+5", {}, "Format string must begin with character '+' or '-'"},
        {"abc", {}, "Format string contains neither '+'- nor '-'-character"},
        // Widths beyond a million are refused, never wrapped.
        {"+1000001", {}, "String '+1000001' in format string is no integer value"},
        {"-5+99999999999999999999", {}, "String '+99999999999999999999' in format string is no integer value"},
    };
    for (const CASE& c : cases) {
        STREAM_FORMAT format;
        const char* message = format.parse_columns(c.format, '.');
        if (c.message) {
            ASSERT_NE(message, nullptr) << c.format;
            EXPECT_STREQ(message, c.message);
        } else {
            EXPECT_EQ(message, nullptr) << c.format;
        }
        EXPECT_EQ(format.column_widths, c.widths) << c.format;
        // The fill character is taken over only along with at least one width; otherwise it stays
        // a blank. A refusal keeps no partial result either: in "+5+" the 5 precedes the faulty
        // sign, yet no width remains.
        EXPECT_EQ(format.fill_char, c.message || c.widths.empty() ? ' ' : '.') << c.format;
    }
}

TEST(StreamFormat, WritesColumnsAsText) {
    STREAM_FORMAT format;
    EXPECT_STREQ(format.columns_to_text().text(), "");
    const int widths[] = {10, -5, 0};
    format.set_columns(widths, 3);
    // A zero carries no sign, so the widths give "+10", "-5" and "0" in a row.
    EXPECT_STREQ(format.columns_to_text().text(), "+10-50");
}

TEST(StreamFormat, EmptySeparatorClearsAll) {
    STREAM_FORMAT format;
    const char* texts[] = {"x", ""};
    EXPECT_STREQ(format.set_input_separators(texts, 2), "Empty string infeasible as separator");
    // The valid "x" ahead of the empty text is dropped as well.
    EXPECT_EQ(format.separator_count(), 0);
    EXPECT_EQ(format.longest_separator, 0);
    const char* good[] = {"ab", "c"};
    EXPECT_EQ(format.set_input_separators(good, 2), nullptr);
    EXPECT_EQ(format.longest_separator, 2);
}

TEST(StreamFormat, FormattedWritesPadAndStepThroughColumns) {
    ASSERT_EQ(nullptr, string_format.parse_columns("+5-5", '.'));
    STR_DATA stream;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(stream.write("ab", true), nullptr);
    // A text as long as its width, and an unformatted write, get no fill;
    // the latter does not move to the next column either.
    ASSERT_EQ(stream.write("abcdef", true), nullptr);
    ASSERT_EQ(stream.write("|", false), nullptr);
    ASSERT_EQ(stream.write("x", true), nullptr);
    // Width 5 puts the fill in front, -5 behind, and the first column follows the last: "...ab",
    // "ab...", "...ab", then "abcdef" in the -5 column, the bare "|", and "x" in the 5 column.
    EXPECT_STREQ(stream.text.text(), "...abab......ababcdef|....x");
    string_format.clear_columns();
}

TEST(StrData, WriteWhileReadingRestartsAtTheBeginning) {
    STR_DATA stream("abc");
    ASSERT_EQ(stream.open_input(), nullptr);
    char c;
    ASSERT_FALSE(stream.read_char(c));
    EXPECT_EQ(c, 'a');
    // One character is already read, yet "d" goes to the end of the text.
    ASSERT_EQ(stream.write("d", false), nullptr);
    ASSERT_EQ(stream.open_input(), nullptr);
    std::string rest;
    while (!stream.read_char(c)) rest.push_back(c);
    EXPECT_EQ(rest, "abcd");
}

TEST(StrData, ReadingNeverPassesTheCurrentText) {
    // A change of the text that forgot to restart reading must not make a
    // read leave the text.
    STR_DATA stream("abcdef");
    ASSERT_EQ(stream.open_input(), nullptr);
    stream.text = "ab";
    std::string read;
    char c;
    while (!stream.read_char(c)) read.push_back(c);
    EXPECT_EQ(read, "ab");
}
