/*
 * Checks a file object against real files in a temporary folder: opening, reading, writing,
 * moving, copying, comparing and removing, with the message each failure gives. An error is a text
 * pointer that is null on success; for operations with a result of their own, answer returns the
 * result and stores the message in its second argument. The object keeps its name, mode and
 * handles between calls, so what a call does depends on the calls before it. Output that cannot be
 * written at closing is either returned to the caller or reported by finish_file_output at the end
 * of the run.
 */
#include "base/file_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "stream_test_support.h"

namespace {

// read_char returns true when there is nothing more to read, so the loop runs while it is false.
// The file stays open at its end.
std::string read_all(FILE_DATA& file) {
    std::string read;
    char c;
    while (!file.read_char(c)) read.push_back(c);
    return read;
}

// Makes a null message comparable: a std::string must not be built from null, and "(none)" differs
// from the messages expected here.
std::string text_of(const char* error) { return error ? error : "(none)"; }

}  // namespace

TEST(FileData, OpenModesMoveBetweenReadingAndWriting) {
    TEMP_FOLDER folder;
    write_bytes(folder / "f", "ab\r\ncd");
    FILE_DATA file((folder / "f").c_str());
    const char* error;
    char c;

    // Opening with "i" twice keeps the read position.
    error = file.open("i");
    // Takes the 'a', so that the next read shows whether the position was kept.
    ASSERT_FALSE(file.read_char(c));
    error = file.open("i");
    // Text mode gives CR LF as one newline: the six bytes read as five characters, of which 'a' is
    // already gone.
    EXPECT_EQ(read_all(file), "b\ncd");

    // "ib" reopens from the beginning, and reads CR LF as two bytes.
    error = file.open("ib");
    EXPECT_TRUE(file.is_binary());
    EXPECT_EQ(read_all(file), "ab\r\ncd");

    // "o" after reading closes the read handle and empties the file.
    error = file.open("o");
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(file.read_handle, nullptr);
    EXPECT_STREQ(file.open_mode, "o");
    // Opening alone empties the file, before anything is written.
    EXPECT_EQ(read_bytes(folder / "f"), "");

    // "O" appends; each write is flushed at once.
    error = file.write("x\xFFy", false);
    error = file.open("O");
    error = file.write("z", false);
    // The length 4 is given because the text contains a zero byte, at which a std::string built
    // from the bare literal would end.
    EXPECT_EQ(read_bytes(folder / "f"), std::string("x\0yz", 4));

    file.close();
    EXPECT_STREQ(file.open_mode, "");
}

TEST(FileData, WriteOpensAndEmptiesTheFile) {
    TEMP_FOLDER folder;
    write_bytes(folder / "f", "old text");
    FILE_DATA file((folder / "f").c_str());
    const char* error;
    error = file.open_input();
    char c;
    EXPECT_FALSE(file.read_char(c));
    // The file is open for reading only. The write switches it to output by itself and starts
    // afresh, so "new" replaces "old text" instead of following the one character read.
    error = file.write("new", false);
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(read_bytes(folder / "f"), "new");
}

TEST(FileData, ReportsOpenErrors) {
    TEMP_FOLDER folder;
    struct CASE {
        std::string name;
        const char* mode;
        std::string message;
    };
    // An empty name counts as uninitialised. A bad mode is named in the message, even when it is
    // empty, and a path that cannot be opened is reported alike for reading and writing.
    const CASE cases[] = {
        {"", "i", "File must be initialised"},
        {folder / "f", "x", "Infeasible mode 'x'"},
        {folder / "f", "", "Infeasible mode ''"},
        {folder / "missing", "i", "File '" + (folder / "missing") + "' cannot be opened"},
        {folder / "no/f", "o", "File '" + (folder / "no/f") + "' cannot be opened"},
    };
    for (const CASE& c : cases) {
        FILE_DATA file(c.name.c_str());
        const char* error;
        error = file.open(c.mode);
        EXPECT_EQ(text_of(error), c.message);
        // A failed open leaves the object closed, with the same empty mode as after close.
        EXPECT_STREQ(file.open_mode, "");
    }
}

// Without a name each operation tried here gives the same message, together with a neutral result:
// false, or 0 for the size.
TEST(FileData, UninitialisedFileRefusesEveryOperation) {
    FILE_DATA file;
    const char* error;
    const std::string message = "File must be initialised";
    EXPECT_FALSE(answer(file.remove(), error));
    EXPECT_EQ(text_of(error), message);
    EXPECT_FALSE(answer(file.move("/tmp/x"), error));
    EXPECT_EQ(text_of(error), message);
    EXPECT_FALSE(answer(file.make(), error));
    EXPECT_EQ(text_of(error), message);
    EXPECT_EQ(answer(file.size(), error), 0);
    EXPECT_EQ(text_of(error), message);
    EXPECT_FALSE(answer(file.copy("/tmp/x"), error));
    EXPECT_EQ(text_of(error), message);
    EXPECT_FALSE(answer(file.compare("/tmp/x"), error));
    EXPECT_EQ(text_of(error), message);
    error = file.write("x", false);
    EXPECT_EQ(text_of(error), message);
}

