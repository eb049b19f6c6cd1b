// The writer chooses a lead by the value's type and the reader a type by the
// lead: both tables must name the same pairs, or a value would come back
// as another type.
#include <gtest/gtest.h>

#include "persist/persist_row.h"
#include "persist/pout_format.h"

namespace {

TEST(PoutFormat, EveryTypedLeadIsTheLeadOfItsType) {
    const POUT_LEAD leads[] = {POUT_LEAD::BOOL, POUT_LEAD::CHAR,  POUT_LEAD::INT,   POUT_LEAD::REAL,   POUT_LEAD::OPER,
                               POUT_LEAD::STR,  POUT_LEAD::ERROR, POUT_LEAD::ARRAY, POUT_LEAD::ARRAY2, POUT_LEAD::LIST,
                               POUT_LEAD::ARGS, POUT_LEAD::HASH,  POUT_LEAD::SET,   POUT_LEAD::GRAPH};
    for (POUT_LEAD lead : leads) {
        EXPECT_EQ(pout_lead_of(pout_lead_type(lead)), lead) << pout_byte(lead);
    }
    // The NUL character has a lead of its own, read as a char.
    EXPECT_EQ(pout_lead_type(POUT_LEAD::NUL_CHAR), TYPE_LETTER::CHAR);
    // Leads whose type the text gives later check no type first.
    for (POUT_LEAD lead : {POUT_LEAD::NUMBERED, POUT_LEAD::REFERENCE, POUT_LEAD::TYPE_TABLE, POUT_LEAD::INSTANCE})
        EXPECT_EQ(pout_lead_type(lead), TYPE_LETTER::NONE) << pout_byte(lead);
}

}  // namespace
