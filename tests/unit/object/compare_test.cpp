// Equality with partner pairing, identity, ordering, sorts and operator values.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "object/any2.h"
#include "object/instance.h"
#include "object/object_compare.h"
#include "object/object_order.h"
#include "object/oper_value.h"
#include "object_test_support.h"

namespace {

using OWNED = std::unique_ptr<OBJECT>;

// A row of the equality tables: two values and whether they are equal.
struct EQUALITY_CASE {
    // Both pointers are borrowed: the objects belong to the test and must outlive its table.
    OBJECT* left;
    OBJECT* right;
    bool equal;
};

OWNED make_char(char c) {
    auto object = std::make_unique<OBJECT>(TYPE_LETTER::CHAR);
    object->set_char_value(c);
    return object;
}

// Takes the number as text so that its written form, such as "1.50" against "1.5", goes into the
// BIG_REAL unchanged.
OWNED make_real(const char* text) {
    auto object = std::make_unique<OBJECT>(TYPE_LETTER::REAL);
    object->data.real_value->assign(BIG_REAL(text));
    return object;
}

OWNED make_list(const std::vector<OBJECT*>& values) {
    auto list = std::make_unique<OBJECT>(TYPE_LETTER::LIST);
    for (OBJECT* v : values) list_append(list.get(), v);
    return list;
}

OWNED make_set(const std::vector<const char*>& keys) {
    auto set = std::make_unique<OBJECT>(TYPE_LETTER::SET);
    // insert_key returns a message when it refuses and nullptr when it succeeds. EXPECT reports a
    // refusal but still lets the helper return the set.
    for (const char* k : keys) EXPECT_EQ(set->data.hash->insert_key(make_int(k).get(), ASSIGN::VALUE), nullptr);
    return set;
}

// A list of ints, or of lists of ints, written as text: "1,2" or "(1),(1,0)".
OWNED int_list(const std::vector<const char*>& texts) {
    auto list = std::make_unique<OBJECT>(TYPE_LETTER::LIST);
    // The int is a temporary that dies at the end of this statement, so the list must hold its own
    // copy and not a pointer to it.
    for (const char* t : texts) list_append(list.get(), make_int(t).get());
    return list;
}

// A list holding a list holding a list ... `levels` deep.
OWNED nested_lists(int levels) {
    // Builds from the outside inwards in a loop, so even 100000 levels need no recursion here.
    // With levels 0 the result is one empty list, with 2 it is a list in a list in a list.
    auto outer = std::make_unique<OBJECT>(TYPE_LETTER::LIST);
    OBJECT* current = outer.get();
    for (int level = 0; level < levels; ++level) {
        OBJECT inner(TYPE_LETTER::LIST);
        // Inner is a local that ends with this round, so its content is moved into the new
        // element.
        current->data.list->append(&inner, ASSIGN::MOVE);
        // Steps down into the element just appended. It is the only one in its list, so head is
        // the right one.
        current = &current->data.list->head->value;
    }
    return outer;
}

// Appends a reference to the target as a new element.
void append_reference(OBJECT* list, OBJECT* target) { list->data.list->append(target, ASSIGN::REFERENCE); }

// True when no object reachable from these lists keeps a partner.
bool partners_clear(const std::vector<OBJECT*>& lists) {
    // Looks at each list object and at its direct elements, one level deep, which covers the lists
    // these tests build.
    for (OBJECT* list : lists) {
        if (list->partner()) return false;
        for (auto* n = list->data.list->head; n; n = n->next)
            if (n->value.partner()) return false;
    }
    return true;
}

// Lists that contain references to themselves must compare without running in circles, and a
// reference counts as equal by where it leads, not by the value found there.
TEST(ObjectsEqual, SelfReferencingListsPairTheirReferences) {
    // L1 = (1, ->L1), L2 = (1, ->L2), L3 = (1, ->L1), L4 = (1, ->outside).
    auto one = make_int("1");
    // Equal in value to the other ints but a separate object, so only the place a reference leads
    // to can tell l4 from l1.
    auto outside = make_int("1");
    auto l1 = make_list({one.get()});
    auto l2 = make_list({one.get()});
    auto l3 = make_list({one.get()});
    auto l4 = make_list({one.get()});
    append_reference(l1.get(), l1.get());
    append_reference(l2.get(), l2.get());
    append_reference(l3.get(), l1.get());
    append_reference(l4.get(), outside.get());
    const EQUALITY_CASE cases[] = {
        {l1.get(), l2.get(), true},
        {l2.get(), l1.get(), true},
        // Only the left value is paired: a reference into the left value must
        // meet one into the right value, one to an outside object the same.
        {l1.get(), l3.get(), false},
        {l3.get(), l1.get(), true},
        {l1.get(), l4.get(), false},
        {l4.get(), l4.get(), true},
    };
    // For l1 against l3, the left reference leads into l1, whose partner is l3, but the right one
    // leads to l1, so they differ. For l3 against l1 both references lead to l1, which is outside
    // the left value and the same object on both sides, so they are equal.
    for (const EQUALITY_CASE& c : cases) {
        EXPECT_EQ(objects_equal(c.left, c.right, true), c.equal);
        EXPECT_EQ(objects_not_equal(c.left, c.right), !c.equal);
        // Partners are marks that last only for one comparison. One left behind, also after an
        // unequal result, would mislead the next row.
        EXPECT_TRUE(partners_clear({l1.get(), l2.get(), l3.get(), l4.get()}));
    }
}

// Here a and b are both 7. Two lists that refer to a are equal, while one that refers to b is not,
// because outside targets are compared by identity.
TEST(ObjectsEqual, ReferencesToOutsideObjects) {
    auto a = make_int("7");
    auto b = make_int("7");
    auto same1 = make_list({});
    auto same2 = make_list({});
    auto other = make_list({});
    append_reference(same1.get(), a.get());
    append_reference(same2.get(), a.get());
    append_reference(other.get(), b.get());
    EXPECT_TRUE(objects_equal(same1.get(), same2.get(), true));
    EXPECT_FALSE(objects_equal(same1.get(), other.get(), true));
    // Inside a container a reference never equals a plain value.
    auto plain = make_list({a.get()});
    EXPECT_FALSE(objects_equal(same1.get(), plain.get(), true));
}

TEST(ObjectsEqual, AliasElementsArePairedLikeReferences) {
    // Aliases inside containers are not "always equal": like references they
    // must lead to the same outside object or to corresponding inside ones.
    auto a = make_int("7");
    auto b = make_int("7");
    auto to_a = make_list({});
    auto also_to_a = make_list({});
    auto to_b = make_list({});
    to_a->data.list->append(a.get(), ASSIGN::ALIAS);
    also_to_a->data.list->append(a.get(), ASSIGN::ALIAS);
    to_b->data.list->append(b.get(), ASSIGN::ALIAS);
    // Makes sure that the element really is an alias. Had the append stored a plain 7, the
    // comparisons below would say nothing about aliases.
    ASSERT_EQ(to_a->data.list->head->value.type, held_letter(TYPE_LETTER::ALIAS));
    EXPECT_TRUE(objects_equal(to_a.get(), also_to_a.get(), true));
    EXPECT_FALSE(objects_equal(to_a.get(), to_b.get(), true));
    EXPECT_TRUE(partners_clear({to_a.get(), also_to_a.get(), to_b.get()}));
}

// Outside containers a reference is followed and its target's value is compared, so a reference to
// one 5 equals another 5 from either side.
TEST(ObjectsEqual, TopLevelReferencesAndPairs) {
    auto five = make_int("5");
    auto other_five = make_int("5");
    OBJECT reference(TYPE_LETTER::ANY);
    ASSERT_EQ(reference.assign(five.get(), ASSIGN::REFERENCE), nullptr);
    EXPECT_TRUE(objects_equal(&reference, other_five.get(), true));
    EXPECT_TRUE(objects_equal(other_five.get(), &reference, true));

    // Components of pairs compare as top-level values of their own.
    OBJECT with_reference(TYPE_LETTER::PAIR);
    OBJECT with_value(TYPE_LETTER::PAIR);
    auto x = make_str("x");
    ASSERT_EQ(with_reference.data.pair->first.assign(five.get(), ASSIGN::REFERENCE), nullptr);
    ASSERT_EQ(nullptr, with_reference.data.pair->second.assign(x.get(), ASSIGN::VALUE));
    ASSERT_EQ(nullptr, with_value.data.pair->first.assign(other_five.get(), ASSIGN::VALUE));
    ASSERT_EQ(nullptr, with_value.data.pair->second.assign(x.get(), ASSIGN::VALUE));
    // The first components are a reference to five and a plain 5. In a list they would differ, but
    // in a pair the reference is followed.
    EXPECT_TRUE(objects_equal(&with_reference, &with_value, true));
    auto y = make_str("y");
    // Only the second component changes, from "x" to "y", so the unequal result below shows that
    // it takes part too.
    ASSERT_EQ(nullptr, with_value.data.pair->second.assign(y.get(), ASSIGN::VALUE));
    EXPECT_FALSE(objects_equal(&with_reference, &with_value, true));
}

// The type counts as well as the value: int 5 is not real 5. An any is looked through to the value
// it holds, so an any with 5 equals the int 5.
TEST(ObjectsEqual, TypesAndDefinedness) {
    auto i5 = make_int("5");
    auto r5 = make_real("5");
    OBJECT any_five(TYPE_LETTER::ANY);
    ASSERT_EQ(nullptr, any_five.assign(i5.get(), ASSIGN::VALUE));
    OBJECT no_value(TYPE_LETTER::ANY);
    OBJECT other_no_value(TYPE_LETTER::ANY);
    OBJECT released(TYPE_LETTER::ANY);
    // A released object is undefined, which is a state of its own: it does not equal an any that
    // was never given a value.
    released.release(REFERRERS::DETACH);
    EXPECT_FALSE(objects_equal(i5.get(), r5.get(), true));
    EXPECT_TRUE(objects_equal(&any_five, i5.get(), true));
    EXPECT_TRUE(objects_equal(&no_value, &other_no_value, true));
    EXPECT_FALSE(objects_equal(&no_value, &released, true));
}

// Shows how the three relations differ on the same values, and that each negated function gives
// the exact opposite of its partner.
TEST(Identity, IdentityVersusEquality) {
    auto a = make_int("5");
    auto b = make_int("5");
    OBJECT to_a(TYPE_LETTER::ANY);
    OBJECT also_to_a(TYPE_LETTER::ANY);
    OBJECT to_b(TYPE_LETTER::ANY);
    ASSERT_EQ(nullptr, to_a.assign(a.get(), ASSIGN::REFERENCE));
    ASSERT_EQ(nullptr, also_to_a.assign(a.get(), ASSIGN::REFERENCE));
    ASSERT_EQ(nullptr, to_b.assign(b.get(), ASSIGN::REFERENCE));
    // identical_or_equal is not simply "identical or equal". For to_a and a both relations hold,
    // yet the result is false, because one side is a reference and the other a plain value. Two
    // references need the same target, so to_a and to_b give false although both lead to a 5, and
    // two plain values need only be equal.
    struct CASE {
        OBJECT* left;
        OBJECT* right;
        bool equal, identical, identical_or_equal;
    } cases[] = {
        {a.get(), b.get(), true, false, true}, {a.get(), a.get(), true, true, true},
        {&to_a, a.get(), true, true, false},   {&to_a, &also_to_a, true, true, true},
        {&to_a, &to_b, true, false, false},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(objects_equal(c.left, c.right, true), c.equal);
        EXPECT_EQ(objects_identical(c.left, c.right), c.identical);
        EXPECT_EQ(objects_not_identical(c.left, c.right), !c.identical);
        EXPECT_EQ(objects_identical_or_equal(c.left, c.right), c.identical_or_equal);
        EXPECT_EQ(objects_not_identical_or_equal(c.left, c.right), !c.identical_or_equal);
    }
}

TEST(ObjectsEqual, DeepNestingStopsWithStackOverflow) {
    // Two lists nested far deeper than any limit: the comparison reports
    // instead of exhausting the native stack, and leaves no partner set.
    auto outer_a = nested_lists(100000);
    auto outer_b = nested_lists(100000);
    try {
        objects_equal(outer_a.get(), outer_b.get(), true);
        // Reached only when the comparison returns normally, which counts as a failure here.
        FAIL() << "no error";
    } catch (const ERROR& error) {
        EXPECT_STREQ(error.message.text(), "Stack overflow");
    }
    // The error leaves the comparison in the middle of its walk, so the marks set on the way down
    // have to be cleared on that path as well. The outermost list and its first element are
    // checked.
    EXPECT_EQ(outer_a->partner(), nullptr);
    EXPECT_EQ(outer_a->data.list->head->value.partner(), nullptr);
    // Ordering walks the same depth and stops the same way.
    bool less = false;
    // Reaches op_less only to provoke the error, so neither the returned message nor the value of
    // less matters.
    try {
        (void)op_less(outer_a.get(), outer_b.get(), less);
        FAIL() << "no error";
    } catch (const ERROR& error) {
        EXPECT_STREQ(error.message.text(), "Stack overflow");
    }
}

// An instance with one slot holding copies of the values; the type is only
// a tag that equality must not read.
OWNED make_instance(const std::vector<OBJECT*>& members, std::uintptr_t type_tag) {
    // The instance is put together by hand: a table with one slot, whose list has room for exactly
    // as many members as were passed.
    auto instance = std::make_unique<OBJECT>(TYPE_LETTER::INSTANCE);
    MEMBER_TABLE* table = new_member_table(1);
    table->slots()[0].list = new_member_list(static_cast<int>(members.size()));
    // Each member is a new copy on the heap, so the caller's objects stay separate and the same
    // one may be passed twice.
    for (std::size_t i = 0; i < members.size(); ++i) table->slots()[0].list->members()[i] = new OBJECT(members[i]);
    instance->data.instance->members = table;
    // The tag is a bare number in the place of a pointer. It names no node, so code that follows
    // the type of such an instance would read an invalid address.
    instance->data.instance->type = reinterpret_cast<TREE_NODE*>(type_tag);
    return instance;
}

// Equality looks at the members only: tags 0x10 and 0x20 make no difference, while another value,
// a shorter member list or an instance that was given no member table does.
TEST(ObjectsEqual, InstancesMemberByMemberWhateverTheirType) {
    auto one = make_int("1");
    auto two = make_int("2");
    auto a = make_instance({one.get(), two.get()}, 0x10);
    auto same_other_type = make_instance({one.get(), two.get()}, 0x20);
    auto different = make_instance({one.get(), one.get()}, 0x10);
    auto shorter = make_instance({one.get()}, 0x10);
    EXPECT_TRUE(objects_equal(a.get(), same_other_type.get(), true));
    EXPECT_FALSE(objects_equal(a.get(), different.get(), true));
    EXPECT_FALSE(objects_equal(a.get(), shorter.get(), true));
    OBJECT no_members(TYPE_LETTER::INSTANCE);
    EXPECT_FALSE(objects_equal(a.get(), &no_members, true));
}

// Parts that links elsewhere point at carry a side record, where equality
// marks its pairs; comparisons with such parts, equal or not, and with plain
// parts after them, leave no mark behind.
TEST(ObjectsEqual, TargetsOfOutsideLinksKeepNoPartner) {
    auto one = make_int("1");
    auto two = make_int("2");
    auto a = make_instance({one.get(), two.get()}, 0x10);
    auto b = make_instance({one.get(), two.get()}, 0x10);
    auto c = make_instance({two.get(), two.get()}, 0x10);
    auto plain = make_instance({one.get(), two.get()}, 0x10);
    // The links go to the first member of a but to the second of b. When a and b are compared,
    // each pair of members thus has one linked part and one plain part.
    OBJECT* a_first = a->data.instance->members->slots()[0].list->members()[0];
    OBJECT* b_second = b->data.instance->members->slots()[0].list->members()[1];
    OBJECT to_a(TYPE_LETTER::ANY);
    OBJECT to_b(TYPE_LETTER::ANY);
    ASSERT_EQ(to_a.assign(a_first, ASSIGN::REFERENCE), nullptr);
    ASSERT_EQ(to_b.assign(b_second, ASSIGN::REFERENCE), nullptr);
    auto list_a = make_list({});
    auto list_b = make_list({});
    // These references make a and b themselves targets of outside links, in addition to one member
    // of each.
    append_reference(list_a.get(), a.get());
    append_reference(list_b.get(), b.get());
    // list_a and list_b are unequal although a equals b, since their references lead to two
    // different outside objects. plain has the same values as a but no link to it or to its
    // members, and it is compared both with a linked partner and, against c, with no links
    // involved.
    const EQUALITY_CASE cases[] = {
        {a.get(), b.get(), true},
        {b.get(), a.get(), true},
        {a.get(), c.get(), false},
        {plain.get(), a.get(), true},
        {list_a.get(), list_b.get(), false},
        {list_a.get(), list_a.get(), true},
        {plain.get(), c.get(), false},
    };
    // Tells whether the instance or one of its members still has a partner. all_members is true
    // when the test holds for each member, so its negation means that at least one is marked.
    auto marked = [](const OBJECT* instance) {
        if (instance->partner() != nullptr) return true;
        return !instance->data.instance->members->all_members([](const OBJECT* m) { return m->partner() == nullptr; });
    };
    for (const EQUALITY_CASE& t : cases) {
        SCOPED_TRACE(&t - cases);
        EXPECT_EQ(objects_equal(t.left, t.right, true), t.equal);
        // Checks all four instances after each row, also those that did not take part, so a mark
        // is found right after the comparison that left it.
        for (const OBJECT* instance : {a.get(), b.get(), c.get(), plain.get()}) EXPECT_FALSE(marked(instance));
        EXPECT_TRUE(partners_clear({list_a.get(), list_b.get()}));
    }
}

// Instances have no built-in order. Asked outside a running statement, the comparison must throw
// an ERROR and not return some answer. Only a part of the message is checked, so the rest of its
// wording may change.
TEST(Ordering, UserTypesFailLoudlyOutsideAStatement) {
    auto one = make_int("1");
    auto a = make_instance({one.get()}, 0x10);
    auto b = make_instance({one.get()}, 0x10);
    bool less = false;
    try {
        (void)op_less(a.get(), b.get(), less);
        FAIL() << "no error";
    } catch (const ERROR& error) {
        EXPECT_NE(std::string(error.message.text()).find("outside a statement"), std::string::npos);
    }
}

// All four answers are written out, because they do not follow from one another: for two sets that
// merely overlap, all four are false.
struct ORDER_CASE {
    OBJECT* left;
    OBJECT* right;
    bool less, less_equal, greater, greater_equal;
};

// The operators return nullptr on success and put the answer into r, so the returned message is
// checked before r is read. ASSERT leaves only this function, and the calling test goes on with
// its next row. The line passed in makes a failure point to the row and not to this helper.
void expect_order(const ORDER_CASE& c, int line) {
    bool r = false;
    ASSERT_EQ(op_less(c.left, c.right, r), nullptr) << line;
    EXPECT_EQ(r, c.less) << "< at line " << line;
    ASSERT_EQ(op_less_equal(c.left, c.right, r), nullptr) << line;
    EXPECT_EQ(r, c.less_equal) << "<= at line " << line;
    ASSERT_EQ(op_greater(c.left, c.right, r), nullptr) << line;
    EXPECT_EQ(r, c.greater) << "> at line " << line;
    ASSERT_EQ(op_greater_equal(c.left, c.right, r), nullptr) << line;
    EXPECT_EQ(r, c.greater_equal) << ">= at line " << line;
}

// The same byte sorts differently by type. As a signed char 0xE9 is 233 - 256 = -23 and comes
// before 'a', which is 97. In a string it counts as 233 and comes after. Ints order by value, so 2
// is less than 10 although the text "10" would come first.
TEST(Ordering, CharsSignedStringsUnsignedNumbers) {
    auto e_acute = make_char('\xE9');
    auto a = make_char('a');
    auto s_acute = make_str("\xE9");
    auto s_a = make_str("a");
    auto i2 = make_int("2");
    auto i10 = make_int("10");
    auto neg = make_int("-3");
    auto r1 = make_real("1.50");
    auto r2 = make_real("1.5");
    expect_order({e_acute.get(), a.get(), true, true, false, false}, __LINE__);
    expect_order({s_acute.get(), s_a.get(), false, false, true, true}, __LINE__);
    expect_order({i2.get(), i10.get(), true, true, false, false}, __LINE__);
    expect_order({neg.get(), i2.get(), true, true, false, false}, __LINE__);
    // 1.50 and 1.5 are the same number, so both <= and >= hold although the digits written differ.
    expect_order({r1.get(), r2.get(), false, true, false, true}, __LINE__);
}

// Ints reached through a reference or held by an any order as their values;
// -0 and 0 are equal; values of several limbs order by magnitude and sign.
TEST(Ordering, IntsThroughLinksAndAnys) {
    auto i5 = make_int("5");
    auto i7 = make_int("7");
    auto zero = make_int("0");
    auto minus_zero = make_int("-0");
    // Thirty digits are more than a 64-bit integer can hold, so these values cannot be compared as
    // machine integers.
    auto huge = make_int("123456789012345678901234567890");
    auto minus_huge = make_int("-123456789012345678901234567890");
    OBJECT reference(TYPE_LETTER::INT);
    ASSERT_EQ(nullptr, reference.assign(i7.get(), ASSIGN::REFERENCE));
    OBJECT held(TYPE_LETTER::ANY);
    ASSERT_EQ(nullptr, held.assign(i5.get(), ASSIGN::VALUE));
    // The reference is looked through on either side: 7 against 5 here, and the next row swaps the
    // operands so that each answer turns round.
    expect_order({&reference, i5.get(), false, false, true, true}, __LINE__);
    expect_order({i5.get(), &reference, true, true, false, false}, __LINE__);
    expect_order({&held, i5.get(), false, true, false, true}, __LINE__);
    expect_order({&held, &reference, true, true, false, false}, __LINE__);
    expect_order({minus_zero.get(), zero.get(), false, true, false, true}, __LINE__);
    expect_order({zero.get(), minus_zero.get(), false, true, false, true}, __LINE__);
    // Zero with a minus sign must not count as below a large negative number, nor as anything
    // other than zero.
    expect_order({minus_huge.get(), minus_zero.get(), true, true, false, false}, __LINE__);
    expect_order({huge.get(), i7.get(), false, false, true, true}, __LINE__);
}

// Less means a proper subset: {1} is less than {1, 2}. The order of insertion plays no part, so
// {1, 2} and {2, 1} are equal, with only <= and >= true.
TEST(Ordering, SetsByInclusion) {
    auto one = make_set({"1"});
    auto one_two = make_set({"1", "2"});
    auto one_two_again = make_set({"2", "1"});
    auto two_three = make_set({"2", "3"});
    expect_order({one.get(), one_two.get(), true, true, false, false}, __LINE__);
    expect_order({one_two.get(), one_two_again.get(), false, true, false, true}, __LINE__);
    expect_order({one_two.get(), one.get(), false, false, true, true}, __LINE__);
    // Neither includes the other: neither less, greater nor equal.
    expect_order({one_two.get(), two_three.get(), false, false, false, false}, __LINE__);
    EXPECT_FALSE(objects_equal(one_two.get(), two_three.get(), true));
}

// The first pair that differs decides, so (1,0) is less than (2) although it is longer. When one
// list is the beginning of the other, the shorter one is less, as with (1) and (1,0).
TEST(Ordering, ListsElementByElement) {
    auto l1 = int_list({"1"});
    auto l10 = int_list({"1", "0"});
    auto l2 = int_list({"2"});
    auto l1b = int_list({"1"});
    expect_order({l1.get(), l10.get(), true, true, false, false}, __LINE__);
    expect_order({l10.get(), l2.get(), true, true, false, false}, __LINE__);
    expect_order({l10.get(), l1.get(), false, false, true, true}, __LINE__);
    expect_order({l1.get(), l1b.get(), false, true, false, true}, __LINE__);
    // Lists of equal length whose pairs decide nothing but differ (sets that
    // include each other neither way) are greater, not less.
    auto s12 = make_set({"1", "2"});
    auto s23 = make_set({"2", "3"});
    auto with_s12 = make_list({s12.get()});
    auto with_s23 = make_list({s23.get()});
    // The sets {1,2} and {2,3} give no answer to either < or >, and the lists have the same
    // length, so neither rule decides. Since the lists are not equal either, the result is
    // greater.
    expect_order({with_s12.get(), with_s23.get(), false, false, true, true}, __LINE__);
}

TEST(Ordering, NestedEqualListsStayFast) {
    // Two equal lists nested 60 deep: asking < and > of every pair naively
    // doubles the work per level.
    auto a = nested_lists(60);
    auto b = nested_lists(60);
    expect_order({a.get(), b.get(), false, true, false, true}, __LINE__);
}

// A comparison that cannot be answered returns a message in place of nullptr. The exact texts are
// checked, including which operand is blamed and whether the operator is quoted.
TEST(Ordering, Refusals) {
    auto i = make_int("1");
    auto s = make_str("a");
    // Created without a value, so it counts as empty, which is different from holding 0.
    auto empty_int = std::make_unique<OBJECT>(TYPE_LETTER::INT);
    // A char with the value 0 counts as empty, so it is refused as an operand.
    auto nul = make_char(0);
    auto c = make_char('a');
    OBJECT t(TYPE_LETTER::BOOL);
    OBJECT f(TYPE_LETTER::BOOL);
    t.set_bool_value(1);
    f.set_bool_value(0);
    OBJECT released(TYPE_LETTER::ANY);
    released.release(REFERRERS::DETACH);
    // Needed only to call the operators. After a refusal its value means nothing, and the test
    // does not look at it.
    bool r = false;
    struct CASE {
        const char* (*op)(OBJECT*, OBJECT*, bool&);
        OBJECT* left;
        OBJECT* right;
        const char* message;
    } cases[] = {
        {op_less, i.get(), s.get(), "Operator '<': incompatible types"},
        {op_greater_equal, i.get(), s.get(), "Operator '>=': incompatible types"},
        {op_less, nul.get(), c.get(), "Operator <: left operand is empty"},
        {op_less, i.get(), empty_int.get(), "Operator <: right operand is empty"},
        {op_greater, empty_int.get(), i.get(), "Operator >: left operand is empty"},
        {op_greater, i.get(), s.get(), "Operator '>': incompatible types"},
        {op_less_equal, &released, i.get(), "Operator <=: left operand is undefined"},
        // The others ask `<`, whose refusal names "<".
        {op_greater_equal, &t, &f, "Operator '<' not defined for type 'bool'"},
        {op_greater, &t, &f, "Operator '<' not defined for type 'bool'"},
    };
    for (const CASE& k : cases) {
        const char* message = k.op(k.left, k.right, r);
        // A missing message ends the test at once, since comparing texts further would say nothing
        // useful.
        ASSERT_NE(message, nullptr) << k.message;
        EXPECT_STREQ(message, k.message);
    }
}

// The sorted order as the values' texts.
std::string sorted(const std::vector<OBJECT*>& objects, bool ascending, const char** message) {
    // Starts from the identity, so that entry i names objects[i]. After the sort, position p holds
    // the index of the value that belongs there: for 5 and 3 in ascending order the permutation is
    // 1, 0 and the text is "3 5".
    std::vector<int> permutation(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) permutation[i] = static_cast<int>(i);
    // The sort gets its own array of pointers, so objects keeps the input order that the
    // permutation's indices refer to when the texts are read.
    std::vector<OBJECT*> copy(objects);
    *message = sort_objects(copy.data(), permutation.data(), static_cast<int>(copy.size()), ascending);
    std::string out;
    for (int p : permutation) {
        if (!out.empty()) out += ' ';
        out += text_of(objects[static_cast<std::size_t>(p)]);
    }
    return out;
}

// Covers duplicates, a negative number and zero in both directions, then lists, which sort by the
// same element-by-element order as the operators.
TEST(Sort, AscendingDescendingAndLists) {
    std::vector<OWNED> values;
    std::vector<OBJECT*> ints;
    for (const char* t : {"5", "3", "9", "1", "3", "7", "-2", "0"}) {
        // The values vector owns the ints and the second vector only points to them. The objects
        // themselves are on the heap, so the pointers stay valid when the vectors grow.
        values.push_back(make_int(t));
        ints.push_back(values.back().get());
    }
    const char* message = nullptr;
    EXPECT_EQ(sorted(ints, true, &message), "-2 0 1 3 3 5 7 9");
    EXPECT_EQ(message, nullptr);
    EXPECT_EQ(sorted(ints, false, &message), "9 7 5 3 3 1 0 -2");

    auto l2 = int_list({"2"});
    auto l10 = int_list({"1", "0"});
    auto l1 = int_list({"1"});
    EXPECT_EQ(sorted({l2.get(), l10.get(), l1.get()}, true, &message), "(1) (1,0) (2)");
    EXPECT_EQ(sorted({l1.get(), l2.get(), l10.get()}, false, &message), "(2) (1,0) (1)");
}

TEST(Sort, MixedTypesRefused) {
    auto i = make_int("1");
    auto s = make_str("a");
    const char* message = nullptr;
    // The returned text is ignored: after a refusal only the message counts.
    sorted({i.get(), s.get()}, true, &message);
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message, "incompatible types");
    // An any holding an int and an int are different letters for the sort.
    OBJECT any_int(TYPE_LETTER::ANY);
    ASSERT_EQ(nullptr, any_int.assign(i.get(), ASSIGN::VALUE));
    auto j = make_int("2");
    // The sort compares the letters as they are, whereas the operators look into an any and would
    // order these two values.
    EXPECT_STREQ(compare_for_sort(&any_int, j.get()).refusal, "incompatible types");
    REFUSABLE<bool> same = compare_for_sort(i.get(), i.get());
    EXPECT_EQ(same.refusal, nullptr);
    // A value compared with itself gives true, so true means that the two may stay in this order,
    // not that the first is strictly less.
    EXPECT_TRUE(same.value);
}

