// Value assignment, movement, assignment by mode and the deep copy.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "storage/array.h"
#include "storage/graph.h"
#include "storage/value_list.h"
#include "object/any2.h"
#include "number/big_int.h"
#include "object/object.h"
#include "object_test_support.h"

namespace {

// The object methods return a null pointer on success and a message otherwise. Null must not reach
// the std::string constructor, so it is turned into "ok".
std::string result(const char* message) { return message ? message : "ok"; }

// A variable of a running block: only these may become aliases.
std::unique_ptr<OBJECT> variable(TYPE_LETTER letter) {
    // The caller owns the object. Locals are destroyed in reverse order, so a test that declares a
    // target before its links has the links go first.
    auto object = std::make_unique<OBJECT>(letter);
    object->scope_variable = 1;
    return object;
}

TEST(AssignValue, ChecksRunInOrderWithTheirTexts) {
    auto number = variable(TYPE_LETTER::INT);
    auto text = make_str("s");
    auto any = variable(TYPE_LETTER::ANY);
    auto ref_to_number = variable(TYPE_LETTER::INT);
    // An `int` variable that is itself a reference to `number`. A null return means that the link
    // was made.
    ASSERT_EQ(ref_to_number->make_link(number.get(), TYPE_LETTER::REFERENCE), nullptr);
    auto alias_of_ref = variable(TYPE_LETTER::ANY);  // an `any` alias whose target is a reference
    ASSERT_EQ(alias_of_ref->make_link(ref_to_number.get(), TYPE_LETTER::ALIAS), nullptr);

    // Self-assignment, also through a link to itself, changes nothing.
    EXPECT_EQ(number->assign_value(number.get()), nullptr);
    // The reference leads back to `number`, so this counts as self-assignment and succeeds without
    // a change.
    EXPECT_EQ(number->assign_value(ref_to_number.get()), nullptr);
    // Types first: int <- str.
    EXPECT_EQ(result(number->assign_value(text.get())), "Assignment only for equal types ('int' <- 'str')");
    // The source's one-step target is a reference.
    EXPECT_EQ(result(any->assign_value(alias_of_ref.get())), "Assignment of a reference not allowed");
}

TEST(AssignValue, AnAnyTakesTheNewTypeUnlessATypedReferrerPointsAtIt) {
    auto any = variable(TYPE_LETTER::ANY);
    auto number = make_int("4");
    ASSERT_EQ(any->assign_value(number.get()), nullptr);
    // held_letter marks an `any` that holds a value of the given type; it differs from the plain
    // letter of a variable declared with that type.
    EXPECT_EQ(any->type, held_letter(TYPE_LETTER::INT));
    auto text = make_str("x");
    // Going from int to str is allowed here because nothing typed refers to the `any` yet.
    ASSERT_EQ(any->assign_value(text.get()), nullptr);
    EXPECT_EQ(any->type, held_letter(TYPE_LETTER::STR));
    EXPECT_EQ(text_of(any.get()), "x");

    auto typed_ref = variable(TYPE_LETTER::STR);
    // The link is accepted because the `any` holds a str at this moment. From now on a change to
    // another type would leave a `str` reference pointing at something else, which the next
    // assignment tries and is refused.
    ASSERT_EQ(typed_ref->make_link(any.get(), TYPE_LETTER::REFERENCE), nullptr);
    EXPECT_EQ(result(any->assign_value(number.get())),
              "Assigning object of type 'int' not allowed,\n  since references/aliases not only of type "
              "'any' are pointing to the object of type 'any'");
    // With the mark set, the same assignment that was just refused goes through, although the
    // typed reference still points at the `any`.
    typed_ref->in_assignment = 1;  // referrers marked by the assignment statement do not count
    EXPECT_EQ(any->assign_value(number.get()), nullptr);
    typed_ref->in_assignment = 0;
}

TEST(MoveFrom, ChecksRunInOrderWithTheirTexts) {
    auto a = variable(TYPE_LETTER::INT);
    auto text = make_str("s");
    auto ref = variable(TYPE_LETTER::ANY);
    ASSERT_EQ(ref->make_link(a.get(), TYPE_LETTER::REFERENCE), nullptr);
    auto alias_of_ref = variable(TYPE_LETTER::ANY);
    ASSERT_EQ(alias_of_ref->make_link(ref.get(), TYPE_LETTER::ALIAS), nullptr);
    auto any = variable(TYPE_LETTER::ANY);

    // Unlike assign_value, which accepts an object assigned to itself, a movement onto itself is
    // an error.
    EXPECT_EQ(result(a->move_from(a.get())), "Self-movement not allowed");
    // The source is followed to its target before the comparison, so a reference to `a` is caught
    // as well.
    EXPECT_EQ(result(a->move_from(ref.get())), "Self-movement not allowed");
    EXPECT_EQ(result(a->move_from(text.get())), "Movement only for equal types ('int' <- 'str')");
    // An `any` target is used so that the type check passes and the check for a reference is
    // reached.
    EXPECT_EQ(result(any->move_from(alias_of_ref.get())), "Movement of a reference not allowed");
    // Gives the `any` a str so that the typed reference below can be linked to it; moving an int
    // in would then change the type under that reference.
    ASSERT_EQ(any->assign_value(text.get()), nullptr);
    auto typed = variable(TYPE_LETTER::STR);
    ASSERT_EQ(typed->make_link(any.get(), TYPE_LETTER::REFERENCE), nullptr);
    EXPECT_EQ(result(any->move_from(a.get())),
              "Moving object of type 'int' not allowed,\n  since references/aliases not only of type "
              "'any' are pointing to the object of type 'any'");
}

// Moves one list twice, from `source` to `target` and on to `any`, and looks at what each side
// keeps.
TEST(MoveFrom, TakesThePayloadAndLeavesTheSourceUndefined) {
    auto target = variable(TYPE_LETTER::LIST);
    auto source = variable(TYPE_LETTER::LIST);
    auto one = make_int("1");
    list_append(source.get(), one.get());
    ASSERT_EQ(target->move_from(source.get()), nullptr);
    EXPECT_EQ(text_of(target.get()), "(1)");
    EXPECT_EQ(source->type, TYPE_LETTER::LIST);
    // The source loses its value but not its type: it is still a list variable, only without a
    // list.
    EXPECT_FALSE(source->is_defined());
    auto any = variable(TYPE_LETTER::ANY);
    ASSERT_EQ(any->move_from(target.get()), nullptr);
    // An `any` takes the type along with the value, as in an assignment.
    EXPECT_EQ(any->type, held_letter(TYPE_LETTER::LIST));
    EXPECT_EQ(text_of(any.get()), "(1)");
}

TEST(Assign, ModesChooseValueMovementOrLink) {
    struct CASE {
        ASSIGN mode;
        char source_kind;      // 'v' a plain value, 'p' a reference, 'q' an alias
        TYPE_LETTER expected;  // the letter of a fresh `any` target afterwards
    };
    // The modes that name a choice decide by the source: a plain value is copied or moved, while a
    // reference or an alias is passed on as the same kind of link where the mode allows it. The
    // last two rows pass numbers made by a cast; for these assign reports no error and leaves the
    // target an empty `any`.
    const CASE cases[] = {
        {ASSIGN::LOOP_VALUE, 'v', held_letter(TYPE_LETTER::INT)},
        {ASSIGN::VALUE, 'v', held_letter(TYPE_LETTER::INT)},
        {ASSIGN::REFERENCE, 'v', held_letter(TYPE_LETTER::REFERENCE)},
        {ASSIGN::MOVE, 'v', held_letter(TYPE_LETTER::INT)},
        {ASSIGN::ALIAS, 'v', held_letter(TYPE_LETTER::ALIAS)},
        {ASSIGN::REFERENCE_OR_VALUE, 'v', held_letter(TYPE_LETTER::INT)},
        {ASSIGN::REFERENCE_OR_VALUE, 'p', held_letter(TYPE_LETTER::REFERENCE)},
        {ASSIGN::LINK_OR_MOVE, 'v', held_letter(TYPE_LETTER::INT)},
        {ASSIGN::LINK_OR_MOVE, 'p', held_letter(TYPE_LETTER::REFERENCE)},
        {ASSIGN::LINK_OR_MOVE, 'q', held_letter(TYPE_LETTER::ALIAS)},
        {ASSIGN::LINK_OR_VALUE, 'v', held_letter(TYPE_LETTER::INT)},
        {ASSIGN::LINK_OR_VALUE, 'p', held_letter(TYPE_LETTER::REFERENCE)},
        {ASSIGN::LINK_OR_VALUE, 'q', held_letter(TYPE_LETTER::ALIAS)},
        {ASSIGN::CALL_ALIAS, 'v', held_letter(TYPE_LETTER::CALL_ALIAS)},
        {static_cast<ASSIGN>(8), 'v', TYPE_LETTER::ANY},
        {static_cast<ASSIGN>(-2), 'v', TYPE_LETTER::ANY},
    };
    for (const CASE& c : cases) {
        // Adds the mode's number and the source kind to a failure message, since all rows share
        // the same checks.
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + c.source_kind);
        auto value = variable(TYPE_LETTER::INT);
        value->int_payload()->assign(BIG_INT("3"));
        auto link = variable(TYPE_LETTER::ANY);
        OBJECT* source = value.get();
        // Only kinds 'p' and 'q' put a link in front of the value; its letter comes straight from
        // the table's character.
        if (c.source_kind != 'v') {
            ASSERT_EQ(link->make_link(value.get(), type_letter_from_char(c.source_kind)), nullptr);
            source = link.get();
        }
        auto target = variable(TYPE_LETTER::ANY);
        EXPECT_EQ(target->assign(source, c.mode), nullptr);
        EXPECT_EQ(target->type, c.expected);
        // For the link results the letter alone would not show where the target points; whether
        // linked directly or through `link`, the end of the chain must be `value`.
        if (c.expected == held_letter(TYPE_LETTER::REFERENCE) || c.expected == held_letter(TYPE_LETTER::ALIAS) ||
            c.expected == held_letter(TYPE_LETTER::CALL_ALIAS)) {
            EXPECT_EQ(target->final_target(), value.get());
        }
        target.reset();
    }
}

