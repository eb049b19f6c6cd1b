// Runs the analysis-error program tests of tests/pending/analysis through
// the parser and the analysis passes: each NAME.zel must fail with the
// report in NAME.out (exit code 1 in NAME.code). They become program tests
// of the binary once the program run exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis_support.h"

namespace {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(PendingReports, AnalysisErrorProgramsGiveTheirReports) {
    std::filesystem::path folder = std::filesystem::path(ZELNO_TEST_DATA).parent_path() / "pending" / "analysis";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".zel") continue;
        std::string name = entry.path().filename().string();
        std::filesystem::path base = entry.path();
        std::string expected = read_file(base.replace_extension(".out"));
        EXPECT_EQ(read_file(base.replace_extension(".code")), "1\n") << name;
        ANALYSIS_FIXTURE fixture;
        EXPECT_EQ(fixture.analyse_file(read_file(entry.path()).c_str(), name.c_str()), expected) << name;
        checked++;
    }
    EXPECT_GE(checked, 14);
}
