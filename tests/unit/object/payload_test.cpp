// Construction, emptiness, reset and release by type letter.
#include <gtest/gtest.h>

#include <string>

#include "object/any2.h"
#include "object/object.h"
#include "object_test_support.h"

namespace {

struct LETTER_CASE {
    TYPE_LETTER letter;
    const char* new_text;  // output text of a new value ("!" + refusal)
};

// Several tests below run over this table, one row per payload letter. A letter added here also
// needs a case in fill_value, or a skip like the one for sys, because the tests expect a filled
// object to be non-empty.
const LETTER_CASE letters[] = {
    {TYPE_LETTER::ARRAY, "[]"},
    {TYPE_LETTER::BOOL, ""},
    {TYPE_LETTER::CHAR, ""},
    {TYPE_LETTER::DIR, ""},
    {TYPE_LETTER::ERROR, ""},
    {TYPE_LETTER::FILE, ""},
    {TYPE_LETTER::GRAPH, "<(),{}>"},
    {TYPE_LETTER::HASH, "[]"},
    {TYPE_LETTER::INT, ""},
    {TYPE_LETTER::LIST, "()"},
    {TYPE_LETTER::SET, "{}"},
    {TYPE_LETTER::SYS, "!Output of type 'sys' not allowed"},
    {TYPE_LETTER::OPER, ""},
    {TYPE_LETTER::REAL, ""},
    {TYPE_LETTER::STR, ""},
    {TYPE_LETTER::PAIR, "->"},
    {TYPE_LETTER::CODE, "!Output of type 'code' not allowed"},
    {TYPE_LETTER::ARGS, "()"},
    {TYPE_LETTER::ARRAY2, "[]"},
};

TEST(Payload, NewValuesAreDefinedEmptyAndWriteTheirEmptyText) {
    for (const LETTER_CASE& c : letters) {
        SCOPED_TRACE(std::string(1, type_letter_char(c.letter)));
        OBJECT object(c.letter);
        EXPECT_EQ(object.type, c.letter);
        EXPECT_TRUE(object.is_defined());
        EXPECT_TRUE(object.is_empty());
        EXPECT_EQ(text_of(&object), c.new_text);
        EXPECT_EQ(object.mode, PASS::VARIABLE);
        EXPECT_EQ(object.serial(), -1);
        EXPECT_EQ(object.copy_mark(), nullptr);
    }
}

TEST(Payload, ResetEmptiesEveryFilledValue) {
    for (const LETTER_CASE& c : letters) {
        if (c.letter == TYPE_LETTER::SYS) continue;  // sys has no value to fill
        SCOPED_TRACE(std::string(1, type_letter_char(c.letter)));
        OBJECT object(c.letter);
        fill_value(&object);
        // Without this check the test could pass on a value that was empty all along, and reset
        // would prove nothing.
        EXPECT_FALSE(object.is_empty());
        object.reset();
        EXPECT_EQ(object.type, c.letter);
        EXPECT_TRUE(object.is_empty());
        EXPECT_TRUE(object.is_defined());
    }
}

TEST(Payload, AnAnyHoldingAValueFollowsItsHeldType) {
    for (const LETTER_CASE& c : letters) {
        // The upper-case letter marks an any that holds a value of this type; fill_value lowers it
        // again, so the same cases fill both.
        TYPE_LETTER held = upper_letter(c.letter);
        SCOPED_TRACE(std::string(1, type_letter_char(held)));
        OBJECT object(held);
        EXPECT_TRUE(object.is_defined());
        EXPECT_TRUE(object.is_empty());
        if (c.letter != TYPE_LETTER::SYS) {
            fill_value(&object);
            EXPECT_FALSE(object.is_empty());
        }
        object.reset();  // an `any` returns to "without a value"
        EXPECT_EQ(object.type, TYPE_LETTER::ANY);
        EXPECT_TRUE(object.is_empty());
    }
}

TEST(Payload, ReleaseLeavesTypedValuesUndefinedAndAnyReleased) {
    for (const LETTER_CASE& c : letters) {
        SCOPED_TRACE(std::string(1, type_letter_char(c.letter)));
        OBJECT typed(c.letter);
        if (c.letter != TYPE_LETTER::SYS) fill_value(&typed);
        // Release keeps the letter of a typed object but leaves it undefined, while the any below
        // also loses its held type and becomes RELEASED_ANY.
        typed.release(REFERRERS::KEEP);
        EXPECT_EQ(typed.type, c.letter);
        EXPECT_FALSE(typed.is_defined());
        // This holds even for sys and code, whose output is refused while they are defined.
        EXPECT_EQ(text_of(&typed), "");  // an undefined value writes nothing

        OBJECT held(upper_letter(c.letter));
        if (c.letter != TYPE_LETTER::SYS) fill_value(&held);
        held.release(REFERRERS::DETACH);
        EXPECT_EQ(held.type, TYPE_LETTER::RELEASED_ANY);
        EXPECT_FALSE(held.is_defined());
        EXPECT_TRUE(held.is_empty());
        // Reset leads back from the released state: the any is defined again, without a value.
        held.reset();
        EXPECT_EQ(held.type, TYPE_LETTER::ANY);
        EXPECT_TRUE(held.is_defined());
    }
}

TEST(Payload, AnyWithoutValueIsDefinedUntilReleased) {
    OBJECT any(TYPE_LETTER::ANY);
    EXPECT_TRUE(any.is_defined());
    EXPECT_TRUE(any.is_empty());
    any.release(REFERRERS::DETACH);
    EXPECT_EQ(any.type, TYPE_LETTER::RELEASED_ANY);
    EXPECT_FALSE(any.is_defined());
}

TEST(Payload, ResetOfAMovedFromValueGivesItANewEmptyPayload) {
    OBJECT source(TYPE_LETTER::STR);
    fill_value(&source);
    OBJECT target(TYPE_LETTER::STR);
    ASSERT_EQ(target.move_from(&source), nullptr);
    EXPECT_FALSE(source.is_defined());
    // Reset has to give source a payload of its own: the "t" checked last must still be in target
    // afterwards.
    source.reset();
    EXPECT_TRUE(source.is_defined());
    EXPECT_TRUE(source.is_empty());
    EXPECT_EQ(text_of(&target), "t");
}

TEST(Payload, BoolStartsUndefinedAndPairIsEmptyUntilAComponentIsNot) {
    OBJECT truth(TYPE_LETTER::BOOL);
    // A bool has three states: -1 for no value, 0 for false and 1 for true. That is why false is
    // not empty.
    EXPECT_EQ(truth.bool_value(), -1);
    truth.set_bool_value(0);
    EXPECT_EQ(text_of(&truth), "false");
    EXPECT_FALSE(truth.is_empty());

    OBJECT pair(TYPE_LETTER::PAIR);
    EXPECT_EQ(pair.data.pair->first.type, TYPE_LETTER::ANY);
    EXPECT_EQ(pair.data.pair->second.type, TYPE_LETTER::ANY);
    auto seven = make_int("7");
    // Only the second component gets a value; one is enough to make the pair non-empty, and the
    // first writes nothing before the arrow.
    ASSERT_EQ(nullptr, pair.data.pair->second.assign(seven.get(), ASSIGN::VALUE));
    EXPECT_FALSE(pair.is_empty());
    EXPECT_EQ(text_of(&pair), "->7");
}

TEST(Payload, HashAndSetStartWithEmptyBuckets) {
    for (TYPE_LETTER letter : {TYPE_LETTER::HASH, TYPE_LETTER::SET}) {
        OBJECT object(letter);
        // A new hash or set has a null pointer in each bucket instead of an empty list, so code
        // that walks the buckets must accept null.
        for (VALUE_LIST* bucket : object.data.hash->bucket_lists()) EXPECT_EQ(bucket, nullptr);
        EXPECT_EQ(object.data.hash->entry_count(), 0);
        EXPECT_EQ(object.data.hash->sorted_entries(), nullptr);
    }
}

TEST(Payload, AllocateLikeAModelMakesAnAnyOfItsType) {
    OBJECT target(TYPE_LETTER::RELEASED_ANY);
    OBJECT model(TYPE_LETTER::LIST);
    // Only the type is taken from the model: target becomes an any holding a new, empty list.
    target.allocate_payload_like(&model);
    EXPECT_EQ(target.type, held_letter(TYPE_LETTER::LIST));
    EXPECT_TRUE(target.is_empty());
    OBJECT empty_any(TYPE_LETTER::ANY);
    target.release(REFERRERS::KEEP);
    target.allocate_payload_like(&empty_any);
    // A model that is an any without a value has no type to hand on, so target holds nothing.
    EXPECT_EQ(target.type, TYPE_LETTER::ANY);
}

TEST(Payload, ConstructorWithModeBindsWithoutChecks) {
    auto source = make_int("12");
    // LINK_OR_VALUE binds nothing here: the object stays an any without a value, although source
    // holds 12.
    OBJECT none(source.get(), ASSIGN::LINK_OR_VALUE);
    EXPECT_EQ(none.type, TYPE_LETTER::ANY);
    OBJECT copy(source.get(), ASSIGN::VALUE);
    EXPECT_EQ(copy.type, held_letter(TYPE_LETTER::INT));
    EXPECT_EQ(text_of(&copy), "12");
    OBJECT reference(source.get(), ASSIGN::REFERENCE);
    EXPECT_EQ(reference.type, held_letter(TYPE_LETTER::REFERENCE));
    EXPECT_EQ(reference.data.target, source.get());
    OBJECT through(&reference, ASSIGN::REFERENCE_OR_VALUE);  // REFERENCE_OR_VALUE keeps a reference a reference
    EXPECT_EQ(through.type, held_letter(TYPE_LETTER::REFERENCE));
    // The new reference points at the int itself, not at the reference it was made from, so no
    // chain builds up.
    EXPECT_EQ(through.data.target, source.get());
    // The move comes last because it leaves source undefined, and the copy and references above
    // are made from source while it still has its value.
    OBJECT moved(source.get(), ASSIGN::MOVE);
    EXPECT_EQ(moved.type, held_letter(TYPE_LETTER::INT));
    EXPECT_EQ(text_of(&moved), "12");
    EXPECT_FALSE(source->is_defined());
    EXPECT_EQ(source->type, TYPE_LETTER::INT);
}

}  // namespace
