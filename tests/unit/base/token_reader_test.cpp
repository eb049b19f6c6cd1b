#include "base/token_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_data.h"
#include "base/str_data.h"
#include "base/stream_format.h"
#include "stream_test_support.h"

namespace {

// Sets the separators of a stream class for one test and clears them
// again, so that no test sees another's settings.
struct SEPARATORS {
    STREAM_FORMAT& format;
    SEPARATORS(const std::vector<const char*>& texts, STREAM_FORMAT& which = string_format) : format(which) {
        EXPECT_EQ(nullptr, format.set_input_separators(texts.empty() ? nullptr : texts.data(), (int)texts.size()));
    }
    ~SEPARATORS() { format.clear_input_separators(); }
};

std::vector<std::string> all_tokens(STREAM_DATA& stream) {
    std::vector<std::string> tokens;
    for (;;) {
        STRING token;
        const char* error;
        if (!answer(read_token(stream, token), error)) break;
        tokens.push_back(token.text());
    }
    return tokens;
}

struct TOKEN_CASE {
    std::vector<const char*> separators;
    std::string input;
    std::vector<std::string> tokens;
};

}  // namespace

TEST(ReadToken, SplitsAtSeparators) {
    const TOKEN_CASE cases[] = {
        // Leading separators are skipped, also the blank after a comma.
        {{" ", ","}, "  a, b", {"a", "b"}},
        // A trailing separator leaves nothing for a last token.
        {{","}, "a,b,", {"a", "b"}},
        // A separator of several characters whose first character came long
        // before its last.
        {{"::"}, "a:b::c", {"a:b", "c"}},
        {{"<->"}, "x<-y<->z<-><->", {"x<-y", "z"}},
        // The separator listed first wins when one ends the other.
        {{"\n", "\r\n"}, "x\r\ny", {"x\r", "y"}},
        {{"\r\n", "\n"}, "x\r\ny\nz", {"x", "y", "z"}},
        // Without separators the whole input is one token.
        {{}, "a b\nc", {"a b\nc"}},
        // A backspace is an ordinary character of a string stream.
        {{" "}, "ab\b c", {"ab\b", "c"}},
        // A NUL is stored as 0xFF, also inside the look-ahead window.
        {{"::"},
         std::string("a\0b::", 5),
         {"a\xFF"
          "b"}},
        {{}, "", {}},
    };
    for (const TOKEN_CASE& c : cases) {
        SEPARATORS separators(c.separators);
        STR_DATA stream;
        stream.text.append_bytes(c.input.data(), (int)c.input.size());
        EXPECT_EQ(all_tokens(stream), c.tokens) << "input: " << c.input;
    }
}

TEST(ReadToken, AppendsToTheGivenText) {
    SEPARATORS separators({","});
    STR_DATA stream("b,c");
    STRING token("a");
    const char* error;
    EXPECT_TRUE(answer(read_token(stream, token), error));
    EXPECT_STREQ(token.text(), "ab");
    EXPECT_EQ(error, nullptr);
}

TEST(ReadToken, FileJoinsCrLfUnlessBinary) {
    TEMP_FOLDER folder;
    write_bytes(folder / "in", "a\r\nb\rc\r\n");
    SEPARATORS separators({"\n"}, file_format);
    FILE_DATA text((folder / "in").c_str());
    EXPECT_EQ(all_tokens(text), (std::vector<std::string>{"a", "b\rc"}));

    FILE_DATA binary((folder / "in").c_str());
    ASSERT_EQ(binary.open("ib"), nullptr);
    EXPECT_EQ(all_tokens(binary), (std::vector<std::string>{"a\r", "b\rc\r"}));
}

TEST(ReadToken, ReportsAFileThatCannotBeOpened) {
    TEMP_FOLDER folder;
    FILE_DATA missing((folder / "missing").c_str());
    STRING token;
    const char* error;
    EXPECT_FALSE(answer(read_token(missing, token), error));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(std::string(error), "File '" + (folder / "missing") + "' cannot be opened");
}

TEST(ReadLine, EndsLinesByStreamKind) {
    TEMP_FOLDER folder;
    const std::string bytes = "a\r\nb\n\nc";
    write_bytes(folder / "in", bytes);

    auto lines_of = [](STREAM_DATA& stream) {
        std::vector<std::string> lines;
        for (;;) {
            STRING line;
            const char* error;
            if (!answer(read_line(stream, line), error)) return lines;
            lines.push_back(line.text());
        }
    };
    // A string stream does not join CR LF: the CR ends one line, the LF
    // another (empty) one.
    STR_DATA str(bytes.c_str());
    EXPECT_EQ(lines_of(str), (std::vector<std::string>{"a", "", "b", "", "c"}));
    FILE_DATA text((folder / "in").c_str());
    EXPECT_EQ(lines_of(text), (std::vector<std::string>{"a", "b", "", "c"}));
    FILE_DATA binary((folder / "in").c_str());
    ASSERT_EQ(binary.open("ib"), nullptr);
    EXPECT_EQ(lines_of(binary), (std::vector<std::string>{"a\r", "b", "", "c"}));
}

TEST(ReadLines, SplitsAWholeStreamAndStoresNulAs0xFF) {
    struct CASE {
        std::string input;
        std::vector<std::string> lines;
    };
    const CASE cases[] = {
        {"a\n\nb", {"a", "", "b"}},
        {"a\n", {"a"}},
        {"\n", {""}},
        {"", {}},
        {"a\r\nb", {"a", "", "b"}},
        {std::string("x\0y\n", 4), {"x\xFFy"}},
    };
    for (const CASE& c : cases) {
        STR_DATA stream;
        stream.text.append_bytes(c.input.data(), (int)c.input.size());
        ASSERT_EQ(stream.open_input(), nullptr);
        STRING_LIST lines;
        stream.read_lines(lines);
        std::vector<std::string> got;
        for (const STRING& line : lines) got.push_back(line.text());
        EXPECT_EQ(got, c.lines);
    }
}

TEST(ReadIntUntil, ReadsUpToTheDelimiterWithinTheIntRange) {
    struct CASE {
        const char* input;
        char second;
        int value;
        const char* echo;
        bool fails;
    };
    const CASE cases[] = {
        {"12;rest", 0, 12, "12;", false},
        {" -7;", 0, -7, " -7;", false},
        {"+3x;", 0, 3, "+3x;", false},
        {";", 0, 0, ";", false},
        {"45,", ',', 45, "45,", false},
        {"2147483647;", 0, 2147483647, "2147483647;", false},
        {"-2147483648;", 0, -2147483647 - 1, "-2147483648;", false},
        // Outside the int range: refused, never wrapped.
        {"2147483648;", 0, 0, "2147483648;", true},
        {"99999999999999999999;", 0, 0, "99999999999999999999;", true},
        // The end of input before the delimiter.
        {"12", 0, 0, "12", true},
    };
    for (const CASE& c : cases) {
        STR_DATA stream(c.input);
        ASSERT_EQ(stream.open_input(), nullptr);
        STRING echo;
        REFUSABLE<int> value = read_int_until(stream, echo, ';', "int", c.second);
        EXPECT_EQ(value.value, c.value) << c.input;
        EXPECT_STREQ(echo.text(), c.echo);
        if (c.fails) {
            ASSERT_NE(value.refusal, nullptr) << c.input;
            EXPECT_STREQ(value.refusal, "Incomplete type 'int'");
        } else {
            EXPECT_EQ(value.refusal, nullptr) << c.input;
        }
    }
}
