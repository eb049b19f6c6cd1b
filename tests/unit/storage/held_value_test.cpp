#include "object/held_value.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/error.h"
#include "storage/array.h"
#include "storage/graph.h"
#include "storage/value_hash.h"
#include "storage/value_list.h"
#include "values.h"

namespace {

// A list of the chars "xy", as a walk would hold it.
OBJECT_PTR inner_list() {
    OBJECT_PTR inner(new OBJECT(TYPE_LETTER::LIST));
    fill_chars(*inner->data.list, "xy");
    return inner;
}

// "a", then the inner list, then "b".
OBJECT_PTR outer_list() {
    OBJECT_PTR outer(new OBJECT(TYPE_LETTER::LIST));
    outer->data.list->append(make_char('a').get(), ASSIGN::VALUE);
    outer->data.list->append(inner_list().get(), ASSIGN::VALUE);
    outer->data.list->append(make_char('b').get(), ASSIGN::VALUE);
    return outer;
}

int& count_of_inner(OBJECT* outer) { return outer->data.list->head->next->value.data.list->iteration_count; }

std::string refusal_of(const std::function<void()>& change) {
    try {
        change();
    } catch (const ERROR& error) {
        return error.message.text();
    }
    return "";
}

// Every way of taking the held element out of its list is refused before the
// list changes; the elements around it may go.
TEST(HeldValue, RemovingAHeldElementIsRefusedAndChangesNothing) {
    struct CASE {
        const char* name;
        std::function<void(VALUE_LIST&)> change;
        const char* refusal;
        const char* left;
    };
    const CASE cases[] = {
        {"remove_at", [](VALUE_LIST& l) { (void)l.remove_at(1); }, "infeasible during iteration", "a<L>b"},
        {"remove_node", [](VALUE_LIST& l) { l.remove_node(l.head->next); }, "infeasible during iteration", "a<L>b"},
        {"remove_first twice",
         [](VALUE_LIST& l) {
             l.remove_first();
             l.remove_first();
         },
         "infeasible during iteration", "<L>b"},
        {"remove_last twice",
         [](VALUE_LIST& l) {
             l.remove_last();
             l.remove_last();
         },
         "infeasible during iteration", "a<L>"},
        {"an element beside it", [](VALUE_LIST& l) { (void)l.remove_at(2); }, "", "a<L>"},
    };
    for (const CASE& c : cases) {
        OBJECT_PTR outer = outer_list();
        {
            HOLD_COUNT hold(count_of_inner(outer.get()));
            EXPECT_EQ(refusal_of([&] { c.change(*outer->data.list); }), c.refusal) << c.name;
            EXPECT_EQ(list_text(*outer->data.list), c.left) << c.name;
            EXPECT_TRUE(links_consistent(*outer->data.list)) << c.name;
        }
        EXPECT_EQ(held_values, 0) << c.name;
    }
}

// Replacing, moving or emptying a value that contains a held one is refused;
// once the hold ends the same change goes through.
TEST(HeldValue, ReplacingAContainerOfAHeldValueIsRefusedUntilTheHoldEnds) {
    OBJECT_PTR outer = outer_list();
    OBJECT_PTR other = make_char('z');
    OBJECT any_value(TYPE_LETTER::ANY);
    {
        HOLD_COUNT hold(count_of_inner(outer.get()));
        EXPECT_STREQ(outer->assign_value(inner_list().get()), "infeasible during iteration");
        EXPECT_STREQ(any_value.move_from(outer.get()), "infeasible during iteration");
        EXPECT_EQ(refusal_of([&] { outer->reset(); }), "infeasible during iteration");
        EXPECT_EQ(list_text(*outer->data.list), "a<L>b");
    }
    EXPECT_EQ(outer->assign_value(inner_list().get()), nullptr);
    EXPECT_EQ(list_text(*outer->data.list), "xy");
}

// Hash entries and array slots: the entry or slot that holds the value stays.
TEST(HeldValue, HashEntriesAndArraySlotsHoldingAHeldValueStay) {
    OBJECT_PTR key = make_str("k");
    OBJECT_PTR value = inner_list();
    VALUE_HASH hash;
    OBJECT* stored = hash.insert(key.get(), ASSIGN::VALUE, value.get(), ASSIGN::VALUE).value;
    ARRAY array;
    ASSERT_FALSE(array.resize(2));
    array.set(1, value.get(), ASSIGN::VALUE);
    HOLD_COUNT hash_hold(stored->data.list->iteration_count);
    HOLD_COUNT array_hold(array.get(1)->data.list->iteration_count);
    EXPECT_EQ(refusal_of([&] { (void)hash.remove(key.get(), false); }), "infeasible during iteration");
    EXPECT_EQ(hash.entry_count(), 1);
    EXPECT_EQ(refusal_of([&] { array.undefine(1); }), "infeasible during iteration");
    EXPECT_EQ(refusal_of([&] { (void)array.resize(1); }), "infeasible during iteration");
    EXPECT_EQ(refusal_of([&] { array.set(1, key.get(), ASSIGN::VALUE); }), "infeasible during iteration");
    EXPECT_TRUE(array.is_defined(1));
    EXPECT_EQ(list_text(*array.get(1)->data.list), "xy");
}

// A deletion of marked graph parts that would take a held value, directly
// or as an edge at a marked node, is refused before any part goes and
// leaves no mark behind; once the hold ends the same deletion goes through.
TEST(HeldValue, MarkedGraphPartsAroundAHeldEdgeStay) {
    GRAPH graph;
    for (char c : std::string("abc")) graph.append_node(make_char(c).get(), ASSIGN::VALUE);
    OBJECT_PTR held = inner_list();
    ASSERT_EQ(graph.insert_edge(1, 2, held.get(), ASSIGN::VALUE), nullptr);
    {
        HOLD_COUNT hold(graph.first_edge()->value.data.list->iteration_count);
        graph.mark(graph.node(0));
        graph.mark(graph.node(2));
        EXPECT_EQ(refusal_of([&] { graph.delete_marked(); }), "infeasible during iteration");
        EXPECT_EQ(graph.node_count(), 3);
        EXPECT_EQ(graph.edge_count(), 1);
        for (int i = 0; i < graph.node_count(); ++i) EXPECT_FALSE(graph.node(i)->mark);
        EXPECT_FALSE(graph.first_edge()->mark);
    }
    graph.mark(graph.node(0));
    graph.mark(graph.node(2));
    graph.delete_marked();
    EXPECT_EQ(graph.node_count(), 1);
    EXPECT_EQ(graph.edge_count(), 0);
}

// The look-up before a deletion of several keys refuses a held key or value
// and changes nothing; a key that is absent or unheld passes.
TEST(HeldValue, HashRemovalLookUpRefusesHeldKeysAndValues) {
    OBJECT_PTR value_key = make_str("v");
    OBJECT_PTR other_key = make_str("o");
    OBJECT_PTR list = inner_list();
    VALUE_HASH hash;
    OBJECT* stored = hash.insert(value_key.get(), ASSIGN::VALUE, list.get(), ASSIGN::VALUE).value;
    ASSERT_EQ(hash.insert(other_key.get(), ASSIGN::VALUE, other_key.get(), ASSIGN::VALUE).refusal, nullptr);
    ASSERT_EQ(hash.insert(list.get(), ASSIGN::VALUE, other_key.get(), ASSIGN::VALUE).refusal, nullptr);
    OBJECT* list_key = nullptr;
    for (VALUE_LIST* bucket : hash.bucket_lists()) {
        if (bucket == nullptr) continue;
        for (VALUE_LIST_NODE& node : *bucket)
            if (lower_letter(node.key().type) == TYPE_LETTER::LIST) list_key = &node.key();
    }
    ASSERT_NE(list_key, nullptr);
    OBJECT_PTR absent = make_str("none");
    {
        HOLD_COUNT value_hold(stored->data.list->iteration_count);
        HOLD_COUNT key_hold(list_key->data.list->iteration_count);
        EXPECT_EQ(refusal_of([&] { hash.refuse_removal_of(value_key.get(), false); }), "infeasible during iteration");
        EXPECT_EQ(refusal_of([&] { hash.refuse_removal_of(list.get(), false); }), "infeasible during iteration");
        EXPECT_EQ(refusal_of([&] { hash.refuse_removal_of(other_key.get(), false); }), "");
        EXPECT_EQ(refusal_of([&] { hash.refuse_removal_of(absent.get(), false); }), "");
        EXPECT_EQ(hash.entry_count(), 3);
    }
}

}  // namespace
