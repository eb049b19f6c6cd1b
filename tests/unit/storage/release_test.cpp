#include "storage/release_queue.h"

#include <gtest/gtest.h>

#include <vector>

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

// Parts released in order, as chains of a small record linked through
// itself, and single parts between them.
struct RELEASE_LINK {
    int mark;
    RELEASE_LINK* next;
};
std::vector<int> release_order;
void release_links(void* item) {
    for (auto* link = static_cast<RELEASE_LINK*>(item); link != nullptr; link = link->next) {
        release_order.push_back(link->mark);
    }
}
void join_links(void* last, void* first) { static_cast<RELEASE_LINK*>(last)->next = static_cast<RELEASE_LINK*>(first); }
const RELEASE_CHAIN_KIND link_chain{release_links, join_links};
void release_single(void* item) { release_order.push_back(static_cast<RELEASE_LINK*>(item)->mark); }

// A chain queued behind another, before it, between single parts or while
// an earlier chain is released: first in, first out, part by part.
TEST(Release, ChainsKeepTheOrderOfTheirParts) {
    RELEASE_LINK a{1, nullptr}, b{2, nullptr}, c{3, nullptr}, d{4, nullptr}, e{5, nullptr}, f{6, nullptr};
    RELEASE_LINK g{7, nullptr}, h{8, nullptr};
    static RELEASE_LINK* queued_while_releasing[] = {&g, &h};
    auto release_then_queue = [](void* item) {
        release_single(item);
        release_chain_later(queued_while_releasing[0], queued_while_releasing[0], link_chain);
        release_chain_later(queued_while_releasing[1], queued_while_releasing[1], link_chain);
    };
    release_order.clear();
    {
        RELEASE_BATCH batch;
        a.next = &b;
        release_chain_later(&a, &b, link_chain);
        release_chain_later(&c, &c, link_chain);
        release_later(&d, release_single);
        release_chain_later(&e, &e, link_chain);
        release_later(&f, release_then_queue);
    }
    EXPECT_EQ(release_order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// A part whose release queues its children, given by mark: a tree of parts.
// The parts die depth first, each one's children in the order queued and
// before the parts queued ahead of them (the siblings of an ancestor), so
// that a structure dies in the order it was built.
std::vector<std::vector<int>> part_children;
std::vector<RELEASE_LINK> tree_parts;
void release_tree_part(void* item) {
    int mark = static_cast<RELEASE_LINK*>(item)->mark;
    release_order.push_back(mark);
    for (int child : part_children[static_cast<std::size_t>(mark)]) {
        release_later(&tree_parts[static_cast<std::size_t>(child)], release_tree_part);
    }
}

TEST(Release, PartsDieDepthFirstInTheOrderQueued) {
    // Two roots queued in the batch: 0 (children 2, 3; 2 has 4, 5) and 1 (6).
    part_children = {{2, 3}, {6}, {4, 5}, {}, {}, {}, {}};
    tree_parts.clear();
    for (int mark = 0; mark < static_cast<int>(part_children.size()); ++mark) tree_parts.push_back({mark, nullptr});
    release_order.clear();
    {
        RELEASE_BATCH batch;
        release_later(&tree_parts[0], release_tree_part);
        release_later(&tree_parts[1], release_tree_part);
    }
    EXPECT_EQ(release_order, (std::vector<int>{0, 2, 4, 5, 3, 1, 6}));
}

}  // namespace