// The order of equal ints must be the one the comparison by objects gives:
// the sort keeps equal values in the order of the permutation it starts
// from, whichever way the values are read. Small values, values of one and
// two limbs with -0 beside 0, and values of three limbs; a starting
// permutation that is not the identity.
TEST(Sort, EqualIntsKeepTheirOrder) {
    // Each set has values that appear as duplicates or as -0 beside 0. These compare as equal but
    // are separate objects, so their order in the result can be seen.
    const std::vector<std::vector<const char*>> sets = {
        {"3", "1", "2", "-0", "0", "300"},
        {"7", "-0", "0", "999999999999999999", "-999999999999999999", "1000000000", "999999999", "-1000000000", "7",
         "0", "-7"},
        {"7", "-0", "0", "999999999999999999", "-7", "1000000000000000000", "-1000000000000000000"},
    };
    for (const std::vector<const char*>& texts : sets) {
        std::vector<OWNED> values;
        std::vector<OBJECT*> objects;
        // A fixed start value makes the sequence the same on each run, so a failure can be
        // repeated. Unsigned arithmetic wraps round by definition, so the multiplication may
        // overflow.
        unsigned state = 12345;
        // Drawing 300 values from at most 11 texts guarantees many equal ones.
        for (int i = 0; i < 300; ++i) {
            state = state * 1103515245u + 12345u;
            values.push_back(make_int(texts[(state >> 16) % texts.size()]));
            objects.push_back(values.back().get());
        }
        for (bool ascending : {true, false}) {
            std::vector<int> permutation(objects.size());
            // Starts from the reversed order, 299 down to 0. Equal values must keep that order, so
            // a sort that fell back on ascending indices would be caught.
            for (std::size_t i = 0; i < objects.size(); ++i) permutation[i] = static_cast<int>(objects.size() - 1 - i);
            std::vector<int> expected(permutation);
            // std::stable_sort gives the expected result by comparing the BIG_INT values directly.
            std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                const BIG_INT& x = *objects[static_cast<std::size_t>(a)]->int_payload();
                const BIG_INT& y = *objects[static_cast<std::size_t>(b)]->int_payload();
                // For descending order the operands are swapped and the result is not negated. A
                // negated less would be true for equal values, which breaks the strict order that
                // stable_sort needs.
                return ascending ? x.less(y) : y.less(x);
            });
            EXPECT_EQ(sort_objects(objects.data(), permutation.data(), static_cast<int>(objects.size()), ascending),
                      nullptr);
            // Compares the indices and not the values, so two equal ints in the wrong order count
            // as a failure.
            EXPECT_EQ(permutation, expected) << "ascending " << ascending << ", first value " << texts[0];
        }
    }
}

