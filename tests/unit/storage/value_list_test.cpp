/*
 * Drives a doubly linked list of values through reads, insertions, removals, searches,
 * comparisons, sorting and release. Lists are mostly filled from a string, one character per
 * element, and read back as a string, so expected contents fit in small tables. After a change the
 * tests look at three things that can go wrong separately: the contents, the links in both
 * directions, and the cursor, a remembered node with its index. Misuse comes back as a message,
 * with a null pointer for success, while nesting that is too deep is thrown as an error.
 */
#include "storage/value_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/error.h"
#include "number/big_int.h"
#include "storage/nesting_guard.h"
#include "values.h"

namespace {

// Every position access leaves the cursor on the node it reached.
TEST(ValueList, PositionAccessMovesTheCursor) {
    struct STEP {
        int index;
        char expected;
    };
    // Each read starts from the cursor the previous one left, so the order matters: it mixes
    // single steps both ways (3 to 4, 4 to 3), long jumps (2 to 7, 0 to 9), both ends and a
    // repeated read of 5.
    const STEP steps[] = {{3, 'd'}, {4, 'e'}, {3, 'd'}, {2, 'c'}, {7, 'h'},
                          {0, 'a'}, {9, 'j'}, {8, 'i'}, {5, 'f'}, {5, 'f'}};
    VALUE_LIST list;
    fill_chars(list, "abcdefghij");
    for (const STEP& step : steps) {
        REFUSABLE<OBJECT*> value = list.at(step.index);
        // The value is dereferenced below, so a refused read has to end the test here.
        ASSERT_NE(value.value, nullptr) << step.index;
        EXPECT_EQ(value.refusal, nullptr);
        EXPECT_EQ(value.value->char_value(), step.expected);
        EXPECT_EQ(list.cursor_index, step.index);
        EXPECT_EQ(&list.cursor->value, value.value);
    }
    // The last step left the cursor at 5, so the indexes 0 and 9 show that first() and last() move
    // it as well.
    EXPECT_EQ(list.first()->char_value(), 'a');
    EXPECT_EQ(list.cursor_index, 0);
    EXPECT_EQ(list.last()->char_value(), 'j');
    EXPECT_EQ(list.cursor_index, 9);
}

TEST(ValueList, IndexOutsideTheListNamesIndexAndCount) {
    struct CASE {
        const char* chars;
        int index;
        const char* text;
    };
    // The bounds are tried from both sides: -1 lies just below the first element, and 3 is the
    // count of "abc", one past its last index 2.
    const CASE cases[] = {
        {"", 0, "Infeasible index '0' in list of length '0'"},
        {"abc", -1, "Infeasible index '-1' in list of length '3'"},
        {"abc", 3, "Infeasible index '3' in list of length '3'"},
    };
    for (const CASE& c : cases) {
        VALUE_LIST list;
        fill_chars(list, c.chars);
        (void)list.at(1).value;  // a cursor to keep, where there is an element 1
        // For "abc" the read above put the cursor at 1. In the empty list that read was itself
        // refused, so the expected index is taken from the list instead of being written down.
        int cursor = list.cursor_index;
        REFUSABLE<OBJECT*> value = list.at(c.index);
        EXPECT_EQ(value.value, nullptr);
        ASSERT_NE(value.refusal, nullptr);
        EXPECT_STREQ(value.refusal, c.text);
        EXPECT_EQ(list.cursor_index, cursor);
        // Removal and replacement hand back the bare message, with the same text as the read. The
        // count check that follows shows that the refused removal took nothing out.
        EXPECT_STREQ(list.remove_at(c.index), c.text);
        EXPECT_STREQ(list.set_at(c.index, make_char('x').get(), ASSIGN::VALUE), c.text);
        EXPECT_EQ(list.count, static_cast<int>(std::string(c.chars).size()));
    }
    // An empty list has no index to complain about here, so first() and last() answer with null
    // instead of a refusal and set no cursor.
    VALUE_LIST empty;
    EXPECT_EQ(empty.first(), nullptr);
    EXPECT_EQ(empty.last(), nullptr);
    EXPECT_EQ(empty.cursor_index, -1);
}

TEST(ValueList, InsertAtPutsTheElementBeforeTheIndex) {
    struct CASE {
        const char* before;
        int cursor_at;  // -1: no cursor
        int index;
        const char* after;
        int cursor_after;
    };
    // In the third row the cursor starts at 2, goes to the head for index 0 and ends at 1, still
    // on 'a', because the new node pushed it up. In the last row it starts at 0 and ends at 2, on
    // the inserted 'x'.
    const CASE cases[] = {
        {"", -1, 0, "x", -1},       // count: appends, also on an empty list
        {"abc", 1, 3, "abcx", 1},   // count: appends, cursor unchanged
        {"abc", 2, 0, "xabc", 1},   // 0: prepends; the cursor, moved to the head, moves up
        {"abc", -1, 1, "axbc", 1},  // middle: the cursor names the new node
        {"abcd", 0, 2, "abxcd", 2},
    };
    for (const CASE& c : cases) {
        VALUE_LIST list;
        fill_chars(list, c.before);
        if (c.cursor_at >= 0) (void)list.at(c.cursor_at).value;
        EXPECT_EQ(list.insert_at(c.index, make_char('x').get(), ASSIGN::VALUE), nullptr);
        EXPECT_EQ(list_text(list), c.after) << c.before << " @" << c.index;
        EXPECT_EQ(list.cursor_index, c.cursor_after) << c.before << " @" << c.index;
        if (list.cursor_index >= 0) {
            // A read at the cursor's own index could be answered from the cursor and so agree even
            // with a wrong node. After the reset the position must be found without it, and an
            // equal address then proves that index and node belong together.
            OBJECT* at_cursor = &list.cursor->value;
            EXPECT_EQ(list.at(list.cursor_index).value, at_cursor);
            list.reset_cursor();
            EXPECT_EQ(list.at(c.cursor_after).value, at_cursor) << "cursor names the wrong node";
        }
        EXPECT_TRUE(links_consistent(list));
    }
    VALUE_LIST list;
    fill_chars(list, "ab");
    // Insertion accepts an index equal to the count, which appends, so for two elements 3 is the
    // first index refused. Reads already refuse the count itself.
    EXPECT_STREQ(list.insert_at(3, make_char('x').get(), ASSIGN::VALUE), "Infeasible index '3' in list of length '2'");
}

TEST(ValueList, RemovalsKeepTheCursorRight) {
    struct CASE {
        int index;
        const char* after;
        int cursor_after;
    };
    // No cursor is set beforehand. Removing at either end leaves it unset, while removing in the
    // middle leaves it on the element before the gap: taking index 2 out of "abcde" gives "abde"
    // with the cursor at 1, on 'b'.
    const CASE cases[] = {{0, "bcde", -1}, {4, "abcd", -1}, {2, "abde", 1}, {1, "acde", 0}};
    for (const CASE& c : cases) {
        VALUE_LIST list;
        fill_chars(list, "abcde");
        EXPECT_EQ(list.remove_at(c.index), nullptr);
        EXPECT_EQ(list_text(list), c.after);
        EXPECT_EQ(list.cursor_index, c.cursor_after);
        if (c.cursor_after >= 0) {
            // The expected character is picked from the expected text by the expected index, so
            // the node is checked as well as the number.
            EXPECT_EQ(text_of(&list.cursor->value), std::string(1, c.after[c.cursor_after]));
        }
        EXPECT_TRUE(links_consistent(list));
    }
    VALUE_LIST list;
    fill_chars(list, "abc");
    (void)list.at(2).value;
    list.remove_first();  // the cursor follows its node down
    EXPECT_EQ(list.cursor_index, 1);
    EXPECT_EQ(list.cursor->value.char_value(), 'c');
    // The cursor stood on 'c', the tail that goes away here, so it has to be dropped; keeping it
    // would leave a pointer to a removed node.
    list.remove_last();
    EXPECT_EQ(list.cursor_index, -1);
    list.remove_last();
    list.remove_last();  // nothing on an empty list
    EXPECT_EQ(list.count, 0);
    // Both ends must be null once the list is empty, or a later append could link to a node that
    // is gone.
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
}

TEST(ValueList, FindKeySeparatesReferenceAndValueKeys) {
    // Two distinct objects with the same character let identity and equality give different
    // answers. The target is declared before the list and therefore destroyed after it, so the
    // reference key does not outlive what it refers to.
    OBJECT_PTR target = make_char('k');
    OBJECT_PTR other = make_char('k');
    VALUE_LIST list(VALUE_LIST::KEYED{});
    list.append_pair(make_char('a').get(), ASSIGN::VALUE, make_char('1').get(), ASSIGN::VALUE);
    list.append_pair(target.get(), ASSIGN::REFERENCE, make_char('2').get(), ASSIGN::VALUE);  // a reference key
    list.append_pair(make_char('k').get(), ASSIGN::VALUE, make_char('3').get(), ASSIGN::VALUE);
    ASSERT_EQ(list.count, 3);
    // Makes sure that the second key really is held as a reference; otherwise the searches below
    // would not tell the two kinds of key apart.
    EXPECT_TRUE(is_reference_key(&list.head->next->key()));

    // With true as second argument the search goes by identity: it matches the reference key that
    // refers to this very object. With false it compares values and considers only keys held by
    // value, so the same 'k' is found in the third pair.
    EXPECT_EQ(list.find_key(target.get(), true), list.head->next);
    EXPECT_EQ(list.find_key(other.get(), true), nullptr) << "an equal object is not the same object";
    EXPECT_EQ(list.find_key(target.get(), false), list.tail) << "by value the reference key is skipped";
    EXPECT_EQ(list.find_key(make_char('a').get(), false), list.head);
    EXPECT_EQ(list.find_key(make_char('z').get(), false), nullptr);
    EXPECT_EQ(list.cursor_index, -1) << "a search leaves the cursor alone";
}

TEST(ValueList, EqualityAndOrder) {
    struct CASE {
        const char* left;
        const char* right;
        bool equal;
        bool less;
    };
    // The order is that of a dictionary: the first differing element decides ("ab" before "ac"), a
    // list that is a prefix of another comes first ("ab" before "abc"), and length does not matter
    // otherwise ("b" is not before "ab").
    const CASE cases[] = {
        {"", "", true, false},      {"", "a", false, true},      {"a", "", false, false},
        {"ab", "ab", true, false},  {"ab", "ac", false, true},   {"ac", "ab", false, false},
        {"ab", "abc", false, true}, {"abc", "ab", false, false}, {"b", "ab", false, false},
    };
    for (const CASE& c : cases) {
        VALUE_LIST left;
        VALUE_LIST right;
        fill_chars(left, c.left);
        fill_chars(right, c.right);
        EXPECT_EQ(left.equals(&right), c.equal) << c.left << " == " << c.right;
        // Starts as the opposite of the expected answer, so a comparison that forgets to write its
        // result fails the check.
        bool less = !c.less;
        EXPECT_EQ(left.less(&right, &less), nullptr);
        EXPECT_EQ(less, c.less) << c.left << " < " << c.right;
    }
    VALUE_LIST chars;
    VALUE_LIST strs;
    fill_chars(chars, "a");
    strs.append(make_str("a").get(), ASSIGN::VALUE);
    bool less = false;
    // The refusal is separate from the answer: less() returns a message when two elements cannot
    // be ordered, and the flag then carries no meaning for the test.
    EXPECT_NE(chars.less(&strs, &less), nullptr) << "a char and a str have no order";
}

TEST(ValueList, AppendingAListToItselfCopiesWhatItHad) {
    VALUE_LIST list;
    fill_chars(list, "abc");
    // Source and destination are the same list, so the tail moves while elements are added. The
    // copying has to stop after the three original elements; a walk up to the current tail would
    // not end.
    list.append_all(&list);
    EXPECT_EQ(list.count, 6);
    EXPECT_EQ(list_text(list), "abcabc");
    EXPECT_TRUE(links_consistent(list));
    // Copies, not the same objects.
    EXPECT_NE(&list.head->value, &list.head->next->next->next->value);

    // With nothing to copy, the self-append must leave the list empty.
    VALUE_LIST empty;
    empty.append_all(&empty);
    EXPECT_EQ(empty.count, 0);
}

TEST(ValueList, AppendAllCopiesTheValueBehindAReference) {
    OBJECT_PTR target = make_char('t');
    VALUE_LIST source;
    source.append(target.get(), ASSIGN::REFERENCE);
    // Confirms the starting point: if the source held a plain char, the type check on the copy
    // would pass without proving anything.
    ASSERT_EQ(source.head->value.type, held_letter(TYPE_LETTER::REFERENCE));
    VALUE_LIST list;
    list.append_all(&source);
    // The copy is a char of its own and no longer a reference, so it does not depend on the
    // target.
    EXPECT_EQ(list.head->value.type, held_letter(TYPE_LETTER::CHAR));
    EXPECT_EQ(list.head->value.char_value(), 't');
}

TEST(ValueList, Reverse) {
    // Reversing one element changes no position, so the cursor stays valid. With four elements,
    // index 1 would name another node afterwards, and the cursor is dropped.
    VALUE_LIST one;
    fill_chars(one, "a");
    (void)one.at(0).value;
    one.reverse();
    EXPECT_EQ(one.cursor_index, 0) << "a one-element list keeps its cursor";

    VALUE_LIST list;
    fill_chars(list, "abcd");
    (void)list.at(1).value;
    list.reverse();
    EXPECT_EQ(list_text(list), "dcba");
    EXPECT_EQ(list.cursor_index, -1);
    EXPECT_TRUE(links_consistent(list));
}

TEST(ValueList, SortByKeysAscendingAndDescending) {
    struct CASE {
        const char* before;
        bool ascending;
        const char* after;
    };
    const CASE cases[] = {{"dbca", true, "abcd"}, {"dbca", false, "dcba"}, {"ba", true, "ab"}};
    for (const CASE& c : cases) {
        VALUE_LIST list;
        fill_chars(list, c.before);
        (void)list.at(1).value;
        // sort() takes one key per element, in list order, and here each element serves as its own
        // key. The pointers lead into the nodes, so they must be gathered after the list is filled
        // and used before its elements change.
        std::vector<OBJECT*> keys;
        for (VALUE_LIST_NODE& node : list) keys.push_back(&node.value);
        EXPECT_EQ(list.sort(keys.data(), c.ascending), nullptr);
        EXPECT_EQ(list_text(list), c.after);
        // A cursor was set before sorting; it must be gone now, because its index may belong to a
        // different node.
        EXPECT_EQ(list.cursor_index, -1);
        EXPECT_TRUE(links_consistent(list));
    }
}

TEST(ValueList, SortOfIncomparableKeysStillRelinksAPermutation) {
    VALUE_LIST list;
    // A str between two chars means that some comparison during the sort has no answer, whichever
    // neighbours are compared first.
    list.append(make_char('b').get(), ASSIGN::VALUE);
    list.append(make_str("a").get(), ASSIGN::VALUE);
    list.append(make_char('a').get(), ASSIGN::VALUE);
    std::vector<OBJECT*> keys;
    for (VALUE_LIST_NODE& node : list) keys.push_back(&node.value);
    const char* message = list.sort(keys.data(), true);
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message, "incompatible types");
    // After a failed sort the order of the elements is left open, so the characters are sorted
    // before comparing. "aab" then shows that no element was lost or doubled.
    std::string text = list_text(list);
    std::sort(text.begin(), text.end());
    EXPECT_EQ(text, "aab");
    EXPECT_EQ(list.count, 3);
    EXPECT_TRUE(links_consistent(list));
}

