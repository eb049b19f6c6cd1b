/*
 * Checks how stored routine keys become readable names, and how a built-in refuses a value it may
 * not change. A key holds the name, a separator, then argument types each ended by ';', with a
 * backslash before marker characters that belong to a name. The first tests compare plain strings.
 * The later ones need a started run and a tree node, which the fixture supplies; they wrap the
 * check in outcome(), so a refusal becomes a message to compare and an accepted call an empty
 * string.
 */
#include <gtest/gtest.h>

#include "base/run_scoped.h"
#include "front/display.h"
#include "object/signature.h"
#include "object/type_id.h"

// An empty prefix adds no colon, so "f" with int and str shows as f(int,str), while "real" gives
// real:set_prec(int). The ';' after the last type leaves no trailing comma. With no types listed,
// a key with one separator and a key with two both show ().
TEST(Display, NamesOfRoutines) {
    const struct {
        const char* prefix;
        const char* key;
        bool arguments;
        const char* shown;
    } cases[] = {
        {"sys", "del" SIGNATURE_SEPARATOR_TEXT, false, "sys:del"},
        {"str", "cChop" SIGNATURE_SEPARATOR_TEXT, true, "str:cChop()"},
        {"str", "cChop" SIGNATURE_SEPARATOR_TEXT, false, "str:cChop"},
        {"real", "set_prec" SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT, true, "real:set_prec(int)"},
        {"real", "set_prec" SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT, false, "real:set_prec"},
        {"", "f" SIGNATURE_SEPARATOR_TEXT "int;str;" SIGNATURE_SEPARATOR_TEXT, true, "f(int,str)"},
        {"", "a" MODULE_SEPARATOR_TEXT "f" SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT, true, "a::f(int)"},
        {"",
         "a" MODULE_SEPARATOR_TEXT "f" SIGNATURE_SEPARATOR_TEXT "b" MODULE_SEPARATOR_TEXT "T;" SIGNATURE_SEPARATOR_TEXT,
         true, "a::f(b::T)"},
        {"", "a\\;b" SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT, true, "a;b(int)"},
        {"", "name" SIGNATURE_SEPARATOR_TEXT SIGNATURE_SEPARATOR_TEXT, true, "name()"},
        {"list", SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT, true, "list:(int)"},
    };
    for (const auto& c : cases) EXPECT_STREQ(display_name(c.prefix, c.key, c.arguments), c.shown) << c.shown;
}

// The name ends at the first separator without a backslash before it: in the third row the escaped
// separator stays in the name, and only the later one cuts off "int;". A key without a separator
// is all name, a lone backslash at the end is dropped, and byte FF is shown as \0.
TEST(Display, NamesWithoutArguments) {
    const struct {
        const char* prefix;
        const char* key;
        const char* shown;
    } cases[] = {
        {"str", "get" SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT, "str:get"},
        {"", "a" MODULE_SEPARATOR_TEXT "f" SIGNATURE_SEPARATOR_TEXT "b" MODULE_SEPARATOR_TEXT "T;", "a::f"},
        {"", "a\\" SIGNATURE_SEPARATOR_TEXT "b\\;c" SIGNATURE_SEPARATOR_TEXT "int;",
         "a" SIGNATURE_SEPARATOR_TEXT "b;c"},
        {"", "x\xFFy" SIGNATURE_SEPARATOR_TEXT, "x\\0y"},
        {"list", SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT, "list:"},
        {"", SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT, ""},
        {"sys", "plain", "sys:plain"},
        {"", "end\\", "end"},
    };
    for (const auto& c : cases) EXPECT_STREQ(display_name(c.prefix, c.key, false), c.shown) << c.shown;
    // The prefix may be the text of the previous name.
    const char* first = display_name("a", "b" SIGNATURE_SEPARATOR_TEXT, false);
    // The prefix has to be read before any storage it may live in is overwritten; otherwise "a:b"
    // would be lost while "a:b:c" is built.
    EXPECT_STREQ(display_name(first, "c" SIGNATURE_SEPARATOR_TEXT, false), "a:b:c");
}

TEST(Display, KeyTexts) {
    int position = 0;
    EXPECT_STREQ(
        decode_key_text("a" MODULE_SEPARATOR_TEXT "x\\" SIGNATURE_SEPARATOR_TEXT "y" SIGNATURE_SEPARATOR_TEXT "s\xFF",
                        position),
        "a::x" SIGNATURE_SEPARATOR_TEXT "y" SIGNATURE_SEPARATOR_TEXT "s\\0");
    // Position 6 is the first unescaped separator, the one after y; the escaped one after x is
    // passed over. Input and output indexes agree here because "::" is one character longer than
    // its marker and the dropped backslash makes up for it.
    EXPECT_EQ(position, 6);
    EXPECT_STREQ(decode_key_text("plain", position), "plain");
    // -1 reports a text that has no unescaped separator.
    EXPECT_EQ(position, -1);
    // Escaping puts a backslash before ';', the backslash itself and the separator, so that
    // decoding does not take them for structure.
    EXPECT_STREQ(escape_key_text("a;b\\c" SIGNATURE_SEPARATOR_TEXT "d"), "a\\;b\\\\c\\" SIGNATURE_SEPARATOR_TEXT "d");
    const char* first = module_qualified_name("m" MODULE_SEPARATOR_TEXT "n" MODULE_SEPARATOR_TEXT "y", 0);
    const char* second = module_qualified_name("k" MODULE_SEPARATOR_TEXT "z", 1);
    // Both names are read after the second call, so the call with 1 must leave the text returned
    // for 0 intact.
    EXPECT_STREQ(first, "m::n::y");
    EXPECT_STREQ(second, "k::z");
    // The first flag adds the word "Type", the second picks procedure over function.
    EXPECT_STREQ(routine_kind_word(false, true), "Procedure");
    EXPECT_STREQ(routine_kind_word(false, false), "Function");
    EXPECT_STREQ(routine_kind_word(true, true), "Type procedure");
    EXPECT_STREQ(routine_kind_word(true, false), "Type function");
    RUN_SCOPED_BASE::reset_all();
    // Names must still be built after the run-scoped state has been reset.
    EXPECT_STREQ(display_name("", "f" SIGNATURE_SEPARATOR_TEXT, false), "f");
}

