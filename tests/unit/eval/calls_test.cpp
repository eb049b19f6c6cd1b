// perform_call: signature keys, the argument cache frames it leaves, the
// not-defined messages, the dispatch to built-in types and the run of user
// procedures; and the binding of call nodes to built-in functions.
#include <gtest/gtest.h>

#include <memory>

#include "base/run_state.h"
#include "eval/arg_cache.h"
#include "eval/call_args.h"
#include "eval/eval_args.h"
#include "eval/perform_call.h"
#include "eval_support.h"
#include "exec/execution_state.h"
#include "exec/pending_exception.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "front/block_variables.h"
#include "object/object.h"
#include "object/type_id.h"
#include "types/type_methods.h"
#include "object/signature.h"

namespace {

// Evaluates a node with the top-level context; the message of what it
// raises, or "".
std::string evaluated(TREE_NODE* node) {
    RESULT_LIST values;
    // raised() catches the error, so the values collected before it are still released below.
    std::string message = raised([&] { node->evaluate(CALL_ARG(), values); });
    release_items(values);
    return message;
}

// The message that nothing answers the call, or "" when it was answered.
STRING procedure_call(TREE_NODE* call) {
    // The null result list makes this a procedure call; given a list, perform_call() words its
    // messages for a function.
    CALL_OUTCOME outcome = perform_call(call, CALL_ARG(), nullptr, false, nullptr, nullptr, CALL_ARG(), false);
    EXPECT_EQ(outcome.answered, outcome.unanswered.empty());
    return outcome.unanswered;
}

TYPE_ID builtin_type(const char* name) {
    TYPE_ID type;
    type.id.builtin_name = name;
    // The flag says which member of id counts: builtin_name when true, definition when false, as
    // for user_type further down.
    type.builtin = true;
    return type;
}

}  // namespace

TEST(SignatureKey, NamesTheHeldTypeOfEveryValue) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("int i;\nany a;\nany h;\nh = \"\";\noutl(1, \"s\", i, a, 2.5, true);"), "");
    EVAL_ARGS values(program.statement(4)->left, CALL_ARG(), true);
    STRING key;
    build_signature_key(key, "f", values.items, values.count);
    // The variables i and a have no value yet: i still counts as int by its declaration, and a,
    // which holds nothing, stays any.
    EXPECT_STREQ(key.text(), "f" SIGNATURE_SEPARATOR_TEXT "int;str;int;any;real;bool;" SIGNATURE_SEPARATOR_TEXT);
    build_signature_key(key, "f", values.items, 0);
    // With a count of 0 the key ends after the first separator, without types or a closing one.
    // The earlier key is replaced, not extended.
    EXPECT_STREQ(key.text(), "f" SIGNATURE_SEPARATOR_TEXT);
}

TEST(PerformCall, UndefinedProcedureIsReportedAndItsFramesPopped) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("q();\nq(1, \"a\");"), "");
    TREE_NODE* empty = program.statement(0);
    EXPECT_STREQ(procedure_call(empty).text(), "Procedure 'q()' not defined");
    EXPECT_EQ(argument_cache_depth(empty->left), 0);  // a call without values pops its frame

    TREE_NODE* two = program.statement(1);
    {
        // A call with values leaves its frame on the stack even when nothing answers it, so the
        // caller needs a mark or a pop: depth 1 inside this block, 0 after it.
        ARG_CACHE_MARK mark(two);
        EXPECT_STREQ(procedure_call(two).text(), "Procedure 'q(int,str)' not defined");
        EXPECT_EQ(argument_cache_depth(two->left), 1);  // left for the caller
    }
    EXPECT_EQ(argument_cache_depth(two->left), 0);
}