TEST(ValueList, SetAtReplacesTheValueInTheSameElement) {
    VALUE_LIST list;
    fill_chars(list, "ab");
    // The address is kept from before the assignment, to show afterwards that the value was
    // replaced in place and pointers to the element still hold.
    OBJECT* element = list.head->next->value.follow_one_link();
    EXPECT_EQ(list.set_at(1, make_str("new").get(), ASSIGN::VALUE), nullptr);
    EXPECT_EQ(&list.head->next->value, element);
    EXPECT_EQ(element->type, held_letter(TYPE_LETTER::STR));
    EXPECT_EQ(text_of(element), "new");
    EXPECT_EQ(element->scope_variable, 0) << "the variable mark is only held during the assignment";
}

TEST(ValueList, AliasIntoAnElementIsAllowed) {
    OBJECT_PTR target = make_char('t');
    // The mark is set by hand on the target, so that the last check can show that the element
    // itself stays unmarked although it is an alias of a marked object.
    target->scope_variable = 1;
    VALUE_LIST list;
    fill_chars(list, "a");
    EXPECT_EQ(list.set_at(0, target.get(), ASSIGN::ALIAS), nullptr);
    EXPECT_EQ(list.head->value.type, held_letter(TYPE_LETTER::ALIAS));
    EXPECT_EQ(list.head->value.scope_variable, 0);
}

