// The persist rows are a table made from the list of type letters: a row
// with a wrong lead, or two types under one lead, would write a value that
// reads back as another type, or not at all, and nothing else would notice.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/string.h"
#include "object/object.h"
#include "persist/persist_row.h"
#include "persist/pin_reader.h"
#include "persist/pout_format.h"
#include "persist/pout_writer.h"

namespace {

struct LETTER_ROW {
    TYPE_LETTER letter;
    bool instance;
};

// Every letter that can carry a payload or an instance.
const LETTER_ROW payload_letters[] = {
#define TYPE_LETTER_ROW(name, letter, type_name, kind) TYPE_LETTER_ROW_##kind(name)
#define TYPE_LETTER_ROW_PAYLOAD(name) {TYPE_LETTER::name, false},
#define TYPE_LETTER_ROW_INSTANCE(name) {TYPE_LETTER::name, true},
#define TYPE_LETTER_ROW_STATE(name)
#define TYPE_LETTER_ROW_LINK(name)
#include "object/type_letters.inc"
};

TEST(PersistRow, EveryWrittenTypeHasALeadOfItsOwnThatReadsBackAsIt) {
    const std::set<POUT_LEAD> generic = {POUT_LEAD::NUMBERED, POUT_LEAD::REFERENCE, POUT_LEAD::UNDEFINED,
                                         POUT_LEAD::NUL_CHAR, POUT_LEAD::TYPE_TABLE};
    std::set<POUT_LEAD> taken;
    for (const LETTER_ROW& entry : payload_letters) {
        const PERSIST_ROW* row = persist_row(entry.letter);
        SCOPED_TRACE(type_letter_char(entry.letter));
        ASSERT_NE(row, nullptr);
        if (row->write == nullptr) {
            // A type without a text is neither read nor walked.
            EXPECT_EQ(row->read, nullptr);
            EXPECT_EQ(row->contents, nullptr);
            EXPECT_EQ(row->lead, POUT_LEAD::UNDEFINED);
            continue;
        }
        EXPECT_EQ(generic.count(row->lead), 0u);
        EXPECT_TRUE(taken.insert(row->lead).second) << "lead shared: " << pout_byte(row->lead);
        // An instance checks its type once its table is read.
        EXPECT_EQ(pout_lead_type(row->lead), entry.instance ? TYPE_LETTER::NONE : entry.letter);
        EXPECT_EQ(row->read == nullptr, entry.instance);
    }
    for (TYPE_LETTER state : {TYPE_LETTER::ANY, TYPE_LETTER::REFERENCE, TYPE_LETTER::ALIAS})
        EXPECT_EQ(persist_row(state), nullptr);
}

// The empty value of each type with a text goes out and comes back as a
// value of the same type with the same text.
TEST(PersistRow, EmptyValueOfEveryWrittenTypeRoundTrips) {
    for (const LETTER_ROW& entry : payload_letters) {
        const PERSIST_ROW* row = persist_row(entry.letter);
        if (entry.instance || row == nullptr || row->write == nullptr) continue;
        SCOPED_TRACE(type_letter_char(entry.letter));
        OBJECT value(entry.letter);
        REFUSABLE<std::string> written = pout_to_text(&value, nullptr);
        ASSERT_FALSE(written.refused());
        std::string text = written.value;
        OBJECT back(TYPE_LETTER::ANY);
        ASSERT_EQ(pin_read_value(&back, STRING(text.c_str()), nullptr), nullptr) << text;
        EXPECT_EQ(lower_letter(back.type), entry.letter) << text;
        REFUSABLE<std::string> again = pout_to_text(&back, nullptr);
        ASSERT_FALSE(again.refused());
        EXPECT_EQ(again.value, text);
    }
}

}  // namespace
