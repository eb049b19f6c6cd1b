// References, aliases and call-aliases: the checks of making a link, the
// referrer lists, and what becomes of links when their target dies.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "object/object.h"
#include "object_test_support.h"

namespace {

std::string result(const char* message) { return message ? message : "ok"; }

std::unique_ptr<OBJECT> variable(char letter) {
    auto object = std::make_unique<OBJECT>(letter);
    object->scope_variable = 1;
    return object;
}

struct LINK_FLAG_GUARD {
    bool saved = link_resolution;
    explicit LINK_FLAG_GUARD(bool value) { link_resolution = value; }
    ~LINK_FLAG_GUARD() { link_resolution = saved; }
};

TEST(MakeLink, LinksIntoTheObjectAreCheckedFirst) {
    auto target = variable('i');
    auto x = variable('i');
    auto ref = variable('i');
    ASSERT_EQ(ref->make_link(x.get(), 'p'), nullptr);
    // x is referenced: it can be neither a reference nor an alias or call-alias.
    EXPECT_EQ(result(x->make_link(target.get(), 'p')), "Cascading reference not allowed");
    EXPECT_EQ(result(x->make_link(target.get(), 'q')), "Reference on alias not allowed");
    EXPECT_EQ(result(x->make_link(target.get(), 'j')), "Reference on call-alias not allowed");

    auto y = variable('i');
    auto alias = variable('i');
    ASSERT_EQ(alias->make_link(y.get(), 'q'), nullptr);
    EXPECT_EQ(result(y->make_link(target.get(), 'q')), "Cascading alias not allowed");
    EXPECT_EQ(result(y->make_link(target.get(), 'j')), "Alias on call-alias not allowed");
    EXPECT_EQ(y->make_link(target.get(), 'p'), nullptr);  // only aliases point at y

    auto z = variable('i');
    auto call_alias = variable('i');
    ASSERT_EQ(call_alias->make_link(z.get(), 'j'), nullptr);
    EXPECT_EQ(result(z->make_link(target.get(), 'j')), "Cascading call-alias not allowed");

    OBJECT temporary(TYPE_LETTER::INT);  // no scope-variable flag
    EXPECT_EQ(result(temporary.make_link(target.get(), 'q')), "Alias assignment only allowed for scope variables");
    EXPECT_EQ(result(temporary.make_link(target.get(), 'j')),
              "Call-alias assignment only allowed for scope variables");
    EXPECT_EQ(temporary.make_link(target.get(), 'p'), nullptr);
}

TEST(MakeLink, SelfAndCycles) {
    auto x = variable('i');
    EXPECT_EQ(result(x->make_link(x.get(), 'p')), "Self-reference not allowed");
    EXPECT_EQ(result(x->make_link(x.get(), 'q')), "Self-alias not allowed");
    EXPECT_EQ(result(x->make_link(x.get(), 'j')), "Self-call-alias not allowed");

    auto alias_of_x = variable('i');
    ASSERT_EQ(alias_of_x->make_link(x.get(), 'q'), nullptr);
    // A reference to an alias of x is a reference to x.
    EXPECT_EQ(result(x->make_link(alias_of_x.get(), 'p')), "Self-reference not allowed");

    auto y = variable('i');
    auto call_alias_of_y = variable('i');
    ASSERT_EQ(call_alias_of_y->make_link(y.get(), 'j'), nullptr);
    {
        LINK_FLAG_GUARD unresolved(false);
        // y may not become an alias of its own call-alias: that closes a loop.
        EXPECT_EQ(result(y->make_link(call_alias_of_y.get(), 'q')), "Alias assignment must be free of cycles");
    }
}

TEST(MakeLink, AliasOfACallAliasOfItselfIsACycleWithoutResolution) {
    auto y = variable('v');
    auto call_alias = variable('v');
    ASSERT_EQ(call_alias->make_link(y.get(), 'j'), nullptr);
    auto alias = variable('v');
    LINK_FLAG_GUARD unresolved(false);
    ASSERT_EQ(alias->make_link(call_alias.get(), 'q'), nullptr);
    EXPECT_EQ(alias->data.target, call_alias.get());  // linked to the link itself
    // y becoming a reference to the alias would close y -> alias -> call-alias -> y.
    EXPECT_EQ(result(y->make_link(alias.get(), 'p')), "Reference assignment must be free of cycles");
}

TEST(MakeLink, ResolutionOfTheTarget) {
    auto value = variable('i');
    auto ref = variable('i');
    ASSERT_EQ(ref->make_link(value.get(), 'p'), nullptr);
    auto ref_of_ref = variable('i');
    ASSERT_EQ(ref_of_ref->make_link(ref.get(), 'p'), nullptr);
    EXPECT_EQ(ref_of_ref->data.target, value.get());

    auto alias = variable('i');
    ASSERT_EQ(alias->make_link(value.get(), 'q'), nullptr);
    auto alias_of_alias = variable('i');
    ASSERT_EQ(alias_of_alias->make_link(alias.get(), 'q'), nullptr);
    EXPECT_EQ(alias_of_alias->data.target, value.get());
    auto kept = variable('i');
    {
        LINK_FLAG_GUARD unresolved(false);
        ASSERT_EQ(kept->make_link(alias.get(), 'q'), nullptr);
    }
    EXPECT_EQ(kept->data.target, alias.get());
    // An alias of a reference stays an alias of the reference.
    auto alias_of_ref = variable('i');
    ASSERT_EQ(alias_of_ref->make_link(ref.get(), 'q'), nullptr);
    EXPECT_EQ(alias_of_ref->data.target, ref.get());
}

TEST(MakeLink, TypesAndTypedReferrers) {
    auto number = variable('i');
    auto text = variable('s');
    EXPECT_EQ(result(number->make_link(text.get(), 'p')), "Reference assignment only for equal types ('int' <- 'str')");
    EXPECT_EQ(result(number->make_link(text.get(), 'q')), "Alias assignment only for equal types ('int' <- 'str')");
    EXPECT_EQ(result(number->make_link(text.get(), 'j')),
              "Call-alias assignment only for equal types ('int' <- 'str')");

    auto any = variable('v');
    EXPECT_EQ(any->make_link(text.get(), 'p'), nullptr);
    EXPECT_EQ(any->type, 'P');
    auto other_any = variable('v');
    auto typed_ref = variable('i');
    ASSERT_EQ(other_any->assign_value(number.get()), nullptr);
    ASSERT_EQ(typed_ref->make_link(other_any.get(), 'p'), nullptr);
    EXPECT_EQ(result(other_any->make_link(text.get(), 'p')),
              "Cascading reference not allowed");
}

TEST(MakeLink, AnAnyWithATypedAliasCannotLinkToAnotherType) {
    auto any = variable('v');
    auto number = make_int("1");
    ASSERT_EQ(any->assign_value(number.get()), nullptr);
    auto typed_alias = variable('i');
    ASSERT_EQ(typed_alias->make_link(any.get(), 'q'), nullptr);
    auto text = variable('s');
    EXPECT_EQ(result(any->make_link(text.get(), 'p')),
              "Reference on object of type 'str' not allowed,\n  since aliases not only of type 'any' are "
              "pointing to the object of type 'any'");
    auto same = make_int("2");
    EXPECT_EQ(any->make_link(same.get(), 'p'), nullptr);  // same type: allowed
}

TEST(ReferrerLists, NewReferrersGoFirstAndUnlinkingKeepsOrder) {
    auto target = variable('i');
    std::unique_ptr<OBJECT> refs[3];
    for (auto& ref : refs) {
        ref = variable('i');
        ASSERT_EQ(ref->make_link(target.get(), 'p'), nullptr);
    }
    auto order = [&]() {
        std::string text;
        for (OBJECT* r = target->first_reference; r; r = r->next_referrer)
            for (int i = 0; i < 3; ++i)
                if (refs[i].get() == r) text += char('0' + i);
        return text;
    };
    EXPECT_EQ(order(), "210");
    refs[1]->unlink_from_target();
    EXPECT_EQ(order(), "20");
    refs[2]->unlink_from_target();
    EXPECT_EQ(order(), "0");
    EXPECT_EQ(refs[0]->prev_referrer, target.get());
    refs[0]->unlink_from_target();
    EXPECT_EQ(target->first_reference, nullptr);
}

TEST(Detach, DeathOfATargetLeavesTypedReferrersEmptyAndAnyReferrersWithoutValue) {
    auto target = variable('s');
    target->data.str->text = "value";
    std::unique_ptr<OBJECT> typed[5];
    for (int i = 0; i < 5; ++i) {
        typed[i] = variable('s');
        ASSERT_EQ(typed[i]->make_link(target.get(), i < 3 ? 'p' : 'q'), nullptr);
    }
    auto any_ref = variable('v');
    ASSERT_EQ(any_ref->make_link(target.get(), 'p'), nullptr);
    EXPECT_EQ(text_of(typed[0].get()), "value");
    target.reset();  // the variable goes out of scope
    for (auto& object : typed) {
        EXPECT_EQ(object->type, 's');
        EXPECT_TRUE(object->is_defined());
        EXPECT_TRUE(object->is_empty());
        EXPECT_EQ(object->prev_referrer, nullptr);
    }
    EXPECT_EQ(any_ref->type, 'v');
}

TEST(Detach, TypedAliasesAndReferencesBothBecomeIndependent) {
    auto target = variable('i');
    auto ref = variable('i');
    ASSERT_EQ(ref->make_link(target.get(), 'p'), nullptr);
    auto other = variable('i');
    auto alias_target = variable('i');
    auto alias = variable('i');
    ASSERT_EQ(alias->make_link(alias_target.get(), 'q'), nullptr);
    alias_target.reset();
    EXPECT_EQ(alias->type, 'i');
    EXPECT_TRUE(alias->is_empty());
    // A link that dies leaves its target's list.
    ref.reset();
    EXPECT_EQ(target->first_reference, nullptr);
}

TEST(Detach, ResetOfAReferenceLeavesAnIndependentEmptyValue) {
    auto text = make_str("abc");
    auto ref = variable('s');
    ASSERT_EQ(ref->make_link(text.get(), 'p'), nullptr);
    ref->reset();
    EXPECT_EQ(ref->type, 's');
    EXPECT_TRUE(ref->is_empty());
    EXPECT_EQ(text->first_reference, nullptr);
    EXPECT_EQ(text_of(text.get()), "abc");
}

}  // namespace
