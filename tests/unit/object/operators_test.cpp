// Compound, unary and logical operators on objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/real_settings.h"
#include "number/big_real.h"
#include "object/object_operators.h"
#include "object_test_support.h"

namespace {

using OWNED = std::unique_ptr<OBJECT>;

// A value from "letter:text": "i:5", "i:" (an int without a value),
// "r:1.5", "s:ab", "c:x", "b:true", "l:1,2" and "y:1,2" (ints), "m:1,2" (a
// set of ints), "v:" (an any without a value), "V:" (a released any).
OWNED value(const std::string& spec) {
    TYPE_LETTER letter = type_letter_from_char(spec[0]);
    std::string text = spec.substr(2);
    if (letter == TYPE_LETTER::RELEASED_ANY) {
        auto object = std::make_unique<OBJECT>(TYPE_LETTER::ANY);
        object->release(REFERRERS::DETACH);
        return object;
    }
    auto object = std::make_unique<OBJECT>(letter);
    if (letter == TYPE_LETTER::LIST || letter == TYPE_LETTER::ARGS || letter == TYPE_LETTER::SET) {
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find(',', start);
            if (end == std::string::npos) end = text.size();
            auto element = make_int(text.substr(start, end - start).c_str());
            if (letter == TYPE_LETTER::SET)
                EXPECT_EQ(object->data.hash->insert_key(element.get(), ASSIGN::VALUE), nullptr);
            else
                list_append(object.get(), element.get());
            start = end + 1;
        }
    } else if (letter == TYPE_LETTER::REAL && !text.empty()) {
        object->data.real_value->assign(BIG_REAL(text.c_str()));
    } else if (!text.empty()) {
        (void)object_from_text(object.get(), text.c_str());
    }
    return object;
}

// The left operand's text afterwards, or "!" and the refusal.
std::string apply(const char* (*op)(OBJECT*, OBJECT*), OBJECT* left, OBJECT* right) {
    const char* message = op(left, right);
    if (message) return std::string("!") + message;
    return text_of(left);
}

struct COMPOUND_CASE {
    const char* (*op)(OBJECT*, OBJECT*);
    const char* left;
    const char* right;
    const char* expected;              // the left operand's text, or "!" and the message
    const char* left_after = nullptr;  // the left operand's text after a refusal
    int scale = -1;                    // a real result's number of fraction digits
};

class CompoundOperators : public ::testing::Test {
protected:
    void SetUp() override { set_real_precision(8); }
};

