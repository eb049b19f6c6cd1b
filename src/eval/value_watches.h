// Watches on the values that an evaluation finds before code that may
// destroy them runs: the receiver of a call while its arguments are
// evaluated, the arguments and operands found before the next one.
#pragma once

#include "eval/arg_cache.h"
#include "front/node_list.h"
#include "front/tree_node.h"
#include "object/call_arg.h"
#include "object/death_watch.h"
#include "object/object.h"

// Whether a node that no evaluation has bound to a handler yet may run
// program code, by its shape: names and literals run none. Walks and fast
// paths read many nodes in place, which stay unbound.
inline bool unbound_may_run_code(const TREE_NODE* node) {
    if (node->number_node || node->is_plain_name()) return false;
    if (node->has_op(NODE_OP::CHAR_LITERAL) || node->has_op(NODE_OP::STRING_LITERAL) || node->has_op(NODE_OP::EMPTY))
        return false;
    return node->text != nullptr || node->left != nullptr || node->right != nullptr;
}

// Whether evaluating the node may run program code: anything but a
// literal, a code value, a variable, `this`, and a member read of a
// receiver that runs none.
inline bool may_run_code(const TREE_NODE* node) {
    if (node->bracket_kind == BRACKET_KIND::CURLY) return false;
    switch (node->eval_handler) {
    case EVAL_HANDLER::eval_dispatch: return node->bracket_kind != BRACKET_KIND::PLAIN || unbound_may_run_code(node);
    case EVAL_HANDLER::eval_int_literal:
    case EVAL_HANDLER::eval_real_literal:
    case EVAL_HANDLER::eval_char_literal:
    case EVAL_HANDLER::eval_str_literal:
    case EVAL_HANDLER::eval_oper_literal:
    case EVAL_HANDLER::eval_empty_code:
    case EVAL_HANDLER::eval_variable:
    case EVAL_HANDLER::eval_this:
    case EVAL_HANDLER::eval_true:
    case EVAL_HANDLER::eval_false: return false;
    case EVAL_HANDLER::eval_member_named: return node->left == nullptr || may_run_code(node->left);
    default: return true;
    }
}

// Evaluates the nodes in order into `values`, watched as EVALUATION_WATCH
// watches them with `receiver`; raises at `at` when a watched value died.
void evaluate_watched(const FIXED_NODE_LIST& nodes, const CALL_ARG& context, RESULT_LIST& values, OBJECT* receiver,
                      TREE_NODE* at);

// Raises "Object does not exist" at the node: a value it was about to use
// died while later values were evaluated.
[[noreturn]] void raise_value_gone(TREE_NODE* node);

// Watches the values of a list evaluated node by node: before a node that
// may run program code is evaluated, the values found so far that the list
// does not own are watched, and the receiver of the call whose values they
// are, found before them all. No other watch may begin in the same scope
// after it while it lives.
class EVALUATION_WATCH {
public:
    EVALUATION_WATCH() = default;
    explicit EVALUATION_WATCH(OBJECT* receiver) : receiver_(receiver) {}

    // Before the node is evaluated into `values`.
    void before(const TREE_NODE* node, const RESULT_LIST& values) {
        if ((values.count > watch_.covered() || receiver_ != nullptr) && may_run_code(node)) {
            watch_.cover(values, receiver_);
            receiver_ = nullptr;
        }
    }
    // After the last node: raises at `node` when a watched value died.
    void check(TREE_NODE* node) const {
        if (watch_.died()) raise_value_gone(node);
    }

private:
    VALUES_WATCH watch_;
    OBJECT* receiver_ = nullptr;  // until the first node that may run code
};
