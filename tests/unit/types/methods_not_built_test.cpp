// The stand-in of a method handler that is not built yet: a key of the
// handler stops with "not built yet" naming the call as written, any other
// key is left to the rest of the search.
#include "types/methods_not_built.h"
#include "object/signature.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "eval/call_args.h"
#include "front/tree_node.h"

namespace {

const HANDLER_KEY keys[] = {
    {"size" SIGNATURE_SEPARATOR_TEXT, KEY_MATCH::WHOLE},
    {"get" SIGNATURE_SEPARATOR_TEXT, KEY_MATCH::PREFIX},
    {"del" SIGNATURE_SEPARATOR_TEXT, KEY_MATCH::PREFIX_NOT_WHOLE},
    {SIGNATURE_SEPARATOR_TEXT, KEY_MATCH::PREFIX},
};

// The message raised for the key, or "" when the key is left alone.
std::string outcome(const char* key) {
    TREE_NODE node(';', 0, nullptr, -1, 4, 4);
    CALL_ARGS args;
    args.key = key;
    try {
        EXPECT_FALSE(refuse_key_not_built(&node, &args, "str", keys));
    } catch (const ERROR& error) {
        EXPECT_EQ(error.line, 4);
        return error.message.text();
    }
    return "";
}

}  // namespace

TEST(MethodsNotBuilt, KnownKeysNameTheCallOthersAreLeftToTheSearch) {
    struct CASE {
        const char* key;
        const char* message;
    };
    const CASE cases[] = {
        {"size" SIGNATURE_SEPARATOR_TEXT, "internal error: not built yet: str:size()"},
        {"size" SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT, ""},
        {"get" SIGNATURE_SEPARATOR_TEXT "int;int;" SIGNATURE_SEPARATOR_TEXT, "internal error: not built yet: str:get(int,int)"},
        {"del" SIGNATURE_SEPARATOR_TEXT, ""},
        {"del" SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT, "internal error: not built yet: str:del(int)"},
        {SIGNATURE_SEPARATOR_TEXT "str;" SIGNATURE_SEPARATOR_TEXT, "internal error: not built yet: str:(str)"},
        {"outl" SIGNATURE_SEPARATOR_TEXT "str;int;" SIGNATURE_SEPARATOR_TEXT, ""},
        {"sizes" SIGNATURE_SEPARATOR_TEXT, ""},
    };
    for (const CASE& c : cases) EXPECT_EQ(outcome(c.key), c.message) << c.key;
}