TEST(DeepCopy, InternalReferencesPointIntoTheCopyAndNoMarkStays) {
    // Declared first so that it outlives the list, the copy and the references to it.
    auto outside = make_int("9");
    auto list = variable(TYPE_LETTER::LIST);
    auto first = make_int("1");
    list_append(list.get(), first.get());
    VALUE_LIST* source = list->data.list;
    // The second element refers to the first, the third to a value outside.
    OBJECT ref_inside(&source->head->value, ASSIGN::REFERENCE);
    list_append(list.get(), &ref_inside, ASSIGN::REFERENCE_OR_VALUE);
    OBJECT ref_outside(outside.get(), ASSIGN::REFERENCE);
    list_append(list.get(), &ref_outside, ASSIGN::REFERENCE_OR_VALUE);
    // The list element refers straight to `outside` and not to the local `ref_outside` it was made
    // from.
    ASSERT_EQ(source->tail->value.data.target, outside.get());

    auto copy = variable(TYPE_LETTER::LIST);
    ASSERT_EQ(copy->assign_value(list.get()), nullptr);
    VALUE_LIST* copied = copy->data.list;
    ASSERT_EQ(copied->count, 3);
    // A copy of the bare pointer would still lead into the source list; the reference has to
    // follow its target into the copy.
    EXPECT_EQ(copied->head->next->value.data.target, &copied->head->value);
    // A target that is not part of the copied list has no copy, so this reference stays where it
    // was.
    EXPECT_EQ(copied->tail->value.data.target, outside.get());
    EXPECT_EQ(source->head->next->value.data.target, &source->head->value);
    // The marks set on source objects during a copy must be null again afterwards, on every
    // element and on the list itself.
    for (VALUE_LIST_NODE& node : *source) EXPECT_EQ(node.value.copy_mark(), nullptr);
    EXPECT_EQ(list->copy_mark(), nullptr);
    EXPECT_EQ(text_of(copy.get()), "(1,1,9)");
    // The copy's reference is in its new target's referrer list.
    EXPECT_EQ(copied->head->value.first_reference(), &copied->head->next->value);
}