TEST_F(CompoundOperators, Table) {
    const COMPOUND_CASE cases[] = {
        // An int without a value takes the start value of the operator.
        {op_plus_assign, "i:", "i:5", "5"},
        {op_times_assign, "i:", "i:5", "5"},
        {op_divide_assign, "i:", "i:5", "0"},
        {op_modulo_assign, "i:", "i:5", "0"},
        {op_minus_assign, "i:", "i:5", "-5"},
        {op_power_assign, "i:", "i:2", "!Operator ^=: left operand is empty", ""},
        // An empty right operand changes nothing.
        {op_plus_assign, "i:3", "i:", "3"},
        {op_power_assign, "i:3", "i:", "3"},
        // The zero divisor is found before the start value is taken.
        {op_divide_assign, "i:", "i:0", "!Division by 0", ""},
        {op_modulo_assign, "i:7", "i:0", "!Division by 0", "7"},
        {op_divide_assign, "i:-7", "i:2", "-3"},
        {op_modulo_assign, "i:7", "i:3", "1"},
        {op_power_assign, "i:2", "i:10", "1024"},
        {op_power_assign, "i:2", "i:-1", "1"},
        // Reals: products and quotients at the precision, sums exact.
        {op_times_assign, "r:1.5", "i:2", "3", nullptr, 8},
        {op_times_assign, "r:0.123456789", "r:1", "0.12345678", nullptr, 8},
        {op_divide_assign, "r:1", "r:3", "0.33333333", nullptr, 8},
        {op_divide_assign, "r:1", "i:4", "0.25", nullptr, 8},
        // The true quotient, however small the divisor; only a zero refused.
        {op_divide_assign, "r:1", "r:0.000000001", "1000000000", nullptr, 8},
        {op_divide_assign, "r:", "r:0.000000001", "1000000000", nullptr, 8},
        {op_divide_assign, "r:1", "r:0.000", "!Division by 0", "1"},
        {op_divide_assign, "r:", "r:0", "!Division by 0", ""},
        // A fraction of nines moves to the next whole number.
        {op_divide_assign, "r:1.999999999", "r:1", "2", nullptr, 8},
        {op_times_assign, "r:0.33333333", "i:3", "1", nullptr, 8},
        {op_divide_assign, "r:", "r:4", "0.25", nullptr, 8},
        {op_plus_assign, "r:1.5", "r:0.25", "1.75", nullptr, 2},
        {op_plus_assign, "r:1.5", "i:2", "3.5", nullptr, 1},
        {op_minus_assign, "r:1.50", "i:2", "-0.5", nullptr, 2},
        {op_modulo_assign, "r:1.5", "r:1", "!Operator '%=' not defined for type 'real'", "1.5"},
        // An int never takes a real.
        {op_plus_assign, "i:1", "r:1.5", "!Operator '+=': incompatible types", "1"},
        // Texts.
        {op_plus_assign, "s:ab", "s:cd", "abcd"},
        {op_plus_assign, "s:ab", "c:x", "abx"},
        {op_plus_assign, "c:x", "c:y", "!Operator '+=' not defined for type 'char'", "x"},
        {op_minus_assign, "s:ab", "s:a", "!Operator '-=' not defined for type 'str'", "ab"},
        // Lists, args and sets.
        {op_plus_assign, "l:1", "l:2,3", "(1,2,3)"},
        {op_plus_assign, "y:1", "y:2", "(1,2)"},
        {op_plus_assign, "l:1", "y:2", "!Operator '+=': incompatible types", "(1)"},
        {op_plus_assign, "m:1", "m:2,1", "{1,2}"},
        {op_minus_assign, "m:1,2", "m:2", "{1}"},
        {op_times_assign, "m:1,2", "m:2,3", "{2}"},
        {op_divide_assign, "m:1,2", "m:2", "!Operator '/=' not defined for type 'set'", "{1,2}"},
        {op_plus_assign, "b:true", "b:true", "!Operator '+=' not defined for type 'bool'", "true"},
        // Undefined operands.
        {op_plus_assign, "V:", "i:1", "!Operator +=: left operand is undefined"},
        {op_times_assign, "i:1", "V:", "!Operator *=: right operand is undefined", "1"},
    };
    for (const COMPOUND_CASE& c : cases) {
        OWNED left = value(c.left);
        OWNED right = value(c.right);
        EXPECT_EQ(apply(c.op, left.get(), right.get()), c.expected) << c.left << " op " << c.right;
        if (c.left_after) {
            EXPECT_EQ(text_of(left.get()), c.left_after) << c.left << " op " << c.right;
        }
        if (c.scale >= 0) {
            EXPECT_EQ(left->data.real_value->scale, c.scale) << c.left << " op " << c.right;
        }
    }
}

TEST_F(CompoundOperators, AnyWithoutValueTakesTheRightType) {
    OWNED any = value("v:");
    OWNED x = value("s:x");
    EXPECT_EQ(op_plus_assign(any.get(), x.get()), nullptr);
    EXPECT_EQ(any->type, TYPE_LETTER::STR);
    EXPECT_EQ(text_of(any.get()), "x");

    // An empty right operand leaves it without a value.
    OWNED still = value("v:");
    OWNED empty = value("i:");
    EXPECT_EQ(op_times_assign(still.get(), empty.get()), nullptr);
    EXPECT_EQ(still->type, TYPE_LETTER::ANY);

    // It keeps the type it took when the operator then refuses that type.
    OWNED refused = value("v:");
    OWNED truth = value("b:true");
    EXPECT_STREQ(op_plus_assign(refused.get(), truth.get()), "Operator '+=' not defined for type 'bool'");
    EXPECT_EQ(refused->type, TYPE_LETTER::BOOL);

    // A reference on the right gives its target's type.
    OWNED through = value("v:");
    OWNED reference = value("v:");
    ASSERT_EQ(reference->assign(x.get(), ASSIGN::REFERENCE), nullptr);
    EXPECT_EQ(op_plus_assign(through.get(), reference.get()), nullptr);
    EXPECT_EQ(through->type, TYPE_LETTER::STR);
    EXPECT_EQ(text_of(through.get()), "x");

    // An int taken so starts from the operator's start value.
    OWNED product = value("v:");
    OWNED five = value("i:5");
    EXPECT_EQ(op_times_assign(product.get(), five.get()), nullptr);
    EXPECT_EQ(text_of(product.get()), "5");
}

