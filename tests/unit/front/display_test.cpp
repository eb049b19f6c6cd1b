#include <gtest/gtest.h>

#include "front/display.h"

TEST(Display, NamesOfRoutines) {
    const struct {
        const char* prefix;
        const char* key;
        bool arguments;
        const char* shown;
    } cases[] = {
        {"sys", "del\xA7", false, "sys:del"},
        {"str", "cChop\xA7", true, "str:cChop()"},
        {"str", "cChop\xA7", false, "str:cChop"},
        {"real", "set_prec\xA7int;\xA7", true, "real:set_prec(int)"},
        {"real", "set_prec\xA7int;\xA7", false, "real:set_prec"},
        {"", "f\xA7int;str;\xA7", true, "f(int,str)"},
        {"", "a\x1B" "f\xA7int;\xA7", true, "a::f(int)"},
        {"", "a\x1B" "f\xA7" "b\x1BT;\xA7", true, "a::f(b::T)"},
        {"", "a\\;b\xA7int;\xA7", true, "a;b(int)"},
        {"", "name\xA7\xA7", true, "name()"},
        {"list", "\xA7int;\xA7", true, "list:(int)"},
    };
    for (const auto& c : cases) EXPECT_STREQ(display_name(c.prefix, c.key, c.arguments), c.shown) << c.shown;
}

TEST(Display, KeyTexts) {
    int position = 0;
    EXPECT_STREQ(decode_key_text("a\x1Bx\\\xA7y\xA7s\xFF", position), "a::x\xA7y\xA7s\\0");
    EXPECT_EQ(position, 6);
    EXPECT_STREQ(decode_key_text("plain", position), "plain");
    EXPECT_EQ(position, -1);
    EXPECT_STREQ(escape_key_text("a;b\\c\xA7" "d"), "a\\;b\\\\c\\\xA7" "d");
    const char* first = module_qualified_name("m\x1Bn\x1By", 0);
    const char* second = module_qualified_name("k\x1Bz", 1);
    EXPECT_STREQ(first, "m::n::y");
    EXPECT_STREQ(second, "k::z");
    EXPECT_STREQ(routine_kind_word(false, true), "Procedure");
    EXPECT_STREQ(routine_kind_word(false, false), "Function");
    EXPECT_STREQ(routine_kind_word(true, true), "Type procedure");
    EXPECT_STREQ(routine_kind_word(true, false), "Type function");
    display_clear_statics();
    EXPECT_STREQ(display_name("", "f\xA7", false), "f");
}

#include <string>

#include "base/error.h"
#include "base/program_globals.h"
#include "base/string.h"
#include "storage/graph.h"
#include "storage/value_list.h"
#include "front/tree_node.h"
#include "object/call_arg.h"
#include "object/object.h"

namespace {

// Runs a check; "" when it passes, else the raised message.
template <class CHECK>
std::string outcome(CHECK check) {
    try {
        check();
        return "";
    } catch (const ERROR& error) {
        EXPECT_EQ(error.kind, ERROR_KIND::SYSTEM);
        EXPECT_EQ(error.line, 5);
        return error.message.text();
    }
}

class DisplayChecks : public ::testing::Test {
protected:
    TREE_NODE node{"f", nullptr, -1, 5, 5};
    void SetUp() override {
        create_program_globals(1);
        program_args->items[0] = "prog.zel";
        program_args->count = 1;
    }
    void TearDown() override { release_program_globals(); }
};

}  // namespace

TEST_F(DisplayChecks, MutabilityByPassingMode) {
    OBJECT value('i');
    const struct {
        PASS mode;
        bool strict;
        const char* message;
    } cases[] = {
        {PASS::LITERAL, false, "sys:del infeasible for (constant) literal"},
        {PASS::CONSTANT_EXPRESSION, false, "sys:del infeasible for (constant) expression"},
        {PASS::CONSTANT_INPUT, false, ""},
        {PASS::CONSTANT_INPUT, true, "sys:del infeasible for constant input object"},
        {PASS::CONSTANT_RESULT, true, "sys:del infeasible for constant function result"},
        {PASS::CONSTANT_MEMBER, true, "sys:del infeasible for variable of constant object"},
        {PASS::CONSTANT_OBJECT, false, ""},
        {PASS::CONSTANT_OBJECT, true, "sys:del infeasible for constant object"},
        {PASS::VARIABLE, true, ""},
        {PASS::VARIABLE_INPUT, true, ""},
        {PASS::VARIABLE_OUTPUT, true, ""},
        {PASS::VARIABLE_MEMBER, true, ""},
        {PASS::VARIABLE_THIS, true, ""},
    };
    for (const auto& c : cases) {
        CALL_ARG argument(&value, c.mode, false);
        EXPECT_EQ(outcome([&] { check_mutable(&node, argument, "sys", "del\xA7", c.strict); }), c.message)
            << static_cast<int>(c.mode) << " " << c.strict;
    }
    // Without a prefix the key is the finished context.
    CALL_ARG literal(&value, PASS::LITERAL, false);
    EXPECT_EQ(outcome([&] { check_mutable(&node, literal, "", "Transfer to input variable", false); }),
              "Transfer to input variable infeasible for (constant) literal");
}

TEST_F(DisplayChecks, VariableInputObjectOfTypeArgs) {
    OBJECT arguments('y');
    OBJECT held('Y');
    // An alias of a reference to the args value: the alias chain, then one
    // reference hop.
    OBJECT reference('v');
    reference.link_to(&arguments, 'p');
    OBJECT alias('v');
    alias.link_to(&reference, 'q');
    for (OBJECT* object : {&arguments, &held, &reference, &alias}) {
        CALL_ARG argument(object, PASS::VARIABLE_INPUT, false);
        EXPECT_EQ(outcome([&] { check_mutable(&node, argument, "args", "add\xA7", true); }),
                  "args:add infeasible for variable input object of type 'args'");
        EXPECT_EQ(outcome([&] { check_mutable(&node, argument, "args", "add\xA7", false); }), "");
    }
    OBJECT list('l');
    CALL_ARG not_args(&list, PASS::VARIABLE_INPUT, false);
    EXPECT_EQ(outcome([&] { check_mutable(&node, not_args, "list", "add\xA7", true); }), "");
}

TEST_F(DisplayChecks, IterationRunningOverTheValue) {
    OBJECT graph('g');
    CALL_ARG argument(&graph, PASS::VARIABLE, false);
    EXPECT_EQ(outcome([&] { check_not_iterated(&node, argument, "graph", "add_node\xA7"); }), "");
    graph.data.graph->iteration_count = 1;
    EXPECT_EQ(outcome([&] { check_not_iterated(&node, argument, "graph", "add_node\xA7"); }),
              "graph:add_node infeasible during iteration");
    graph.data.graph->iteration_count = 0;

    // An `any` holding a list is checked like the list.
    OBJECT list('L');
    list.data.list->iteration_count = 2;
    CALL_ARG held(&list, PASS::VARIABLE, false);
    EXPECT_EQ(outcome([&] { check_not_iterated(&node, held, "list", "del\xA7int;\xA7"); }),
              "list:del infeasible during iteration");
    list.data.list->iteration_count = 0;

    OBJECT number('i');
    CALL_ARG scalar(&number, PASS::VARIABLE, false);
    EXPECT_EQ(outcome([&] { check_not_iterated(&node, scalar, "int", "x\xA7"); }), "");
}