TEST(DeepCopy, ReferencesBetweenPartsOfOtherContainersAreRetargeted) {
    // A graph whose second node refers to the first, an array whose second
    // element refers to the first, a pair whose second component refers to
    // the first, all inside one list.
    auto list = variable(TYPE_LETTER::LIST);
    OBJECT graph(TYPE_LETTER::GRAPH);
    // The temporary from make_int dies at the end of the statement, so the node needs a value of
    // its own, which ASSIGN::VALUE gives it.
    graph.data.graph->append_node(make_int("1").get(), ASSIGN::VALUE);
    // The reference is taken to the value inside node 0, so that it is internal to the graph that
    // will be copied.
    OBJECT to_node(&graph.data.graph->node(0)->value, ASSIGN::REFERENCE);
    graph.data.graph->append_node(&to_node, ASSIGN::REFERENCE_OR_VALUE);
    OBJECT array(TYPE_LETTER::ARRAY);
    // resize returns false when it succeeds.
    ASSERT_FALSE(array.data.array->resize(2));
    array.data.array->set(0, make_int("2").get(), ASSIGN::VALUE);
    OBJECT to_element(array.data.array->get(0), ASSIGN::REFERENCE);
    array.data.array->set(1, &to_element, ASSIGN::REFERENCE_OR_VALUE);
    // Moving hands the filled graph and array to the list, so the deep copy under test is the one
    // made by assign_value below.
    list_append(list.get(), &graph, ASSIGN::MOVE);
    list_append(list.get(), &array, ASSIGN::MOVE);
    OBJECT* pair_element = nullptr;
    {
        OBJECT pair(TYPE_LETTER::PAIR);
        list_append(list.get(), &pair, ASSIGN::MOVE);
        // The pair is appended first and filled in place through this pointer, so the reference is
        // made to the component's final address in the list.
        pair_element = &list->data.list->tail->value;
        ANY2* components = pair_element->data.pair;
        ASSERT_EQ(nullptr, components->first.assign(make_int("3").get(), ASSIGN::VALUE));
        OBJECT to_first(&components->first, ASSIGN::REFERENCE);
        ASSERT_EQ(nullptr, components->second.assign(&to_first, ASSIGN::REFERENCE_OR_VALUE));
    }

    auto copy = variable(TYPE_LETTER::LIST);
    ASSERT_EQ(copy->assign_value(list.get()), nullptr);
    // The nodes are visited in the order of appending: graph, array, pair.
    VALUE_LIST_NODE* node = copy->data.list->head;
    GRAPH* copied_graph = node->value.data.graph;
    EXPECT_EQ(copied_graph->node(1)->value.data.target, &copied_graph->node(0)->value);
    ARRAY* copied_array = node->next->value.data.array;
    EXPECT_EQ(copied_array->get(1)->data.target, copied_array->get(0));
    ANY2* copied_pair = node->next->next->value.data.pair;
    EXPECT_EQ(copied_pair->second.data.target, &copied_pair->first);
    // Each second part prints the value of the first part it refers to: 1, 2 and 3 each appear
    // twice.
    EXPECT_EQ(text_of(copy.get()), "(<(1,1),{}>,[0->2,1->2],3->3)");
    EXPECT_EQ(pair_element->data.pair->first.copy_mark(), nullptr);
}

