// The calls behind the expression handler numbers. The switch lives apart
// from every handler's body: a body inlined here would make each call
// through a slot set up a frame first.
#include "front/tree_node.h"

// One switch over the handler numbers: the call through a slot is a jump
// to the member, never a frame of its own.
void TREE_NODE::run_eval_handler(const CALL_ARG& context, RESULT_LIST& values, EVAL_HANDLER handler) {
    switch (handler) {
    case EVAL_HANDLER::eval_dispatch: return eval_dispatch(context, values);
#define EXPRESSION_HANDLER_CASE(handler, ...) \
    case EVAL_HANDLER::handler:               \
        return handler(context, values);
#define EXPRESSION_BY_OPERATOR EXPRESSION_HANDLER_CASE
#define EXPRESSION_BY_OPERATOR_AFTER_NAMES EXPRESSION_HANDLER_CASE
#define EXPRESSION_BY_KEYWORD EXPRESSION_HANDLER_CASE
#define EXPRESSION_UNLISTED EXPRESSION_HANDLER_CASE
#define BUILTIN_FUNCTION EXPRESSION_HANDLER_CASE
#include "front/expression_handlers.inc"
#undef EXPRESSION_HANDLER_CASE
    case EVAL_HANDLER::NONE: break;
    }
    __builtin_unreachable();
}
