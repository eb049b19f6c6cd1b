// Prototype instances: the member objects that every new instance of a
// user-defined type starts from, and the marks of recursive member types.
#include <gtest/gtest.h>

#include <string>

#include "analysis_support.h"
#include "base/str_data.h"
#include "front/scope_data.h"
#include "front/tree_node.h"
#include "eval/member_access.h"
#include "front/block_variables.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/object_text.h"

namespace {

MEMBER_TABLE* members_of(TREE_NODE* type) {
    OBJECT* prototype = prototype_instance(type);
    return prototype == nullptr ? nullptr : prototype->data.instance->members;
}

// The members of one slot as text: "letter=value" each, joined by " ".
std::string slot_text(MEMBER_TABLE* table, int slot) {
    std::string text;
    MEMBER_LIST* list = table->slots()[slot].list;
    for (int i = 0; i < list->count; i++) {
        OBJECT* member = list->members()[i];
        if (!text.empty()) text += " ";
        text += type_letter_char(member->type);
        text += "=";
        REFUSABLE<const char*> value = object_to_text(member);
        text += value.refused() ? value.refusal : value.value;
    }
    return text;
}

int member_index(TREE_NODE* type, const char* name) {
    TREE_NODE* body = last_sequence_element(type);
    return (*body->scope()->variables.find(STRING(name)))->member_index();
}

}  // namespace

TEST(Prototypes, MembersHoldTheirInitialValues) {
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse("bigtype P {int x(5); str s(\"a\"), t; any a(true); char c('q'); real r(2.5)};\n"
                              "bigtype Q (P) {real r(2); any i(3); any w(3.0); bool b(false)};"),
              "");
    TREE_NODE* p = defined_type(fixture.root(), "P");
    TREE_NODE* q = defined_type(fixture.root(), "Q");
    MEMBER_TABLE* table = members_of(p);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->slot_count, 1);
    EXPECT_EQ(table->slots()[0].type, p);
    EXPECT_EQ(slot_text(table, 0), "i=5 s=a s= B=true c=q r=2.5");
    const char* names[] = {"x", "s", "t", "a", "c", "r"};
    for (int i = 0; i < 6; i++) EXPECT_EQ(member_index(p, names[i]), i) << names[i];

    MEMBER_TABLE* derived = members_of(q);
    ASSERT_EQ(derived->slot_count, 2);
    EXPECT_EQ(derived->slots()[0].type, q);
    EXPECT_EQ(derived->slots()[1].type, p);
    EXPECT_EQ(slot_text(derived, 0), "r=2 I=3 R=3 b=false");
    EXPECT_EQ(slot_text(derived, 1), slot_text(table, 0));
    // P's members come out the same whenever they are made: P's prototype
    // lends its list instead of Q's making it again.
    EXPECT_FALSE(derived->is_borrowed(0));
    EXPECT_TRUE(derived->is_borrowed(1));
    EXPECT_EQ(derived->slots()[1].list, table->slots()[0].list);
    // An instance gets new objects of its own, and no borrowed list.
    MEMBER_TABLE* instance = copy_member_table(derived);
    EXPECT_FALSE(instance->is_borrowed(1));
    EXPECT_NE(instance->slots()[1].list->members()[0], table->slots()[0].list->members()[0]);
    EXPECT_EQ(slot_text(instance, 1), slot_text(table, 0));
    release_member_table(instance);
}

TEST(Prototypes, ASlotWithMembersCopiedFromAnotherPrototypeIsMadeAgain) {
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse("bigtype P {int x(5)};\n"
                              "bigtype R {P p; int y(6)};\n"
                              "bigtype S (R) {int z(7)};\n"
                              "bigtype N {N next};\n"
                              "bigtype M {N n; int w(8)};\n"
                              "bigtype L (M) {};"),
              "");
    // R's member p copies P's prototype as it stands when it is made, so S
    // makes its own; an empty instance of a recursive type is always the
    // same, so L borrows M's list.
    MEMBER_TABLE* r = members_of(defined_type(fixture.root(), "R"));
    MEMBER_TABLE* s = members_of(defined_type(fixture.root(), "S"));
    ASSERT_EQ(s->slot_count, 2);
    EXPECT_FALSE(s->is_borrowed(1));
    EXPECT_NE(s->slots()[1].list, r->slots()[0].list);
    EXPECT_EQ(slot_text(s, 1), slot_text(r, 0));
    MEMBER_TABLE* m = members_of(defined_type(fixture.root(), "M"));
    MEMBER_TABLE* l = members_of(defined_type(fixture.root(), "L"));
    ASSERT_EQ(l->slot_count, 2);
    EXPECT_TRUE(l->is_borrowed(1));
    EXPECT_EQ(l->slots()[1].list, m->slots()[0].list);
}

