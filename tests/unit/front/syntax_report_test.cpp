// Runs the syntax-error program tests of tests/programs/syntax through the
// parser alone: each NAME.zel, read by lines as the program run reads it,
// must fail with the report in NAME.out (exit code 1 in NAME.code). The
// same files run as program tests of the binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/error.h"
#include "base/file_data.h"
#include "base/string.h"
#include "front/parser.h"
#include "front/tree_node.h"

static std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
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
        FILE_DATA file(entry.path().c_str());
        const char* error_text = nullptr;
        file.open("i", error_text);
        ASSERT_EQ(error_text, nullptr) << name;
        file.read_lines(lines);
        file.close();
        std::string report = "no error";
        try {
            delete parse_program(name.c_str(), lines, true);
        } catch (const ERROR& error) {
            report = error_report_text(error_kind_text(error.kind), error.file.text(), error.line,
                                       error.message.text())
                         .text();
        }
        EXPECT_EQ(report, expected) << name;
        checked++;
    }
    EXPECT_GE(checked, 40);
}
