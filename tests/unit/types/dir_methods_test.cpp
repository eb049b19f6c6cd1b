/*
 * Runs the built-in procedures of directory values against a scratch folder. The helper calls a
 * procedure by its key and turns a raised error into its message, so each check compares one
 * string, empty for success. A second test calls the handler directly, because there the returned
 * flag matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/error.h"
#include "eval/call_args.h"
#include "front/tree_node.h"
#include "object/dir_value.h"
#include "object/object.h"
#include "scratch_folder.h"
#include "types/type_methods.h"
#include "object/signature.h"

namespace {

std::unique_ptr<OBJECT> dir_value(const std::string& path) {
    auto value = std::make_unique<OBJECT>(TYPE_LETTER::DIR);
    value->data.dir->path = path.c_str();
    return value;
}

// The message of the error that the procedure raised, "" when none.
std::string procedure(const char* key, OBJECT* receiver, OBJECT* argument, PASS mode = PASS::VARIABLE) {
    TREE_NODE node("call", nullptr, -1, 1, 1);
    CALL_ARGS args;
    args.key = key;
    // Lives in this frame because the arguments only point to it; it must last until the call
    // returns.
    CALL_ARG item(argument, PASS::VARIABLE, false);
    if (argument != nullptr) {
        args.items = &item;
        args.count = 1;
    }
    try {
        EXPECT_TRUE(builtin_dir_procedures(&node, &args, CALL_ARG(receiver, mode, false)));
    } catch (const ERROR& error) {
        return error.message.text();
    }
    return "";
}

}  // namespace

// While an iteration runs over a dir, only what leaves it unchanged runs.
TEST(DirMethods, ChangesRefusedDuringIteration) {
    SCRATCH_FOLDER scratch;
    scratch.folder("d");
    auto d = dir_value(scratch.path("d"));
    auto other = dir_value(scratch.path("other"));
    // Set by hand in place of a running iteration, and put back to 0 before the value is released.
    d->data.dir->iteration_count = 1;
    for (const char* key : {"remove" SIGNATURE_SEPARATOR_TEXT, "make" SIGNATURE_SEPARATOR_TEXT}) {
        // Drops the one-character separator that ends the key, which leaves the bare name for the
        // message.
        std::string name(key, std::strlen(key) - 1);
        EXPECT_EQ(procedure(key, d.get(), nullptr), "dir:" + name + " infeasible during iteration");
    }
    EXPECT_EQ(procedure("move" SIGNATURE_SEPARATOR_TEXT "dir;" SIGNATURE_SEPARATOR_TEXT, d.get(), other.get()),
              "dir:move infeasible during iteration");
    // Copying only reads the receiver, so it goes ahead.
    EXPECT_EQ(procedure("copy" SIGNATURE_SEPARATOR_TEXT "dir;" SIGNATURE_SEPARATOR_TEXT, d.get(), other.get()), "");
    d->data.dir->iteration_count = 0;
    EXPECT_TRUE(scratch.exists("d"));
    EXPECT_TRUE(scratch.exists("other"));
    EXPECT_STREQ(d->data.dir->path.text(), scratch.path("d").c_str());
}

TEST(DirMethods, UnknownKeysGoOn) {
    auto d = dir_value("x");
    TREE_NODE node("call", nullptr, -1, 1, 1);
    CALL_ARGS args;
    // A known name with a different parameter list is an unknown key too.
    for (const char* key : {"remove" SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT,
                            "list" SIGNATURE_SEPARATOR_TEXT, "size" SIGNATURE_SEPARATOR_TEXT}) {
        args.key = key;
        EXPECT_FALSE(builtin_dir_procedures(&node, &args, CALL_ARG(d.get(), PASS::VARIABLE, false))) << key;
    }
}
