/*
 * Checks how a raised error gets its message, kind, line and file name, and how these become
 * report text. A node holds only a file index, so the fixture puts an argument list and a table of
 * file names into the global run state: index -1 stands for the program file in args.items[0],
 * other indices are looked up in the table. The helper caught raises one error and hands back a
 * copy for the test to examine. Tests outside the fixture need no run state and build errors, file
 * names and reports directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/error.h"
#include "base/messages.h"
#include "base/program_files.h"
#include "base/run_state.h"

namespace {

// The two fields of a tree node that errors read.
struct NODE {
    // -1 selects the program file from the arguments; 0 and above are keys of the names table.
    int file_index;
    int line;
};

// Installs the program's file names for one test and removes them after.
class ErrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        args.items = std::make_unique<STRING[]>(2);
        args.items[0] = "dir/prog.zel";
        args.count = 1;
        run.program_args = &args;
        run.file_names = &names;
        names.at(0) = "lib/util.zel";
    }
    // The run state holds plain pointers to members of this fixture, which is destroyed after each
    // test, so they are cleared before they would dangle.
    void TearDown() override {
        run.program_args = nullptr;
        run.file_names = nullptr;
    }
    PROGRAM_ARGS args;
    HASH_TABLE<int, STRING> names{STRING("")};
};

// Returns the error by value so that it outlives the handler. If nothing is thrown, the test is
// marked as failed but goes on with a default error, since a function with a result cannot use the
// fatal FAIL.
ERROR caught(const NODE& node, ROUTINE_KIND routine_kind, const char* name, const char* text, ERROR_KIND kind) {
    try {
        raise_error(&node, routine_kind, name, text, kind);
    } catch (const ERROR& error) {
        return error;
    }
    ADD_FAILURE() << "raise_error returned";
    return ERROR();
}

}  // namespace

TEST_F(ErrorTest, ComposedMessages) {
    struct CASE {
        ROUTINE_KIND routine_kind;
        const char* name;
        const char* expect;
    };
    // Without a name the text stays bare, whatever the routine kind. With a name, the kind adds
    // its word in front, and NONE adds only the quoted name.
    const CASE cases[] = {
        {ROUTINE_KIND::FUNCTION, nullptr, "Expect exactly one argument"},
        {ROUTINE_KIND::FUNCTION, "get", "Function 'get': Expect exactly one argument"},
        {ROUTINE_KIND::PROCEDURE, "put", "Procedure 'put': Expect exactly one argument"},
        {ROUTINE_KIND::OPERATOR, "+", "Operator '+': Expect exactly one argument"},
        {ROUTINE_KIND::NONE, "sys:x", "'sys:x': Expect exactly one argument"},
    };
    for (const CASE& c : cases) {
        ERROR error = caught(NODE{-1, 4}, c.routine_kind, c.name, message_text("erwgen1arg"), ERROR_KIND::SYSTEM);
        EXPECT_STREQ(error.message.text(), c.expect);
        EXPECT_EQ(error.kind, ERROR_KIND::SYSTEM);
        EXPECT_EQ(error.line, 4);
    }
}

TEST_F(ErrorTest, FileNamesOfNodes) {
    EXPECT_STREQ(caught(NODE{-1, 2}, ROUTINE_KIND::FUNCTION, nullptr, "m", ERROR_KIND::SYNTAX).file.text(),
                 "dir/prog.zel");
    EXPECT_STREQ(caught(NODE{0, 2}, ROUTINE_KIND::FUNCTION, nullptr, "m", ERROR_KIND::ANALYSIS).file.text(),
                 "lib/util.zel");
    // An index never registered yields the empty name and is entered with it.
    NODE unknown{7, 1};
    EXPECT_STREQ(file_name_of_node(&unknown).text(), "");
    EXPECT_TRUE(names.contains(7));
}

// Errors of one file share its name; a file renamed at the same index (a
// later run) is named anew, and errors made before keep the old name.
TEST_F(ErrorTest, SharedFileNamesFollowTheFile) {
    ERROR first = caught(NODE{0, 1}, ROUTINE_KIND::NONE, nullptr, "m", ERROR_KIND::SYSTEM);
    ERROR second = caught(NODE{0, 2}, ROUTINE_KIND::NONE, nullptr, "m", ERROR_KIND::SYSTEM);
    EXPECT_TRUE(first.file.equals(second.file));
    names.at(0) = "lib/other.zel";
    // Index -1 follows the argument list in the same way as index 0 follows the table.
    args.items[0] = "dir/next.zel";
    ERROR renamed = caught(NODE{0, 3}, ROUTINE_KIND::NONE, nullptr, "m", ERROR_KIND::SYSTEM);
    EXPECT_STREQ(renamed.file.text(), "lib/other.zel");
    EXPECT_STREQ(caught(NODE{-1, 3}, ROUTINE_KIND::NONE, nullptr, "m", ERROR_KIND::SYSTEM).file.text(), "dir/next.zel");
    EXPECT_STREQ(first.file.text(), "lib/util.zel");
    EXPECT_FALSE(first.file.equals(renamed.file));
    // An emptied table entry gives an empty file name, not the one used last.
    names.at(0) = "";
    EXPECT_TRUE(caught(NODE{0, 4}, ROUTINE_KIND::NONE, nullptr, "m", ERROR_KIND::SYSTEM).file.empty());
}

// Names are equal by their text, however they were made.
TEST(ErrorFile, EqualByText) {
    ERROR_FILE made("a.zel");
    ERROR_FILE copy = made;
    ERROR_FILE apart(STRING("a.zel"));
    ERROR_FILE none;
    ERROR_FILE empty("");
    EXPECT_TRUE(copy.equals(made));
    EXPECT_TRUE(apart.equals(made));
    EXPECT_FALSE(none.equals(made));
    EXPECT_TRUE(none.equals(empty));
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(made.length(), 5);
    // Assigning to made must leave copy alone, although copy was made from it.
    made = none;
    EXPECT_STREQ(copy.text(), "a.zel");
    EXPECT_STREQ(made.text(), "");
}

TEST_F(ErrorTest, PositionText) {
    NODE node{0, 12};
    EXPECT_STREQ(position_text(&node).text(), "file 'lib/util.zel', line '12'");
    // A null position reads "?" both as a typed node pointer and as a bare nullptr, which carries
    // no node type.
    const NODE* none = nullptr;
    EXPECT_STREQ(position_text(none).text(), "?");
    EXPECT_STREQ(position_text(nullptr).text(), "?");
}

TEST(ErrorReport, FormatAndKindTexts) {
    EXPECT_STREQ(error_report_text(error_kind_text(ERROR_KIND::SYNTAX), "F", 3, "M").text(),
                 "Syntax error in file 'F', line '3':\n  M\n");
    // The USER kind has an empty text, so its report begins with the blank before "in file".
    EXPECT_STREQ(error_report_text(error_kind_text(ERROR_KIND::USER), "F", 3, "M").text(),
                 " in file 'F', line '3':\n  M\n");
    EXPECT_STREQ(error_kind_text(ERROR_KIND::SYSTEM), "System error");
    EXPECT_STREQ(error_kind_text(ERROR_KIND::ANALYSIS), "Analysis error");
    // A message with format characters is written as it is.
    EXPECT_STREQ(error_report_text("System error", "a%sb", 1, "100% %d").text(),
                 "System error in file 'a%sb', line '1':\n  100% %d\n");
}

TEST(ErrorReport, PrintErrorGoesThroughTheWriter) {
    // Static, so that the lambda can reach it without a capture; only a lambda without captures
    // converts to the plain function pointer.
    static std::string written;
    void (*saved)(const char*) = error_report_writer;
    error_report_writer = [](const char* text) { written += text; };
    print_error("Analysis error", "x.zel", 9, "Unknown variable 'v'");
    // The writer is global, so it is put back before the check for the sake of later tests.
    error_report_writer = saved;
    EXPECT_EQ(written, "Analysis error in file 'x.zel', line '9':\n  Unknown variable 'v'\n");
}

TEST(ErrorValue, CopiesBothTexts) {
    ERROR original("file.zel", 5, "a message long enough for the heap", ERROR_KIND::USER);
    ERROR copy = original;
    // Clearing the original shows that the copy holds its own message.
    original.message.clear();
    EXPECT_STREQ(copy.message.text(), "a message long enough for the heap");
    EXPECT_STREQ(copy.file.text(), "file.zel");
    EXPECT_EQ(copy.kind, ERROR_KIND::USER);
}
