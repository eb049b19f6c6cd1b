// break(n), continue(n) and return(n), and the loop protocol that consumes
// their counts. A count is a heap BIG_INT, null while none pends; an
// iteration without a count pending costs four pointer tests.
#include "exec/loop_protocol.h"

#include "base/program_globals.h"
#include "eval/builtin_error.h"
#include "eval/eval_args.h"
#include "exec/pending_exception.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/object.h"

namespace {

void delete_count(BIG_INT*& count) {
    delete count;
    count = nullptr;
}

// The count n of return(n), continue(n) or break(n): a defined int of at
// least 1. A count is set, never added to.
void set_count(TREE_NODE* node, const CALL_ARG& context, BIG_INT*& count) {
    EVAL_ARGS arguments(node->left, context, true);
    const char* failure = arguments.check_count(1);
    if (failure == nullptr) failure = arguments.check_int_min(0, 1);
    check_builtin_statement(node, failure);
    if (count == nullptr) count = new BIG_INT(0);
    count->copy_from(*arguments.value(0)->data.int_value);
}

}  // namespace

bool anything_pending() {
    return pending_return != nullptr || pending_continue != nullptr || pending_break != nullptr ||
           pending_throw != nullptr;
}

bool loop_goes_on_after_body() {
    if (pending_continue != nullptr) {
        if (pending_continue->greater(*int_one)) return false;
        delete_count(pending_continue);
    }
    return pending_return == nullptr && pending_throw == nullptr && pending_break == nullptr;
}

void loop_ended() {
    if (pending_continue != nullptr && pending_continue->greater(*int_one)) pending_continue->subtract_assign(*int_one);
    if (pending_break != nullptr) {
        pending_break->subtract_assign(*int_one);
        if (pending_break->equals(*int_zero)) delete_count(pending_break);
    }
}

void TREE_NODE::stmt_return(const CALL_ARG& context) { set_count(this, context, pending_return); }
void TREE_NODE::stmt_continue(const CALL_ARG& context) { set_count(this, context, pending_continue); }
void TREE_NODE::stmt_break(const CALL_ARG& context) { set_count(this, context, pending_break); }
