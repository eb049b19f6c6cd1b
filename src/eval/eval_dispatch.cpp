// The expression dispatcher: on a node's first evaluation it chooses the
// handler by the node's bracket kind, number literal, operator and text,
// stores it in the node's evaluation slot (for plain nodes) and calls it.
#include "eval/eval_dispatch.h"

#include <cstring>

#include "base/error.h"
#include "base/messages.h"
#include "eval/arg_cache.h"
#include "eval/perform_call.h"
#include "eval/user_routine.h"
#include "eval/value_watches.h"
#include "front/literal_values.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "object/object.h"
#include "object/type_id.h"
#include "object/code_value.h"

namespace {

using HANDLER = TREE_NODE::EVAL_HANDLER;

// An operator and its handler.
struct OPERATOR_ROW {
    NODE_OP op;
    HANDLER handler;
};

// Operators tested before the names, then those tested after them.
#define OPERATOR_ROW_OF(handler, op) {op, EVAL_HANDLER::handler},
#define EXPRESSION_BY_OPERATOR OPERATOR_ROW_OF
const OPERATOR_ROW operator_rows_before_names[] = {
#include "front/expression_handlers.inc"
};
#define EXPRESSION_BY_OPERATOR_AFTER_NAMES OPERATOR_ROW_OF
#define EXPRESSION_OPERATOR_AFTER_NAMES_ALSO OPERATOR_ROW_OF
const OPERATOR_ROW operator_rows_after_names[] = {
#include "front/expression_handlers.inc"
};
#undef OPERATOR_ROW_OF

// The plain names with a handler of their own; every other name is a
// variable.
struct KEYWORD_ROW {
    const char* name;
    HANDLER handler;
};

const KEYWORD_ROW keyword_rows[] = {
#define EXPRESSION_BY_KEYWORD(handler, name) {name, EVAL_HANDLER::handler},
#include "front/expression_handlers.inc"
};

template <std::size_t N>
HANDLER find_row(const OPERATOR_ROW (&rows)[N], const TREE_NODE* node) {
    for (const OPERATOR_ROW& row : rows) {
        if (node->op == row.op) return row.handler;
    }
    return EVAL_HANDLER::NONE;
}

// The handler of a node that is neither code, a sequence nor a call.
HANDLER choose_handler(const TREE_NODE* node) {
    if (node->number() != nullptr) {
        return literal_is_integer(*node->number()) ? EVAL_HANDLER::eval_int_literal : EVAL_HANDLER::eval_real_literal;
    }
    if (node->has_op(NODE_OP::CHAR_LITERAL)) return EVAL_HANDLER::eval_char_literal;
    if (node->has_op(NODE_OP::STRING_LITERAL)) return EVAL_HANDLER::eval_str_literal;
    if (node->has_op(NODE_OP::EMPTY)) return EVAL_HANDLER::eval_empty_code;
    if (node->text == nullptr && node->left == nullptr && node->right == nullptr) {
        return EVAL_HANDLER::eval_oper_literal;
    }
    if (HANDLER handler = find_row(operator_rows_before_names, node); handler != EVAL_HANDLER::NONE) return handler;
    if (node->is_plain_name()) {
        for (const KEYWORD_ROW& row : keyword_rows) {
            if (std::strcmp(node->text, row.name) == 0) return row.handler;
        }
        return EVAL_HANDLER::eval_variable;
    }
    if (HANDLER handler = find_row(operator_rows_after_names, node); handler != EVAL_HANDLER::NONE) return handler;
    return EVAL_HANDLER::eval_not_evaluable;
}

void append_code_value(TREE_NODE* node, RESULT_LIST& values) {
    OBJECT* code = new OBJECT(TYPE_LETTER::CODE);
    values.append(CALL_ARG(code, PASS::LITERAL, true));
    code->follow_alias_chain()->data.code->code = node;
}

}  // namespace

TREE_NODE::EVAL_HANDLER first_bound_handler(const TREE_NODE* node) {
    if (node->bracket_kind != BRACKET_KIND::PLAIN ||
        (node->has_op(NODE_OP::COMMA) && (node->left != nullptr || node->right != nullptr)))
        return EVAL_HANDLER::NONE;
    return node->is_call() ? EVAL_HANDLER::eval_call : choose_handler(node);
}

void TREE_NODE::eval_dispatch(const CALL_ARG& context, RESULT_LIST& values) {
    if (bracket_kind == BRACKET_KIND::CURLY) {
        append_code_value(this, values);
        return;
    }
    if (has_op(NODE_OP::COMMA) && (left != nullptr || right != nullptr)) {
        NODE_LIST elements;
        collect_value_operands(this, NODE_OP::COMMA, elements);
        EVALUATION_WATCH watch;
        for (TREE_NODE* element : elements) {
            watch.before(element, values);
            element->eval_dispatch(context, values);
        }
        watch.check(this);
        return;
    }
    if (is_call()) {
        if (bracket_kind == BRACKET_KIND::PLAIN) eval_handler = EVAL_HANDLER::eval_call;
        eval_call(context, values);
        return;
    }
    HANDLER handler = choose_handler(this);
    if (bracket_kind == BRACKET_KIND::PLAIN) eval_handler = handler;
    run_eval_handler(context, values, handler);
}

namespace {

// The call up to the body of the user routine that answers it, which is
// returned begun with the call's mark; a call that nothing answers is
// bound to the built-in function of its name or refused. Out of line: see
// general_call.
[[gnu::noinline]] ROUTINE_RUN* begin_general_call(TREE_NODE* call, const CALL_ARG& context, RESULT_LIST& values) {
    ARG_CACHE_MARK mark(call);
    CALL_OUTCOME outcome;
    ROUTINE_RUN* begun = begin_call(outcome, call, context, nullptr, false, &values, nullptr, context, false);
    if (begun != nullptr) {
        hand_mark_to_routine(begun, mark);
        return begun;
    }
    if (outcome.answered) return nullptr;
    if (!call->bind_builtin_function(context, values))
        raise_error(call, ROUTINE_KIND::NONE, nullptr, outcome.unanswered.text(), ERROR_KIND::SYSTEM);
    return nullptr;
}

// A call that does not run directly. Out of line, so that a direct call,
// once per level of a recursion, keeps no frame of it on the stack; the
// body of a user routine runs as its last act, so that it keeps no frame
// on the stack either.
[[gnu::noinline]] void general_call(TREE_NODE* call, const CALL_ARG& context, RESULT_LIST& values) {
    if (ROUTINE_RUN* begun = begin_general_call(call, context, values)) run_begun_routine(begun);
}

}  // namespace

// A direct call reads its values in place and pushes no frame on the
// argument node's cache: it needs no mark. Both ways are the last act, so
// that a recursion keeps no frame of eval_call on the stack.
void TREE_NODE::eval_call(const CALL_ARG& context, RESULT_LIST& values) {
    if (!may_run_directly(this)) {
        general_call(this, context, values);
        return;
    }
    run_call_directly_or(this, context, values, general_call);
}

void TREE_NODE::eval_not_evaluable(const CALL_ARG&, RESULT_LIST&) {
    raise_error(this, ROUTINE_KIND::NONE, nullptr, message_text("ausniceca"), ERROR_KIND::SYSTEM);
}
