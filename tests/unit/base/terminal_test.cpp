/*
 * Checks a terminal from both ends: bytes written to it are compared with what reaches captured
 * standard output or a redirected file, and bytes fed to descriptor 0 or an input file with what
 * read_char() and read_token() deliver. The helpers build the expected output byte by byte,
 * independently of the terminal. Descriptor 0, LC_ALL and the separators of terminal_format belong
 * to the whole process, so a test that changes one of them undoes that at its end.
 */
#include "base/terminal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/stream_format.h"
#include "base/token_reader.h"
#include "stream_test_support.h"

namespace {

// Every byte from 0x01 to 0xFF once, in order.
std::string all_bytes() {
    std::string bytes;
    // The counter is an int because an unsigned char could not exceed 0xFF and the loop would not
    // end. Zero is left out since the tests pass the bytes through c_str(), where a NUL would cut
    // them short.
    for (int b = 1; b <= 0xFF; ++b) bytes.push_back((char)b);
    return bytes;
}

// What standard output must show for all_bytes(): fourteen bytes change.
std::string all_bytes_on_code_page_850() {
    std::string expected;
    for (int b = 1; b <= 0xFF; ++b) {
        switch (b) {
        // One byte becomes three characters here, so the 255 input bytes give 257 expected ones.
        case 0x80: expected += "EUR"; break;
        case 0xA7: expected += '\x15'; break;
        case 0xB0: expected += '\xF8'; break;
        case 0xB2: expected += '\xFD'; break;
        case 0xB3: expected += '\xFC'; break;
        case 0xB5: expected += '\xE6'; break;
        case 0xC4: expected += '\x8E'; break;
        case 0xD6: expected += '\x99'; break;
        case 0xDC: expected += '\x9A'; break;
        case 0xDF: expected += '\xE1'; break;
        case 0xE4: expected += '\x84'; break;
        case 0xF6: expected += '\x94'; break;
        case 0xFC: expected += '\x81'; break;
        // Appended as a character, so the NUL counts in the length; the string literal "\0" would
        // append nothing.
        case 0xFF: expected += '\0'; break;
        default: expected += (char)b;
        }
    }
    return expected;
}

// Every byte unchanged but 0xFF, written as NUL.
std::string all_bytes_with_nul() {
    std::string expected = all_bytes();
    // The last byte is 0xFF because all_bytes() counts upwards; replacing it keeps the length at
    // 255.
    expected.back() = '\0';
    return expected;
}

// Standard input reads the given bytes while the guard lives.
struct STDIN_FROM {
    int saved;
    explicit STDIN_FROM(const std::string& path) {
        std::fflush(stdout);
        saved = dup(0);
        FILE* in = std::fopen(path.c_str(), "rb");
        // Descriptor 0 now refers to the open file by itself, so closing the FILE on the next line
        // does not end the input.
        dup2(fileno(in), 0);
        std::fclose(in);
        // An end-of-file mark left on stdin by an earlier test could make the first read fail
        // without looking at the new file.
        std::clearerr(stdin);
    }
    ~STDIN_FROM() {
        dup2(saved, 0);
        close(saved);
        std::clearerr(stdin);
    }
};

}  // namespace

TEST(Terminal, StandardOutputGetsCodePage850OnlyOnSuchAConsole) {
    struct CASE {
        bool code_page_850;
        bool unconverted;  // written as pout text and messages are
        std::string shown;
    };
    // Conversion needs both the flag and the converting call, so one row of four expects changed
    // characters; the others differ from the input in 0xFF alone.
    const CASE cases[] = {
        {true, false, all_bytes_on_code_page_850()},
        {true, true, all_bytes_with_nul()},
        {false, false, all_bytes_with_nul()},
        {false, true, all_bytes_with_nul()},
    };
    for (const CASE& c : cases) {
        TERMINAL_DATA screen;
        screen.code_page_850 = c.code_page_850;
        // Starts as a non-null text, so that a null afterwards must come from write().
        const char* error = "not set";
        testing::internal::CaptureStdout();
        if (c.unconverted)
            screen.write_unconverted(all_bytes().c_str());
        else
            error = screen.write(all_bytes().c_str(), false);
        std::string shown = testing::internal::GetCapturedStdout();
        if (!c.unconverted) {
            EXPECT_EQ(error, nullptr);
        }
        EXPECT_EQ(shown, c.shown) << c.code_page_850 << c.unconverted;
    }
}

