// The call of the type file with a name (function key "§str;§"): a new
// closed file of that name; the file system is not touched.
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "base/file_data.h"
#include "base/str_data.h"
#include "eval/call_args.h"
#include "front/tree_node.h"
#include "object/object.h"
#include "types/type_methods.h"
#include "object/signature.h"

namespace {

// What one call produced, copied out so that it outlives the freed objects. The default mode
// differs from the expected CONSTANT_RESULT, so a call without a result cannot pass for a good
// one.
struct MADE {
    bool known = false;
    int count = 0;
    PASS mode = PASS::VARIABLE;
    std::string name;
    bool open = false;
    std::string error;
};

// Runs the handler directly with a single str argument. An ERROR is caught and kept as text, in
// which case known stays false.
MADE make_file(const char* name) {
    MADE made;
    TREE_NODE node("f", nullptr, -1, 1, 1);
    CALL_ARG items[] = {CALL_ARG::of_str(name)};
    CALL_ARGS args;
    args.key = SIGNATURE_SEPARATOR_TEXT "str;" SIGNATURE_SEPARATOR_TEXT;
    args.items = items;
    args.count = 1;
    RESULT_LIST results;
    try {
        made.known = builtin_file_functions(&node, &args, &results, CALL_ARG());
    } catch (const ERROR& error) {
        made.error = error.message.text();
    }
    made.count = results.count;
    // The head may be read only when there is a result; after a refusal the list is empty and the
    // defaults stand.
    if (results.count > 0) {
        FILE_DATA* file = results.head->item.object->data.file;
        made.mode = results.head->item.mode;
        made.name = file->file_name.text();
        made.open = file->read_handle != nullptr || file->write_handle != nullptr;
    }
    // The handler's results and the argument object are freed here, so everything needed from them
    // must have been copied before this point.
    for (CALL_ARG& result : results) delete result.object;
    delete items[0].object;
    return made;
}

}  // namespace

TEST(FileValueCall, MakesAClosedFileOfTheNameWithoutTouchingTheFileSystem) {
    const char* name = "/tmp/zelno-unit-no-such-dir/never.txt";
    MADE made = make_file(name);
    EXPECT_TRUE(made.known);
    EXPECT_EQ(made.count, 1);
    EXPECT_EQ(made.mode, PASS::CONSTANT_RESULT);
    EXPECT_EQ(made.name, name);
    EXPECT_FALSE(made.open);
    // The parent folder is not expected to exist either, so an attempt to open the file would show
    // up.
    EXPECT_FALSE(is_regular_file(name));
}

TEST(FileValueCall, RefusesAnEmptyName) {
    MADE made = make_file("");
    EXPECT_EQ(made.error, "Function 'file:': 1-th argument is empty");
    EXPECT_EQ(made.count, 0);
}
