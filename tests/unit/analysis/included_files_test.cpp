// Definitions across included files: names are resolved up to the root of
// the file that uses them, the including file sees the included ones, and
// the application's types select conditional inclusions.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "analysis_support.h"
#include "base/options.h"
#include "front/scope_data.h"
#include "front/tree_node.h"
#include "object/signature.h"

namespace {

// A directory of source files that lives as long as the test.
class SOURCE_DIRECTORY {
public:
    SOURCE_DIRECTORY() {
        // mkdtemp writes the final name into this buffer, so it must be a writable array and not a
        // pointer to a literal. The name is copied to path_ because the buffer ends with the
        // constructor.
        char pattern[] = "/tmp/analysis_test_XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~SOURCE_DIRECTORY() {
        // The files go first, since rmdir removes only an empty directory. Only files made through
        // write are known here; one created in another way would keep the directory in place.
        for (const std::string& file : files_) unlink(file.c_str());
        rmdir(path_.c_str());
    }
    // Writes the file and returns its full name.
    std::string write(const char* name, const char* text) {
        std::string file = path_ + "/" + name;
        // The stream is a temporary, closed at the end of this statement, so the text is
        // completely written before an analysis opens the file.
        std::ofstream(file) << text;
        files_.push_back(file);
        return file;
    }

private:
    std::string path_;
    std::vector<std::string> files_;
};

// Holds the global application name for the length of a block and empties it afterwards, so that
// an analysis outside the block runs without one.
class APPLICATION_NAME {
public:
    explicit APPLICATION_NAME(const char* name) { application_name = name; }
    ~APPLICATION_NAME() { application_name = ""; }
};

}  // namespace

// Uses a variable, a type and a procedure of the library, so each of the three tables is tried.
// All three names also end up in the scope of the program's root.
TEST(IncludedFiles, NamesOfTheIncludedFileAreSeenByTheIncludingOne) {
    SOURCE_DIRECTORY directory;
    std::string library = directory.write("lib.zel", "int y;\nbigtype L {int v};\nproc show (L l) {l = l};\n");
    std::string program = "need \"" + library + "\";\nint a;\nL l;\na = y;\nshow(l);";
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse(program.c_str()), "");
    SCOPE_DATA* scope = fixture.root()->scope();
    EXPECT_TRUE(scope->types.contains(STRING("L")));
    EXPECT_TRUE(scope->variables.contains(STRING("y")));
    EXPECT_TRUE(scope->procedures.contains(STRING("show" SIGNATURE_SEPARATOR_TEXT "L;" SIGNATURE_SEPARATOR_TEXT)));
}

TEST(IncludedFiles, LookupEndsAtTheRootOfTheUsingFile) {
    SOURCE_DIRECTORY directory;
    std::string library = directory.write("lib.zel", "int y;\n\ny = z;\n");
    std::string program = "int z;\nneed \"" + library + "\";";
    ANALYSIS_FIXTURE fixture;
    EXPECT_EQ(fixture.analyse(program.c_str()),
              "Analysis error in file '" + library + "', line '3':\n  Unknown variable 'z'\n");
}

TEST(IncludedFiles, ModuleNamesAreShownWithTheirSeparators) {
    SOURCE_DIRECTORY directory;
    std::string library = directory.write("lib.zel", "int y;\n");
    std::string program = "need m(\"" + library + "\");\nint a;\na = m::y;\na = m::w;";
    ANALYSIS_FIXTURE fixture;
    EXPECT_EQ(fixture.analyse(program.c_str()),
              "Analysis error in file 't.zel', line '4':\n  Unknown variable 'm::w'\n");
}

// App inherits from Base, so with App as the application the files marked App and Base are
// included, and the one marked Other is left out.
TEST(IncludedFiles, ApplicationTypesSelectConditionalInclusions) {
    SOURCE_DIRECTORY directory;
    std::string for_app = directory.write("app.zel", "int from_app;\n");
    std::string for_base = directory.write("base.zel", "int from_base;\n");
    std::string for_other = directory.write("other.zel", "int from_other;\n");
    std::string program =
        "bigtype Base {int b};\nbigtype App (Base) {int a};\nbigtype Other {int o};\n"
        "need App:\"" +
        for_app + "\", Base:\"" + for_base + "\", Other:\"" + for_other + "\";\n";
    {
        APPLICATION_NAME application("App");
        ANALYSIS_FIXTURE fixture;
        ASSERT_EQ(fixture.analyse(program.c_str()), "");
        SCOPE_DATA* scope = fixture.root()->scope();
        EXPECT_TRUE(scope->variables.contains(STRING("from_app")));
        EXPECT_TRUE(scope->variables.contains(STRING("from_base")));
        EXPECT_FALSE(scope->variables.contains(STRING("from_other")));
    }
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse(program.c_str()), "");
    EXPECT_FALSE(fixture.root()->scope()->variables.contains(STRING("from_app")));
}

// A chain of files that each need the next: every file sees the variables
// of all files below it, and the program file allocates them in statement
// order, the deepest file's first since each `need` stands first.
TEST(IncludedFiles, ALongChainIsDeclaredAndGatheredInOrder) {
    constexpr int count = 1500;
    SOURCE_DIRECTORY directory;
    std::string next;
    // Written from the last file to the first, because each text needs the full name of the file
    // after it. f1499 comes first and has no `need`; when the loop ends, `next` names f0, the one
    // the program includes.
    for (int i = count - 1; i >= 0; i--) {
        std::string number = std::to_string(i);
        std::string text;
        if (!next.empty()) text.append("need \"").append(next).append("\";\n");
        text.append("int v").append(number).append(";\n");
        std::string name = "f";
        name.append(number).append(".zel");
        next = directory.write(name.c_str(), text.c_str());
    }
    std::string program = "need \"" + next + "\";\nint own;\n";
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse(program.c_str()), "");
    SCOPE_DATA* scope = fixture.root()->scope();
    // All 1500 variables of the chain and the program's own one.
    EXPECT_EQ(scope->variables.entry_count(), count + 1);
    std::string deepest = "v";
    deepest.append(std::to_string(count - 1));
    EXPECT_TRUE(scope->variables.contains(STRING(deepest.c_str())));
    std::vector<std::string> order;
    for (const auto& entry : scope->block_variables) order.emplace_back(entry.key.text());
    // Checked before the list is indexed, as a shorter list would make the accesses below invalid.
    ASSERT_EQ(order.size(), static_cast<std::size_t>(count + 1));
    EXPECT_EQ(order.front(), deepest);
    // Position 1499 holds the last variable of the chain: v1499 stands at 0, the numbers fall to
    // v0, and `own` follows at 1500.
    EXPECT_EQ(order[count - 1], "v0");
    EXPECT_EQ(order.back(), "own");
}
