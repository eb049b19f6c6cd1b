/*
 * Puts an array whose slots may be undefined through resizing, setting, undefining, comparing and
 * sorting, with short strings describing whole arrays. fill turns such a string into slots,
 * slots_text turns the slots back into a string, and element_keys lets the array's own elements
 * serve as sort keys, so a case can be given as text before and text after. resize answers true
 * for a refusal, while sort answers null for success and a message otherwise. An array has no
 * slots until a resize succeeds, so that call comes first.
 */
#include "storage/array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "values.h"

namespace {

// "a.c" is an array of three slots whose middle one is undefined.
void fill(ARRAY& array, const char* slots) {
    int size = static_cast<int>(std::string(slots).size());
    // An empty string would ask for size 0, which resize refuses. A failed ASSERT leaves just this
    // helper; the calling test runs on.
    ASSERT_FALSE(array.resize(size));
    for (int i = 0; i < size; ++i) {
        if (slots[i] != '.') array.set(i, make_char(slots[i]).get(), ASSIGN::VALUE);
    }
}

std::string slots_text(ARRAY& array) {
    std::string text;
    for (int i = 0; i < array.size(); ++i) {
        // Slots stay apart in the result only while each element's text is one character long.
        text += array.get(i) == nullptr ? std::string(".") : text_of(array.get(i));
    }
    return text;
}

// The elements as sort keys, one per slot.
std::vector<OBJECT*> element_keys(ARRAY& array) {
    std::vector<OBJECT*> keys;
    // The keys are the elements themselves, not copies, and an undefined slot gives null, so
    // collect them after the last set.
    for (int i = 0; i < array.size(); ++i) keys.push_back(array.get(i));
    return keys;
}

TEST(Array, FreshArrayHasNoSlots) {
    ARRAY array;
    EXPECT_EQ(array.size(), 0);
    EXPECT_EQ(array.get(0), nullptr);
    EXPECT_FALSE(array.is_defined(0));
    // No slots means none is undefined, hence no message.
    EXPECT_EQ(array.first_undefined_message(), nullptr);
    array.set(0, make_char('x').get(), ASSIGN::VALUE);  // ignored: no slots
    array.undefine(0);
    EXPECT_EQ(array.defined_count(), 0);
}

TEST(Array, ResizeRefusesSizesBelowOneAndOtherwiseUndefinesEverything) {
    struct CASE {
        int size;
        bool refused;
        const char* after;
    };
    // Size 4 equals the current size and still empties the array; a refused size keeps "ab.d" with
    // its three defined slots.
    const CASE cases[] = {
        {0, true, "ab.d"}, {-5, true, "ab.d"}, {4, false, "...."}, {2, false, ".."}, {6, false, "......"}};
    for (const CASE& c : cases) {
        ARRAY array;
        fill(array, "ab.d");
        EXPECT_EQ(array.resize(c.size), c.refused) << c.size;
        EXPECT_EQ(slots_text(array), c.after) << c.size;
        EXPECT_EQ(array.defined_count(), c.refused ? 3 : 0);
    }
}

TEST(Array, SetGetAndUndefineKeepTheDefinedCount) {
    ARRAY array;
    fill(array, "a..");
    // -1 and 3 are the nearest indexes outside the slots 0 to 2.
    array.set(-1, make_char('x').get(), ASSIGN::VALUE);
    array.set(3, make_char('x').get(), ASSIGN::VALUE);
    EXPECT_EQ(array.defined_count(), 1);
    EXPECT_EQ(array.get(-1), nullptr);
    EXPECT_EQ(array.get(3), nullptr);

    array.set(0, make_char('b').get(), ASSIGN::VALUE);  // replaces: one released, one added
    EXPECT_EQ(array.defined_count(), 1);
    EXPECT_EQ(slots_text(array), "b..");
    array.set(2, make_char('c').get(), ASSIGN::VALUE);
    EXPECT_EQ(array.defined_count(), 2);
    EXPECT_TRUE(array.is_defined(2));
    EXPECT_FALSE(array.is_defined(1));
    EXPECT_FALSE(array.is_defined(-1));
    EXPECT_FALSE(array.is_defined(3));

    array.undefine(2);
    array.undefine(2);  // already undefined: nothing
    array.undefine(7);
    EXPECT_EQ(array.defined_count(), 1);
    EXPECT_EQ(slots_text(array), "b..");
    EXPECT_EQ(array.get(0)->type, held_letter(TYPE_LETTER::CHAR)) << "elements are `any` objects";
}

TEST(Array, SettingASlotFromItsOwnElementOrFromInsideIt) {
    ARRAY array;
    fill(array, "ab");
    array.set(0, array.get(0), ASSIGN::VALUE);  // the source is the element being replaced
    EXPECT_EQ(slots_text(array), "ab");

    OBJECT_PTR list(new OBJECT(TYPE_LETTER::LIST));
    list->data.list->append(make_char('z').get(), ASSIGN::VALUE);
    array.set(1, list.get(), ASSIGN::VALUE);
    OBJECT* inner = &array.get(1)->data.list->head->value;
    // Replacing slot 1 gives up the list that `inner` points into, so set must get hold of the 'z'
    // before the old element goes. `inner` must not be used after this line.
    array.set(1, inner, ASSIGN::VALUE);  // the source lies inside the element being replaced
    EXPECT_EQ(slots_text(array), "az");
}

TEST(Array, FirstUndefinedMessageCountsFromZero) {
    struct CASE {
        const char* slots;
        const char* text;  // null: every slot defined
    };
    const CASE cases[] = {{"a.c", "1-th element is not defined"},
                          {".bc", "0-th element is not defined"},
                          {"abc", nullptr},
                          {"ab.", "2-th element is not defined"}};
    for (const CASE& c : cases) {
        ARRAY array;
        fill(array, c.slots);
        // The lowest undefined index is reported, counted from 0: "a.c" has its gap at 1.
        const char* message = array.first_undefined_message();
        if (c.text == nullptr) {
            EXPECT_EQ(message, nullptr);
        } else {
            ASSERT_NE(message, nullptr);
            EXPECT_STREQ(message, c.text);
        }
    }
}

TEST(Array, Equality) {
    struct CASE {
        const char* left;
        const char* right;
        bool equal;
    };
    // Undefined slots count: "..." and ".." differ in size alone, and "a.c" and "ab." both have
    // two defined elements but in different places.
    const CASE cases[] = {{"...", "..", false},  {"...", "...", true},  {"a.c", "a.c", true},
                          {"a.c", "ab.", false}, {"a.c", "a.d", false}, {"", "", true}};
    for (const CASE& c : cases) {
        ARRAY left;
        ARRAY right;
        // fill cannot make an array of size 0, so an empty string leaves the array fresh, and two
        // fresh arrays are equal.
        if (c.left[0] != '\0') fill(left, c.left);
        if (c.right[0] != '\0') fill(right, c.right);
        EXPECT_EQ(left.equals(&right), c.equal) << c.left << " == " << c.right;
    }
}

TEST(Array, SortAscendingAndDescending) {
    struct CASE {
        const char* before;
        bool ascending;
        const char* after;
    };
    const CASE cases[] = {{"312", true, "123"}, {"312", false, "321"}, {"a", true, "a"}, {"dacb", true, "abcd"}};
    for (const CASE& c : cases) {
        ARRAY array;
        fill(array, c.before);
        std::vector<OBJECT*> keys = element_keys(array);
        EXPECT_EQ(array.sort(keys.data(), c.ascending), nullptr);
        EXPECT_EQ(slots_text(array), c.after);
    }
}

TEST(Array, SortByIncomparableKeysLeavesAPermutation) {
    ARRAY array;
    fill(array, "3.2");
    // A str among chars cannot be ordered against them, which makes the sort fail. The slot must
    // be filled before the keys are collected, or its key would be null.
    array.set(1, make_str("1").get(), ASSIGN::VALUE);
    std::vector<OBJECT*> keys = element_keys(array);
    const char* message = array.sort(keys.data(), true);
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message, "incompatible types");
    std::string text = slots_text(array);
    // The order after a failed sort is not promised, so the text is sorted first; "123" then shows
    // that no element was lost or doubled.
    std::sort(text.begin(), text.end());
    EXPECT_EQ(text, "123");
    EXPECT_EQ(array.defined_count(), 3);
}

TEST(Array, SortBySeparateKeysMovesTheElements) {
    ARRAY array;
    fill(array, "xyz");
    OBJECT_PTR keys[] = {make_char('2'), make_char('3'), make_char('1')};
    OBJECT* key_pointers[] = {keys[0].get(), keys[1].get(), keys[2].get()};
    EXPECT_EQ(array.sort(key_pointers, true), nullptr);
    // The keys 2, 3, 1 belong to x, y, z by position. In ascending order 1 brings z first, then 2
    // brings x and 3 brings y.
    EXPECT_EQ(slots_text(array), "zxy");
}

}  // namespace
