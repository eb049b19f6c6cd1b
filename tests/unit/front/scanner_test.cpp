/*
 * Feeds short sources to the scanner and compares its result, written out as one string, with the
 * expected string. In the text from tokens_of, '°' stands on both sides of an operator and '§'
 * encloses a number; a source the scanner rejects comes back as "error <line>: <message>", so
 * accepted and rejected sources fit the same kind of table. completed_of shows the text after
 * statement brackets and semicolons have been added. The last tests call the helpers for number
 * prefixes, escapes, token order and line lookup directly, without a whole source.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/string.h"
#include "base/number_syntax.h"
#include "front/scanner.h"
#include "tree_printer.h"

// The expected side holds token text, completed text, decoded bytes or an error report, depending
// on the test that uses the table.
struct TEXT_CASE {
    const char* source;
    const char* expected;
};

TEST(Scanner, TokenTextOfOperatorsNumbersAndBrackets) {
    // A minus joins the number only where an operand is due: in "x-1" it follows a name, so it is
    // an operator and the number is 1, while in "x=-1" it follows an operator and gives the number
    // -1. "x--1" shows both, an operator and then -1. A prefix sign before a name becomes a
    // doubled operator with the empty operand '#' on its left. An operator alone in brackets, as
    // in "(+)", stays a plain token and gets no such operand.
    const TEXT_CASE cases[] = {
        {"x-1", "x°-°§1§"},           {"x=-1", "x°=°§-1§"},
        {"x = -y", "x°=°(°#°)°--°y"}, {"x - 1", "x°-°§1§"},
        {"x--1", "x°-°§-1§"},         {"--x", "(°#°)°--°(°#°)°--°x"},
        {"+x", "(°#°)°++°x"},         {"!x", "(°#°)°!°x"},
        {"f()", "f((°#°))"},          {"f(-1)", "f(§-1§)"},
        {"int x", "int° °x"},         {"a[i]", "a°.°\"[]\"(i)"},
        {"a[]", "a°.°\"[]\"((°#°))"}, {"1.x", "§1§°.°x"},
        {"1..5", "§1§°..°§5§"},       {"x=.5e-3", "x°=°§.5e-3§"},
        {"(+)", "((°+°))"},           {"(==)", "((°==°))"},
        {"[-]", "°.°\"[]\"((°-°))"},  {"(!)", "((°!°))"},
        {"a<=b", "a°<=°b"},           {"a::(x)", "a°::°\"\"(x)"},
        {"x->y", "x°->°y"},           {"need \"f\"", "need° °\"f\""},
        {"x = '\\''", "x°=°'\\''"},   {"s = \"a\\\"b\"", "s°=°\"a\\\"b\""},
    };
    // EXPECT_EQ goes on after a mismatch, so one run reports the failing rows together, and the
    // streamed source tells which row it was.
    for (const TEXT_CASE& c : cases) EXPECT_EQ(tokens_of(c.source), c.expected) << c.source;
}

TEST(Scanner, CommentsAndWhiteSpace) {
    // '#' before a blank comments out the rest of the line, '#' before a word only that word, and
    // "#(" runs to its matching ")#", with nesting. In "#( x #y)# )#z" the word comment takes the
    // first ")#" with it, so only the second one closes the block. A comment leaves no separator
    // behind: "a#(x)#b" becomes the single name ab.
    const TEXT_CASE cases[] = {
        {"x = 1 # rest of line", "x°=°§1§"},
        {"#( a #( b )# c )#x", "x"},
        {"#( x #y)# )#z", "z"},
        {"a#(x)#b", "ab"},
        {"a #(x)# b", "a° °b"},
        {"a\nb", "a° °b"},
        {"a\n\n  b", "a° °b"},
        {"#(\nmany\nlines\n)#x", "x"},
        {"x#", "x"},
        {"x #word)# y", "x° °y"},
        {"#!/usr/bin/zelno -v\nx", "x"},
        {"\tx\t=\t1", "x°=°§1§"},
        {"", ""},
        {"# only a comment", ""},
    };
    for (const TEXT_CASE& c : cases) EXPECT_EQ(tokens_of(c.source), c.expected) << c.source;
}

TEST(Scanner, HashBangIsSkippedOnlyInTheProgramFile) {
    // The second argument says whether the text is the program file; there the whole first line is
    // dropped, so x is not seen either.
    EXPECT_EQ(tokens_of("#!zelno x\ny", true), "y");
    // In an included file "#!zelno" is a one-word comment; the rest is text.
    EXPECT_EQ(tokens_of("#!zelno x\ny", false), "x° °y");
    EXPECT_EQ(tokens_of("x\n#!zelno y", true), "x° °y");
}

TEST(Scanner, LiteralsSpanningLines) {
    EXPECT_EQ(tokens_of("s = \"a\nb\""), "s°=°\"a\nb\"");
    // An empty line inside a literal adds nothing.
    EXPECT_EQ(tokens_of("s = \"a\n\nb\""), "s°=°\"a\nb\"");
    // A line ending in a backslash does not escape the quote on the next line.
    EXPECT_EQ(tokens_of("s = \"a\\\n\""), "s°=°\"a\\\n\"");
    // Comment characters inside literals are text.
    EXPECT_EQ(tokens_of("s = \"#( x )#\""), "s°=°\"#( x )#\"");
}

TEST(Scanner, CompletedTextBracketsStatements) {
    // The statement after a head such as "if (..)" gets curly brackets unless it has them already,
    // and nested heads close from the inside out: "if (a) if (b) x;" ends in "}};". A closing '}'
    // gets a semicolon unless the expression goes on, as before ".b", a comma or ')'. A bracket
    // inside a string literal must not count when the end of the head is sought.
    const TEXT_CASE cases[] = {
        {"if (x) y = 1;", "if(x){y=1};"},
        {"if (a) if (b) x;", "if(a){if(b){x}};"},
        {"{a} b;", "{a};b;"},
        {"f(x) {a}", "f(x){a};"},
        {"x = {a}.b;", "x={a}.b;"},
        {"f({a}, b);", "f({a},b);"},
        {"if (c) while (d) {x} y;", "if(c){while(d){x}};y;"},
        {"if (c) s = \")\" + t;", "if(c){s=\")\"+t};"},
        {"f(x) y", "f(x)y"},
    };
    for (const TEXT_CASE& c : cases) EXPECT_EQ(completed_of(c.source), c.expected) << c.source;
}

TEST(Scanner, SyntaxErrorsWithTheirLines) {
    const TEXT_CASE cases[] = {
        {"x = 1 #note y", "error 1: Name after Number"},
        {"x = 1;\ny = (1)#", "error 2: Redundant ')#' (end of comment)"},
        {"f(x)#(note)#", "error 1: Redundant ')#' (end of comment)"},
        {"[(a]", "error 1: Bracket ']': Previous bracket is '(' instead of '['"},
        {"{(a}", "error 1: bracket '}': Previous bracket is '(' instead of '{'"},
        {"({a)", "error 1: Bracket ')': Previous bracket is '{' instead of '('"},
        {"(a]", "error 1: Redundant bracket ']'"},
        {"a)", "error 1: Redundant bracket ')'"},
        {"a\n}", "error 2: Redundant bracket '}'"},
        {"x\n\n(\n\n\n\n(", "error 7: Round bracket without closing ')'"},
        {"x = {\n\n", "error 1: Curly bracket without closing '}'"},
        {"x = a[\n1", "error 1: Squared bracket without closing ']'"},
        {"x\n#( a\n#( b )#", "error 2: Comment without closing ')#'"},
        {"x = \"abc\n\ndef", "error 1: String without closing '\"'"},
        {"x\nc = 'a", "error 2: Character constant without closing '''"},
        {"-!x", "error 1: '!'-Operator after '-'-Operator"},
        {"-*x", "error 1: Operator after '-'-Operator"},
        {"!+x", "error 1: '+'-Operator after '!'-Operator"},
        {"a.5", "error 1: Number after Name"},
        {"x 1", "error 1: Number after Name"},
        {"1 x", "error 1: Name after Number"},
        {"'a' 'b'", "error 1: Character after Character"},
        {"\"a\" \"b\"", "error 1: String after String"},
        {"x;;", "error 1: Operator after Operator"},
        {"x = 1\n2", "error 2: Number after Number"},
        {"f(x) 'c'", "error 1: Character after Bracket"},
        {"1(x)", "error 1: Bracket after Number"},
        {"a[[i]]", "error 1: Infeasible double bracket '[['"},
        {"x = `y`", "error 1: Unknown character '`'"},
        {"x = a \\ b", "error 1: Unknown character '\\'"},
        {"x = 1\n\xE4 = 2", "error 2: Unknown character '\xE4'"},
    };
    for (const TEXT_CASE& c : cases) EXPECT_EQ(tokens_of(c.source), c.expected) << c.source;
}

TEST(Scanner, CrLfLinesCountLikeLfLines) {
    EXPECT_EQ(tokens_of("x = 1;\r\ny = 2;\r\n"), "x°=°§1§°;°y°=°§2§°;°");
    EXPECT_EQ(tokens_of("x = 1;\r\n\r\ny = 2 3;\r\n"), "error 3: Number after Number");
    EXPECT_EQ(tokens_of("s = \"a\r\nb\";\r\n"), "s°=°\"a\nb\"°;°");
}

TEST(Scanner, NumberPrefixEnd) {
    // The result is the index of the last character of the longest number at the start, or -1 if
    // there is none. An incomplete tail is left out: "1.5e-" gives 2 because the exponent has no
    // digits, and "1..5" gives 0 so that the range operator stays whole.
    const struct {
        const char* text;
        int end;
    } cases[] = {{"12", 1},     {"1.5", 2}, {"1.", 0},    {".5", 1},    {"1e5", 2}, {"1e", 0}, {"-x", -1}, {"1..5", 0},
                 {"-2.5e3", 5}, {"+7", 1},  {"1e+5x", 3}, {"1.5e-", 2}, {"", -1},   {".", -1}, {"e5", -1}, {"-.5", 2}};
    for (const auto& c : cases) EXPECT_EQ(number_prefix_end(c.text), c.end) << c.text;
}

TEST(Scanner, EscapeSequences) {
    // The escape \0 decodes to the byte 0xFF and not to a null byte, so it does not end the
    // decoded C string.
    const TEXT_CASE cases[] = {
        {"a\\tb", "a\tb"}, {"\\'\\\"", "'\""},      {"\\f\\v\\n", "\f\v\n"}, {"\\0", "\xFF"},
        {"\\\\", "\\"},    {"\\a\\r\\b", "\a\r\b"}, {"plain", "plain"},
    };
    for (const TEXT_CASE& c : cases) {
        // The result is an array that the caller owns and must free with delete[].
        char* decoded = decode_escapes("t.zel", c.source, 1);
        EXPECT_STREQ(decoded, c.expected) << c.source;
        delete[] decoded;
    }
    // An unknown letter and a backslash at the very end fail alike. The file name and line passed
    // in serve the error, which must carry them unchanged.
    for (const char* bad : {"\\q", "x\\"}) {
        try {
            delete[] decode_escapes("f.zel", bad, 4);
            ADD_FAILURE() << bad;
        } catch (const ERROR& error) {
            EXPECT_EQ(error.kind, ERROR_KIND::SYNTAX);
            EXPECT_EQ(error.line, 4);
            EXPECT_STREQ(error.file.text(), "f.zel");
            EXPECT_STREQ(error.message.text(), "Unknown escape sequence (feasible are \\', \\\", \\t, \\n and \\\\)");
        }
    }
}

TEST(Scanner, TokenSuccessionTable) {
    // The arguments are the previous kind and the next kind; null means that the pair is allowed.
    // A message names the next kind first, as in "Number after Name", and calls opening and
    // closing brackets alike "Bracket".
    EXPECT_EQ(check_token_succession(TOKEN_KIND::NONE, TOKEN_KIND::NUMBER), nullptr);
    EXPECT_EQ(check_token_succession(TOKEN_KIND::OPEN_BRACKET, TOKEN_KIND::OPERATOR), nullptr);
    EXPECT_EQ(check_token_succession(TOKEN_KIND::NAME, TOKEN_KIND::NAME), nullptr);
    EXPECT_EQ(check_token_succession(TOKEN_KIND::OPERATOR, TOKEN_KIND::PREFIX_MINUS), nullptr);
    EXPECT_STREQ(check_token_succession(TOKEN_KIND::NAME, TOKEN_KIND::NUMBER), "Number after Name");
    EXPECT_STREQ(check_token_succession(TOKEN_KIND::NUMBER, TOKEN_KIND::OPEN_BRACKET), "Bracket after Number");
    EXPECT_STREQ(check_token_succession(TOKEN_KIND::CLOSE_BRACKET, TOKEN_KIND::STRING_LITERAL), "String after Bracket");
    EXPECT_STREQ(token_kind_name(TOKEN_KIND::NONE), "");
}

TEST(Scanner, LinedTextAnswersInAnyOrder) {
    LINED_TEXT lined;
    EXPECT_EQ(lined.line_at(0), 0);
    // Lines 1, 1, 4, 4, 4, 2, 9: runs of differing lengths, a line going back.
    const int lines[] = {1, 1, 4, 4, 4, 2, 9};
    for (int line : lines) lined.add('x', line);
    // Forward, backward, jumping, and beyond the end (the last line).
    const std::size_t order[] = {0, 1, 2, 3, 4, 5, 6, 6, 5, 3, 0, 6, 2, 5, 1, 4};
    for (std::size_t position : order) EXPECT_EQ(lined.line_at(position), lines[position]) << position;
    EXPECT_EQ(lined.line_at(7), 9);
    EXPECT_EQ(lined.line_at(1000), 9);
    lined.release();
    EXPECT_EQ(lined.line_at(0), 0);
}
