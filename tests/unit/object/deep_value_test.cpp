// Deeply nested values: release, containment, output and copies never run
// out of native stack.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/error.h"
#include "storage/value_list.h"
#include "object/any2.h"
#include "object/object.h"
#include "object/object_text.h"
#include "object_test_support.h"

namespace {

constexpr int depth = 100000;

// A list nested `depth` levels, built by moving each level into the next,
// and the innermost element (an int).
std::unique_ptr<OBJECT> nested_list(OBJECT** innermost) {
    auto level = std::make_unique<OBJECT>(TYPE_LETTER::LIST);
    list_append(level.get(), make_int("1").get());
    *innermost = &level->data.list->head->value;
    for (int i = 1; i < depth; ++i) {
        auto outer = std::make_unique<OBJECT>(TYPE_LETTER::LIST);
        outer->data.list->append(level.get(), ASSIGN::MOVE);  // movement: no copy
        level = std::move(outer);
    }
    return level;
}

TEST(DeepValue, NestedListIsReleasedContainedAndRefusedWithoutOverflow) {
    OBJECT* innermost = nullptr;
    auto list = nested_list(&innermost);
    EXPECT_TRUE(object_reaches(list.get(), innermost));
    OBJECT elsewhere(TYPE_LETTER::INT);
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
    OBJECT copy(TYPE_LETTER::LIST);
    try {
        (void)copy.assign_value(list.get());
        FAIL() << "no overflow";
    } catch (const ERROR& error) {
        EXPECT_STREQ(error.message.text(), "Stack overflow");
    }
    EXPECT_EQ(list->copy_mark(), nullptr);
    EXPECT_EQ(list->data.list->head->value.copy_mark(), nullptr);
    // A reference to the innermost element outlives the list as an empty int.
    OBJECT ref(TYPE_LETTER::INT);
    ASSERT_EQ(ref.make_link(innermost, TYPE_LETTER::REFERENCE), nullptr);
    list.reset();
    EXPECT_EQ(ref.type, TYPE_LETTER::INT);
    EXPECT_TRUE(ref.is_empty());
}

TEST(DeepValue, NestedPairsAreReleasedWithoutOverflow) {
    auto pair = std::make_unique<OBJECT>(TYPE_LETTER::PAIR);
    for (int i = 1; i < depth; ++i) {
        auto outer = std::make_unique<OBJECT>(TYPE_LETTER::PAIR);
        (void)outer->data.pair->first.assign(pair.get(), ASSIGN::MOVE);
        pair = std::move(outer);
    }
    pair.reset();
}

TEST(DeepValue, ModerateNestingIsCopiedAndWritten) {
    auto list = std::make_unique<OBJECT>(TYPE_LETTER::LIST);
    list_append(list.get(), make_int("7").get());
    for (int i = 1; i < 500; ++i) {
        auto outer = std::make_unique<OBJECT>(TYPE_LETTER::LIST);
        outer->data.list->append(list.get(), ASSIGN::MOVE);
        list = std::move(outer);
    }
    OBJECT copy(TYPE_LETTER::LIST);
    ASSERT_EQ(copy.assign_value(list.get()), nullptr);
    std::string text = text_of(&copy);
    EXPECT_EQ(text, std::string(500, '(') + "7" + std::string(500, ')'));
    EXPECT_EQ(text_of(list.get()), text);
}

}  // namespace

namespace {

// Copies that stop at the nesting limit leave both values whole: nothing
// leaks and the target stays a valid (emptied) value.
TEST(DeepValue, AnArrayCopyThatOverflowsLeavesAValidTarget) {
    OBJECT* innermost = nullptr;
    auto list = nested_list(&innermost);
    OBJECT array(TYPE_LETTER::ARRAY);
    ASSERT_FALSE(array.data.array->resize(3));
    array.data.array->set(0, make_int("1").get(), ASSIGN::VALUE);
    array.data.array->set(2, list.get(), ASSIGN::MOVE);  // moved in: the array holds the deep list
    OBJECT target(TYPE_LETTER::ARRAY);
    ASSERT_FALSE(target.data.array->resize(1));
    target.data.array->set(0, make_int("5").get(), ASSIGN::VALUE);
    EXPECT_THROW((void)target.assign_value(&array), ERROR);
    EXPECT_EQ(target.data.array->defined_count(), 0);
    EXPECT_EQ(text_of(&target), "[]");
    EXPECT_EQ(array.data.array->defined_count(), 2);
}

TEST(DeepValue, MovingFromACallAliasReachedThroughAnAliasLeavesAnEmptyValue) {
    auto value = make_int("3");
    OBJECT call_alias(TYPE_LETTER::ANY);
    call_alias.scope_variable = 1;
    ASSERT_EQ(call_alias.make_link(value.get(), TYPE_LETTER::CALL_ALIAS), nullptr);
    OBJECT alias(TYPE_LETTER::ANY);
    alias.scope_variable = 1;
    // As the binding of an argument does.
    ASSERT_EQ(alias.make_link(&call_alias, TYPE_LETTER::ALIAS, ALIAS_OF_LINK::ITSELF), nullptr);
    OBJECT target(TYPE_LETTER::ANY);
    ASSERT_EQ(target.move_from(&alias), nullptr);
    EXPECT_EQ(target.type, held_letter(TYPE_LETTER::INT));
    EXPECT_TRUE(target.is_defined());
    EXPECT_TRUE(target.is_empty());
    EXPECT_EQ(text_of(value.get()), "3");
}

}  // namespace