TEST(PerformCall, UndefinedFunctionIsRaisedAtEveryEvaluationAndTheCallStaysBound) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("outl(f(1));"), "");
    TREE_NODE* call = program.statement(0)->left;
    EXPECT_EQ(evaluated(call), "Function 'f(int)' not defined");
    // The node keeps the general handler after the failure, so the second evaluation searches
    // again and raises the same message.
    EXPECT_TRUE(call->eval_handler == EVAL_HANDLER::eval_call);
    EXPECT_EQ(evaluated(call), "Function 'f(int)' not defined");
    EXPECT_EQ(argument_cache_depth(call->left), 0);
}

TEST(PerformCall, TypeQualifiersAreCheckedAndNamedInTheMessage) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("bigtype T {int x};\nstr s;\nm(s);"), "");
    TREE_NODE* call = program.statement(2);
    TYPE_ID int_type = builtin_type("int");
    EVAL_ARGS receiver(call->left, CALL_ARG(), true);
    ARG_CACHE_MARK mark(call);
    EXPECT_EQ(raised([&] {
                  (void)perform_call(call, receiver.items[0], &int_type, true, nullptr, nullptr, CALL_ARG(), false);
              }),
              "Type specification 'int' for type 'str' not allowed");

    TYPE_ID user_type;
    user_type.id.definition = program.statement(0)->right;  // T in `bigtype T {...}`
    user_type.builtin = false;
    // Makes sure that the node picked from the tree really is the type's name before the message
    // below relies on it.
    ASSERT_STREQ(user_type.name(0), "T");
    // No receiver is passed this time, so s counts as an ordinary argument and the signature reads
    // m(str).
    CALL_OUTCOME outcome = perform_call(call, CALL_ARG(), &user_type, false, nullptr, nullptr, CALL_ARG(), false);
    EXPECT_FALSE(outcome.answered);
    EXPECT_STREQ(outcome.unanswered.text(), "Type procedure 'm(str)' (type 'T') not defined");
}

TEST(PerformCall, UserProcedureRunsItsBodyAsABlock) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("proc p {\n  int local;\n  q()\n};\np();"), "");
    TREE_NODE* call = program.statement(1);
    // The call counts as answered although q() is undefined: the error inside the body is not
    // raised through perform_call() but left in execution.pending_throw.
    EXPECT_STREQ(procedure_call(call).text(), "");
    // The body ran: its failing statement, on line 3, left the pending
    // exception.
    ASSERT_NE(execution.pending_throw, nullptr);
    EXPECT_EQ(execution.pending_throw->line, 3);
}

TEST(PerformCall, PendingCountsAreSettledByTheCall) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("proc p {int x};\np();"), "");
    TREE_NODE* call = program.statement(1);

    PENDING_JUMP& jump = execution.jump;
    // Each procedure call that ends uses up one level of a pending return: 2 becomes 1 after the
    // first call, and the second call clears the jump.
    jump.set(JUMP_KIND::RETURN, BIG_INT(2));
    EXPECT_STREQ(procedure_call(call).text(), "");
    ASSERT_TRUE(jump.is(JUMP_KIND::RETURN));
    EXPECT_STREQ(jump.count().text(), "1");
    EXPECT_STREQ(procedure_call(call).text(), "");
    EXPECT_FALSE(jump.pending());

    // Unlike a return, a break or continue cannot pass the end of a procedure, so any count still
    // pending there raises an error naming it.
    jump.set(JUMP_KIND::BREAK, BIG_INT(1));
    EXPECT_EQ(raised([&] { procedure_call(call); }), "Positive break value '1' without surrounding loop");
    jump.set(JUMP_KIND::CONTINUE, BIG_INT(3));
    EXPECT_EQ(raised([&] { procedure_call(call); }), "Positive continue value '3' without surrounding loop");
    // The jump lives in the shared execution state and would otherwise reach whatever runs next.
    jump.clear();
}