TEST(FileData, MoveAndCopyRefuseExistingTargets) {
    TEMP_FOLDER folder;
    write_bytes(folder / "a", "A");
    write_bytes(folder / "b", "B");
    mkdir((folder / "d").c_str(), 0755);
    struct CASE {
        std::string source;
        std::string target;
        std::string message;
    };
    // A missing source is reported even though the target is free; a directory in the way gets a
    // message of its own.
    const CASE cases[] = {
        {folder / "missing", folder / "new", "File '" + (folder / "missing") + "' does not exist"},
        {folder / "a", folder / "d", "Directory '" + (folder / "d") + "' already exists"},
        {folder / "a", folder / "b", "File '" + (folder / "b") + "' already exists"},
    };
    for (const CASE& c : cases) {
        const char* error;
        FILE_DATA moved(c.source.c_str());
        EXPECT_FALSE(answer(moved.move(c.target.c_str()), error));
        EXPECT_EQ(text_of(error), c.message);
        // The copy uses the same source as the refused move and expects the same message, so a
        // move that had renamed "a" after all would show here as a missing source.
        FILE_DATA copied(c.source.c_str());
        EXPECT_FALSE(answer(copied.copy(c.target.c_str()), error));
        EXPECT_EQ(text_of(error), c.message);
    }
    EXPECT_EQ(read_bytes(folder / "b"), "B");
}