// A list nested far deeper than the native stack could follow recursively.
OBJECT_PTR nested_list(int depth) {
    // Builds from the outside inwards with a loop, since building by recursion would hit the very
    // limit the tests are about. A depth of 3 gives four lists, one inside the other, with the
    // char 'x' in the innermost.
    OBJECT_PTR outer(new OBJECT(TYPE_LETTER::LIST));
    OBJECT* level = outer.get();
    for (int i = 0; i < depth; ++i) {
        OBJECT_PTR inner(new OBJECT(TYPE_LETTER::LIST));
        level->data.list->append(inner.get(), ASSIGN::MOVE);  // moved in: no copy of the depth
        // The next level has to be reached through the element just added: the local object that
        // was moved from is destroyed at the end of each pass.
        level = level->data.list->head->value.follow_one_link();
    }
    level->data.list->append(make_char('x').get(), ASSIGN::VALUE);
    return outer;
}

TEST(ValueList, DeeplyNestedListsAreReleasedWithoutRecursion) {
    OBJECT_PTR deep = nested_list(200000);
    deep.reset();  // a recursive release would overflow the stack here
    // The same depth is released a second way, through clear() on a list that has taken the nested
    // value over, instead of through the destructor of its owner.
    VALUE_LIST list;
    OBJECT_PTR again = nested_list(200000);
    list.append(again.get(), ASSIGN::MOVE);
    list.clear();
    EXPECT_EQ(list.count, 0);
}

