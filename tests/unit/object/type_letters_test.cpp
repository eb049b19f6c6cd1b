// The one list of type letters drives the enum, the names and the payload
// rows: every letter of the list must have what its kind promises.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "object/object.h"
#include "object/object_compare.h"
#include "object/payload_row.h"
#include "object/type_id.h"

namespace {

struct LIST_ROW {
    TYPE_LETTER letter;
    char byte;
    const char* name;
    LETTER_KIND kind;
};

constexpr LIST_ROW list_rows[] = {
#define TYPE_LETTER_ROW(name, letter, type_name, kind) {TYPE_LETTER::name, letter, type_name, LETTER_KIND::kind},
#include "object/type_letters.inc"
};

// A letter with a type name is found again by that name; names and letters
// are not shared; the enum carries the listed byte.
TEST(TypeLetters, EveryNamedLetterIsFoundByItsNameAndNoNameRepeats) {
    std::set<std::string> names;
    std::set<char> bytes;
    for (const LIST_ROW& row : list_rows) {
        SCOPED_TRACE(std::string(1, row.byte));
        EXPECT_EQ(type_letter_char(row.letter), row.byte);
        EXPECT_EQ(type_letter_from_char(row.byte), row.letter);
        EXPECT_TRUE(bytes.insert(row.byte).second);
        EXPECT_EQ(letter_kind(row.letter), row.kind);
        const char* name = type_name_of_letter(row.letter);
        if (row.name == nullptr) {
            EXPECT_EQ(name, nullptr);
            continue;
        }
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, row.name);
        EXPECT_EQ(type_letter_of_name(name), row.letter);
        EXPECT_TRUE(names.insert(name).second);
    }
}

// Exactly the payload letters have a row, a row has every operation that
// each payload needs, and its new value is defined, empty and equal to a
// copy of itself; the upper-case forms have no row of their own.
TEST(TypeLetters, EveryPayloadLetterHasARowAndNoOtherLetterHasOne) {
    for (const LIST_ROW& row : list_rows) {
        SCOPED_TRACE(std::string(1, row.byte));
        const PAYLOAD_ROW* payload = payload_row_or_null(row.letter);
        if (held_letter(row.letter) != row.letter) {
            EXPECT_EQ(payload_row_or_null(held_letter(row.letter)), nullptr);
        }
        if (row.kind != LETTER_KIND::PAYLOAD) {
            EXPECT_EQ(payload, nullptr);
            continue;
        }
        ASSERT_NE(payload, nullptr);
        EXPECT_NE(row.name, nullptr);
        EXPECT_NE(payload->make, nullptr);
        EXPECT_NE(payload->clear, nullptr);
        EXPECT_NE(payload->is_empty, nullptr);
        EXPECT_NE(payload->copy, nullptr);
        EXPECT_NE(payload->equal, nullptr);
        OBJECT value(row.letter);
        EXPECT_TRUE(value.is_defined());
        EXPECT_TRUE(value.is_empty());
        OBJECT copy(&value);
        EXPECT_TRUE(objects_equal(&copy, &value, true));
    }
}

}  // namespace
