// The expression dispatcher and the handlers of literals and names, seen
// through the arguments of a top-level call.
#include <gtest/gtest.h>

#include <cstring>

#include "base/str_data.h"
#include "eval/activation_frames.h"
#include "eval/eval_args.h"
#include "eval_support.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "number/big_real.h"
#include "front/block_variables.h"
#include "object/object.h"
#include "object/code_value.h"

namespace {

// The argument nodes of the first statement, a call.
TREE_NODE* argument(EVAL_FIXTURE& program, int i) {
    // Walks the comma list of the call. The node returned belongs to the program's tree, so it
    // stays usable after this local list is gone. The index must be below the number of arguments,
    // as the walk does not test for the end.
    NODE_LIST arguments(program.statement(0)->left, NODE_OP::COMMA);
    NODE_LIST_CELL* cell = arguments.head;
    for (; i > 0; i--) cell = cell->next;
    return cell->node;
}

}  // namespace

TEST(Dispatch, LiteralsYieldNewOwnedValuesOfTheirTypeAndBindTheirHandler) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("outl(7, 7.5, 'c', \"text\", true, false);"), "");
    struct CASE {
        TYPE_LETTER letter;
        const char* text;
        TREE_NODE::EVAL_HANDLER handler;
    } cases[] = {
        {TYPE_LETTER::INT, "7", EVAL_HANDLER::eval_int_literal},
        {TYPE_LETTER::REAL, "7.5", EVAL_HANDLER::eval_real_literal},
        {TYPE_LETTER::CHAR, "c", EVAL_HANDLER::eval_char_literal},
        {TYPE_LETTER::STR, "text", EVAL_HANDLER::eval_str_literal},
        {TYPE_LETTER::BOOL, "1", EVAL_HANDLER::eval_true},
        {TYPE_LETTER::BOOL, "0", EVAL_HANDLER::eval_false},
    };
    // Argument i is compared with cases[i], so the source text and the table must keep the same
    // order and length.
    for (int i = 0; i < 6; i++) {
        TREE_NODE* node = argument(program, i);
        // The first round goes through the dispatcher, which binds the handler; the second calls
        // the bound handler directly. Both must yield a new literal value with the same content.
        for (int round = 0; round < 2; round++) {
            RESULT_LIST values;
            node->evaluate(CALL_ARG(), values);
            ASSERT_EQ(values.count, 1);
            const CALL_ARG& item = values.head->item;
            EXPECT_EQ(item.object->type, cases[i].letter);
            EXPECT_EQ(item.mode, PASS::LITERAL);
            EXPECT_TRUE(item.owned);
            std::string text;
            // The content lies in a different place for each type, so it is brought into one
            // textual form here. Booleans take the default branch and become "1" or "0".
            switch (cases[i].letter) {
            case TYPE_LETTER::INT: text = item.object->int_payload()->text(); break;
            case TYPE_LETTER::REAL: text = item.object->data.real_value->text(); break;
            case TYPE_LETTER::CHAR: text = std::string(1, item.object->char_value()); break;
            case TYPE_LETTER::STR: text = item.object->data.str->text.text(); break;
            default: text = std::to_string(item.object->bool_value()); break;
            }
            EXPECT_EQ(text, cases[i].text) << i;
            EXPECT_TRUE(node->eval_handler == cases[i].handler) << i;
            release_items(values);
        }
    }
}

TEST(Dispatch, CurlyCodeYieldsANewCodeValueEachTimeAndKeepsTheDispatcher) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("outl({1});"), "");
    TREE_NODE* code = argument(program, 0);
    RESULT_LIST values;
    code->evaluate(CALL_ARG(), values);
    // A second evaluation into the same list appends to it, which gives two items to compare.
    code->evaluate(CALL_ARG(), values);
    ASSERT_EQ(values.count, 2);
    OBJECT* first = values.head->item.object;
    OBJECT* second = values.tail->item.object;
    EXPECT_NE(first, second);
    EXPECT_EQ(first->type, TYPE_LETTER::CODE);
    // The two values are separate objects, but both refer to the one code node in the tree; the
    // code itself is not duplicated.
    EXPECT_EQ(first->data.code->code, code);
    EXPECT_EQ(second->data.code->code, code);
    EXPECT_TRUE(code->eval_handler == EVAL_HANDLER::eval_dispatch);
    release_items(values);
}