TEST(ValueList, DeeplyNestedEqualityStopsWithStackOverflow) {
    // Four times the limit makes sure that the comparison meets the guard before it gets to the
    // innermost elements, which are equal.
    OBJECT_PTR a = nested_list(NESTING_GUARD::limit * 4);
    OBJECT_PTR b = nested_list(NESTING_GUARD::limit * 4);
    try {
        a->data.list->equals(b->data.list);
        // Reached only when the comparison returns normally. FAIL records the failure and leaves
        // the test; it does not go through the catch below.
        FAIL() << "no error";
    } catch (const ERROR& error) {
        EXPECT_STREQ(error.message.text(), "Stack overflow");
    }
    // Shallow values still compare after the error.
    OBJECT_PTR c = nested_list(3);
    // The exception passed through many nested calls. If their levels were still counted, even
    // this comparison of depth 3 would be refused.
    OBJECT_PTR d = nested_list(3);
    EXPECT_TRUE(c->data.list->equals(d->data.list));
}

TEST(ValueList, DeeplyNestedCopyAndOrderStopWithStackOverflow) {
    OBJECT_PTR deep = nested_list(NESTING_GUARD::limit * 4);
    try {
        // The copy is made in the constructor, so the error has to come out of the declaration
        // itself.
        OBJECT copy(deep.get(), ASSIGN::VALUE);
        FAIL() << "no error";
    } catch (const ERROR& error) {
        EXPECT_STREQ(error.message.text(), "Stack overflow");
    }
    // Ordering needs a second list just as deep, because a shallower one would settle the
    // comparison before the limit is reached.
    OBJECT_PTR other = nested_list(NESTING_GUARD::limit * 4);
    bool less = false;
    try {
        (void)deep->data.list->less(other->data.list, &less);
        FAIL() << "no error";
    } catch (const ERROR& error) {
        EXPECT_STREQ(error.message.text(), "Stack overflow");
    }
    // A value well inside the limit is copied whole.
    OBJECT_PTR shallow = nested_list(NESTING_GUARD::limit / 4);
    OBJECT copy(shallow.get(), ASSIGN::VALUE);
    EXPECT_EQ(copy.type, held_letter(TYPE_LETTER::LIST));
}

