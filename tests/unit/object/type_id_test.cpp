// Type letters of names, type ids of objects and their names.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/run_state.h"
#include "front/scope_data.h"
#include "front/tree_node.h"
#include "object/instance.h"
#include "object/object.h"
#include "object/type_id.h"
#include "object_test_support.h"

namespace {

TEST(TypeId, LettersOfNames) {
    // A name outside the built-in list gives INSTANCE instead of failing. The last four rows hold
    // the match to the exact name: "Array" differs from "array" only in case, "arr" is a mere
    // prefix, and the empty name is treated like any user type.
    const std::pair<const char*, TYPE_LETTER> cases[] = {
        {"bool", TYPE_LETTER::BOOL},      {"int", TYPE_LETTER::INT},     {"real", TYPE_LETTER::REAL},
        {"char", TYPE_LETTER::CHAR},      {"str", TYPE_LETTER::STR},     {"file", TYPE_LETTER::FILE},
        {"dir", TYPE_LETTER::DIR},        {"any", TYPE_LETTER::ANY},     {"list", TYPE_LETTER::LIST},
        {"args", TYPE_LETTER::ARGS},      {"hash", TYPE_LETTER::HASH},   {"array", TYPE_LETTER::ARRAY},
        {"array2", TYPE_LETTER::ARRAY2},  {"set", TYPE_LETTER::SET},     {"code", TYPE_LETTER::CODE},
        {"oper", TYPE_LETTER::OPER},      {"error", TYPE_LETTER::ERROR}, {"sys", TYPE_LETTER::SYS},
        {"graph", TYPE_LETTER::GRAPH},    {"any2", TYPE_LETTER::PAIR},   {"Array", TYPE_LETTER::INSTANCE},
        {"Point", TYPE_LETTER::INSTANCE}, {"", TYPE_LETTER::INSTANCE},   {"arr", TYPE_LETTER::INSTANCE},
    };
    for (const auto& [name, letter] : cases) EXPECT_EQ(type_letter_of_name(name), letter) << name;
}

TEST(TypeId, HeldTypesAndLinksFollowed) {
    OBJECT any_int(held_letter(TYPE_LETTER::INT));
    // The flag decides whether the held value counts: false reports the container, "any", and true
    // reports what it holds, "int". With nothing held, true has to fall back to "any".
    EXPECT_STREQ(type_id_of(&any_int, false).name(0), "any");
    EXPECT_STREQ(type_id_of(&any_int, true).name(0), "int");
    OBJECT empty_any(TYPE_LETTER::ANY);
    EXPECT_STREQ(type_id_of(&empty_any, true).name(0), "any");
    OBJECT released(TYPE_LETTER::RELEASED_ANY);
    EXPECT_STREQ(type_id_of(&released, true).name(0), "any");

    auto number = make_int("1");
    OBJECT ref(TYPE_LETTER::INT);
    ASSERT_EQ(ref.make_link(number.get(), TYPE_LETTER::REFERENCE), nullptr);
    OBJECT alias_of_ref(TYPE_LETTER::INT);
    alias_of_ref.scope_variable = 1;
    // This builds a chain of two links, alias to reference to number, so a lookup that followed a
    // single link would stop at the reference. make_link answers null on success.
    ASSERT_EQ(alias_of_ref.make_link(&ref, TYPE_LETTER::ALIAS), nullptr);  // an alias of a reference
    EXPECT_STREQ(type_id_of(&alias_of_ref, true).name(0), "int");
    EXPECT_TRUE(type_id_of(&alias_of_ref, false).builtin);

    OBJECT bare(TYPE_LETTER::INSTANCE);  // an instance without a type
    EXPECT_STREQ(type_id_of(&bare, true).name(0), "?");
}

TEST(TypeId, UserTypesAreNamedAsSeenFromTheCurrentStatement) {
    TREE_NODE root(NODE_OP::SEQUENCE, nullptr, -1, 1, 1);
    root.set_scope(new SCOPE_DATA);
    TREE_NODE* definition = new TREE_NODE("Shape", &root, -1, 1, 1);
    root.left = definition;
    // The node itself is called plain "Shape"; the qualified name exists only as this key, so the
    // expected "geo::Shape" shows that the name comes from the scope and not from the node.
    root.scope()->types.at(STRING("geo" MODULE_SEPARATOR_TEXT "Shape")) = definition;
    OBJECT shape(TYPE_LETTER::INSTANCE);
    shape.data.instance->type = definition;
    run.current_statement = &root;
    TYPE_ID id = type_id_of(&shape, true);
    EXPECT_FALSE(id.builtin);
    EXPECT_STREQ(id.name(0), "geo::Shape");
    // Two names can be used in one message.
    auto text = make_str("x");
    EXPECT_STREQ(type_name_of(text.get(), 1), "str");
    EXPECT_STREQ(id.name(0), "geo::Shape");
    OBJECT other_shape(TYPE_LETTER::INSTANCE);
    other_shape.data.instance->type = definition;
    // Two separate objects are of the same type because both point to one definition node.
    EXPECT_TRUE(same_type(&shape, &other_shape));
    EXPECT_FALSE(same_type(&shape, text.get()));
    // The run state outlives this test but root does not, so the pointer must be cleared before
    // root is destroyed.
    run.current_statement = nullptr;
}

}  // namespace
