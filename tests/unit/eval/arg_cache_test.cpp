// The argument nodes of a node, the frames of the argument cache and the
// evaluation of loop conditions.
#include <gtest/gtest.h>

#include "eval/arg_cache.h"
#include "eval/eval_args.h"
#include "eval_support.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "object/object.h"

TEST(ArgumentNodes, JuxtaposedGroupsAreCutFirstAndOnlyPlainGroupsAtCommas) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("int a; int b; int c; int d;\nf(a, b){c, d};"), "");
    // The four declarations are statements 0 to 3, so the call is number 4; its left child holds
    // both argument groups.
    TREE_NODE* arguments = program.statement(4)->left;
    FIXED_NODE_LIST* nodes = argument_nodes_of(arguments);
    // The round group is cut at its comma into a and b, while {c, d} stays one node: 2 + 1 = 3.
    ASSERT_EQ(nodes->count, 3);
    EXPECT_STREQ(nodes->head->node->text, "a");
    EXPECT_STREQ(nodes->head->next->node->text, "b");
    EXPECT_EQ(nodes->last()->node->bracket_kind, BRACKET_KIND::CURLY);
    EXPECT_EQ(nodes->last()->next, nullptr);
    EXPECT_EQ(argument_nodes_of(arguments), nodes);  // built once
}

// The run keeps the caches apart from the tree: in its table for a node
// that the analysis numbered, by address for one it did not.
TEST(ArgumentCache, IsAStackOnNumberedAndUnnumberedNodes) {
    for (int number : {-1, 0, 5000}) {
        TREE_NODE node("f", nullptr, -1, 1, 1);
        node.cache_number = number;
        // The two pointers are mere distinct addresses inside the node, not result lists. That
        // works because push, top and pop hand frames through without reading or deleting them.
        RESULT_LIST* first = reinterpret_cast<RESULT_LIST*>(&node);
        RESULT_LIST* second = reinterpret_cast<RESULT_LIST*>(&node.line);
        // On an empty stack top and pop answer null, whereas pop_arg_cache_frame() raises an
        // error, as the next test shows.
        EXPECT_EQ(argument_cache_top(&node), nullptr) << number;
        EXPECT_EQ(argument_cache_pop(&node), nullptr) << number;
        argument_cache_push(&node, first);
        argument_cache_push(&node, second);
        EXPECT_EQ(argument_cache_depth(&node), 2) << number;
        EXPECT_EQ(argument_cache_top(&node), second) << number;
        EXPECT_EQ(argument_cache_pop(&node), second) << number;
        EXPECT_EQ(argument_cache_top(&node), first) << number;
        EXPECT_EQ(argument_cache_pop(&node), first) << number;
        EXPECT_EQ(argument_cache_depth(&node), 0) << number;
        EXPECT_EQ(unnumbered_argument_caches, 0u) << number;  // none left behind by address
    }
}

TEST(ArgumentCache, AFrameWithValuesIsTakenOverOnceAndAnEmptyOneIsNot) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("outl(1, 2);"), "");
    TREE_NODE* arguments = program.statement(0)->left;
    RESULT_LIST* frame = new RESULT_LIST;
    arguments->evaluate(CALL_ARG(), *frame);
    // Remembered to prove below that the very same object is taken over, not an equal one from a
    // second evaluation.
    OBJECT* first = frame->head->item.object;
    argument_cache_push(arguments, frame);
    {
        EVAL_ARGS taken(arguments, CALL_ARG(), true);
        // Taking a frame over removes it from the stack at once and makes the EVAL_ARGS its owner,
        // so nobody else may pop or release it.
        EXPECT_EQ(argument_cache_depth(arguments), 0);
        ASSERT_EQ(taken.count, 2);
        EXPECT_EQ(taken.items[0].object, first);
        EXPECT_TRUE(taken.owned);
    }
    argument_cache_push(arguments, new RESULT_LIST);
    {
        // The frame on the stack holds no values, so the arguments are evaluated anew. The empty
        // frame must then be popped separately, which happens after this block.
        EVAL_ARGS fresh(arguments, CALL_ARG(), true);
        EXPECT_EQ(fresh.count, 2);
        EXPECT_EQ(argument_cache_depth(arguments), 1);  // the empty frame stays
    }
    pop_arg_cache_frame(arguments);
    EXPECT_EQ(raised([&] { pop_arg_cache_frame(arguments); }), "internal error in pop(): list is empty");
}

