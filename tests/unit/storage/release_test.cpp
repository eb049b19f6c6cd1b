#include "storage/release_queue.h"

#include <gtest/gtest.h>

#include "storage/array.h"
#include "storage/array2.h"
#include "storage/value_hash.h"
#include "values.h"

namespace {

// Puts `inner` (moved) into the one place of the container `outer` and
// returns the element that now holds it.
OBJECT* nest(OBJECT* outer, OBJECT* inner) {
    switch (lower_letter(outer->type)) {
    case TYPE_LETTER::ARRAY:
        EXPECT_FALSE(outer->data.array->resize(1));
        outer->data.array->set(0, inner, ASSIGN::MOVE);
        return outer->data.array->get(0);
    case TYPE_LETTER::ARRAY2:
        EXPECT_FALSE(outer->data.array2->resize(1, 1));
        outer->data.array2->set(0, 0, inner, ASSIGN::MOVE);
        return outer->data.array2->get(0, 0);
    default: {
        OBJECT_PTR key = make_char('k');
        EXPECT_EQ(outer->data.hash->insert(key.get(), ASSIGN::VALUE, inner, ASSIGN::MOVE).refusal, nullptr);
        return outer->data.hash->get(key.get(), false).value;
    }
    }
}

// Releasing a value nested far deeper than the native stack could follow:
// the parts of each level go through the release queue.
TEST(Release, DeeplyNestedContainersAreReleasedIteratively) {
    for (TYPE_LETTER letter : {TYPE_LETTER::ARRAY, TYPE_LETTER::ARRAY2, TYPE_LETTER::HASH}) {
        OBJECT_PTR outer(new OBJECT(letter));
        OBJECT* level = outer.get();
        for (int i = 0; i < 100000; ++i) {
            OBJECT inner(letter);
            level = nest(level, &inner);
            ASSERT_NE(level, nullptr);
        }
        outer.reset();
    }
}

TEST(Release, PartsQueuedInsideAReleaseGoBeforeItEnds) {
    int released = 0;
    auto count = [](void* item) { ++*static_cast<int*>(item); };
    {
        RELEASE_BATCH outer;
        {
            RELEASE_BATCH inner;
            release_later(&released, count);
        }
        EXPECT_EQ(released, 0) << "an inner batch leaves its parts to the outermost";
        release_later(&released, count);
    }
    EXPECT_EQ(released, 2);
}

}  // namespace