// An int and an any holding an int are refused at the first pair the merge
// compares, as in a sort that reads every value through its object.
TEST(Sort, IntBesideAnyHoldingIntRefused) {
    // The two ints come first and the any last, so the mix of letters is not at the front of the
    // input.
    auto one = make_int("1");
    auto two = make_int("2");
    OBJECT held(TYPE_LETTER::ANY);
    ASSERT_EQ(nullptr, held.assign(one.get(), ASSIGN::VALUE));
    const char* message = nullptr;
    sorted({two.get(), one.get(), &held}, true, &message);
    EXPECT_STREQ(message, "incompatible types");
    OBJECT other(TYPE_LETTER::ANY);
    ASSERT_EQ(nullptr, other.assign(two.get(), ASSIGN::VALUE));
    // Two anys that both hold ints have the same letter, so they can be sorted: other holds 2 and
    // held holds 1, which gives "1 2".
    EXPECT_EQ(sorted({&other, &held}, true, &message), "1 2");
    // The earlier call left a refusal in message. A successful sort sets it back to nullptr.
    EXPECT_EQ(message, nullptr);
}

// With check set, the text must have one or two characters and name a known operator. Without it
// the first two characters are taken as they come, so "abc" gives 'a' and 'b', and an empty text
// gives two zeros.
TEST(OperValue, FromTextAndOperatorTable) {
    struct CASE {
        const char* text;
        bool check;
        const char* message;
        char first, second;
    } cases[] = {
        {"+=", true, nullptr, '+', '='},
        {"+", true, nullptr, '+', 0},
        {"@@", true, nullptr, '@', '@'},
        {"abc", true, "Argument must have length 1 or 2", 'z', 'z'},
        {"", true, "Argument must have length 1 or 2", 'z', 'z'},
        {"a", true, "Infeasible operator 'a'", 'z', 'z'},
        {";;", true, "Infeasible operator ';;'", 'z', 'z'},
        {"=+", true, "Infeasible operator '=+'", 'z', 'z'},
        {"ab", false, nullptr, 'a', 'b'},
        {"abc", false, nullptr, 'a', 'b'},
        {"", false, nullptr, 0, 0},
    };
    for (const CASE& c : cases) {
        // The 'z' is a marker: if it is still there after a refusal, oper_from_text has left both
        // outputs untouched.
        char first = 'z';
        char second = 'z';
        const char* message = oper_from_text(first, second, c.text, c.check);
        if (c.message) {
            ASSERT_NE(message, nullptr) << c.text;
            EXPECT_STREQ(message, c.message);
        } else {
            EXPECT_EQ(message, nullptr) << c.text;
        }
        // Checked for refused rows as well, where the expected value is the marker set above.
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
    }
    // Each of these characters is an operator on its own, with 0 standing for no second character.
    for (char c : std::string("+-*/%^!<>=@~?$")) EXPECT_TRUE(is_operator(c, 0)) << c;
    EXPECT_FALSE(is_operator('&', 0));
    EXPECT_FALSE(is_operator(0, 0));
    // A pair is looked up as a whole: "^=" is an operator, while two commas are not.
    EXPECT_TRUE(is_operator('^', '='));
    EXPECT_FALSE(is_operator(',', ','));
}

}  // namespace