TEST(PerformCall, AnExceptionPendingAfterAnArgumentEndsTheCall) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("proc p {q()};\nr(1, p());"), "");
    TREE_NODE* call = program.statement(1);
    // The call fails while its arguments are being evaluated, and the mark removes any frame left
    // on the stack by then.
    ARG_CACHE_MARK mark(call);
    // p() as a function finds no function p: that raises, it does not pend.
    EXPECT_EQ(raised([&] { procedure_call(call); }), "Function 'p()' not defined");
}

TEST(BuiltinBinding, ACallIsBoundForGoodOnlyWithoutAVisibleUserFunctionOfItsName) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("func count (int r) {r = 1};\noutl(count(5));\noutl(argc(5));"), "");
    TREE_NODE* shadowed = program.statement(1)->left;
    TREE_NODE* plain = program.statement(2)->left;
    // The built-in count answers; argc refuses its argument. Either way the
    // binding happens before the handler runs.
    EXPECT_EQ(evaluated(shadowed), "");
    // The built-in answered, yet the node keeps the general handler because a user function named
    // count is visible. A fixed binding would bypass that function at later evaluations.
    EXPECT_TRUE(shadowed->eval_handler == EVAL_HANDLER::eval_call);
    EXPECT_NE(evaluated(plain), "");
    // No user function is called argc, so the node is bound directly, and the refusal of the
    // argument does not undo that.
    EXPECT_TRUE(plain->eval_handler == EVAL_HANDLER::builtin_argc);
    EXPECT_EQ(argument_cache_depth(shadowed->left), 0);
    EXPECT_EQ(argument_cache_depth(plain->left), 0);
}

TEST(BoolMethods, TheValueCallSetsTheReceiverFromOneBool) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("bool b;\nbool u;\nm(b, u, true, false);"), "");
    TREE_NODE* call = program.statement(2);
    // The items follow the call: 0 is b, 1 is u, 2 is true and 3 is false. The tests below pick
    // their argument by these positions.
    EVAL_ARGS values(call->left, CALL_ARG(), true);
    CALL_ARG b = values.items[0];
    OBJECT* target = b.object;

    CALL_ARGS args;
    // Nothing stands before the first separator: the call of a value itself has an empty method
    // name, followed by one bool.
    args.key = SIGNATURE_SEPARATOR_TEXT "bool;" SIGNATURE_SEPARATOR_TEXT;
    args.count = 1;
    args.items = &values.items[2];  // true
    EXPECT_TRUE(perform_call(call, b, nullptr, true, nullptr, &args, CALL_ARG(), false).answered);
    EXPECT_EQ(target->bool_value(), 1);

    struct CASE {
        PASS mode;
        const char* message;
    } cases[] = {{PASS::LITERAL, "bool: infeasible for (constant) literal"},
                 {PASS::CONSTANT_OBJECT, "bool: infeasible for constant object"},
                 {PASS::VARIABLE_OUTPUT, ""},
                 {PASS::VARIABLE_THIS, ""}};
    for (const CASE& c : cases) {
        args.items = &values.items[3];  // false
        // The receiver starts at 1 and the argument is false, so a refused call leaves 1 and an
        // accepted one gives 0.
        target->set_bool_value(1);
        EXPECT_EQ(raised([&] { (void)builtin_bool_procedures(call, &args, CALL_ARG(target, c.mode, false)); }),
                  c.message);
        EXPECT_EQ(target->bool_value(), c.message[0] == 0 ? 0 : 1) << static_cast<int>(c.mode);
    }

    args.items = &values.items[1];  // an undefined bool
    EXPECT_TRUE(builtin_bool_procedures(call, &args, b));
    // The undefined state, -1, is copied like a value, so the receiver loses the 1 or 0 it had.
    EXPECT_EQ(target->bool_value(), -1);

    // A released argument has no value to copy: refused, the receiver kept.
    values.items[1].object->release(REFERRERS::KEEP);
    target->set_bool_value(1);
    EXPECT_EQ(raised([&] { (void)builtin_bool_procedures(call, &args, b); }),
              "Procedure 'bool:': 1-th argument is not defined");
    EXPECT_EQ(target->bool_value(), 1);

    // Done last, since the receiver has no value from here on. The argument is a valid true again,
    // so the error can concern the receiver alone.
    target->release(REFERRERS::KEEP);
    args.items = &values.items[2];
    EXPECT_EQ(raised([&] { (void)builtin_bool_procedures(call, &args, b); }),
              "Procedure 'bool:': Object is not defined");
    EXPECT_EQ(raised([&] { (void)builtin_bool_procedures(call, &args, CALL_ARG()); }),
              "Procedure 'bool:': Object does not exist");
}

