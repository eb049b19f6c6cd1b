/*
 * Tests the built-in functions and procedures of file values against real files in a scratch
 * folder. A member is chosen by a key made of its name and parameter types, and the handler
 * returns false for a key it does not know, without raising an error. The two helpers call a
 * member and turn a raised error into its message, so most checks compare one string, empty for
 * success, and then look at the folder to see what really happened. Tests that need the handler's
 * flag or the result object itself build the call directly.
 */
#include "types/type_methods.h"
#include "object/signature.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/file_data.h"
#include "eval/call_args.h"
#include "front/tree_node.h"
#include "object/object.h"
#include "object/object_text.h"
#include "scratch_folder.h"

namespace {

std::unique_ptr<OBJECT> file_value(const std::string& name) {
    auto value = std::make_unique<OBJECT>(TYPE_LETTER::FILE);
    value->data.file->file_name = name.c_str();
    return value;
}

// One call of a member: the key, the receiver and at most one argument.
struct MEMBER_CALL {
    TREE_NODE node{"call", nullptr, -1, 1, 1};
    CALL_ARGS args;
    CALL_ARG argument;
    RESULT_LIST results;

    MEMBER_CALL(const char* key, OBJECT* argument_object) {
        args.key = key;
        if (argument_object != nullptr) {
            // Kept as a member because the arguments only point to it, and so it lasts as long as
            // the call that uses it.
            argument = CALL_ARG(argument_object, PASS::VARIABLE, false);
            args.items = &argument;
            args.count = 1;
        }
    }
    // The result objects belong to the caller. Deleting them here also covers calls that raise an
    // error and tests that stop early at a failed assertion.
    ~MEMBER_CALL() {
        while (results.count > 0) delete results.pop_front().object;
    }
};

// The message of the error that the call raised, "" when none; the text
// of its single result otherwise goes to `value`.
std::string function(const char* key, OBJECT* receiver, OBJECT* argument, std::string* value = nullptr,
                     PASS mode = PASS::VARIABLE) {
    // Created outside the try block, so the results can still be read after the call and are
    // released on every way out.
    MEMBER_CALL call(key, argument);
    try {
        EXPECT_TRUE(builtin_file_functions(&call.node, &call.args, &call.results, CALL_ARG(receiver, mode, false)));
    } catch (const ERROR& error) {
        return error.message.text();
    }
    // After an error, or without exactly one result, the caller's text keeps its old value. Only a
    // bool is spelled out; any other result becomes the fixed word "int", so numbers have to be
    // checked on the object itself.
    if (value != nullptr && call.results.count == 1) {
        OBJECT* result = call.results.head->item.object;
        *value = result->type == TYPE_LETTER::BOOL ? (result->bool_value() ? "true" : "false") : "int";
    }
    return "";
}

std::string procedure(const char* key, OBJECT* receiver, OBJECT* argument, PASS mode = PASS::VARIABLE) {
    MEMBER_CALL call(key, argument);
    try {
        EXPECT_TRUE(builtin_file_procedures(&call.node, &call.args, CALL_ARG(receiver, mode, false)));
    } catch (const ERROR& error) {
        return error.message.text();
    }
    return "";
}

}  // namespace

TEST(FileMembers, UnknownKeysAreLeftToTheHandler) {
    auto f = file_value("x");
    MEMBER_CALL call("open" SIGNATURE_SEPARATOR_TEXT "str;" SIGNATURE_SEPARATOR_TEXT, nullptr);
    EXPECT_FALSE(
        builtin_file_functions(&call.node, &call.args, &call.results, CALL_ARG(f.get(), PASS::VARIABLE, false)));
    // This key is known to the functions, as the next test shows, but the procedures must turn it
    // down: each handler answers for its own kind only.
    MEMBER_CALL function_key("exists" SIGNATURE_SEPARATOR_TEXT, nullptr);
    EXPECT_FALSE(
        builtin_file_procedures(&function_key.node, &function_key.args, CALL_ARG(f.get(), PASS::VARIABLE, false)));
    // The parameter types are part of the key, so a known name with one parameter too many does
    // not match.
    MEMBER_CALL longer("exists" SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT, nullptr);
    EXPECT_FALSE(
        builtin_file_functions(&longer.node, &longer.args, &longer.results, CALL_ARG(f.get(), PASS::VARIABLE, false)));
}