// A link without a target or a pipe in the way is never written through,
// waited on or replaced: copy, move and make refuse it as existing.
TEST(FileData, LinksAndPipesInTheWayAreRefused) {
    TEMP_FOLDER folder;
    write_bytes(folder / "a", "A");
    ASSERT_EQ(symlink((folder / "elsewhere").c_str(), (folder / "dangling").c_str()), 0);
    // Opening a pipe for writing blocks until a reader comes, so a copy that opened its target
    // would hang here.
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
    for (const char* name : {"dangling", "pipe"}) {
        std::string target = folder / name;
        std::string message = "File '" + target + "' already exists";
        const char* error;
        FILE_DATA copied((folder / "a").c_str());
        EXPECT_FALSE(answer(copied.copy(target.c_str()), error));
        EXPECT_EQ(text_of(error), message);
        FILE_DATA moved((folder / "a").c_str());
        EXPECT_FALSE(answer(moved.move(target.c_str()), error));
        EXPECT_EQ(text_of(error), message);
        FILE_DATA made(target.c_str());
        EXPECT_FALSE(answer(made.make(), error));
        EXPECT_EQ(text_of(error), message);
    }
    struct stat status;
    // Writing through the dangling link would have created this file.
    EXPECT_NE(lstat((folder / "elsewhere").c_str(), &status), 0);
    // lstat looks at the entry itself, without following links, and so tells whether the pipe is
    // still a pipe.
    ASSERT_EQ(lstat((folder / "pipe").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(read_bytes(folder / "a"), "A");
}

TEST(FileData, MoveRenamesAndCopyKeepsAccessRights) {
    TEMP_FOLDER folder;
    write_bytes(folder / "a", "content");
    // 0740 has an execute bit, which fopen does not ask for when it creates a file, so the copy
    // can only have it if the rights were carried over.
    chmod((folder / "a").c_str(), 0740);
    const char* error;
    FILE_DATA file((folder / "a").c_str());
    EXPECT_TRUE(answer(file.copy((folder / "b").c_str()), error));
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(read_bytes(folder / "b"), "content");
    struct stat status;
    stat((folder / "b").c_str(), &status);
    // The mask drops the bits for the file type and keeps the access rights.
    EXPECT_EQ(status.st_mode & 07777, 0740u);

    EXPECT_TRUE(answer(file.move((folder / "c").c_str()), error));
    // After a move the object carries the new name, so later calls work on the moved file.
    EXPECT_STREQ(file.file_name.text(), (folder / "c").c_str());
    EXPECT_FALSE(is_regular_file((folder / "a").c_str()));
    EXPECT_EQ(read_bytes(folder / "c"), "content");
}

TEST(FileData, CompareByContents) {
    TEMP_FOLDER folder;
    write_bytes(folder / "e1", "");
    write_bytes(folder / "e2", "");
    write_bytes(folder / "ab", "ab");
    write_bytes(folder / "abc", "abc");
    write_bytes(folder / "abd", "abd");
    write_bytes(folder / "abc2", "abc");
    struct CASE {
        const char* first;
        const char* second;
        bool equal;
    };
    // Covers two empty files, a file that is the beginning of the other in both directions, a
    // difference in the last byte only, and a file compared with itself.
    const CASE cases[] = {
        {"e1", "e2", true},   {"abc", "abc2", true}, {"ab", "abc", false},
        {"abc", "ab", false}, {"abc", "abd", false}, {"abc", "abc", true},
    };
    for (const CASE& c : cases) {
        FILE_DATA file((folder / c.first).c_str());
        const char* error;
        EXPECT_EQ(answer(file.compare((folder / c.second).c_str()), error), c.equal) << c.first << " " << c.second;
        // Different contents are a plain answer and no error, so the message is null for unequal
        // files too.
        EXPECT_EQ(error, nullptr);
    }
    const char* error;
    FILE_DATA file((folder / "ab").c_str());
    EXPECT_FALSE(answer(file.compare((folder / "missing").c_str()), error));
    EXPECT_EQ(text_of(error), "File '" + (folder / "missing") + "' does not exist");
}

TEST(FileData, ExistsMakeAndRemove) {
    TEMP_FOLDER folder;
    const std::string path = folder / "f";
    FILE_DATA file(path.c_str());
    const char* error;
    EXPECT_FALSE(file.exists());
    EXPECT_FALSE(answer(file.remove(), error));
    EXPECT_EQ(text_of(error), "File '" + path + "' does not exist");
    EXPECT_TRUE(answer(file.make(), error));
    EXPECT_TRUE(file.exists());
    // The second make finds its own file and refuses it.
    EXPECT_FALSE(answer(file.make(), error));
    EXPECT_EQ(text_of(error), "File '" + path + "' already exists");

    // A file that is open exists even when its name is gone.
    error = file.open("i");
    // Unlinking removes only the name; the open handle keeps the file itself alive until close.
    unlink(path.c_str());
    EXPECT_TRUE(file.exists());
    file.close();
    EXPECT_FALSE(file.exists());

    EXPECT_TRUE(answer(file.make(), error));
    EXPECT_TRUE(answer(file.remove(), error));
    EXPECT_FALSE(is_regular_file(path.c_str()));
}

TEST(FileData, SizeIsSixtyFourBits) {
    TEMP_FOLDER folder;
    const std::string path = folder / "big";
    write_bytes(path, "");
    // A sparse file of 5 GiB takes no space but has the size.
    const int64_t big = 5LL * 1024 * 1024 * 1024;
    // 5 GiB is 5368709120, above the 4294967296 values of 32 bits; a size cut to 32 bits would
    // come out as 1073741824.
    ASSERT_EQ(truncate(path.c_str(), big), 0);
    FILE_DATA file(path.c_str());
    const char* error;
    EXPECT_EQ(answer(file.size(), error), big);
    EXPECT_EQ(error, nullptr);
}

TEST(FileData, DirectoryIsNoRegularFile) {
    TEMP_FOLDER folder;
    EXPECT_FALSE(is_regular_file(folder.path.c_str()));
    FILE_DATA dir(folder.path.c_str());
    // The path is there, but exists answers for regular files only.
    EXPECT_FALSE(dir.exists());
}

// Data that a file still holds when its value goes or the run ends, and
// that cannot be written, is reported once at the end of the run; so is a
// file still open for writing then.
TEST(FileData, DataLostOnCloseIsReportedAtTheEnd) {
    // Writes to /dev/full fail for lack of space, but only when the buffer is flushed. The short
    // texts below therefore wait in the buffer and fail at closing.
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    const char* error;
    {
        // Closed by the end of this block, where no caller can receive the message, so the loss
        // must be kept for the end of the run.
        FILE_DATA released("/dev/full");
        error = released.open("o");
        ASSERT_EQ(error, nullptr);
        // Written past the checks of the members, as no member does.
        std::fputs("lost", released.write_handle);
    }
    FILE_DATA still_open("/dev/full");
    error = still_open.open("o");
    std::fputs("lost too", still_open.write_handle);
    FILE_DATA reported("/dev/full");
    error = reported.open("o");
    std::fputs("reported", reported.write_handle);
    // Here the caller gets the message, so the final report must not repeat it: two lines are
    // expected below, not three.
    EXPECT_EQ(text_of(reported.close_reporting()), "Output file '/dev/full' cannot be written");

    testing::internal::CaptureStderr();
    // True means that output was lost.
    EXPECT_TRUE(finish_file_output());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Output file '/dev/full' cannot be written\n"
              "Output file '/dev/full' cannot be written\n");
    // The file left open was closed by the final report itself.
    EXPECT_EQ(still_open.write_handle, nullptr);
    // Reported once: the next end finds nothing.
    EXPECT_FALSE(finish_file_output());
}
