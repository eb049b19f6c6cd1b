/*
 * Checks rows whose slots can hold a small scalar directly in their word instead of in an object.
 * The first test stores each value through set_scalar() in one row and through set() in another,
 * and the two must agree. element() turns a kept word into an object that then stays in the slot,
 * so what word() shows depends on whether element() ran before. The second test mixes kept words,
 * an object and an empty slot in one row.
 */
#include "storage/element_row.h"

#include <gtest/gtest.h>

#include "number/big_int.h"
#include "object/element_services.h"
#include "values.h"

namespace {

OBJECT_PTR make_bool(int16_t truth) {
    OBJECT_PTR object(new OBJECT(TYPE_LETTER::BOOL));
    object->set_bool_value(truth);
    return object;
}

// Goes through BIG_INT's digits, which lets a case hold "-0", a number no long long can express.
OBJECT_PTR make_number(const char* text) {
    OBJECT_PTR object(new OBJECT(TYPE_LETTER::INT));
    object->int_payload()->copy_from(BIG_INT(text));
    return object;
}

// The same number kept in the object's own word, as arithmetic makes it.
OBJECT_PTR make_word_number(long long value) {
    OBJECT_PTR object(new OBJECT(TYPE_LETTER::INT));
    object->set_int_value(value);
    return object;
}

// The text of an element as the tests compare it: letter and value.
std::string element_text(const OBJECT* element) {
    std::string text(1, type_letter_char(element->type));
    switch (lower_letter(element->type)) {
    case TYPE_LETTER::BOOL: return text + std::to_string(element->bool_value());
    case TYPE_LETTER::INT: return text + element->int_payload()->text();
    default: return text + text_of(element);
    }
}

TEST(ElementRow, ScalarsKeptInTheirWordAreMadeAsTheGeneralStoreMakesThem) {
    struct CASE {
        OBJECT_PTR source;
        // True where set_scalar() must leave the value in the word: truths, the char, and numbers
        // from -999999999 to 999999999 except the signed zero.
        bool kept;
    };
    CASE cases[] = {
        {make_bool(1), true},
        {make_bool(0), true},
        {make_char('q'), true},
        {make_number("0"), true},
        {make_number("999999999"), true},
        {make_number("-999999999"), true},
        {make_number("1000000000"), false},  // two limbs: an object
        {make_number("-0"), false},          // keeps the sign it shows
        {make_word_number(0), true},
        {make_word_number(999999999), true},
        {make_word_number(-999999999), true},
        {make_word_number(1000000000), false},
        {make_word_number(-1000000000), false},
        {make_str("ab"), false},
    };
    for (CASE& c : cases) {
        ELEMENT_ROW row;
        ELEMENT_ROW general;
        ASSERT_FALSE(row.resize(2));
        ASSERT_FALSE(general.resize(2));
        row.set_scalar(0, c.source.get());
        general.set(0, c.source.get(), ASSIGN::VALUE);
        std::string shown = element_text(general.element(0));
        // Has to come before element(0) below, which puts an object in place of the kept word.
        EXPECT_EQ(is_inline_element(row.word(0)), c.kept) << shown;
        EXPECT_EQ(row.defined_count(), 1);
        EXPECT_TRUE(row.equals(general)) << shown;
        OBJECT* made = row.element(0);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(element_text(made), shown);
        EXPECT_TRUE(objects_equal(made, general.element(0), false)) << shown;
        // Made once, the element stays where it is, stores of a number or
        // a truth over it too.
        EXPECT_EQ(row.element(0), made);
        EXPECT_FALSE(is_inline_element(row.word(0)));
        // A str is replaced, not stored over: its old element is freed.
        bool stored_in_place = lower_letter(made->type) != TYPE_LETTER::STR;
        row.set_scalar(0, c.source.get());
        if (stored_in_place) {
            EXPECT_EQ(row.element(0), made) << shown;
        }
        EXPECT_EQ(row.element(1), nullptr);
    }
}

TEST(ElementRow, KeptWordsCopyCompareAndVisit) {
    ELEMENT_ROW row;
    ASSERT_FALSE(row.resize(4));
    OBJECT_PTR seven = make_number("7");
    OBJECT_PTR truth = make_bool(1);
    OBJECT_PTR untruth = make_bool(0);
    row.set_scalar(0, seven.get());
    row.set_scalar(1, truth.get());
    // Slot 2 stays unset, so the copy has to carry a gap too: four slots, three defined.
    row.set(3, make_str("s").get(), ASSIGN::VALUE);
    ELEMENT_ROW copy;
    copy.copy_from(row);
    EXPECT_EQ(copy.defined_count(), 3);
    EXPECT_EQ(copy.word(0), row.word(0));
    EXPECT_NE(copy.word(3), row.word(3)) << "an object is copied, not shared";
    EXPECT_TRUE(copy.equals(row));
    copy.set_scalar(1, untruth.get());
    EXPECT_FALSE(copy.equals(row));
    EXPECT_TRUE(is_inline_element(row.word(1))) << "compared without being made an object";
    int visited = 0;
    row.all_objects([&visited](OBJECT*) {
        ++visited;
        return true;
    });
    EXPECT_EQ(visited, 1) << "only the str is an object";
    row.undefine(0);
    row.undefine(3);
    EXPECT_EQ(row.defined_count(), 1);
    // Slots 0 and 3 are empty by now, so the one value left moves from slot 1 to slot 2 (3 - 1),
    // still in its word. Slot 1 receives the unset slot 2, whose word is 0.
    const int reversed[] = {3, 2, 1, 0};
    row.permute(reversed);
    EXPECT_TRUE(is_inline_element(row.word(2)));
    EXPECT_EQ(row.word(1), 0u);
}

}  // namespace