TEST(FileMembers, ExistsSizeAndCompare) {
    SCRATCH_FOLDER scratch;
    scratch.file("a", "abc");
    scratch.file("same", "abc");
    scratch.file("prefix", "ab");
    scratch.file("empty", "");
    scratch.folder("folder");
    auto a = file_value(scratch.path("a"));
    std::string value;
    EXPECT_EQ(function("exists" SIGNATURE_SEPARATOR_TEXT, a.get(), nullptr, &value), "");
    EXPECT_EQ(value, "true");
    // A folder is there on disk but is not a file, so it gives the same answer as a missing path.
    // The text still holds "true" from the check before, so "false" must come from this call.
    for (const char* name : {"missing", "folder"}) {
        auto other = file_value(scratch.path(name));
        EXPECT_EQ(function("exists" SIGNATURE_SEPARATOR_TEXT, other.get(), nullptr, &value), "");
        EXPECT_EQ(value, "false") << name;
    }
    struct CASE {
        const char* other;
        const char* result;  // or the message's file name with a leading '!'
    };
    // "prefix" holds "ab" against "abc", so the contents differ only in length, and "a" compares
    // the file with itself. A leading '!' marks a name for which an error is expected.
    const CASE cases[] = {{"same", "true"},   {"a", "true"},    {"prefix", "false"},
                          {"empty", "false"}, {"!missing", ""}, {"!folder", ""}};
    for (const CASE& c : cases) {
        bool fails = c.other[0] == '!';
        // Skips the mark, so "!missing" becomes the file name "missing".
        std::string name = fails ? c.other + 1 : c.other;
        auto other = file_value(scratch.path(name));
        std::string message =
            function("cmp" SIGNATURE_SEPARATOR_TEXT "file;" SIGNATURE_SEPARATOR_TEXT, a.get(), other.get(), &value);
        if (fails) {
            // The message names the argument's path, not the receiver's, because the receiver
            // exists.
            EXPECT_EQ(message, "Function 'file:cmp': File '" + scratch.path(name) + "' does not exist");
        } else {
            EXPECT_EQ(message, "");
            EXPECT_EQ(value, c.result) << name;
        }
    }
    auto missing = file_value(scratch.path("missing"));
    EXPECT_EQ(function("size" SIGNATURE_SEPARATOR_TEXT, missing.get(), nullptr),
              "Function 'file:size': File '" + scratch.path("missing") + "' does not exist");
}

