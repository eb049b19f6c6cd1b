/*
 * Exercises directory listing, tree walks, removal, copying and size totals against real folders
 * on disk. Each test that needs entries builds them in its own SCRATCH_FOLDER, calls the
 * operation, then compares the resulting list, message or disk state. Listings are turned into one
 * space-separated string, and sorted where the system's order of delivery must not matter.
 * Operations that can refuse go through answer(), which yields the result and hands the refusal
 * text back through message. Symbolic links appear throughout, because following one by mistake
 * would reach outside the tree or run in a circle.
 */
#include "types/file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "base/refusal.h"
#include "scratch_folder.h"
#include "../refusal_answer.h"

namespace {

// Keeps the list's own order, so tests of ordering can compare it directly; an empty list gives
// "".
std::string joined(const STRING_LIST& list) {
    std::string text;
    for (const STRING& item : list) {
        if (!text.empty()) text += ' ';
        text += item.text();
    }
    return text;
}

// Names as a set, whatever order the system delivers them in.
std::string sorted(const std::string& words) {
    std::vector<std::string> items;
    std::stringstream in(words);
    // Splitting at white space undoes joined(), which works only while no test name contains a
    // space.
    for (std::string word; in >> word;) items.push_back(word);
    std::sort(items.begin(), items.end());
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : " ") + item;
    return text;
}

std::string listing(const std::string& path, const char* pattern, LISTED_ENTRIES listed) {
    STRING_LIST out;
    list_directory(STRING(path.c_str()), pattern, listed, out);
    return joined(out);
}

}  // namespace

TEST(ListDirectory, PatternsAndKinds) {
    SCRATCH_FOLDER scratch;
    scratch.file("a.txt", "1");
    scratch.file("b", "2");
    scratch.file(".hidden", "3");
    scratch.folder("sub.d");
    scratch.link("sub.d", "link_to_dir");
    scratch.link("nowhere", "dangling");
    struct CASE {
        const char* pattern;
        LISTED_ENTRIES listed;
        const char* names;
    };
    const CASE cases[] = {
        {"*", LISTED_ENTRIES::FILES, ".hidden a.txt b dangling"},
        {"*", LISTED_ENTRIES::DIRECTORIES, "link_to_dir sub.d"},
        {"*.*", LISTED_ENTRIES::BOTH, ".hidden a.txt sub.d"},
        {"?", LISTED_ENTRIES::BOTH, "b"},
        {"[ab]*", LISTED_ENTRIES::FILES, "a.txt b"},
        {"", LISTED_ENTRIES::BOTH, ""},
        {"*/*", LISTED_ENTRIES::BOTH, ""},
    };
    for (const CASE& c : cases) EXPECT_EQ(sorted(listing(scratch.root, c.pattern, c.listed)), c.names) << c.pattern;
}

TEST(ListDirectory, FilesComeBeforeDirectories) {
    SCRATCH_FOLDER scratch;
    scratch.folder("d1");
    scratch.file("f1", "");
    scratch.folder("d2");
    scratch.file("f2", "");
    std::string names = listing(scratch.root, "*", LISTED_ENTRIES::BOTH);
    // Only the grouping is fixed, files first; within each group either order may come from the
    // system, which gives two times two accepted results.
    EXPECT_TRUE(names == "f1 f2 d1 d2" || names == "f1 f2 d2 d1" || names == "f2 f1 d1 d2" || names == "f2 f1 d2 d1")
        << names;
}

TEST(ListDirectory, NothingFromWhatCannotBeListed) {
    SCRATCH_FOLDER scratch;
    scratch.file("plain", "x");
    // A missing folder, a plain file and an empty path each give an empty list rather than an
    // error.
    for (const std::string& path : {scratch.path("missing"), scratch.path("plain"), std::string()})
        EXPECT_EQ(listing(path, "*", LISTED_ENTRIES::BOTH), "") << path;
}