TEST(DeepCopy, ACopiedScalarLeavesNoMark) {
    auto source = make_int("5");
    auto target = variable(TYPE_LETTER::INT);
    ASSERT_EQ(target->assign_value(source.get()), nullptr);
    EXPECT_EQ(source->copy_mark(), nullptr);
    // Copying by constructor is a second way to copy an object and must leave no mark either.
    OBJECT fresh(source.get());
    EXPECT_EQ(source->copy_mark(), nullptr);
    EXPECT_EQ(text_of(&fresh), "5");
}

TEST(Containment, ReachesAndContainsDoNotFollowLinks) {
    auto list = variable(TYPE_LETTER::LIST);
    auto inner = variable(TYPE_LETTER::LIST);
    auto one = make_int("1");
    list_append(inner.get(), one.get());
    // The list holds its own copy of `inner`, so the pointers taken below lead to objects other
    // than `inner` and `one`.
    list_append(list.get(), inner.get());
    OBJECT* element = &list->data.list->head->value;
    OBJECT* nested = &element->data.list->head->value;
    // An object counts as reaching itself.
    EXPECT_TRUE(object_reaches(list.get(), list.get()));
    EXPECT_TRUE(object_reaches(list.get(), nested));
    EXPECT_FALSE(object_reaches(list.get(), one.get()));
    // The list now has an element that refers to `one`, yet it does not contain it: a link is not
    // a part.
    OBJECT ref(one.get(), ASSIGN::REFERENCE);
    list_append(list.get(), &ref, ASSIGN::REFERENCE_OR_VALUE);
    EXPECT_FALSE(object_reaches(list.get(), one.get()));
}

}  // namespace
