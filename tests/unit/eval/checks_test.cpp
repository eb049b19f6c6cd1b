// The operand checks of EVAL_ARGS, the argument checks of CALL_ARGS and
// resolve_call_arg, on values that a program's expressions yield.
#include <gtest/gtest.h>

#include "eval/call_args.h"
#include "eval/eval_args.h"
#include "eval_support.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/object.h"

namespace {

// The values of the first statement's arguments as a CALL_ARGS.
struct ARGUMENTS {
    // Held beside args so that the evaluated values live as long as the CALL_ARGS that is filled
    // from them.
    EVAL_ARGS values;
    CALL_ARGS args;
    // Evaluates the argument part of the call at once, so the fixture must have loaded the program
    // before. The same items and count are then seen by the check functions that take a CALL_ARGS.
    explicit ARGUMENTS(TREE_NODE* call) : values(call->left, CALL_ARG(), true) {
        args.items = values.items;
        args.count = values.count;
    }
};

// Turns the null result of a passed check into "", so that a test can compare success and failure
// alike as strings.
std::string text(const char* message) { return message == nullptr ? "" : message; }

}  // namespace

// The four calls supply 2, 0, 1 and 6 arguments, which puts counts below, inside and above the
// tested limits. The wording depends on the expected number: 0 and 1 have sentences of their own,
// larger numbers are printed.
TEST(OperandChecks, CountsAndRangesGiveTheirMessages) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("outl(1, 2);\noutl();\noutl(1);\noutl(1, 2, 3, 4, 5, 6);"), "");
    EVAL_ARGS two(program.statement(0)->left, CALL_ARG(), true);
    EVAL_ARGS none(program.statement(1)->left, CALL_ARG(), true);
    EVAL_ARGS one(program.statement(2)->left, CALL_ARG(), true);
    EVAL_ARGS six(program.statement(3)->left, CALL_ARG(), true);
    EXPECT_EQ(text(two.check_count(2)), "");
    EXPECT_EQ(text(one.check_count(0)), "Expect no argument");
    EXPECT_EQ(text(two.check_count(1)), "Expect exactly one argument");
    EXPECT_EQ(text(two.check_count(3)), "Expect 3 arguments");
    // With -1 as the upper limit the message names the lower one alone, in the singular for 1 and
    // in the plural from 2 on.
    EXPECT_EQ(text(none.check_count_range(1, -1)), "Expect at least 1 argument");
    EXPECT_EQ(text(one.check_count_range(2, -1)), "Expect at least 2 arguments");
    // Two given limits are both printed even when they are equal; this does not fall back to the
    // "exactly one" wording of check_count.
    EXPECT_EQ(text(none.check_count_range(1, 1)), "Number of arguments must be in the range from 1 to 1");
    EXPECT_EQ(text(six.check_count_range(2, 5)), "Number of arguments must be in the range from 2 to 5");
    // The upper limit belongs to the range: 6 arguments pass 2 to 6 but fail 2 to 5 above.
    EXPECT_EQ(text(six.check_count_range(2, 6)), "");
    // -1 leaves a side unbounded, the lower one too.
    EXPECT_EQ(text(two.check_count_range(-1, 1)), "Expect at most 1 argument");
    EXPECT_EQ(text(six.check_count_range(-1, 5)), "Expect at most 5 arguments");
    EXPECT_EQ(text(none.check_count_range(-1, 0)), "");
}

TEST(OperandChecks, TypesDefinednessBoundsAndVariables) {
    EVAL_FIXTURE program;
    // The checks take indices from 0, the messages count from 1: index 0 is the empty string, 1 is
    // 5, 2 is -1, 3 is i, 4 is a and 5 is "s".
    ASSERT_EQ(program.load("int i;\nany a;\noutl(\"\", 5, -1, i, a, \"s\");"), "");
    EVAL_ARGS v(program.statement(2)->left, CALL_ARG(), true);
    // The last parameter asks for a value that is not empty, and that is reported ahead of a wrong
    // type. With false the same empty string is judged by its type alone, so it fails as an int
    // and passes as a str.
    EXPECT_EQ(text(v.check_type(0, TYPE_LETTER::INT, true)), "1-th argument is empty");
    EXPECT_EQ(text(v.check_type(0, TYPE_LETTER::INT, false)), "Expect 1-th argument of type 'int'");
    EXPECT_EQ(text(v.check_type(0, TYPE_LETTER::STR, false)), "");
    // The message names the limit that was broken: 5 is above 4, while -1 in the next check is
    // below 0. A range of a single value is reported as that value, without a comparison sign.
    EXPECT_EQ(text(v.check_int_range(1, 0, 4)), "Expect int-argument <= 4");
    EXPECT_EQ(text(v.check_int_range(2, 0, 4)), "Expect int-argument >= 0");
    EXPECT_EQ(text(v.check_int_range(1, 0, 0)), "Expect int-argument 0");
    // Both ends are part of the range, so 5 passes the range from 5 to 5.
    EXPECT_EQ(text(v.check_int_range(1, 5, 5)), "");
    // The type is tested before the limits; a string therefore gets the type message and is not
    // compared with 0 and 4.
    EXPECT_EQ(text(v.check_int_range(5, 0, 4)), "Expect 6-th argument of type 'int'");
    EXPECT_EQ(text(v.check_int_min(1, 5)), "");
    // An any without a value is defined and empty.
    EXPECT_EQ(text(v.check_type(4, TYPE_LETTER::INT, true)), "5-th argument is empty");
    EXPECT_EQ(text(v.check_type(4, TYPE_LETTER::INT, false)), "Expect 5-th argument of type 'int'");
    EXPECT_EQ(text(v.check_defined(4)), "");
    EXPECT_EQ(text(v.check_is_variable(1, false)), "Expect variable as 2-th argument");
    EXPECT_EQ(text(v.check_is_variable(3, true)), "");
}