TEST(ListDirectoryTree, RelativePathsAndNoDescentThroughLinks) {
    SCRATCH_FOLDER scratch;
    scratch.folder("outside");
    scratch.file("outside/secret.txt", "s");
    scratch.folder("tree");
    scratch.folder("tree/a");
    scratch.folder("tree/a/b");
    scratch.file("tree/top.txt", "");
    scratch.file("tree/a/b/x.txt", "");
    scratch.file("tree/a/note", "");
    // A link target is resolved from the folder that holds the link, so out leads from tree/a up
    // to the scratch root's outside, and loop leads back to tree. Entering out would add
    // secret.txt to the result; entering loop would list tree again from within itself.
    scratch.link("../../outside", "tree/a/out");
    scratch.link("..", "tree/a/loop");
    STRING_LIST out;
    // A null return stands for success. The result is compared unsorted, so it also shows that the
    // files of a level precede what lies in its subfolders.
    EXPECT_EQ(nullptr, list_directory_tree(STRING(scratch.path("tree").c_str()), "*.txt", LISTED_ENTRIES::FILES, out));
    // The pattern filters names, never the descent; links are not entered.
    EXPECT_EQ(joined(out), "top.txt a/b/x.txt");
    STRING_LIST dirs;
    EXPECT_EQ(nullptr,
              list_directory_tree(STRING(scratch.path("tree").c_str()), "*", LISTED_ENTRIES::DIRECTORIES, dirs));
    // Links to directories are still reported as directories, even though the walk does not go
    // into them.
    EXPECT_EQ(sorted(joined(dirs)), "a a/b a/loop a/out");
}

TEST(ListDirectoryEntries, StarDotStarAndReverseOrder) {
    SCRATCH_FOLDER scratch;
    scratch.file("plain", "");
    scratch.file("dotted.txt", "");
    STRING path(scratch.root.c_str());
    STRING_LIST forward;
    // Unlike in list_directory, "*.*" here also matches a name without a dot: this call adds both
    // files and the "p*" call adds plain once more, which makes the count of 3 below. Both calls
    // fill the same list, so a call adds to what is there.
    EXPECT_EQ(nullptr, list_directory_entries(path, "*.*", LISTED_ENTRIES::FILES, LISTING_DEPTH::ONE_LEVEL,
                                              LISTING_ORDER::AT_TAIL, forward));
    EXPECT_EQ(nullptr, list_directory_entries(path, "p*", LISTED_ENTRIES::FILES, LISTING_DEPTH::ONE_LEVEL,
                                              LISTING_ORDER::AT_TAIL, forward));
    STRING_LIST backward;
    EXPECT_EQ(nullptr, list_directory_entries(path, "*.*", LISTED_ENTRIES::FILES, LISTING_DEPTH::ONE_LEVEL,
                                              LISTING_ORDER::AT_HEAD, backward));
    EXPECT_EQ(nullptr, list_directory_entries(path, "p*", LISTED_ENTRIES::FILES, LISTING_DEPTH::ONE_LEVEL,
                                              LISTING_ORDER::AT_HEAD, backward));
    ASSERT_EQ(forward.count, 3);
    EXPECT_EQ(sorted(joined(forward)), "dotted.txt plain plain");
    // With AT_TAIL the second call's only match must be the last cell.
    EXPECT_STREQ(forward.tail->item.text(), "plain");
    std::string reversed;
    // AT_HEAD puts each entry in front of the earlier ones, so the second list must equal the
    // first read from its tail through the previous pointers. This also checks that those pointers
    // are linked properly.
    for (const STRING_LIST::CELL* cell = forward.tail; cell != nullptr; cell = cell->previous)
        reversed += std::string(reversed.empty() ? "" : " ") + cell->item.text();
    EXPECT_EQ(joined(backward), reversed);
}

TEST(RemoveDirectory, UnlinksLinksAndNeverTouchesTheirTargets) {
    SCRATCH_FOLDER scratch;
    scratch.folder("outside");
    scratch.file("outside/keep.txt", "keep");
    scratch.folder("tree");
    scratch.folder("tree/sub");
    scratch.file("tree/sub/own", "own");
    // The four links cover a folder outside, a file outside, a missing target and the link's own
    // parent folder. Removal has to unlink each one itself; following to_dir or to_file would
    // destroy keep.txt.
    scratch.link("../outside", "tree/to_dir");
    scratch.link("../../outside/keep.txt", "tree/sub/to_file");
    scratch.link("../nowhere", "tree/dangling");
    scratch.link("..", "tree/sub/loop");
    const char* message = nullptr;
    EXPECT_TRUE(answer(dir_remove(STRING(scratch.path("tree").c_str())), message));
    EXPECT_EQ(message, nullptr);
    EXPECT_FALSE(scratch.exists("tree"));
    EXPECT_EQ(scratch.content("outside/keep.txt"), "keep");
}

