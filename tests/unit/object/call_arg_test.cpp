// Value constructors, RESULT_LIST::append with its item modes, and the
// choice between copy and reference.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/instance.h"
#include "object/any2.h"
#include "object/call_arg.h"
#include "object/object.h"
#include "object_test_support.h"

namespace {

// Deletes the owned objects of a list before its cells go.
struct OWNED_RESULTS {
    // The destructor body runs before the member list is destroyed, so the cells are still there
    // while the loop deletes the objects they name. Items that are not marked owned are left
    // alone.
    RESULT_LIST list;
    ~OWNED_RESULTS() {
        for (CALL_ARG& item : list)
            if (item.owned) delete item.object;
    }
};

// Sets scope_variable to 1 on the source so that a test can tell whether an object made from it
// carries that mark along.
std::unique_ptr<OBJECT> variable(TYPE_LETTER letter) {
    auto object = std::make_unique<OBJECT>(letter);
    object->scope_variable = 1;
    return object;
}

// Each row appends one source to an empty list and checks the item that results: its mode, its
// ownership, the letter of the object it holds and the cleared scope mark.
TEST(ResultList, ItemModesByCaseAndFlags) {
    struct CASE {
        ASSIGN assignment_mode;
        char source;  // 'v' a plain variable, 'q' an alias
        bool input, output;
        PASS item_mode;
        TYPE_LETTER letter;  // of the new object
    };
    // Both the kind of assignment and the flags decide the item mode. With neither flag a copied
    // variable gives CONSTANT_RESULT and a reference gives LINK_RESULT. With input set they give
    // CONSTANT_INPUT and VARIABLE_INPUT, and with output alone LITERAL and VARIABLE_OUTPUT. The
    // 'q' row shows that an alias source gives LINK_RESULT even though the new object holds an
    // int.
    const CASE cases[] = {
        {ASSIGN::REFERENCE_OR_VALUE, 'v', false, false, PASS::CONSTANT_RESULT, held_letter(TYPE_LETTER::INT)},
        {ASSIGN::REFERENCE_OR_VALUE, 'v', true, false, PASS::CONSTANT_INPUT, held_letter(TYPE_LETTER::INT)},
        {ASSIGN::REFERENCE_OR_VALUE, 'v', false, true, PASS::LITERAL, held_letter(TYPE_LETTER::INT)},
        {ASSIGN::REFERENCE, 'v', false, false, PASS::LINK_RESULT, held_letter(TYPE_LETTER::REFERENCE)},
        {ASSIGN::REFERENCE, 'v', true, false, PASS::VARIABLE_INPUT, held_letter(TYPE_LETTER::REFERENCE)},
        {ASSIGN::REFERENCE, 'v', false, true, PASS::VARIABLE_OUTPUT, held_letter(TYPE_LETTER::REFERENCE)},
        {ASSIGN::ALIAS, 'v', true, false, PASS::VARIABLE_INPUT, held_letter(TYPE_LETTER::ALIAS)},
        {ASSIGN::CALL_ALIAS, 'v', true, false, PASS::CONSTANT_INPUT, held_letter(TYPE_LETTER::CALL_ALIAS)},
        {ASSIGN::REFERENCE_OR_VALUE, 'q', false, false, PASS::LINK_RESULT, held_letter(TYPE_LETTER::INT)},
        {ASSIGN::VALUE, 'v', true, true, PASS::CONSTANT_INPUT, held_letter(TYPE_LETTER::INT)},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.assignment_mode)) + c.source);
        auto value = variable(TYPE_LETTER::INT);
        auto alias = variable(TYPE_LETTER::INT);
        OBJECT* source = value.get();
        if (c.source == 'q') {
            // The alias must be tied before the append, because the 'q' row depends on the source
            // being a link and not a plain int.
            ASSERT_EQ(alias->make_link(value.get(), TYPE_LETTER::ALIAS), nullptr);
            source = alias.get();
        }
        // Declared after value and alias, so it is destroyed first: new objects that link to value
        // are deleted while their target still exists.
        OWNED_RESULTS results;
        ASSERT_EQ(results.list.append(source, c.assignment_mode, c.input, c.output), nullptr);
        // Stops the test here if nothing was appended, since the next line reads through head.
        ASSERT_EQ(results.list.count, 1);
        const CALL_ARG& item = results.list.head->item;
        EXPECT_EQ(item.mode, c.item_mode);
        EXPECT_TRUE(item.owned);
        EXPECT_EQ(item.object->type, c.letter);
        // The source has 1 here, so a 0 shows that the mark of a scope variable stays behind when
        // the new object is made.
        EXPECT_EQ(item.object->scope_variable, 0);
    }
}

// A refused append must hand back the message and leave the list as it was, with no half-made item
// in it.
TEST(ResultList, ARefusedAssignmentAppendsNothing) {
    auto value = variable(TYPE_LETTER::INT);
    auto ref = variable(TYPE_LETTER::INT);
    ASSERT_EQ(ref->make_link(value.get(), TYPE_LETTER::REFERENCE), nullptr);
    OWNED_RESULTS results;
    // A value assignment from an alias of a reference is refused.
    auto alias = variable(TYPE_LETTER::ANY);
    // This builds the chain alias to ref to value. The alias leads to an object that is itself a
    // reference, and that is what the value assignment refuses.
    ASSERT_EQ(alias->make_link(ref.get(), TYPE_LETTER::ALIAS), nullptr);
    EXPECT_STREQ(results.list.append(alias.get(), ASSIGN::VALUE, false, false),
                 "Assignment of a reference not allowed");
    EXPECT_EQ(results.list.count, 0);
}