// A released any differs from one that was never assigned: the first is reported as not defined,
// the second, in the test above, as empty.
TEST(OperandChecks, ReleasedAnyIsNotDefined) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("any a;\noutl(a);"), "");
    EVAL_ARGS v(program.statement(1)->left, CALL_ARG(), true);
    // Releases the object after its evaluation. The checks look at its state when they are called,
    // so the item collected earlier shows the change.
    v.items[0].object->release(REFERRERS::KEEP);
    EXPECT_EQ(text(v.check_type(0, TYPE_LETTER::INT, true)), "1-th argument is not defined");
    EXPECT_EQ(text(v.check_is_variable(0, true)), "1-th argument is not defined");
}

TEST(OperandChecks, OperandsOfOperatorsNameTheirSideOnlyForCountsAndBounds) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("outl(3 ** \"a\");"), "");
    // A single argument is not wrapped in a list node, so the call's left child is the operator
    // itself and its children are the two operands.
    TREE_NODE* repeat = program.statement(0)->left;
    EVAL_ARGS left(repeat->left, CALL_ARG(), true);
    EVAL_ARGS right(repeat->right, CALL_ARG(), true);
    EXPECT_EQ(text(left.check_count(1)), "");
    EXPECT_EQ(text(left.check_count(2)), "Expect 2 arguments on left-hand side");
    EXPECT_EQ(text(right.check_count(0)), "Expect no argument on right-hand side");
    // The string fails by its type, and that message carries no side. The 3 in the next line has
    // the right type but is below 5, so its message names the left-hand side.
    EXPECT_EQ(text(right.check_int_min(0, 0)), "Expect 1-th argument of type 'int'");
    EXPECT_EQ(text(left.check_int_min(0, 5)), "Expect int-argument >= 5 on left-hand side");
}

TEST(ArgumentChecks, CountsTypesPairsAndVariables) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("list l;\noutl(\"x\", l, 3);"), "");
    // Statement 0 is the declaration, the call is statement 1. Its items are the string "x", the
    // empty list l and the int 3.
    ARGUMENTS a(program.statement(1));
    EXPECT_EQ(text(check_arg_count(&a.args, 3)), "");
    EXPECT_EQ(text(check_arg_count(&a.args, 1)), "Expect exactly one argument");
    EXPECT_EQ(text(check_arg_count_range(&a.args, 4, -1)), "Expect at least 4 arguments");
    EXPECT_EQ(text(check_arg_type(&a.args, 0, TYPE_LETTER::INT, false)), "Expect 1-th argument of type 'int'");
    // Both accepted types appear in the message, PAIR under the name 'any2'. The int 3 at index 2
    // passes the same check, as one matching type is enough.
    EXPECT_EQ(text(check_arg_type_either(&a.args, 0, TYPE_LETTER::INT, TYPE_LETTER::PAIR, true)),
              "Expect 1-th argument of type 'int' or 'any2'");
    EXPECT_EQ(text(check_arg_type_either(&a.args, 2, TYPE_LETTER::INT, TYPE_LETTER::PAIR, true)), "");
    EXPECT_EQ(text(check_arg_not_empty(&a.args, 1)), "2-th argument is empty");
    EXPECT_EQ(text(check_all_args_not_empty(&a.args)), "2-th argument is empty");
    // The empty list counts as defined, so this passes although the check for emptiness just
    // failed on the same items.
    EXPECT_EQ(text(check_all_args_defined(&a.args)), "");
    EXPECT_EQ(text(check_arg_is_variable(&a.args, 0, false)), "Expect variable as 1-th argument");
    EXPECT_EQ(text(check_arg_is_variable(&a.args, 1, true)), "");
}