TEST(ArgumentCache, AlternativesGetOnePlaceholderPerOperandFilledOnce) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("int x;\noutl(x == 1 | 2);"), "");
    TREE_NODE* alternatives = program.statement(1)->left->right;
    ASSERT_TRUE(alternatives->has_op(NODE_OP::ANY_OF));
    TREE_NODE* one = alternatives->left;
    TREE_NODE* two = alternatives->right;
    // A node of alternatives gets no frame itself; each operand receives one empty frame, so each
    // can be evaluated and remembered on its own.
    push_arg_cache_frame(alternatives);
    EXPECT_EQ(argument_cache_depth(alternatives), 0);
    EXPECT_EQ(argument_cache_depth(one), 1);
    EXPECT_EQ(argument_cache_depth(two), 1);
    OBJECT* value = nullptr;
    {
        // With false as the last argument the values go into the waiting frame and remain its
        // property. They therefore outlive this object, and the next EVAL_ARGS on the same operand
        // finds them.
        EVAL_ARGS first(one, CALL_ARG(), false);
        ASSERT_EQ(first.count, 1);
        value = first.items[0].object;
        EXPECT_FALSE(first.owned);
    }
    {
        EVAL_ARGS again(one, CALL_ARG(), false);
        EXPECT_EQ(again.items[0].object, value);  // not evaluated again
    }
    pop_arg_cache_frame(alternatives);
    EXPECT_EQ(argument_cache_depth(one), 0);
    EXPECT_EQ(argument_cache_depth(two), 0);
}

TEST(ArgumentCache, AMarkPopsEveryFrameAboveItsDepthAlsoWhenAnErrorPasses) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("outl(1);"), "");
    TREE_NODE* call = program.statement(0);
    argument_cache_push(call->left, new RESULT_LIST);
    EXPECT_EQ(raised([&] {
                  // The mark is given the call but guards the stack of its argument node. It
                  // starts at depth 1, the loop raises that to 4, and unwinding brings it back to
                  // 1, so the frame pushed beforehand survives.
                  ARG_CACHE_MARK mark(call);
                  for (int i = 0; i < 3; i++) {
                      RESULT_LIST* frame = new RESULT_LIST;
                      argument_cache_push(call->left, frame);
                      call->left->evaluate(CALL_ARG(), *frame);
                  }
                  throw ERROR("", 0, "passing", ERROR_KIND::SYSTEM);
              }),
              "passing");
    EXPECT_EQ(argument_cache_depth(call->left), 1);
    pop_arg_cache_frame(call->left);
}

TEST(CodeCondition, YieldsOneDefinedBoolOrFailsUnderTheStatementsName) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("bool b;\nwhile({true});\nwhile({false});\nwhile({1, 2});\nwhile({5});\nwhile({b});"), "");
    TREE_NODE* code[5];
    for (int i = 0; i < 5; i++) code[i] = program.statement(i + 1)->left;
    EXPECT_TRUE(eval_code_condition(code[0], CALL_ARG(), "sys:while"));
    EXPECT_FALSE(eval_code_condition(code[1], CALL_ARG(), "sys:while"));
    // {1, 2} yields two values, {5} an int, and {b} a bool without a value. The last is evaluated
    // as "sys:for" although the program says while, which shows that the name comes from the
    // parameter and not from the node.
    const char* failures[] = {"Procedure 'sys:while': Expect exactly one argument",
                              "Procedure 'sys:while': Expect 1-th argument of type 'bool'",
                              "Procedure 'sys:for': 1-th argument is empty"};
    EXPECT_EQ(raised([&] { eval_code_condition(code[2], CALL_ARG(), "sys:while"); }), failures[0]);
    EXPECT_EQ(raised([&] { eval_code_condition(code[3], CALL_ARG(), "sys:while"); }), failures[1]);
    EXPECT_EQ(raised([&] { eval_code_condition(code[4], CALL_ARG(), "sys:for"); }), failures[2]);
    // Evaluating the condition must leave the bracket kind as it was, also after a failure,
    // because a loop evaluates the same node again.
    for (TREE_NODE* node : code) EXPECT_EQ(node->bracket_kind, BRACKET_KIND::CURLY);
    // Still a code literal afterwards.
    RESULT_LIST values;
    code[0]->evaluate(CALL_ARG(), values);
    EXPECT_EQ(values.head->item.object->type, TYPE_LETTER::CODE);
    release_items(values);

    TREE_NODE empty(NODE_OP::EMPTY, nullptr, -1, 4, 4);
    empty.bracket_kind = BRACKET_KIND::CURLY;
    EXPECT_EQ(raised([&] { eval_code_condition(&empty, CALL_ARG(), "sys:while"); }),
              "Procedure 'sys:while': Empty argument of type code not evaluable");
}