// A number added directly makes the element that adding an int object by
// value makes: an `any` holding the number alone (not the text it was read
// with), at the same end, the cursor still on its node; a plain number
// removed again goes without the release queue and leaves the list whole.
TEST(ValueList, NumbersAddedDirectlyEqualCopiesOfInts) {
    // Zero, a negative number, a text that differs from the usual spelling of its value ("007" is
    // 7), and thirty digits, more than a 64-bit integer can hold.
    const char* const numbers[] = {"0", "-7", "007", "123456789012345678901234567890"};
    for (bool at_back : {true, false}) {
        VALUE_LIST direct;
        VALUE_LIST general;
        fill_chars(direct, "ab");
        fill_chars(general, "ab");
        // The cursor is put on 'b' at index 1. Four numbers added at the back leave it there; four
        // added at the front move it up to 5.
        ASSERT_NE(direct.at(1).value, nullptr);
        ASSERT_NE(general.at(1).value, nullptr);
        for (const char* text : numbers) {
            OBJECT source(TYPE_LETTER::INT);
            *source.int_payload() = BIG_INT(text);
            if (at_back) {
                direct.append_int(*source.int_payload());
                general.append(&source, ASSIGN::VALUE);
            } else {
                direct.prepend_int(*source.int_payload());
                general.prepend(&source, ASSIGN::VALUE);
            }
        }
        // Has to stop the test on a difference, because the loop below checks only one list for
        // its end and steps through the other in parallel.
        ASSERT_EQ(direct.count, general.count);
        EXPECT_EQ(direct.cursor_index, general.cursor_index);
        EXPECT_EQ(&direct.cursor->value, direct.at(direct.cursor_index).value);
        EXPECT_TRUE(links_consistent(direct));
        for (VALUE_LIST_NODE *a = direct.head, *b = general.head; a != nullptr; a = a->next, b = b->next) {
            EXPECT_EQ(a->value.type, b->value.type);
            EXPECT_TRUE(objects_equal(&a->value, &b->value, true));
            EXPECT_EQ(a->value.mode, b->value.mode);
            EXPECT_EQ(a->value.scope_variable, b->value.scope_variable);
            // The two chars from the start are in the list too, and only int elements have a
            // number to ask about its text.
            if (lower_letter(a->value.type) == TYPE_LETTER::INT) {
                EXPECT_FALSE(a->value.int_payload()->has_text());
            }
        }
        // In either round one char and one number go: 'a' and the thirty-digit number when adding
        // at the back, the thirty-digit number and 'b' when adding at the front. Four of the six
        // elements remain.
        direct.remove_first();
        direct.remove_last();
        EXPECT_EQ(direct.count, 4);
        EXPECT_TRUE(links_consistent(direct));
    }
}

