// References, aliases and call-aliases: the checks of making a link, the
// referrer lists, and what becomes of links when their target dies.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "object/object.h"
#include "object_test_support.h"

namespace {

// make_link returns nullptr on success and a message on refusal. Building a std::string from
// nullptr is undefined, so success is turned into "ok", and a link made by mistake shows as a
// readable mismatch.
std::string result(const char* message) { return message ? message : "ok"; }

// Sets the scope-variable flag, without which alias and call-alias links are refused. The object
// lives on the heap so that a test can end its life at a chosen moment with reset().
std::unique_ptr<OBJECT> variable(TYPE_LETTER letter) {
    auto object = std::make_unique<OBJECT>(letter);
    object->scope_variable = 1;
    return object;
}

TEST(MakeLink, LinksIntoTheObjectAreCheckedFirst) {
    auto target = variable(TYPE_LETTER::INT);
    auto x = variable(TYPE_LETTER::INT);
    auto ref = variable(TYPE_LETTER::INT);
    // This gives x an incoming reference. The three refusals that follow come from that link
    // alone, since target is a plain int of the same type with no links of its own.
    ASSERT_EQ(ref->make_link(x.get(), TYPE_LETTER::REFERENCE), nullptr);
    // x is referenced: it can be neither a reference nor an alias or call-alias.
    EXPECT_EQ(result(x->make_link(target.get(), TYPE_LETTER::REFERENCE)), "Cascading reference not allowed");
    EXPECT_EQ(result(x->make_link(target.get(), TYPE_LETTER::ALIAS)), "Reference on alias not allowed");
    EXPECT_EQ(result(x->make_link(target.get(), TYPE_LETTER::CALL_ALIAS)), "Reference on call-alias not allowed");

    auto y = variable(TYPE_LETTER::INT);
    auto alias = variable(TYPE_LETTER::INT);
    // With an alias pointing at y instead of a reference, the outcome depends on the kind of link
    // asked for: alias and call-alias are refused, a reference is accepted.
    ASSERT_EQ(alias->make_link(y.get(), TYPE_LETTER::ALIAS), nullptr);
    EXPECT_EQ(result(y->make_link(target.get(), TYPE_LETTER::ALIAS)), "Cascading alias not allowed");
    EXPECT_EQ(result(y->make_link(target.get(), TYPE_LETTER::CALL_ALIAS)), "Alias on call-alias not allowed");
    EXPECT_EQ(y->make_link(target.get(), TYPE_LETTER::REFERENCE), nullptr);  // only aliases point at y

    auto z = variable(TYPE_LETTER::INT);
    auto call_alias = variable(TYPE_LETTER::INT);
    ASSERT_EQ(call_alias->make_link(z.get(), TYPE_LETTER::CALL_ALIAS), nullptr);
    EXPECT_EQ(result(z->make_link(target.get(), TYPE_LETTER::CALL_ALIAS)), "Cascading call-alias not allowed");

    OBJECT temporary(TYPE_LETTER::INT);  // no scope-variable flag
    EXPECT_EQ(result(temporary.make_link(target.get(), TYPE_LETTER::ALIAS)),
              "Alias assignment only allowed for scope variables");
    EXPECT_EQ(result(temporary.make_link(target.get(), TYPE_LETTER::CALL_ALIAS)),
              "Call-alias assignment only allowed for scope variables");
    // The same flagless object that was just refused twice may be a reference, so the flag matters
    // for the two alias kinds only.
    EXPECT_EQ(temporary.make_link(target.get(), TYPE_LETTER::REFERENCE), nullptr);
}

TEST(MakeLink, SelfAndCycles) {
    auto x = variable(TYPE_LETTER::INT);
    // Both sides are one object, so the types agree and nothing points at x yet. Only the identity
    // of the two pointers can cause these refusals.
    EXPECT_EQ(result(x->make_link(x.get(), TYPE_LETTER::REFERENCE)), "Self-reference not allowed");
    EXPECT_EQ(result(x->make_link(x.get(), TYPE_LETTER::ALIAS)), "Self-alias not allowed");
    EXPECT_EQ(result(x->make_link(x.get(), TYPE_LETTER::CALL_ALIAS)), "Self-call-alias not allowed");

    auto alias_of_x = variable(TYPE_LETTER::INT);
    ASSERT_EQ(alias_of_x->make_link(x.get(), TYPE_LETTER::ALIAS), nullptr);
    // A reference to an alias of x is a reference to x.
    EXPECT_EQ(result(x->make_link(alias_of_x.get(), TYPE_LETTER::REFERENCE)), "Self-reference not allowed");

    auto y = variable(TYPE_LETTER::INT);
    auto call_alias_of_y = variable(TYPE_LETTER::INT);
    ASSERT_EQ(call_alias_of_y->make_link(y.get(), TYPE_LETTER::CALL_ALIAS), nullptr);
    // y may not become an alias of its own call-alias: that closes a loop.
    EXPECT_EQ(result(y->make_link(call_alias_of_y.get(), TYPE_LETTER::ALIAS, ALIAS_OF_LINK::ITSELF)),
              "Alias assignment must be free of cycles");
}

TEST(MakeLink, AliasOfACallAliasOfItselfIsACycleWithoutResolution) {
    auto y = variable(TYPE_LETTER::ANY);
    auto call_alias = variable(TYPE_LETTER::ANY);
    ASSERT_EQ(call_alias->make_link(y.get(), TYPE_LETTER::CALL_ALIAS), nullptr);
    auto alias = variable(TYPE_LETTER::ANY);
    ASSERT_EQ(alias->make_link(call_alias.get(), TYPE_LETTER::ALIAS, ALIAS_OF_LINK::ITSELF), nullptr);
    EXPECT_EQ(alias->data.target, call_alias.get());  // linked to the link itself
    // y becoming a reference to the alias would close y -> alias -> call-alias -> y.
    EXPECT_EQ(result(y->make_link(alias.get(), TYPE_LETTER::REFERENCE)), "Reference assignment must be free of cycles");
}

TEST(MakeLink, ResolutionOfTheTarget) {
    auto value = variable(TYPE_LETTER::INT);
    auto ref = variable(TYPE_LETTER::INT);
    ASSERT_EQ(ref->make_link(value.get(), TYPE_LETTER::REFERENCE), nullptr);
    auto ref_of_ref = variable(TYPE_LETTER::INT);
    ASSERT_EQ(ref_of_ref->make_link(ref.get(), TYPE_LETTER::REFERENCE), nullptr);
    // The reference is attached to the end of the chain, so ref_of_ref doesn't depend on ref
    // staying linked.
    EXPECT_EQ(ref_of_ref->data.target, value.get());

    auto alias = variable(TYPE_LETTER::INT);
    ASSERT_EQ(alias->make_link(value.get(), TYPE_LETTER::ALIAS), nullptr);
    auto alias_of_alias = variable(TYPE_LETTER::INT);
    ASSERT_EQ(alias_of_alias->make_link(alias.get(), TYPE_LETTER::ALIAS), nullptr);
    EXPECT_EQ(alias_of_alias->data.target, value.get());
    auto kept = variable(TYPE_LETTER::INT);
    // Same target as for alias_of_alias above, but with ITSELF the step through alias is kept, so
    // data.target is alias and not value.
    ASSERT_EQ(kept->make_link(alias.get(), TYPE_LETTER::ALIAS, ALIAS_OF_LINK::ITSELF), nullptr);
    EXPECT_EQ(kept->data.target, alias.get());
    // An alias of a reference stays an alias of the reference.
    auto alias_of_ref = variable(TYPE_LETTER::INT);
    // By default an alias skips over another alias, but it stops at a reference. A reference made
    // to ref, as above, goes on to value instead.
    ASSERT_EQ(alias_of_ref->make_link(ref.get(), TYPE_LETTER::ALIAS), nullptr);
    EXPECT_EQ(alias_of_ref->data.target, ref.get());
}

TEST(MakeLink, TypesAndTypedReferrers) {
    auto number = variable(TYPE_LETTER::INT);
    auto text = variable(TYPE_LETTER::STR);
    // The message names the type of the object being linked first and that of the target second.
    // All three kinds of link keep this rule and differ only in the opening word.
    EXPECT_EQ(result(number->make_link(text.get(), TYPE_LETTER::REFERENCE)),
              "Reference assignment only for equal types ('int' <- 'str')");
    EXPECT_EQ(result(number->make_link(text.get(), TYPE_LETTER::ALIAS)),
              "Alias assignment only for equal types ('int' <- 'str')");
    EXPECT_EQ(result(number->make_link(text.get(), TYPE_LETTER::CALL_ALIAS)),
              "Call-alias assignment only for equal types ('int' <- 'str')");

    auto any = variable(TYPE_LETTER::ANY);
    EXPECT_EQ(any->make_link(text.get(), TYPE_LETTER::REFERENCE), nullptr);
    // An any that links stores the held form of the letter, not plain REFERENCE, so code that
    // compares type with REFERENCE alone doesn't match it.
    EXPECT_EQ(any->type, held_letter(TYPE_LETTER::REFERENCE));
    auto other_any = variable(TYPE_LETTER::ANY);
    auto typed_ref = variable(TYPE_LETTER::INT);
    // The any holds an int by the time the int reference is linked to it.
    ASSERT_EQ(other_any->assign_value(number.get()), nullptr);
    ASSERT_EQ(typed_ref->make_link(other_any.get(), TYPE_LETTER::REFERENCE), nullptr);
    // The target is a str while an int reference points here, yet the answer concerns the incoming
    // reference: that check comes before any complaint about types.
    EXPECT_EQ(result(other_any->make_link(text.get(), TYPE_LETTER::REFERENCE)), "Cascading reference not allowed");
}

TEST(MakeLink, AnAnyWithATypedAliasCannotLinkToAnotherType) {
    auto any = variable(TYPE_LETTER::ANY);
    auto number = make_int("1");
    ASSERT_EQ(any->assign_value(number.get()), nullptr);
    auto typed_alias = variable(TYPE_LETTER::INT);
    // An incoming alias alone doesn't stop an object from becoming a reference. This one is typed
    // int, though, so it limits what the any may link to from now on.
    ASSERT_EQ(typed_alias->make_link(any.get(), TYPE_LETTER::ALIAS), nullptr);
    auto text = variable(TYPE_LETTER::STR);
    EXPECT_EQ(result(any->make_link(text.get(), TYPE_LETTER::REFERENCE)),
              "Reference on object of type 'str' not allowed,\n  since aliases not only of type 'any' are "
              "pointing to the object of type 'any'");
    // The new target is an int like the alias, so the link is accepted. Being declared last, it
    // also dies before any does, which leaves the any to be detached at the end of the test.
    auto same = make_int("2");
    EXPECT_EQ(any->make_link(same.get(), TYPE_LETTER::REFERENCE), nullptr);  // same type: allowed
}

TEST(ReferrerLists, NewReferrersGoFirstAndUnlinkingKeepsOrder) {
    auto target = variable(TYPE_LETTER::INT);
    std::unique_ptr<OBJECT> refs[3];
    // Linked in the order 0, 1, 2, so the index of each reference tells when it joined the list.
    for (auto& ref : refs) {
        ref = variable(TYPE_LETTER::INT);
        ASSERT_EQ(ref->make_link(target.get(), TYPE_LETTER::REFERENCE), nullptr);
    }
    // Walks the list from its head at every call and writes the index of each reference met. "210"
    // therefore means that the reference linked last stands first.
    auto order = [&]() {
        std::string text;
        for (OBJECT* r = target->first_reference(); r; r = r->next_referrer())
            for (int i = 0; i < 3; ++i)
                if (refs[i].get() == r) text += char('0' + i);
        return text;
    };
    EXPECT_EQ(order(), "210");
    // Takes out the middle entry, then the head, then the only one left, so each position in the
    // list is unlinked once.
    refs[1]->unlink_from_target();
    EXPECT_EQ(order(), "20");
    refs[2]->unlink_from_target();
    EXPECT_EQ(order(), "0");
    // The first referrer has the target itself as its predecessor, not nullptr. A null predecessor
    // is what an unlinked object shows, as the tests of a dying target check.
    EXPECT_EQ(refs[0]->prev_referrer(), target.get());
    refs[0]->unlink_from_target();
    EXPECT_EQ(target->first_reference(), nullptr);
}

TEST(SideRecord, KeptOnlyWhileALinkOrAMarkNeedsIt) {
    auto target = variable(TYPE_LETTER::INT);
    // The record doesn't exist until something needs it, so code that reads links must expect
    // nullptr on an object without links.
    EXPECT_EQ(target->links, nullptr);
    auto ref = variable(TYPE_LETTER::INT);
    auto alias = variable(TYPE_LETTER::INT);
    ASSERT_EQ(ref->make_link(target.get(), TYPE_LETTER::REFERENCE), nullptr);
    // A reference and an alias now both need the record of the target, so the departure of one
    // must not free it.
    ASSERT_EQ(alias->make_link(target.get(), TYPE_LETTER::ALIAS), nullptr);
    ASSERT_NE(target->links, nullptr);
    // A mark keeps the record after the last link has left.
    target->set_serial(0);
    ref->unlink_from_target();
    EXPECT_EQ(ref->links, nullptr);
    alias->unlink_from_target();
    // Both links are gone, and serial 0 alone holds the record. Zero thus counts as a mark.
    ASSERT_NE(target->links, nullptr);
    // Setting -1 takes the mark away. The link made and dropped next then leaves no reason to keep
    // the record.
    target->set_serial(-1);
    ASSERT_EQ(ref->make_link(target.get(), TYPE_LETTER::REFERENCE), nullptr);
    ref.reset();  // a link that dies leaves its target without a record
    EXPECT_EQ(target->links, nullptr);
    // A target that dies first leaves its links independent, and unlinked.
    ASSERT_EQ(alias->make_link(target.get(), TYPE_LETTER::ALIAS), nullptr);
    // Here the target dies before its link, the reverse of the case above. The alias must give up
    // its own record too, or it would keep pointers into a dead object.
    target.reset();
    EXPECT_EQ(alias->links, nullptr);
    EXPECT_EQ(alias->type, TYPE_LETTER::INT);
}

TEST(Detach, DeathOfATargetLeavesTypedReferrersEmptyAndAnyReferrersWithoutValue) {
    auto target = variable(TYPE_LETTER::STR);
    target->data.str->text = "value";
    std::unique_ptr<OBJECT> typed[5];
    for (int i = 0; i < 5; ++i) {
        typed[i] = variable(TYPE_LETTER::STR);
        // Indexes 0 to 2 become references, 3 and 4 aliases, so the dying target has several
        // entries of both kinds to detach.
        ASSERT_EQ(typed[i]->make_link(target.get(), i < 3 ? TYPE_LETTER::REFERENCE : TYPE_LETTER::ALIAS), nullptr);
    }
    auto any_ref = variable(TYPE_LETTER::ANY);
    ASSERT_EQ(any_ref->make_link(target.get(), TYPE_LETTER::REFERENCE), nullptr);
    EXPECT_EQ(text_of(typed[0].get()), "value");
    target.reset();  // the variable goes out of scope
    for (auto& object : typed) {
        EXPECT_EQ(object->type, TYPE_LETTER::STR);
        // Defined and empty are separate states: a typed referrer falls back to an empty str of
        // its own, not to the "value" it showed before and not to an undefined object.
        EXPECT_TRUE(object->is_defined());
        EXPECT_TRUE(object->is_empty());
        EXPECT_EQ(object->prev_referrer(), nullptr);
    }
    // The any goes back to plain ANY rather than to the held form of str, since it has no type of
    // its own to fall back on.
    EXPECT_EQ(any_ref->type, TYPE_LETTER::ANY);
}

TEST(Detach, TypedAliasesAndReferencesBothBecomeIndependent) {
    auto target = variable(TYPE_LETTER::INT);
    auto ref = variable(TYPE_LETTER::INT);
    ASSERT_EQ(ref->make_link(target.get(), TYPE_LETTER::REFERENCE), nullptr);
    auto other = variable(TYPE_LETTER::INT);
    auto alias_target = variable(TYPE_LETTER::INT);
    auto alias = variable(TYPE_LETTER::INT);
    ASSERT_EQ(alias->make_link(alias_target.get(), TYPE_LETTER::ALIAS), nullptr);
    alias_target.reset();
    EXPECT_EQ(alias->type, TYPE_LETTER::INT);
    EXPECT_TRUE(alias->is_empty());
    // A link that dies leaves its target's list.
    ref.reset();
    // The dying reference has to take itself off the list. Otherwise the head would point at freed
    // memory, and the next walk or the end of target would read it.
    EXPECT_EQ(target->first_reference(), nullptr);
}

TEST(Detach, ResetOfAReferenceLeavesAnIndependentEmptyValue) {
    auto text = make_str("abc");
    auto ref = variable(TYPE_LETTER::STR);
    ASSERT_EQ(ref->make_link(text.get(), TYPE_LETTER::REFERENCE), nullptr);
    // This calls reset() of the object, not of the unique_ptr: ref lives on, its link is cut, and
    // the str it pointed to keeps "abc".
    ref->reset();
    EXPECT_EQ(ref->type, TYPE_LETTER::STR);
    EXPECT_TRUE(ref->is_empty());
    EXPECT_EQ(text->first_reference(), nullptr);
    EXPECT_EQ(text_of(text.get()), "abc");
}

}  // namespace
