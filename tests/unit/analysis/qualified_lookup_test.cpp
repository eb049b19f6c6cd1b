// Lookups restricted to one type of a type list, and the check of the type
// written before a member access.
#include <gtest/gtest.h>

#include <string>

#include "analysis_support.h"
#include "base/error.h"
#include "front/name_lookup.h"
#include "front/scope_data.h"
#include "front/tree_node.h"
#include "front/type_heads.h"
#include "object/call_arg.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/type_id.h"

namespace {

const char* const hierarchy =
    "bigtype A {int x};\n"
    "bigtype B {int y};\n"
    "bigtype X {int z};\n"
    "bigtype T (A, B) {\n  proc m {int local};\n};";

TYPE_ID user_type(TREE_NODE* type) {
    TYPE_ID id;
    id.builtin = false;
    id.id.definition = type;
    return id;
}

TYPE_ID builtin_type(const char* name) {
    TYPE_ID id;
    id.builtin = true;
    id.id.builtin_name = name;
    return id;
}

// The message of the error that the call raises, or "no error".
template <class CALL>
std::string error_of(CALL call) {
    try {
        call();
    } catch (const ERROR& error) {
        return std::string(1, static_cast<char>(error.kind)) + ": " + error.message.text();
    }
    return "no error";
}

}  // namespace

TEST(QualifiedLookup, RestrictedToTheQualifyingType) {
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse(hierarchy), "");
    TREE_NODE* a = defined_type(fixture.root(), "A");
    TREE_NODE* b = defined_type(fixture.root(), "B");
    TREE_NODE* x = defined_type(fixture.root(), "X");
    TREE_NODE* t = defined_type(fixture.root(), "T");
    TREE_NODE* body = last_sequence_element(t);
    TYPE_ID qualified_a = user_type(a);
    TYPE_ID qualified_b = user_type(b);
    TYPE_ID qualified_x = user_type(x);
    TYPE_ID qualified_int = builtin_type("int");
    STRING name("x");

    TREE_NODE* found = lookup_definition(body, name, DEFINITION_KIND::VARIABLE, &qualified_a, false, body, nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, *last_sequence_element(a)->scope()->variables.find(name));
    // Qualified with B, which does not define x: the search ends there.
    EXPECT_EQ(lookup_definition(body, name, DEFINITION_KIND::VARIABLE, &qualified_b, false, body, nullptr), nullptr);
    // A user type outside T's list: nothing, or with the strict flag an error.
    EXPECT_EQ(lookup_definition(body, name, DEFINITION_KIND::VARIABLE, &qualified_x, false, body, nullptr), nullptr);
    EXPECT_EQ(
        error_of([&] { lookup_definition(body, name, DEFINITION_KIND::VARIABLE, &qualified_x, true, body, nullptr); }),
        "a: For type 'T' there is no basic type 'X'");
    // A built-in qualifier agrees with no type of a type body.
    EXPECT_EQ(error_of([&] {
                  lookup_definition(body, name, DEFINITION_KIND::VARIABLE, &qualified_int, false, body, nullptr);
              }),
              "a: Type specification 'int' for type 'T' not allowed");
    // Outside every type body a qualifier plays no part.
    STRING type_name("A");
    EXPECT_EQ(lookup_definition(fixture.root(), type_name, DEFINITION_KIND::TYPE, &qualified_int, false, fixture.root(),
                                nullptr),
              a);
    EXPECT_EQ(error_of([&] { type_name_of_body(fixture.root()); }), "a: No name of type found for body");
}

TEST(QualifiedLookup, TypeSpecificationOfAMemberAccess) {
    ANALYSIS_FIXTURE fixture;
    ASSERT_EQ(fixture.analyse(hierarchy), "");
    TREE_NODE* a = defined_type(fixture.root(), "A");
    TREE_NODE* t = defined_type(fixture.root(), "T");
    OBJECT instance(TYPE_LETTER::INSTANCE);
    instance.data.instance->type = t;
    OBJECT number(TYPE_LETTER::INT);
    CALL_ARG of_instance(&instance, PASS::VARIABLE, false);
    CALL_ARG of_number(&number, PASS::VARIABLE, false);
    TREE_NODE* at = fixture.root();

    EXPECT_EQ(check_type_specification(at, of_instance, "A"), a);
    EXPECT_EQ(check_type_specification(at, of_instance, "T"), t);
    EXPECT_EQ(error_of([&] { check_type_specification(at, of_instance, "X"); }),
              "a: For type 'T' there is no basic type 'X'");
    EXPECT_EQ(error_of([&] { check_type_specification(at, of_instance, "Q"); }),
              "a: Type 'Q' unknown at definition of type 'T'");
    EXPECT_EQ(error_of([&] { check_type_specification(at, of_number, "A"); }),
              "s: Type specification 'A' for type 'int' not allowed");
    EXPECT_EQ(error_of([&] { check_type_specification(at, CALL_ARG(), "A"); }), "s: Object does not exist");
}
