// Long chains of types come from program text: the analysis follows them
// without overflowing the native stack, and refuses what it cannot follow.
#include <gtest/gtest.h>

#include <string>

#include "analysis_support.h"

namespace {

// n types, each inheriting from (or holding a member of) the next, written
// so that the first is analysed first and the walk goes down the chain.
std::string chain(int n, bool members) {
    std::string source;
    for (int i = 0; i < n; i++) {
        std::string next = "T" + std::to_string(i + 1);
        source += "bigtype T" + std::to_string(i);
        if (i + 1 == n) {
            source += " {int v};\n";
        } else if (members) {
            source += " {" + next + " m};\n";
        } else {
            source += " (" + next + ") {int v};\n";
        }
    }
    return source;
}

}  // namespace

TEST(DeepTypes, LongChainsAreFollowed) {
    for (bool members : {false, true}) {
        ANALYSIS_FIXTURE fixture;
        EXPECT_EQ(fixture.analyse(chain(500, members).c_str()), "") << members;
        if (!members) {
            std::string list = type_list_text(defined_type(fixture.root(), "T0"));
            EXPECT_EQ(list.substr(0, 9), "T0,T1,T2,");
            EXPECT_EQ(list.substr(list.size() - 9), "T498,T499");
        }
    }
}

TEST(DeepTypes, TooLongChainsEndInAnError) {
    for (bool members : {false, true}) {
        ANALYSIS_FIXTURE fixture;
        std::string report = fixture.analyse(chain(6000, members).c_str());
        EXPECT_EQ(report.substr(0, 14), "Analysis error") << members;
        EXPECT_EQ(report.substr(report.size() - 15), "Stack overflow\n") << report;
    }
}
