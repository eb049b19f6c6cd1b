// Watches on objects that program code may destroy: deaths are seen, flags
// go back as they were, variables and owned values are never watched.
#include <gtest/gtest.h>

#include <memory>

#include "object/call_arg.h"
#include "object/death_watch.h"
#include "object/object.h"

namespace {

TEST(DeathWatch, SeesTheDeathOfItsObjectOnly) {
    auto* watched = new OBJECT(TYPE_LETTER::INT);
    // A second, living object shows that a death is reported to the watch on that object and not
    // to every watch that is listening.
    OBJECT other(TYPE_LETTER::INT);
    DEATH_WATCH watch(watched);
    DEATH_WATCH on_other(&other);
    // After this the pointer dangles, so from here on only the watch may be asked about the
    // object.
    delete watched;
    EXPECT_TRUE(watch.died());
    EXPECT_FALSE(on_other.died());
}

TEST(DeathWatch, NestedWatchesOnOneObjectLeaveItsFlagAsFound) {
    OBJECT object(TYPE_LETTER::STR);
    {
        DEATH_WATCH outer(&object);
        {
            // The flag is already 1 here. If the inner watch cleared it on leaving instead of
            // putting back the 1 it found, the outer watch would miss a later death.
            DEATH_WATCH inner(&object);
            EXPECT_EQ(object.watched, 1);
        }
        // The outer watch still names it.
        EXPECT_EQ(object.watched, 1);
    }
    EXPECT_EQ(object.watched, 0);
    EXPECT_EQ(death_listeners, 0);
}

TEST(DeathWatch, VariablesAndNullAreNotWatched) {
    OBJECT variable(TYPE_LETTER::INT);
    variable.scope_variable = 1;
    DEATH_WATCH on_variable(&variable);
    DEATH_WATCH on_nothing(nullptr);
    EXPECT_EQ(variable.watched, 0);
    EXPECT_EQ(death_listeners, 0);
}

TEST(ValuesWatch, CoversValuesNotOwnedAndNotVariables) {
    OBJECT member(TYPE_LETTER::INT);
    OBJECT variable(TYPE_LETTER::INT);
    variable.scope_variable = 1;
    auto* owned = new OBJECT(TYPE_LETTER::INT);
    auto* receiver = new OBJECT(TYPE_LETTER::LIST);
    RESULT_LIST values;
    values.append(CALL_ARG(&member, PASS::VARIABLE, false));
    values.append(CALL_ARG(&variable, PASS::VARIABLE, false));
    values.append(CALL_ARG(owned, PASS::CONSTANT_RESULT, true));
    {
        VALUES_WATCH watch;
        watch.cover(values, receiver);
        // The count is 3 though only two objects end up flagged, member and receiver, so covered()
        // can't be read as the number of watched flags set.
        EXPECT_EQ(watch.covered(), 3);
        EXPECT_EQ(member.watched, 1);
        EXPECT_EQ(variable.watched, 0);
        EXPECT_EQ(owned->watched, 0);
        EXPECT_EQ(receiver->watched, 1);
        EXPECT_FALSE(watch.died());
        // One watch answers for the whole group: member still lives, yet the death of the receiver
        // alone turns died() true.
        delete receiver;
        EXPECT_TRUE(watch.died());
    }
    EXPECT_EQ(death_listeners, 0);
    delete owned;
    values.clear();
}

}  // namespace
