// The call path of the statement dispatcher: a user-defined procedure that
// answers the call runs through perform_call on every execution; otherwise
// the built-in statement of the name runs on the argument values that
// perform_call left on the cache.

#include "base/error.h"
#include "eval/arg_cache.h"
#include "eval/perform_call.h"
#include "eval/user_routine.h"
#include "exec/control_statements.h"
#include "exec/statement_dispatch.h"
#include "front/tree_node.h"
#include "object/object.h"

namespace {

// Whether `for` here can only be the built-in statement: no user-defined
// procedure of the name is visible, and the context is none or an instance
// of a user type, whose `any` methods have no `for`.
bool builtin_for_only(TREE_NODE* node, const CALL_ARG& context) {
    // Read by its bytes: every call statement asks, and a comparison of
    // texts would cost more than the rest of the test.
    const char* text = node->text;
    if (text == nullptr || text[0] != 'f' || text[1] != 'o' || text[2] != 'r' || text[3] != 0) return false;
    if (context.object != nullptr &&
        lower_letter(context.object->follow_alias_chain_then_reference()->type) != TYPE_LETTER::INSTANCE) {
        return false;
    }
    return !user_routine_visible(node, true);
}

// The call up to the body of the user procedure that answers it, which is
// returned begun; a call that nothing answers is bound to the built-in
// statement of its name, which runs on the values left on the cache, or
// refused. Out of line: its frame is gone while the procedure's body runs,
// once per level of a recursion.
[[gnu::noinline]] ROUTINE_RUN* begin_call_statement(TREE_NODE* node, const CALL_ARG& context) {
    ARG_CACHE_MARK mark(node);
    CALL_OUTCOME call;
    ROUTINE_RUN* begun = begin_call(call, node, context, nullptr, false, nullptr, nullptr, context, false);
    if (begun != nullptr) {
        hand_mark_to_routine(begun, mark);
        return begun;
    }
    // Answered: a user-defined procedure ran, or an argument left an
    // exception pending; either way nothing is bound and nothing else
    // happens.
    if (call.answered) return nullptr;
    TREE_NODE::STMT_HANDLER dispatcher = node->stmt_handler;
    if (!node->bind_builtin_statement())
        raise_error(node, ROUTINE_KIND::NONE, nullptr, call.unanswered.text(), ERROR_KIND::SYSTEM);
    TREE_NODE::STMT_HANDLER handler = node->stmt_handler;
    // A user-defined procedure of this name may match other arguments
    // later: then the choice is made again at every execution.
    if (user_routine_visible(node, true)) node->stmt_handler = dispatcher;
    node->run_stmt_handler(context, handler);
    return nullptr;
}

}  // namespace

void dispatch_call_statement(TREE_NODE* node, const CALL_ARG& context) {
    // The loop over a range runs without building its values, and thus
    // without the call's key of every value's type.
    if (builtin_for_only(node, context) && run_counted_for(node, context, true) != COUNTED_FOR::NOT_TAKEN) return;
    // A site that remembers a routine of other values goes the general
    // way at once.
    if (may_run_directly(node)) {
        ARG_CACHE_MARK mark(node);
        if (run_direct_int_call(node, context, false, context, nullptr)) return;
    }
    // The last act, so that no frame of this function stays on the stack
    // while the procedure's body runs.
    if (ROUTINE_RUN* begun = begin_call_statement(node, context)) run_begun_routine(begun);
}
