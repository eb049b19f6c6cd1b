// Operators that user-defined types define for themselves (`<`, `+=` ...)
// are ordinary routines named by the operator text; they are called through
// perform_call with a prepared argument record holding the one operand.
#include "exec/user_operator.h"

#include "base/error.h"
#include "eval/arg_cache.h"
#include "eval/call_args.h"
#include "eval/perform_call.h"
#include "front/tree_node.h"
#include "object/call_arg.h"
#include "object/object.h"

STRING call_user_operator(TREE_NODE* node, const char* operator_text, const CALL_ARG& receiver,
                          const CALL_ARG& operand, RESULT_LIST* results) {
    // A routine runs on behalf of a statement, whose node gives the place of
    // its errors; an ordering asked for outside any (no program running)
    // cannot call one.
    if (node == nullptr) {
        STRING text(0, "internal error: the operator '%s' of a user-defined type was called outside a statement",
                    operator_text);
        throw ERROR("", 0, text.text(), ERROR_KIND::SYSTEM);
    }
    bool compound = operator_text[0] != 0 && operator_text[1] == '=';
    CALL_ARG self(receiver.object->follow_alias_chain(), compound ? PASS::VARIABLE_INPUT : PASS::CONSTANT_INPUT, false);
    CALL_ARG argument(operand.object->follow_alias_chain(), PASS::CONSTANT_INPUT, false);
    CALL_ARGS args;
    build_signature_key(args.key, operator_text, &argument, 1);
    args.items = &argument;
    args.count = 1;
    ARG_CACHE_MARK mark(node);
    return perform_call(node, self, nullptr, true, results, &args, CALL_ARG(), false);
}