TEST(BoolMethods, OtherKeysAndEveryFunctionAreNotKnown) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("bool b;\nm(b, true, 1);"), "");
    TREE_NODE* call = program.statement(1);
    EVAL_ARGS values(call->left, CALL_ARG(), true);
    CALL_ARGS args;
    args.items = &values.items[1];
    // In turn: one bool too many, a wrong type, a method name where none belongs, and no argument
    // at all.
    const char* keys[] = {SIGNATURE_SEPARATOR_TEXT "bool;bool;" SIGNATURE_SEPARATOR_TEXT,
                          SIGNATURE_SEPARATOR_TEXT "int;" SIGNATURE_SEPARATOR_TEXT,
                          "set" SIGNATURE_SEPARATOR_TEXT "bool;" SIGNATURE_SEPARATOR_TEXT, SIGNATURE_SEPARATOR_TEXT};
    for (const char* key : keys) {
        args.key = key;
        // The count stays 1 for every key, even the one naming two bools, so the refusal follows
        // from the key.
        args.count = 1;
        EXPECT_FALSE(builtin_bool_procedures(call, &args, values.items[0])) << key;
    }
    RESULT_LIST results;
    // This is the key the procedures accept; the functions still decline it and add no result.
    args.key = SIGNATURE_SEPARATOR_TEXT "bool;" SIGNATURE_SEPARATOR_TEXT;
    EXPECT_FALSE(builtin_bool_functions(call, &args, &results, values.items[0]));
    EXPECT_EQ(results.count, 0);
    // Still undefined, so none of the declined calls wrote to the receiver.
    EXPECT_EQ(values.items[0].object->bool_value(), -1);
}

TEST(PerformCall, CallsByNameTakeTheNameFromTheFirstValue) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("f(\"g;\", 1);\nf(\"g\");\nf();\nf(1);"), "");
    auto by_name = [&](int i, RESULT_LIST* results) {
        TREE_NODE* call = program.statement(i);
        ARG_CACHE_MARK mark(call);
        // The final true asks for a call by name: the first value supplies the name and is dropped
        // from the signature, so f("g;", 1) is looked up as g;(int).
        CALL_OUTCOME outcome = perform_call(call, CALL_ARG(), nullptr, false, results, nullptr, CALL_ARG(), true);
        EXPECT_FALSE(outcome.answered);
        return std::string(outcome.unanswered.text());
    };
    RESULT_LIST results;
    // The semicolon also separates types inside a key, so this name checks that the message still
    // splits name and types correctly.
    EXPECT_EQ(by_name(0, &results), "Function 'g;(int)' not defined");
    EXPECT_EQ(by_name(1, nullptr), "Procedure 'g()' not defined");
    // Without any value there is no name to look up, so an error is raised instead of an
    // unanswered outcome. Whether it speaks of a function or a procedure depends on the result
    // list being given.
    EXPECT_EQ(raised([&] { by_name(2, &results); }), "Function 'sys:func': Expect at least 1 argument");
    EXPECT_EQ(raised([&] { by_name(2, nullptr); }), "Procedure 'sys:proc': Expect at least 1 argument");
    EXPECT_EQ(raised([&] { by_name(3, &results); }), "Function 'sys:call': Expect string as first argument");
    EXPECT_EQ(results.count, 0);
}
