/*
 * Ties code values to a context object and checks that the tie ends cleanly, whichever side goes
 * first. set_code_context makes the tie, copying a code value repeats it, and deleting the context
 * object resets the code values still tied to it. The global code_contexts_named is shared by the
 * tests, so each must end with it back at 0.
 */
#include <gtest/gtest.h>

#include "object/code_context.h"
#include "object/object.h"
#include "object/code_value.h"

namespace {

CODE_VALUE* code_of(OBJECT* object) { return object->data.code; }

TEST(CodeContext, DeathOfTheContextObjectClearsEveryCodeValueNamingIt) {
    OBJECT* owner = new OBJECT(TYPE_LETTER::INT);
    OBJECT code(TYPE_LETTER::CODE);
    // The context is passed as not owned, so the test itself deletes owner later.
    set_code_context(code_of(&code), CALL_ARG(owner, PASS::VARIABLE_THIS, false));
    OBJECT copy(&code);  // copies share the context
    ASSERT_EQ(code_of(&copy)->context.object, owner);
    delete owner;
    for (OBJECT* value : {&code, &copy}) {
        EXPECT_EQ(code_of(value)->context.object, nullptr);
        EXPECT_EQ(code_of(value)->context.mode, PASS::VARIABLE);
        EXPECT_FALSE(code_of(value)->context.owned);
    }
    EXPECT_EQ(code_contexts_named, 0);
}

TEST(CodeContext, FreedOrRetiedCodeValuesAreForgotten) {
    OBJECT* first = new OBJECT(TYPE_LETTER::INT);
    OBJECT* second = new OBJECT(TYPE_LETTER::INT);
    OBJECT kept(TYPE_LETTER::CODE);
    {
        OBJECT freed(TYPE_LETTER::CODE);
        set_code_context(code_of(&freed), CALL_ARG(first, PASS::VARIABLE, false));
        set_code_context(code_of(&kept), CALL_ARG(first, PASS::VARIABLE, false));
        // Moves kept from first to second, so the death of first must no longer concern it.
        set_code_context(code_of(&kept), CALL_ARG(second, PASS::CONSTANT_MEMBER, false));
    }
    delete first;  // must touch neither the freed code value nor the retied one
    EXPECT_EQ(code_of(&kept)->context.object, second);
    EXPECT_EQ(code_of(&kept)->context.mode, PASS::CONSTANT_MEMBER);
    delete second;
    EXPECT_EQ(code_of(&kept)->context.object, nullptr);
    EXPECT_EQ(code_contexts_named, 0);
}

}  // namespace
