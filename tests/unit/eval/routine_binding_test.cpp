// The binding of code arguments to the caller's context: the routine's own
// copy carries the context, the caller's code value never changes.
#include <gtest/gtest.h>

#include "eval/arg_cache.h"
#include "eval/perform_call.h"
#include "eval_support.h"
#include "exec/block.h"
#include "exec/pending_exception.h"
#include "front/tree_node.h"
#include "front/block_variables.h"
#include "object/object.h"
#include "object/code_value.h"

namespace {

CODE_VALUE* code_of(TREE_NODE* name) { return current_variable_object(name)->follow_one_link()->data.code; }

}  // namespace

TEST(CodeArgument, TheContextIsSetOnTheParametersCopyOnly) {
    EVAL_FIXTURE program;
    ASSERT_EQ(program.load("code kept;\ncode mine;\nint owner;\nproc keep(code c) { kept = c };\n"
                           "mine = {owner};\nkeep(mine);"),
              "");
    TREE_NODE* assign = program.statement(4);
    execute_statement(assign, CALL_ARG());
    ASSERT_EQ(execution.pending_throw, nullptr);
    TREE_NODE* mine = assign->left;
    TREE_NODE* kept = program.statement(0)->right;
    OBJECT* owner = current_variable_object(program.statement(2)->right);

    TREE_NODE* call = program.statement(5);
    CALL_ARG context(owner, PASS::VARIABLE, false);
    {
        ARG_CACHE_MARK mark(call);
        EXPECT_TRUE(perform_call(call, CALL_ARG(), nullptr, false, nullptr, nullptr, context, false).answered);
    }
    ASSERT_EQ(execution.pending_throw, nullptr);
    // The caller's value keeps the context it had: none.
    EXPECT_EQ(code_of(mine)->context.object, nullptr);
    // The copy that the routine stored away carries the caller's context.
    EXPECT_EQ(code_of(kept)->context.object, owner);
    EXPECT_EQ(code_of(kept)->code, code_of(mine)->code);
}
