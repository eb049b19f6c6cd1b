/*
 * Runs the interpreter's start-up on made-up configuration text and command words, then checks the
 * global options that result. Each test builds a START, which reads the configuration first and
 * the command line second, so the command line can add to or replace configured values. The
 * results sit in globals, so they must be read while the START lives; its destructor releases them
 * for the next one.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config_file.h"
#include "base/options.h"
#include "base/run_state.h"
#include "app/release.h"
#include "stream_test_support.h"

namespace {

// One start-up as main does it, up to the command line, with the
// interpreter "installed" in a temporary folder beside a zelno.sys.
struct START {
    TEMP_FOLDER folder;
    // Built from folder, so it must stay declared after it.
    std::string interpreter = folder / "zelno";
    bool failed = false;
    std::string printed;

    // A null config writes no zelno.sys, while "" writes an empty one.
    START(const char* config, std::vector<std::string> words) {
        if (config) write_bytes(folder / "zelno.sys", config);
        words.insert(words.begin(), interpreter);
        std::vector<char*> argv;
        // Taken only after the insert above, which may move the strings; the pointers stay valid
        // until words dies with the constructor.
        for (std::string& word : words) argv.push_back(word.data());
        run.start((int)argv.size());
        testing::internal::CaptureStdout();
        // A failing configuration skips the command line altogether.
        failed = read_config_file(argv[0]) || parse_command_line((int)argv.size(), argv.data());
        printed = testing::internal::GetCapturedStdout();
    }
    ~START() { release_globals(); }

    std::vector<std::string> include_list() const {
        std::vector<std::string> list;
        for (const STRING& dir : include_dirs) list.push_back(dir.text());
        return list;
    }
    // Needs run.program_args, which is null once the globals are released.
    std::vector<std::string> arguments() const {
        std::vector<std::string> list;
        for (int i = 0; i < run.program_args->count; ++i) list.push_back(run.program_args->items[i].text());
        return list;
    }
};

}  // namespace

TEST(StartUp, IncludeDirectoriesAccumulateAndAreDoubledBelowTheInterpreter) {
    START start("n a\n", {"-n", "b", "prog"});
    EXPECT_FALSE(start.failed);
    const std::string dir = start.folder.path;
    EXPECT_EQ(start.include_list(), (std::vector<std::string>{"a", "b", dir + "/a", dir + "/b"}));
}

TEST(StartUp, ConfigurationLines) {
    struct CASE {
        const char* config;
        std::vector<std::string> includes;  // before the doubling
        bool version;
    };
    const CASE cases[] = {
        {"n lib\n\nv\n", {"lib"}, true},
        // "n" alone adds an empty include directory; the value is trimmed
        // of blanks and tabs.
        {"n\nn \t x y \t\n", {"", "x y"}, false},
        {"n\r\nv\r\n", {""}, true},
        {"", {}, false},
    };
    for (const CASE& c : cases) {
        START start(c.config, {"prog"});
        EXPECT_FALSE(start.failed) << c.config;
        std::vector<std::string> expected = c.includes;
        // The doubled entries follow all the plain ones: {"", "x y"} becomes "", "x y", folder/,
        // folder/x y.
        for (const std::string& d : c.includes) expected.push_back(start.folder.path + "/" + d);
        EXPECT_EQ(start.include_list(), expected) << c.config;
        EXPECT_EQ(show_version, c.version) << c.config;
    }
}

TEST(StartUp, CommandLineOverridesTheConfiguration) {
    // Within the configuration the later line wins too: "ib in2" replaces in1 and turns binary on.
    START start("o first\ni in1\nib in2\na app1\n", {"-o", "second", "-a", "app2", "prog"});
    EXPECT_FALSE(start.failed);
    EXPECT_STREQ(output_file_name.text(), "second");
    EXPECT_FALSE(output_append);
    EXPECT_STREQ(input_file_name.text(), "in2");
    EXPECT_TRUE(input_binary);
    EXPECT_STREQ(application_name.text(), "app2");
}

TEST(StartUp, WordsAfterTheProgramFileGoToTheProgram) {
    // The first "-v" is an option; from "prog" on, words are passed through unread, so the last
    // "-n" needs no value.
    START start(nullptr, {"-v", "prog", "-v", "-x", "-n"});
    EXPECT_FALSE(start.failed);
    EXPECT_EQ(start.arguments(), (std::vector<std::string>{"prog", "-v", "-x", "-n"}));
    EXPECT_TRUE(show_version);
    EXPECT_EQ(start.include_list(), std::vector<std::string>{});
}

TEST(StartUp, LaterOutputOptionsReplaceEarlierOnes) {
    START start(nullptr, {"-O", "out", "-ob", "out2", "prog"});
    EXPECT_STREQ(output_file_name.text(), "out2");
    EXPECT_TRUE(output_binary);
    EXPECT_FALSE(output_append);
}

// The inner block ends the START, and so releases the globals, before the checks.
TEST(StartUp, ReleaseEmptiesTheOptionValues) {
    { START start("n a\n", {"-i", "in", "-o", "out", "-a", "x", "prog"}); }
    EXPECT_EQ(include_dirs.count, 0);
    EXPECT_STREQ(input_file_name.text(), "");
    EXPECT_STREQ(output_file_name.text(), "");
    EXPECT_STREQ(application_name.text(), "");
    EXPECT_EQ(run.program_args, nullptr);
}
