// Runs the syntax and inclusion program tests of tests/programs through the
// front end alone: each NAME.zel, read by lines as the program run reads
// it, must fail with the report in NAME.out (exit code 1 in NAME.code): in
// syntax/ when parsed, in inclusion/ when its `need` statements are
// processed. The same files run as program tests of the binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/error.h"
#include "base/file_data.h"
#include "base/string.h"
#include "base/run_state.h"
#include "front/inclusion.h"
#include "front/parser.h"
#include "front/tree_node.h"

// Binary mode keeps the line ends as they are on disk, so that the report is compared byte by
// byte.
static std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines come back through a parameter because ASSERT_EQ can only be used in a function
// returning void. Its failure leaves this function but not the calling test. open() answers null
// on success.
static void read_lines_of(const std::filesystem::path& path, STRING_LIST& lines) {
    FILE_DATA file(path.c_str());
    ASSERT_EQ(file.open("i"), nullptr) << path;
    file.read_lines(lines);
    file.close();
}

static std::string report_of(const ERROR& error) {
    return error_report_text(error_kind_text(error.kind), error.file.text(), error.line, error.message.text()).text();
}

TEST(SyntaxReports, PendingInclusionTestsGiveTheirReports) {
    std::filesystem::path folder = std::filesystem::path(ZELNO_TEST_DATA).parent_path() / "programs" / "inclusion";
    std::filesystem::path old_directory = std::filesystem::current_path();
    // The sources are then found and reported by their bare names. The directory belongs to the
    // whole process, so it is set back after the loop.
    std::filesystem::current_path(folder);
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        if (entry.path().extension() != ".zel") continue;
        std::string name = entry.path().filename().string();
        std::filesystem::path base = entry.path();
        // replace_extension changes base itself, so the same variable leads first to the .out file
        // and then to the .code file.
        std::string expected = read_file(base.replace_extension(".out"));
        EXPECT_EQ(read_file(base.replace_extension(".code")), "1\n") << name;
        // Each file gets a fresh run state, closed by finish() at the end of the round.
        run.start(1);
        // Only a pointer to the characters is stored, so name must live until the run is finished.
        run.program_args->items[0] = name.c_str();
        run.program_args->count = 1;
        STRING_LIST lines;
        read_lines_of(name, lines);
        // Declared outside the try block so that it can be deleted on either path; it is still
        // null if parsing itself failed.
        TREE_NODE* root = nullptr;
        std::string report = "no error";
        try {
            root = parse_program(name.c_str(), lines, true);
            FILE_TREES file_trees(nullptr, false, 97);
            APPLICATION_TYPES application_types(false, false, 97);
            // The program's own tree is entered under its file name before the need statements are
            // processed.
            file_trees.at(STRING(name.c_str())) = root;
            int next_file_index = 0;
            process_need(root, next_file_index, file_trees, application_types, false);
        } catch (const ERROR& error) {
            report = report_of(error);
        }
        delete root;
        run.finish();
        EXPECT_EQ(report, expected) << name;
        checked++;
    }
    std::filesystem::current_path(old_directory);
    // Without a lower bound a folder with no matching files would pass unnoticed.
    EXPECT_GE(checked, 10);
}

TEST(SyntaxReports, PendingProgramTestsGiveTheirReports) {
    std::filesystem::path folder = std::filesystem::path(ZELNO_TEST_DATA).parent_path() / "programs" / "syntax";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".zel") continue;
        std::string name = entry.path().filename().string();
        std::filesystem::path base = entry.path();
        std::string expected = read_file(base.replace_extension(".out"));
        EXPECT_EQ(read_file(base.replace_extension(".code")), "1\n") << name;

        STRING_LIST lines;
        read_lines_of(entry.path(), lines);
        std::string report = "no error";
        try {
            // Only the exception matters here. A tree that is returned is dropped at once, and "no
            // error" then fails the comparison.
            delete parse_program(name.c_str(), lines, true);
        } catch (const ERROR& error) {
            report = report_of(error);
        }
        EXPECT_EQ(report, expected) << name;
        checked++;
    }
    EXPECT_GE(checked, 40);
}
