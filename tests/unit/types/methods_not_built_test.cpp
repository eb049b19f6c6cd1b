// The stand-in of a method handler that is not built yet: a key of the
// handler stops with "not built yet" naming the call as written, any other
// key is left to the rest of the search.
#include "types/methods_not_built.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "eval/call_args.h"
#include "front/tree_node.h"

namespace {

const HANDLER_KEY keys[] = {
    {"size\xA7", KEY_MATCH::WHOLE},
    {"get\xA7", KEY_MATCH::PREFIX},
    {"del\xA7", KEY_MATCH::PREFIX_NOT_WHOLE},
    {"\xA7", KEY_MATCH::PREFIX},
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
        {"size\xA7", "internal error: not built yet: str:size()"},
        {"size\xA7int;\xA7", ""},
        {"get\xA7int;int;\xA7", "internal error: not built yet: str:get(int,int)"},
        {"del\xA7", ""},
        {"del\xA7int;\xA7", "internal error: not built yet: str:del(int)"},
        {"\xA7str;\xA7", "internal error: not built yet: str:(str)"},
        {"outl\xA7str;int;\xA7", ""},
        {"sizes\xA7", ""},
    };
    for (const CASE& c : cases) EXPECT_EQ(outcome(c.key), c.message) << c.key;
}