TEST(RemoveDirectory, ALinkNamedDirectlyLosesOnlyTheLink) {
    SCRATCH_FOLDER scratch;
    scratch.folder("real");
    scratch.file("real/keep", "k");
    scratch.link("real", "alias");
    const char* message = nullptr;
    // The trailing slash matters: the system resolves "alias/" to the folder behind the link, yet
    // the link alone must go.
    EXPECT_TRUE(answer(dir_remove(STRING(scratch.path("alias/").c_str())), message));
    EXPECT_FALSE(scratch.exists("alias"));
    EXPECT_EQ(scratch.content("real/keep"), "k");
}

TEST(RemoveDirectory, StopsAtAnEntryItCannotRemove) {
    SCRATCH_FOLDER scratch;
    scratch.folder("tree");
    // A named pipe is neither a regular file nor a directory, so removal refuses it with the file
    // message and leaves it in place.
    ASSERT_EQ(mkfifo(scratch.path("tree/pipe").c_str(), 0644), 0);
    const char* message = nullptr;
    EXPECT_FALSE(answer(dir_remove(STRING(scratch.path("tree").c_str())), message));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(std::string(message), "File '" + scratch.path("tree/pipe") + "' does not exist");
    EXPECT_TRUE(scratch.exists("tree/pipe"));
}

TEST(CopyDirectoryTree, RefusesATargetInsideTheSource) {
    SCRATCH_FOLDER scratch;
    scratch.folder("src");
    scratch.folder("src/sub");
    scratch.file("src/sub/f", "x");
    scratch.link("..", "src/sub/up");
    const std::string source = scratch.path("src");
    const char* message = nullptr;
    // All of these end up inside src. The link up points from src/sub back to src, so sub/up/new
    // means src/new, as does sub/../new. The last one does not begin with the source's text
    // because of "/./", so comparing the plain strings would miss it.
    for (const std::string& target : {source + "/new", source + "/sub/new/", source + "/sub/up/new",
                                      source + "/sub/../new", scratch.root + "/./src/x"}) {
        EXPECT_FALSE(answer(copy_directory_tree(STRING(source.c_str()), target.c_str()), message)) << target;
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(std::string(message), "Directory '" + source + "' cannot be copied");
    }
    // The refusal must come before any folder is made, so no trace of a target may remain in the
    // source.
    EXPECT_FALSE(scratch.exists("src/new"));
    EXPECT_FALSE(scratch.exists("src/sub/new"));
    // A sibling whose name merely starts with the source's name is fine.
    EXPECT_TRUE(answer(copy_directory_tree(STRING(source.c_str()), (source + "2").c_str()), message));
    EXPECT_EQ(scratch.content("src2/sub/f"), "x");
}