TEST(Terminal, OnlyACodePage850LocaleConverts) {
    const char* saved = std::getenv("LC_ALL");
    // Copied before the first setenv(), which may invalidate the pointer from getenv(). Afterwards
    // saved serves just to tell whether the variable was set.
    std::string kept = saved ? saved : "";
    for (const char* locale : {"C.UTF-8", "C", "POSIX"}) {
        setenv("LC_ALL", locale, 1);
        TERMINAL_DATA screen;
        // Starts as true, so a false afterwards shows that choose_code_page() cleared it.
        screen.code_page_850 = true;
        screen.choose_code_page();
        EXPECT_FALSE(screen.code_page_850) << locale;
    }
    if (saved)
        setenv("LC_ALL", kept.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST(Terminal, OutputFileGetsBytesUnchangedButNul) {
    TEMP_FOLDER folder;
    TERMINAL_DATA screen;
    // redirect() returns true on failure, hence the negated assertion.
    ASSERT_FALSE(screen.redirect("", false, (folder / "out").c_str(), false, false));
    testing::internal::CaptureStdout();
    ASSERT_EQ(screen.write(all_bytes().c_str(), false), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Written and flushed at once, before the terminal closes the file.
    EXPECT_EQ(read_bytes(folder / "out"), all_bytes_with_nul());
}

TEST(Terminal, RedirectionFailuresPrintTheirMessages) {
    TEMP_FOLDER folder;
    write_bytes(folder / "in", "x");
    struct CASE {
        std::string input;
        std::string output;
        std::string message;
    };
    // A folder given as input is reported like a missing file. The last row names an input that
    // exists, so the failure can come from the output alone, whose folder "no" was not created.
    const CASE cases[] = {
        {folder / "missing", "", "Input file '" + (folder / "missing") + "' does not exist\n"},
        {folder.path, "", "Input file '" + folder.path + "' does not exist\n"},
        {folder / "in", folder / "no/out", "Output file '" + (folder / "no/out") + "' cannot be opened\n"},
    };
    for (const CASE& c : cases) {
        TERMINAL_DATA screen;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(screen.redirect(c.input.c_str(), false, c.output.c_str(), false, false));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    }
}

TEST(Terminal, AppendsOrReplacesTheOutputFile) {
    TEMP_FOLDER folder;
    write_bytes(folder / "out", "old ");
    {
        TERMINAL_DATA screen;
        // The last two arguments choose the mode: false, true appends and gives "old new"; true,
        // false further down discards that and leaves "x".
        EXPECT_FALSE(screen.redirect("", false, (folder / "out").c_str(), false, true));
        ASSERT_EQ(screen.write("new", false), nullptr);
    }
    EXPECT_EQ(read_bytes(folder / "out"), "old new");
    {
        TERMINAL_DATA screen;
        EXPECT_FALSE(screen.redirect("", false, (folder / "out").c_str(), true, false));
        ASSERT_EQ(screen.write("x", false), nullptr);
    }
    EXPECT_EQ(read_bytes(folder / "out"), "x");
}

TEST(Terminal, InputFileJoinsCrLfUnlessBinary) {
    TEMP_FOLDER folder;
    // The length is passed because the text ends in a NUL, which the constructor would otherwise
    // take for the terminator. In text mode the CR directly before LF goes, 7 bytes becoming 6,
    // while the CR before "c" stays.
    write_bytes(folder / "in", std::string("a\r\nb\rc\0", 7));
    for (bool binary : {false, true}) {
        TERMINAL_DATA screen;
        ASSERT_FALSE(screen.redirect((folder / "in").c_str(), binary, "", false, false));
        std::string read;
        char c;
        while (!screen.read_char(c)) read.push_back(c);
        EXPECT_EQ(read, binary ? std::string("a\r\nb\rc\0", 7) : std::string("a\nb\rc\0", 6));
    }
}

TEST(Terminal, KeyboardInputIsConvertedEchoedAndEndedByEscape) {
    TEMP_FOLDER folder;
    // The z may follow \x1b directly as it is no hexadecimal digit; an f there would become part
    // of the escape, which is why the token test below splits its literal.
    write_bytes(folder / "keys", std::string("a\0\rb\b\x1bz", 7));
    STDIN_FROM keys(folder / "keys");
    TERMINAL_DATA screen;
    std::string read;
    char c;
    testing::internal::CaptureStdout();
    while (!screen.read_char(c)) read.push_back(c);
    std::string echoed = testing::internal::GetCapturedStdout();
    // NUL arrives as 0xFF, CR as LF; a backspace is delivered and erases
    // the last character on the screen; ESC ends the input unechoed.
    EXPECT_EQ(read, "a\xFF\nb\b");
    // The echo of a backspace is three characters: step back, overwrite with a blank, step back
    // again.
    EXPECT_EQ(echoed, "a\xFF\nb\b \b");
    // The byte after ESC is still unread.
    EXPECT_EQ(std::getchar(), 'z');
}

TEST(Terminal, EndOfStandardInputEndsKeyboardInput) {
    TEMP_FOLDER folder;
    write_bytes(folder / "keys", "q");
    STDIN_FROM keys(folder / "keys");
    TERMINAL_DATA screen;
    char c;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(screen.read_char(c));
    EXPECT_TRUE(screen.read_char(c));
    testing::internal::GetCapturedStdout();
}

TEST(Terminal, KeyboardTokensHonourBackspaceAndEscape) {
    TEMP_FOLDER folder;
    // "ab", backspace, blank, "c"; then "de", ESC in the middle of a token.
    write_bytes(folder / "keys",
                "ab\b c de\x1b"
                "f");
    STDIN_FROM keys(folder / "keys");
    const char* blank[] = {" "};
    ASSERT_EQ(nullptr, terminal_format.set_input_separators(blank, 1));
    TERMINAL_DATA screen;
    std::vector<std::string> tokens;
    STRING token;
    const char* error;
    testing::internal::CaptureStdout();
    while (answer(read_token(screen, token), error)) {
        tokens.push_back(token.text());
        // read_token() appends to its argument, so without this the second token would be "ac".
        token.clear();
    }
    testing::internal::GetCapturedStdout();
    terminal_format.clear_input_separators();
    // ESC ends the read of "de" at once; the next read goes on after it.
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "c", "de", "f"}));
}