TEST(ArgumentChecks, ResolveCallArgCopiesSimpleValuesAndRefersToOthers) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("list l;\nint i;\noutl(l, i, 5);"), "");
    ARGUMENTS a(program.statement(2));
    struct CASE {
        int index;
        ASSIGN binding;
    } cases[] = {{0, ASSIGN::REFERENCE}, {1, ASSIGN::VALUE}, {2, ASSIGN::VALUE}};
    for (const CASE& c : cases) {
        OBJECT* object = nullptr;
        // Starts with a binding that no case expects, so a call that left it unset would fail the
        // comparison.
        ASSIGN binding = ASSIGN::LOOP_VALUE;
        resolve_call_arg(&a.args, program.statement(2), c.index, false, true, object, binding);
        // The object handed back is the item's own even where the binding is VALUE; no copy has
        // been made at this point.
        EXPECT_EQ(object, a.args.items[c.index].object) << c.index;
        EXPECT_EQ(binding, c.binding) << c.index;
    }
    OBJECT* object = nullptr;
    ASSIGN binding = ASSIGN::LOOP_VALUE;
    // With the first flag set, the int variable is bound as an alias instead of by value. The
    // literal 5 has no variable behind it and raises an error.
    resolve_call_arg(&a.args, program.statement(2), 1, true, true, object, binding);
    EXPECT_EQ(binding, ASSIGN::CALL_ALIAS);
    EXPECT_EQ(raised([&] { resolve_call_arg(&a.args, program.statement(2), 2, true, true, object, binding); }),
              "Transfer to input variable infeasible for (constant) literal");
}

TEST(ArgumentChecks, IntValuesSaturateAtTheEndsOfTheRange) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("outl(2147483647, 2147483648, 99999999999999999999, 0);"), "");
    EVAL_ARGS v(program.statement(0)->left, CALL_ARG(), true);
    // 2147483647 is the largest 32-bit int and is returned unchanged. One more, and a number too
    // long even for 64 bits, both give this same maximum instead of wrapping around.
    EXPECT_EQ(int_value_32(v.value(0)), 2147483647);
    EXPECT_EQ(int_value_32(v.value(1)), 2147483647);
    EXPECT_EQ(int_value_32(v.value(2)), 2147483647);
    EXPECT_EQ(int_value_32(v.value(3)), 0);
}

// A computed value (no kept text) is read from its limbs, a value made from
// a text from that text: both give the same saturated results.
TEST(ArgumentChecks, IntValuesFromLimbsAndFromKeptTextsAgree) {
    struct CASE {
        const char* text;
        long value;
        int expected;
    };
    // The lowest int is written as -2147483647 - 1 because 2147483648 alone does not fit an int.
    // The values of 19 digits need a long of 64 bits.
    const CASE cases[] = {
        {"0", 0, 0},
        {"-0", 0, 0},
        {"7", 7, 7},
        {"-7", -7, -7},
        {"999999999", 999999999, 999999999},
        {"1000000000", 1000000000, 1000000000},
        {"2147483647", 2147483647L, 2147483647},
        {"2147483648", 2147483648L, 2147483647},
        {"-2147483648", -2147483648L, -2147483647 - 1},
        {"-2147483649", -2147483649L, -2147483647 - 1},
        {"1000000000000000000", 1000000000000000000L, 2147483647},
        {"-1000000000000000000", -1000000000000000000L, -2147483647 - 1},
    };
    for (const CASE& c : cases) {
        OBJECT computed(TYPE_LETTER::INT);
        *computed.int_payload() = BIG_INT(c.value);
        // Secures the premise of the first comparison: with a kept text here, both halves of the
        // loop would test the same path.
        ASSERT_EQ(computed.int_payload()->kept_text(), nullptr);
        EXPECT_EQ(int_value_32(&computed), c.expected) << c.text;
        OBJECT read(TYPE_LETTER::INT);
        *read.int_payload() = BIG_INT(c.text);
        EXPECT_EQ(int_value_32(&read), c.expected) << c.text;
    }
    // A sign or leading zeros in the kept text must not disturb the reading: "+5" gives 5 and
    // "007" gives 7.
    OBJECT kept(TYPE_LETTER::INT);
    *kept.int_payload() = BIG_INT("+5");
    EXPECT_EQ(int_value_32(&kept), 5);
    *kept.int_payload() = BIG_INT("007");
    EXPECT_EQ(int_value_32(&kept), 7);
    OBJECT empty(TYPE_LETTER::INT);
    // A cleared number has no value left to read, and the conversion yields 0 for it.
    empty.int_payload()->clear();
    EXPECT_EQ(int_value_32(&empty), 0);
}