#include <string>

#include "base/error.h"
#include "base/run_state.h"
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
        // Kind and line are checked here, so callers compare only the message; 5 is the line of
        // the fixture's node.
        EXPECT_EQ(error.kind, ERROR_KIND::SYSTEM);
        EXPECT_EQ(error.line, 5);
        return error.message.text();
    }
}

class DisplayChecks : public ::testing::Test {
protected:
    TREE_NODE node{"f", nullptr, -1, 5, 5};
    void SetUp() override {
        run.start(1);
        run.program_args->items[0] = "prog.zel";
        // The slot above is filled directly, so the count has to be set along with it.
        run.program_args->count = 1;
    }
    void TearDown() override { run.finish(); }
};

}  // namespace

// Literals and constant expressions are refused even when strict is false. Constant input and
// constant objects are refused only under strict, and the variable modes pass even then.
TEST_F(DisplayChecks, MutabilityByPassingMode) {
    OBJECT value(TYPE_LETTER::INT);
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
        // One value serves all rows, so the outcome depends on the passing mode and strict alone.
        CALL_ARG argument(&value, c.mode, false);
        EXPECT_EQ(outcome([&] { check_mutable(&node, argument, "sys", "del" SIGNATURE_SEPARATOR_TEXT, c.strict); }),
                  c.message)
            << static_cast<int>(c.mode) << " " << c.strict;
    }
    // Without a prefix the key is the finished context.
    CALL_ARG literal(&value, PASS::LITERAL, false);
    EXPECT_EQ(outcome([&] { check_mutable(&node, literal, "", "Transfer to input variable", false); }),
              "Transfer to input variable infeasible for (constant) literal");
}

TEST_F(DisplayChecks, VariableInputObjectOfTypeArgs) {
    OBJECT arguments(TYPE_LETTER::ARGS);
    OBJECT held(held_letter(TYPE_LETTER::ARGS));
    // An alias of a reference to the args value: the alias chain, then one
    // reference hop.
    OBJECT reference(TYPE_LETTER::ANY);
    reference.link_to(&arguments, TYPE_LETTER::REFERENCE);
    OBJECT alias(TYPE_LETTER::ANY);
    alias.link_to(&reference, TYPE_LETTER::ALIAS);
    // The check has to see through holding, references and aliases: each of these four objects
    // leads to an args value and must give the same message.
    for (OBJECT* object : {&arguments, &held, &reference, &alias}) {
        CALL_ARG argument(object, PASS::VARIABLE_INPUT, false);
        EXPECT_EQ(outcome([&] { check_mutable(&node, argument, "args", "add" SIGNATURE_SEPARATOR_TEXT, true); }),
                  "args:add infeasible for variable input object of type 'args'");
        EXPECT_EQ(outcome([&] { check_mutable(&node, argument, "args", "add" SIGNATURE_SEPARATOR_TEXT, false); }), "");
    }
    // A list in the same mode and under strict passes, which shows that the refusal above comes
    // from the args type.
    OBJECT list(TYPE_LETTER::LIST);
    CALL_ARG not_args(&list, PASS::VARIABLE_INPUT, false);
    EXPECT_EQ(outcome([&] { check_mutable(&node, not_args, "list", "add" SIGNATURE_SEPARATOR_TEXT, true); }), "");
}

TEST_F(DisplayChecks, IterationRunningOverTheValue) {
    OBJECT graph(TYPE_LETTER::GRAPH);
    CALL_ARG argument(&graph, PASS::VARIABLE, false);
    EXPECT_EQ(outcome([&] { check_not_iterated(&node, argument, "graph", "add_node" SIGNATURE_SEPARATOR_TEXT); }), "");
    // Setting the counter by hand imitates a loop running over the graph without executing one.
    graph.data.graph->iteration_counter() = 1;
    EXPECT_EQ(outcome([&] { check_not_iterated(&node, argument, "graph", "add_node" SIGNATURE_SEPARATOR_TEXT); }),
              "graph:add_node infeasible during iteration");
    graph.data.graph->iteration_counter() = 0;

    // An `any` holding a list is checked like the list.
    OBJECT list(held_letter(TYPE_LETTER::LIST));
    // A count above one, as with nested loops, must block the change just as one does.
    list.data.list->iteration_count = 2;
    CALL_ARG held(&list, PASS::VARIABLE, false);
    EXPECT_EQ(outcome([&] {
                  // The key carries an int argument, yet the message names only list:del.
                  check_not_iterated(&node, held, "list",
                                     "del" SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT);
              }),
              "list:del infeasible during iteration");
    list.data.list->iteration_count = 0;

    OBJECT number(TYPE_LETTER::INT);
    CALL_ARG scalar(&number, PASS::VARIABLE, false);
    // An int passes although no iteration state was set up for it.
    EXPECT_EQ(outcome([&] { check_not_iterated(&node, scalar, "int", "x" SIGNATURE_SEPARATOR_TEXT); }), "");
}