// Reads far from the cursor go through the position index, which every
// change of structure must keep right: after each change in a long run of
// them, every position reads the element a plain model holds there. The
// changes come in the orders that keep the index (appending, removing the
// head) and that cut it (inserting and removing in the middle, prepending,
// reversing, sorting, emptying).
TEST(ValueList, FarReadsFollowEveryChangeOfStructure) {
    // COUNT must stay last: its value, 9, is the bound for drawing one of the nine changes before
    // it.
    enum class CHANGE { APPEND, PREPEND, INSERT, REMOVE_FIRST, REMOVE_LAST, REMOVE_AT, REVERSE, SORT, CLEAR, COUNT };
    VALUE_LIST list;
    std::vector<char> model;
    // A fixed start makes each run repeat the same changes, so a step number from a failure
    // message can be reached again.
    unsigned state = 12345;
    // A linear congruential generator whose unsigned arithmetic wraps around by definition. The
    // lowest eight bits are dropped because they repeat after short periods. The bound must not be
    // 0, which is why callers check for an empty model or add 1 first.
    auto next = [&state](unsigned bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % bound;
    };
    for (int step = 0; step < 3000; ++step) {
        char c = static_cast<char>('a' + next(26));
        int size = static_cast<int>(model.size());
        // Growth outweighs removal, so that the list gets long enough for the
        // index; emptying is rare.
        auto change = static_cast<CHANGE>(next(static_cast<unsigned>(CHANGE::COUNT)));
        // The second draw happens only when CLEAR came up, and one in twenty of those stays a
        // CLEAR. An added or removed draw anywhere shifts the whole sequence that follows.
        if (change == CHANGE::CLEAR && next(20) != 0) change = CHANGE::APPEND;
        if (size < 40 && next(2) == 0) change = CHANGE::APPEND;
        switch (change) {
        case CHANGE::APPEND:
            list.append(make_char(c).get(), ASSIGN::VALUE);
            model.push_back(c);
            break;
        case CHANGE::PREPEND:
            list.prepend(make_char(c).get(), ASSIGN::VALUE);
            model.insert(model.begin(), c);
            break;
        case CHANGE::INSERT: {
            // The bound is size + 1 because inserting at the count is allowed and appends; it also
            // keeps the bound above 0 for an empty list.
            int at = static_cast<int>(next(size + 1));
            ASSERT_EQ(list.insert_at(at, make_char(c).get(), ASSIGN::VALUE), nullptr);
            model.insert(model.begin() + at, c);
            break;
        }
        case CHANGE::REMOVE_FIRST:
            list.remove_first();
            // The list ignores a removal when it is empty, but erasing from an empty vector is
            // undefined, so the model needs the check.
            if (size > 0) model.erase(model.begin());
            break;
        case CHANGE::REMOVE_LAST:
            list.remove_last();
            if (size > 0) model.pop_back();
            break;
        case CHANGE::REMOVE_AT:
            // Leaves only the switch, so the checks after it still run for this step.
            if (size == 0) break;
            {
                int at = static_cast<int>(next(size));
                ASSERT_EQ(list.remove_at(at), nullptr);
                model.erase(model.begin() + at);
            }
            break;
        case CHANGE::REVERSE:
            list.reverse();
            std::reverse(model.begin(), model.end());
            break;
        case CHANGE::SORT: {
            // Gathered anew for each sort, since the nodes and their number have changed since the
            // last one.
            std::vector<OBJECT*> keys;
            for (VALUE_LIST_NODE& node : list) keys.push_back(&node.value);
            ASSERT_EQ(list.sort(keys.data(), true), nullptr);
            std::stable_sort(model.begin(), model.end());
            break;
        }
        // Takes CLEAR, the one change without a case of its own.
        default:
            list.clear();
            model.clear();
            break;
        }
        size = static_cast<int>(model.size());
        ASSERT_EQ(list.count, size) << "step " << step;
        // A few far reads in a random order, then (now and then) all of them.
        for (int k = 0; k < 3 && size > 0; ++k) {
            int at = static_cast<int>(next(size));
            OBJECT* value = list.at(at).value;
            ASSERT_NE(value, nullptr);
            ASSERT_EQ(value->char_value(), model[at]) << "step " << step << " position " << at;
        }
        if (step % 50 == 0) {
            // Runs from the tail to the head, against the direction of the random reads' usual
            // forward walk, at steps 0, 50, 100 and so on. For an empty list only the links are
            // checked.
            for (int at = size - 1; at >= 0; --at) {
                ASSERT_EQ(list.at(at).value->char_value(), model[at]) << "step " << step << " position " << at;
            }
            ASSERT_TRUE(links_consistent(list));
        }
    }
}

}  // namespace
