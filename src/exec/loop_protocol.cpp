// break(n), continue(n) and return(n), and the loop protocol that consumes
// their counts. An iteration without a count pending costs one test.
#include "exec/loop_protocol.h"

#include "eval/builtin_error.h"
#include "eval/eval_args.h"
#include "exec/execution_state.h"
#include "exec/pending_exception.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/object.h"

namespace {

// The count n of return(n), continue(n) or break(n): a defined int of at
// least 1. A count is set, never added to.
void set_count(TREE_NODE* node, const CALL_ARG& context, JUMP_KIND kind) {
    EVAL_ARGS arguments(node->left, context, true);
    const char* failure = arguments.check_count(1);
    if (failure == nullptr) failure = arguments.check_int_min(0, 1);
    check_builtin_statement(node, failure);
    BIG_INT scratch;
    execution.jump.set(kind, arguments.value(0)->int_number(scratch));
}

}  // namespace

bool loop_goes_on_after_pending() {
    PENDING_JUMP& jump = execution.jump;
    if (jump.is(JUMP_KIND::CONTINUE)) {
        if (jump.count_above_one()) return false;
        jump.clear();
    }
    return !jump.pending() && execution.pending_throw == nullptr;
}

void loop_ended() {
    PENDING_JUMP& jump = execution.jump;
    if ((jump.is(JUMP_KIND::CONTINUE) && jump.count_above_one()) || jump.is(JUMP_KIND::BREAK)) jump.leave_level();
}

void TREE_NODE::stmt_return(const CALL_ARG& context) { set_count(this, context, JUMP_KIND::RETURN); }
void TREE_NODE::stmt_continue(const CALL_ARG& context) { set_count(this, context, JUMP_KIND::CONTINUE); }
void TREE_NODE::stmt_break(const CALL_ARG& context) { set_count(this, context, JUMP_KIND::BREAK); }