TEST(Dispatch, CodeRunInPlaceIsDispatchedByItsContentWithoutBinding) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("outl({1});"), "");
    TREE_NODE* code = argument(program, 0);
    // Switches the parsed node by hand from a code value to code being run, so its content 1 is
    // evaluated and an int comes back instead of a code object.
    code->bracket_kind = BRACKET_KIND::RUNNING;
    RESULT_LIST values;
    code->evaluate(CALL_ARG(), values);
    code->bracket_kind = BRACKET_KIND::CURLY;
    ASSERT_EQ(values.count, 1);
    EXPECT_EQ(values.head->item.object->type, TYPE_LETTER::INT);
    // The same node yields a code value or the result of its content, depending on its bracket
    // kind at that moment. A handler bound by one evaluation would be wrong for the other, so the
    // dispatcher has to stay.
    EXPECT_TRUE(code->eval_handler == EVAL_HANDLER::eval_dispatch);
    release_items(values);
}

TEST(Dispatch, SequenceYieldsItsElementsInOrderInOneList) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("outl(1, \"b\", 'c');"), "");
    RESULT_LIST values;
    // Evaluates the comma node as a whole. Its elements append to the list passed in, so the
    // result is three items side by side and no nested list.
    program.statement(0)->left->evaluate(CALL_ARG(), values);
    ASSERT_EQ(values.count, 3);
    EXPECT_EQ(values.head->item.object->type, TYPE_LETTER::INT);
    EXPECT_EQ(values.head->next->item.object->type, TYPE_LETTER::STR);
    EXPECT_EQ(values.tail->item.object->type, TYPE_LETTER::CHAR);
    EXPECT_TRUE(program.statement(0)->left->eval_handler == EVAL_HANDLER::eval_dispatch);
    release_items(values);
}

TEST(Dispatch, VariableYieldsItsOwnObjectNotOwnedWithItsPassingMode) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("int x;\noutl(x);"), "");
    TREE_NODE* name = program.statement(1)->left;
    RESULT_LIST values;
    name->evaluate(CALL_ARG(), values);
    ASSERT_EQ(values.count, 1);
    // The variable keeps its object, so the item is not owned and there is nothing to release at
    // the end of this test.
    EXPECT_FALSE(values.head->item.owned);
    EXPECT_EQ(values.head->item.mode, PASS::VARIABLE);
    // Identity is compared, not content: a write through the item must reach the declared
    // variable.
    EXPECT_EQ(values.head->item.object, declared_variable_object(name->definition));
    EXPECT_TRUE(name->eval_handler == EVAL_HANDLER::eval_variable);
}

TEST(Dispatch, NamesAndNodesWithoutHandlerRaiseTheirMessages) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("outl(this);\nint y;\noutl(y);"), "");
    TREE_NODE* self = program.statement(0)->left;
    RESULT_LIST values;
    EXPECT_EQ(raised([&] { self->evaluate(CALL_ARG(), values); }), "'this' used outside of object function/procedure");

    // A variable whose declaration holds no activation.
    TREE_NODE* y = program.statement(2)->left;
    // A reference to the table's slot, not a copy of the pointer, so that clearing it below makes
    // the lookup of y itself find no activation.
    OBJECT*& top = activation_tops.slots[static_cast<std::size_t>(y->definition->frame_body)];
    OBJECT* slots = top;
    top = nullptr;
    EXPECT_EQ(raised([&] { y->evaluate(CALL_ARG(), values); }), "Object does not exist");
    // Put back before the test ends, because the fixture's destructor still has to take down the
    // activation of these variables.
    top = slots;

    // An assignment operator met as an expression, on every evaluation.
    TREE_NODE assignment(NODE_OP::PLUS_ASSIGN, nullptr, -1, 3, 3);
    assignment.left = new TREE_NODE("a", &assignment, -1, 3, 3);
    assignment.right = new TREE_NODE("b", &assignment, -1, 3, 3);
    EXPECT_EQ(raised([&] { assignment.evaluate(CALL_ARG(), values); }), "Expression is not evaluable");
    // Repeated because a failed evaluation must not leave a handler behind that would make the
    // next one behave differently.
    EXPECT_EQ(raised([&] { assignment.evaluate(CALL_ARG(), values); }), "Expression is not evaluable");
    // The list was shared by all the failing evaluations above; none of them may have added an
    // item before raising its error.
    EXPECT_EQ(values.count, 0);
}

// The same kind of node is harmless as an argument, where it adds no item, but an error once it is
// marked as running code. The nodes are built by hand, so no fixture is needed.
TEST(Dispatch, EmptyArgumentYieldsNothingButFailsAsRunningCode) {
    TREE_NODE empty(NODE_OP::EMPTY, nullptr, -1, 1, 1);
    RESULT_LIST values;
    empty.evaluate(CALL_ARG(), values);
    EXPECT_EQ(values.count, 0);
    TREE_NODE code(NODE_OP::EMPTY, nullptr, -1, 1, 1);
    code.bracket_kind = BRACKET_KIND::RUNNING;
    EXPECT_EQ(raised([&] { code.evaluate(CALL_ARG(), values); }), "Empty argument of type code not evaluable");
}