TEST(Prototypes, RecursiveMemberTypes) {
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse("bigtype N {N next; int v};\n"
                              "bigtype A {B b};\n"
                              "bigtype B {A a};\n"
                              "bigtype D {A a};\n"
                              "bigtype E {D d};"),
              "");
    const struct {
        const char* type;
        bool recursive;
    } flags[] = {{"N", true}, {"A", true}, {"B", true}, {"D", false}, {"E", false}};
    for (const auto& f : flags) {
        EXPECT_EQ(defined_type(fixture.root(), f.type)->recursive_type, f.recursive) << f.type;
    }
    // A member of a recursive type stays an empty instance; others copy.
    OBJECT* next = members_of(defined_type(fixture.root(), "N"))->slots()[0].list->members()[0];
    EXPECT_EQ(next->data.instance->members, nullptr);
    OBJECT* a = members_of(defined_type(fixture.root(), "D"))->slots()[0].list->members()[0];
    EXPECT_EQ(a->data.instance->members, nullptr);
    OBJECT* d = members_of(defined_type(fixture.root(), "E"))->slots()[0].list->members()[0];
    ASSERT_NE(d->data.instance->members, nullptr);
    EXPECT_EQ(d->data.instance->members->slots()[0].type, defined_type(fixture.root(), "D"));
}

TEST(Prototypes, RecursionIsJudgedByDefinitionsNotNames) {
    // The root X and the nested O:X share a name, not a definition: no type
    // here contains itself.
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse("bigtype X {O o};\nbigtype O {\n  bigtype X {int v};\n  X x\n};"), "");
    TREE_NODE* root_x = defined_type(fixture.root(), "X");
    TREE_NODE* outer = defined_type(fixture.root(), "O");
    EXPECT_FALSE(root_x->recursive_type);
    EXPECT_FALSE(outer->recursive_type);
    OBJECT* o = members_of(root_x)->slots()[0].list->members()[0];
    ASSERT_NE(o->data.instance->members, nullptr);
    OBJECT* x = o->data.instance->members->slots()[0].list->members()[0];
    ASSERT_NE(x->data.instance->members, nullptr);
    EXPECT_EQ(slot_text(x->data.instance->members, 0), "i=");
}

TEST(Prototypes, OnlyDeclarationsGiveMembers) {
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(
        fixture.analyse("bigtype Y {int y};\n"
                        "bigtype T {\n  int a;\n  proc m {a = 1};\n  bigtype I {int i};\n  Y += {int z};\n  str b\n};\n"
                        "bigtype Z {proc m {int q}};"),
        "");
    EXPECT_EQ(slot_text(members_of(defined_type(fixture.root(), "T")), 0), "i= s=");
    EXPECT_EQ(members_of(defined_type(fixture.root(), "Z"))->slots()[0].list->count, 0);
}

TEST(Prototypes, InstancesReachTheirMembersByName) {
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse("bigtype P {int x(5); str s(\"a\")};\nbigtype Q (P) {int x(7)};"), "");
    TREE_NODE* p = defined_type(fixture.root(), "P");
    TREE_NODE* q = defined_type(fixture.root(), "Q");
    // A new instance starts as a copy of the prototype.
    OBJECT instance(prototype_instance(q));
    const struct {
        TREE_NODE* basic_type;
        const char* name;
        const char* value;
    } cases[] = {{nullptr, "x", "7"}, {p, "x", "5"}, {nullptr, "s", "a"}, {q, "s", nullptr}};
    for (const auto& c : cases) {
        REFUSABLE<OBJECT*> member = access_attribute(&instance, c.basic_type, c.name, fixture.root());
        if (c.value == nullptr) {
            EXPECT_EQ(member.value, nullptr) << c.name;
            EXPECT_NE(member.refusal, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(member.value, nullptr) << c.name << " " << (member.refusal ? member.refusal : "");
        EXPECT_STREQ(object_to_text(member.value).value, c.value) << c.name;
    }
}