// Each constructor gives an owned item of the expected type. The mode is LITERAL unless one is
// passed, as the bool row and the big int row do.
TEST(CallArg, ValueConstructors) {
    struct CASE {
        CALL_ARG arg;
        TYPE_LETTER letter;
        PASS mode;
        const char* text;
    };
    OBJECT first_source(TYPE_LETTER::ANY);
    auto seven = make_int("7");
    CASE cases[] = {
        {CALL_ARG::of_bool(1, PASS::CONSTANT_RESULT), TYPE_LETTER::BOOL, PASS::CONSTANT_RESULT, "true"},
        {CALL_ARG::of_char('c'), TYPE_LETTER::CHAR, PASS::LITERAL, "c"},
        {CALL_ARG::of_int(-12L), TYPE_LETTER::INT, PASS::LITERAL, "-12"},
        {CALL_ARG::of_int(BIG_INT("123456789012345678901234567890"), PASS::CONSTANT_EXPRESSION), TYPE_LETTER::INT,
         PASS::CONSTANT_EXPRESSION, "123456789012345678901234567890"},
        {CALL_ARG::of_str("hello"), TYPE_LETTER::STR, PASS::LITERAL, "hello"},
        {CALL_ARG::of_oper('*', '*'), TYPE_LETTER::OPER, PASS::LITERAL, "**"},
        {CALL_ARG::of_pair(seven.get(), ASSIGN::REFERENCE_OR_VALUE, seven.get(), ASSIGN::REFERENCE_OR_VALUE),
         TYPE_LETTER::PAIR, PASS::LITERAL, "7->7"},
    };
    // The checks in this loop are EXPECT and not ASSERT, so a failed one still lets the loop reach
    // the delete at its end.
    for (CASE& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(c.arg.owned);
        EXPECT_EQ(c.arg.mode, c.mode);
        EXPECT_EQ(c.arg.object->type, c.letter);
        EXPECT_EQ(text_of(c.arg.object), c.text);
        // The item only records that its object is owned, so the test, as the receiver, has to
        // delete it.
        delete c.arg.object;
    }
}

// With REFERENCE_OR_VALUE a reference passed to of_pair becomes a reference to the object behind
// it, not to the reference itself, while a plain int is stored as a value.
TEST(CallArg, APairOfAReferenceRefersToItsTarget) {
    auto target = make_int("5");
    OBJECT ref(target.get(), ASSIGN::REFERENCE);
    auto other = make_int("6");
    CALL_ARG pair = CALL_ARG::of_pair(&ref, ASSIGN::REFERENCE_OR_VALUE, other.get(), ASSIGN::REFERENCE_OR_VALUE);
    ANY2* components = pair.object->data.pair;
    EXPECT_EQ(components->first.type, held_letter(TYPE_LETTER::REFERENCE));
    // Compares addresses: the component leads straight to target, with no detour through the local
    // ref.
    EXPECT_EQ(components->first.data.target, target.get());
    EXPECT_EQ(components->second.type, held_letter(TYPE_LETTER::INT));
    delete pair.object;
    // The pair's own reference to target went away with the pair, so the first one that target
    // knows of is again the local ref.
    EXPECT_EQ(target->first_reference(), &ref);
}

// Goes through the type letters one by one. The second argument of is_simple_type decides whether
// the held form of a simple type counts as simple too.
TEST(SimpleType, ScalarsAreSimpleContainersAndLinksAreNot) {
    const char simple[] = "bceiors";
    for (const char* c = simple; *c; ++c) {
        OBJECT object(type_letter_from_char(*c));
        EXPECT_TRUE(is_simple_type(&object, true)) << *c;
        // The upper-case letter is the held form of the same type: simple with true, not simple
        // with false.
        OBJECT held(upper_letter(type_letter_from_char(*c)));
        EXPECT_TRUE(is_simple_type(&held, true)) << *c;
        EXPECT_FALSE(is_simple_type(&held, false)) << *c;
    }
    const char other[] = "adfghlmnuvxyz";
    for (const char* c = other; *c; ++c) {
        OBJECT object(type_letter_from_char(*c));
        EXPECT_FALSE(is_simple_type(&object, true)) << *c;
    }
    auto number = make_int("1");
    // The target is an int, which is simple, but the link to it is judged as a link and is not.
    OBJECT ref(number.get(), ASSIGN::REFERENCE);
    EXPECT_FALSE(is_simple_type(&ref, true));
}

}  // namespace

namespace {

TEST(SimpleType, InstancesAreSimpleOnlyForSmalltypeDefinitions) {
    struct CASE {
        const char* word;
        char op;  // 0 a plain word, '"' a string literal
        bool simple;
    };
    // The first and third rows differ only in the operator of the word node: the same text as a
    // string literal does not make the type simple.
    const CASE cases[] = {{"smalltype", 0, true}, {"bigtype", 0, false}, {"smalltype", '"', false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.word);
        // "smalltype Money ...": the blank operator joins the word and the definition.
        TREE_NODE statement(NODE_OP::BLANK, nullptr, -1, 1, 1);
        statement.left = new TREE_NODE(c.word, &statement, -1, 1, 1);
        statement.left->op = node_op_of(c.op, 0);
        statement.right = new TREE_NODE("Money", &statement, -1, 1, 1);
        OBJECT instance(TYPE_LETTER::INSTANCE);
        // The instance gets only the "Money" node, so the word that decides has to be found from
        // there, through the statement that joins the two.
        instance.data.instance->type = statement.right;
        EXPECT_EQ(is_simple_type(&instance, true), c.simple);
        OBJECT held(held_letter(TYPE_LETTER::INSTANCE));
        held.data.instance->type = statement.right;
        EXPECT_EQ(is_simple_type(&held, true), c.simple);
        EXPECT_FALSE(is_simple_type(&held, false));
    }
}

}  // namespace