TEST(FileMembers, SizeIsSixtyFourBit) {
    SCRATCH_FOLDER scratch;
    FILE* file = std::fopen(scratch.path("big").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // Extends the empty file to its full length without writing the data. The size lies above
    // 4294967296, the range of 32 bits; cut down to 32 bits it would read 705032704.
    ASSERT_EQ(ftruncate(fileno(file), (off_t)5000000000LL), 0);
    std::fclose(file);
    auto big = file_value(scratch.path("big"));
    // Called without the helper, which would reduce the number to the word "int".
    MEMBER_CALL call("size" SIGNATURE_SEPARATOR_TEXT, nullptr);
    ASSERT_TRUE(
        builtin_file_functions(&call.node, &call.args, &call.results, CALL_ARG(big.get(), PASS::VARIABLE, false)));
    ASSERT_EQ(call.results.count, 1);
    // The expected number is built from its digits, so it passes through no C++ integer type that
    // might be too narrow.
    OBJECT five_billion(TYPE_LETTER::INT);
    (void)object_from_text(&five_billion, "5000000000");
    EXPECT_TRUE(objects_equal(call.results.head->item.object, &five_billion, true));
}

TEST(FileMembers, EmptyValuesAndArguments) {
    auto empty = file_value("");
    auto named = file_value("/tmp/zelno-never-made-file");
    // The messages tell the two roles apart: an empty receiver is "Object", an empty argument is
    // named by its position, counted from 1. The first word follows the kind of member called.
    EXPECT_EQ(function("exists" SIGNATURE_SEPARATOR_TEXT, empty.get(), nullptr),
              "Function 'file:exists': Object is empty");
    EXPECT_EQ(procedure("remove" SIGNATURE_SEPARATOR_TEXT, empty.get(), nullptr),
              "Procedure 'file:remove': Object is empty");
    // The receiver names a file that is not there, yet the complaint is about the argument, so
    // arguments are checked before the disk is consulted.
    EXPECT_EQ(function("cmp" SIGNATURE_SEPARATOR_TEXT "file;" SIGNATURE_SEPARATOR_TEXT, named.get(), empty.get()),
              "Function 'file:cmp': 1-th argument is empty");
    EXPECT_EQ(procedure("copy" SIGNATURE_SEPARATOR_TEXT "file;" SIGNATURE_SEPARATOR_TEXT, named.get(), empty.get()),
              "Procedure 'file:copy': 1-th argument is empty");
    EXPECT_EQ(procedure("move" SIGNATURE_SEPARATOR_TEXT "file;" SIGNATURE_SEPARATOR_TEXT, named.get(), empty.get()),
              "Procedure 'file:move': 1-th argument is empty");
}

TEST(FileMembers, RemoveMoveMakeCopy) {
    SCRATCH_FOLDER scratch;
    scratch.file("a", "data");
    // Read-only for the owner is a mode that newly created files do not normally get, so finding
    // it on the copy proves that it was carried over.
    chmod(scratch.path("a").c_str(), 0400);
    scratch.file("taken", "t");
    scratch.folder("folder");
    auto a = file_value(scratch.path("a"));
    auto copy = file_value(scratch.path("copy"));
    EXPECT_EQ(procedure("copy" SIGNATURE_SEPARATOR_TEXT "file;" SIGNATURE_SEPARATOR_TEXT, a.get(), copy.get()), "");
    EXPECT_EQ(scratch.content("copy"), "data");
    struct stat status;
    ASSERT_EQ(stat(scratch.path("copy").c_str(), &status), 0);
    // The mask keeps the permission bits and drops the file type, which st_mode holds as well.
    EXPECT_EQ(status.st_mode & 07777, 0400u);
    // The first copy created the target, so the same call is now refused instead of overwriting
    // it.
    EXPECT_EQ(procedure("copy" SIGNATURE_SEPARATOR_TEXT "file;" SIGNATURE_SEPARATOR_TEXT, a.get(), copy.get()),
              "Procedure 'file:copy': File '" + scratch.path("copy") + "' already exists");
    auto folder = file_value(scratch.path("folder"));
    // A folder in the way gets a message of its own, different from the one for a file.
    EXPECT_EQ(procedure("move" SIGNATURE_SEPARATOR_TEXT "file;" SIGNATURE_SEPARATOR_TEXT, a.get(), folder.get()),
              "Procedure 'file:move': Directory '" + scratch.path("folder") + "' already exists");
    auto taken = file_value(scratch.path("taken"));
    EXPECT_EQ(procedure("move" SIGNATURE_SEPARATOR_TEXT "file;" SIGNATURE_SEPARATOR_TEXT, a.get(), taken.get()),
              "Procedure 'file:move': File '" + scratch.path("taken") + "' already exists");
    // The old content shows that the refused move did not touch the existing file.
    EXPECT_EQ(scratch.content("taken"), "t");

    auto moved = file_value(scratch.path("moved"));
    EXPECT_EQ(procedure("move" SIGNATURE_SEPARATOR_TEXT "file;" SIGNATURE_SEPARATOR_TEXT, a.get(), moved.get()), "");
    // A successful move also changes the receiver, which now names the new path. The calls on it
    // further down therefore concern "moved", not "a".
    EXPECT_STREQ(a->data.file->file_name.text(), scratch.path("moved").c_str());
    EXPECT_FALSE(scratch.exists("a"));
    EXPECT_EQ(scratch.content("moved"), "data");

    EXPECT_EQ(procedure("make" SIGNATURE_SEPARATOR_TEXT, a.get(), nullptr),
              "Procedure 'file:make': File '" + scratch.path("moved") + "' already exists");
    auto fresh = file_value(scratch.path("fresh"));
    EXPECT_EQ(procedure("make" SIGNATURE_SEPARATOR_TEXT, fresh.get(), nullptr), "");
    EXPECT_EQ(scratch.content("fresh"), "");
    // The parent folder "no" was never made, so the file cannot be created there.
    auto nowhere = file_value(scratch.path("no/such"));
    EXPECT_EQ(procedure("make" SIGNATURE_SEPARATOR_TEXT, nowhere.get(), nullptr),
              "Procedure 'file:make': File '" + scratch.path("no/such") + "' cannot be created");

    EXPECT_EQ(procedure("remove" SIGNATURE_SEPARATOR_TEXT, fresh.get(), nullptr), "");
    EXPECT_FALSE(scratch.exists("fresh"));
    // Removing the file leaves the path in the value, so a second removal can still name it in its
    // complaint.
    EXPECT_EQ(procedure("remove" SIGNATURE_SEPARATOR_TEXT, fresh.get(), nullptr),
              "Procedure 'file:remove': File '" + scratch.path("fresh") + "' does not exist");
}

TEST(FileMembers, ConstantReceiversMayBeCopiedButNotChanged) {
    SCRATCH_FOLDER scratch;
    scratch.file("a", "data");
    auto a = file_value(scratch.path("a"));
    auto copy = file_value(scratch.path("copy"));
    // Both members would change what the receiver stands for, so they are refused for a constant
    // result. The name in the message is the key without its closing separator.
    for (const char* key : {"remove" SIGNATURE_SEPARATOR_TEXT, "make" SIGNATURE_SEPARATOR_TEXT})
        EXPECT_EQ(
            procedure(key, a.get(), nullptr, PASS::CONSTANT_RESULT),
            std::string("file:") + std::string(key, std::strlen(key) - 1) + " infeasible for constant function result");
    EXPECT_EQ(procedure("copy" SIGNATURE_SEPARATOR_TEXT "file;" SIGNATURE_SEPARATOR_TEXT, a.get(), copy.get(),
                        PASS::CONSTANT_RESULT),
              "");
    // Proves that the refused removal left the file on disk.
    EXPECT_TRUE(scratch.exists("a"));
    EXPECT_EQ(scratch.content("copy"), "data");
}

TEST(FileMembers, NotWhileIterated) {
    SCRATCH_FOLDER scratch;
    scratch.file("a", "data");
    auto a = file_value(scratch.path("a"));
    auto copy = file_value(scratch.path("copy"));
    // Stands in for a running iteration, which the procedures recognise by a count above 0.
    a->data.file->iteration_count = 1;
    EXPECT_EQ(procedure("remove" SIGNATURE_SEPARATOR_TEXT, a.get(), nullptr),
              "file:remove infeasible during iteration");
    // Copying leaves the iterated file as it is, so it is still allowed.
    EXPECT_EQ(procedure("copy" SIGNATURE_SEPARATOR_TEXT "file;" SIGNATURE_SEPARATOR_TEXT, a.get(), copy.get()), "");
    // Put back to 0 so that the value is not released while it still counts as iterated.
    a->data.file->iteration_count = 0;
    EXPECT_TRUE(scratch.exists("a"));
}