TEST_F(CompoundOperators, ExchangedSecondAttempt) {
    // 'x' + "ab": a str holding the right operand gets the char in front.
    OWNED text = value("s:ab");
    OWNED x = value("c:x");
    EXPECT_EQ(op_exchanged_assign(EXCHANGING_OP::PLUS, text.get(), x.get()), nullptr);
    EXPECT_EQ(text_of(text.get()), "xab");
    // Where the operation commutes the exchange is the plain operator.
    OWNED sum = value("r:2.5");
    OWNED one = value("i:1");
    EXPECT_EQ(op_exchanged_assign(EXCHANGING_OP::PLUS, sum.get(), one.get()), nullptr);
    EXPECT_EQ(text_of(sum.get()), "3.5");
    OWNED product = value("r:2.5");
    OWNED two = value("i:2");
    EXPECT_EQ(op_exchanged_assign(EXCHANGING_OP::TIMES, product.get(), two.get()), nullptr);
    EXPECT_EQ(text_of(product.get()), "5");
    EXPECT_EQ(product->data.real_value->scale, 8);
    // A pair that has no operator either way is refused by the second attempt.
    OWNED truth = value("b:true");
    OWNED number = value("i:1");
    EXPECT_STREQ(op_exchanged_assign(EXCHANGING_OP::PLUS, number.get(), truth.get()),
                 "Operator '+=': incompatible types");
}

TEST(UnaryOperators, MinusPlusAndRefusals) {
    struct CASE {
        const char* (*op)(OBJECT*);
        const char* operand;
        const char* expected;
    } cases[] = {
        {op_unary_minus, "r:2.50", "-2.5"},
        {op_unary_minus, "i:5", "-5"},
        {op_unary_minus, "i:-5", "5"},
        {op_unary_plus, "i:5", "5"},
        {op_unary_minus, "s:a", "!Unary operator '-' not defined for type 'str'"},
        {op_unary_plus, "b:true", "!Unary operator '+' not defined for type 'bool'"},
        {op_unary_minus, "i:", "!Operator -: right operand is empty"},
        {op_unary_minus, "V:", "!Operator -: right operand is undefined"},
    };
    for (const CASE& c : cases) {
        OWNED operand = value(c.operand);
        const char* message = c.op(operand.get());
        std::string got = message ? std::string("!") + message : text_of(operand.get());
        EXPECT_EQ(got, c.expected) << c.operand;
    }
    // Unary minus keeps a real's scale: no cut to the precision.
    OWNED real = value("r:2.50");
    ASSERT_EQ(op_unary_minus(real.get()), nullptr);
    EXPECT_EQ(real->data.real_value->scale, 2);
}

TEST(LogicalOperators, BoolsOnly) {
    OWNED t = value("b:true");
    OWNED f = value("b:false");
    OWNED undefined = value("b:");
    OWNED number = value("i:1");
    bool r = false;
    EXPECT_EQ(op_not(t.get(), r), nullptr);
    EXPECT_FALSE(r);
    EXPECT_STREQ(op_not(undefined.get(), r), "Operator !: right operand is empty");
    EXPECT_STREQ(op_not(number.get(), r), "Operator '!' not defined for type 'int'");
    // An undefined bool counts as true for || and &&.
    EXPECT_EQ(op_or(undefined.get(), f.get(), r), nullptr);
    EXPECT_TRUE(r);
    EXPECT_EQ(op_and(undefined.get(), t.get(), r), nullptr);
    EXPECT_TRUE(r);
    EXPECT_EQ(op_and(t.get(), f.get(), r), nullptr);
    EXPECT_FALSE(r);
    EXPECT_EQ(op_or(f.get(), f.get(), r), nullptr);
    EXPECT_FALSE(r);
    EXPECT_STREQ(op_or(number.get(), number.get(), r), "Operator '||' not defined for type 'int'");
    EXPECT_STREQ(op_and(t.get(), number.get(), r), "Operator '&&': incompatible types");
}

}  // namespace