TEST(CopyDirectoryTree, KeepsRightsAndRecreatesDirectoryLinks) {
    SCRATCH_FOLDER scratch;
    scratch.folder("outside");
    scratch.file("outside/o", "o");
    scratch.folder("src");
    scratch.folder("src/ro");
    scratch.file("src/ro/f", "data");
    // The file's rights are set before the folder's, and both after the file exists, because a
    // folder with 0550 accepts no new entries from an ordinary user.
    chmod(scratch.path("src/ro/f").c_str(), 0440);
    chmod(scratch.path("src/ro").c_str(), 0550);
    scratch.link("../outside", "src/out");
    const char* message = nullptr;
    EXPECT_TRUE(
        answer(copy_directory_tree(STRING(scratch.path("src").c_str()), scratch.path("copy").c_str()), message));
    struct stat status;
    ASSERT_EQ(stat(scratch.path("copy/ro").c_str(), &status), 0);
    // The mask drops the file type bits and keeps the permission bits along with set-id and
    // sticky.
    EXPECT_EQ(status.st_mode & 07777, 0550u);
    ASSERT_EQ(stat(scratch.path("copy/ro/f").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0440u);
    // lstat examines the link itself; stat would follow it and report the folder behind it.
    ASSERT_EQ(lstat(scratch.path("copy/out").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    // Write permission is given back so that the scratch folder's cleanup can delete the contents
    // without special privileges.
    chmod(scratch.path("src/ro").c_str(), 0755);
    chmod(scratch.path("copy/ro").c_str(), 0755);
}

TEST(CopyDirectoryTree, ACopyCutShortLeavesNothing) {
    SCRATCH_FOLDER scratch;
    scratch.folder("src");
    scratch.folder("src/sub");
    scratch.file("src/sub/f", "x");
    // A pipe is no file that a copy can read to its end.
    ASSERT_EQ(mkfifo(scratch.path("src/sub/pipe").c_str(), 0644), 0);
    const char* message = nullptr;
    EXPECT_FALSE(
        answer(copy_directory_tree(STRING(scratch.path("src").c_str()), scratch.path("copy").c_str()), message));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(std::string(message), "File '" + scratch.path("src/sub/pipe") + "' does not exist");
    // The pipe lies below src/sub, so the failure occurs inside a nested folder, and the whole
    // target must be gone, not just the part that failed.
    EXPECT_FALSE(scratch.exists("copy"));
}

TEST(DirSize, SixtyFourBitTotal) {
    SCRATCH_FOLDER scratch;
    scratch.folder("tree");
    scratch.folder("tree/sub");
    // Sparse files: large sizes without the disk space.
    for (const char* name : {"tree/big1", "tree/sub/big2"}) {
        FILE* file = std::fopen(scratch.path(name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // Each file is longer than a signed 32-bit number can hold (2147483647).
        ASSERT_EQ(ftruncate(fileno(file), (off_t)3000000000LL), 0);
        std::fclose(file);
    }
    scratch.file("tree/small", "12345");
    const char* message = nullptr;
    // Twice 3000000000 plus the 5 bytes of small gives 6000000005, beyond unsigned 32 bits too;
    // the folders themselves add nothing.
    EXPECT_EQ(answer(dir_size(STRING(scratch.path("tree").c_str())), message), 6000000005LL);
    EXPECT_EQ(message, nullptr);
}

TEST(DirOperations, EmptyPathIsRefused) {
    const char* message = nullptr;
    STRING empty;
    EXPECT_FALSE(answer(dir_remove(empty), message));
    EXPECT_STREQ(message, "Directory must be initialised");
    EXPECT_FALSE(answer(dir_make(empty), message));
    EXPECT_STREQ(message, "Directory must be initialised");
    // A refused size answers 0, the same as an empty tree would, so only the message tells them
    // apart.
    EXPECT_EQ(answer(dir_size(empty), message), 0);
    EXPECT_STREQ(message, "Directory must be initialised");
    EXPECT_FALSE(answer(dir_move(empty, "/tmp/zelno-never-made"), message));
    EXPECT_STREQ(message, "Directory must be initialised");
}

// Walks stop at a fixed depth with a message instead of running on; a copy
// stopped there leaves nothing behind.
TEST(CopyDirectoryTree, DepthIsBounded) {
    SCRATCH_FOLDER scratch;
    std::string deepest = scratch.path("src");
    mkdir(deepest.c_str(), 0755);
    // Five levels more than the limit, made one at a time because mkdir creates only the last part
    // of a path.
    for (int level = 0; level < max_walk_depth + 5; level++) {
        deepest += "/d";
        ASSERT_EQ(mkdir(deepest.c_str(), 0755), 0) << level;
    }
    const char* message = nullptr;
    EXPECT_FALSE(
        answer(copy_directory_tree(STRING(scratch.path("src").c_str()), scratch.path("copy").c_str()), message));
    ASSERT_NE(message, nullptr);
    EXPECT_NE(std::string(message).find("cannot be copied"), std::string::npos) << message;
    EXPECT_FALSE(scratch.exists("copy"));
    // Removal is bounded by the same kind of limit, and after its refusal the top folder must
    // still stand.
    EXPECT_FALSE(answer(dir_remove(STRING(scratch.path("src").c_str())), message));
    ASSERT_NE(message, nullptr);
    EXPECT_NE(std::string(message).find("cannot be removed"), std::string::npos) << message;
    EXPECT_TRUE(scratch.exists("src"));
}
