// Deeply nested values: release, containment, output and copies never run
// out of native stack.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/error.h"
#include "collect/value_list.h"
#include "object/any2.h"
#include "object/object.h"
#include "object/object_text.h"
#include "object_test_support.h"

namespace {

constexpr int depth = 100000;

// A list nested `depth` levels, built by moving each level into the next,
// and the innermost element (an int).
std::unique_ptr<OBJECT> nested_list(OBJECT** innermost) {
    auto level = std::make_unique<OBJECT>('l');
    list_append(level.get(), make_int("1").get());
    *innermost = &level->data.list->head->value;
    for (int i = 1; i < depth; ++i) {
        auto outer = std::make_unique<OBJECT>('l');
        outer->data.list->append(level.get(), 2);  // movement: no copy
        level = std::move(outer);
    }
    return level;
}

TEST(DeepValue, NestedListIsReleasedContainedAndRefusedWithoutOverflow) {
    OBJECT* innermost = nullptr;
    auto list = nested_list(&innermost);
    EXPECT_TRUE(object_reaches(list.get(), innermost));
    OBJECT elsewhere('i');
    EXPECT_FALSE(object_reaches(list.get(), &elsewhere));

    // Writing and copying stop at the nesting limit with "Stack overflow",
    // leaving no mark behind.
    try {
        text_of(list.get());
        FAIL() << "no overflow";
    } catch (const ERROR& error) {
        EXPECT_STREQ(error.message.text(), "Stack overflow");
    }
    EXPECT_EQ(list->in_output, 0);
    EXPECT_EQ(innermost->in_output, 0);
    OBJECT copy('l');
    try {
        copy.assign_value(list.get());
        FAIL() << "no overflow";
    } catch (const ERROR& error) {
        EXPECT_STREQ(error.message.text(), "Stack overflow");
    }
    EXPECT_EQ(list->copy, nullptr);
    EXPECT_EQ(list->data.list->head->value.copy, nullptr);
    // A reference to the innermost element outlives the list as an empty int.
    OBJECT ref('i');
    ASSERT_EQ(ref.make_link(innermost, 'p'), nullptr);
    list.reset();
    EXPECT_EQ(ref.type, 'i');
    EXPECT_TRUE(ref.is_empty());
}

TEST(DeepValue, NestedPairsAreReleasedWithoutOverflow) {
    auto pair = std::make_unique<OBJECT>('u');
    for (int i = 1; i < depth; ++i) {
        auto outer = std::make_unique<OBJECT>('u');
        outer->data.pair->first.assign(pair.get(), 2);
        pair = std::move(outer);
    }
    pair.reset();
}

TEST(DeepValue, ModerateNestingIsCopiedAndWritten) {
    auto list = std::make_unique<OBJECT>('l');
    list_append(list.get(), make_int("7").get());
    for (int i = 1; i < 500; ++i) {
        auto outer = std::make_unique<OBJECT>('l');
        outer->data.list->append(list.get(), 2);
        list = std::move(outer);
    }
    OBJECT copy('l');
    ASSERT_EQ(copy.assign_value(list.get()), nullptr);
    std::string text = text_of(&copy);
    EXPECT_EQ(text, std::string(500, '(') + "7" + std::string(500, ')'));
    EXPECT_EQ(text_of(list.get()), text);
}

}  // namespace
