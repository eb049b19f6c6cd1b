#include "exec/statement_dispatch.h"

#include <cstring>

#include "base/error.h"
#include "base/messages.h"
#include "front/parser.h"
#include "front/tree_node.h"

namespace {

struct OPERATOR_ROW {
    NODE_OP op;
    bool needs_both_operands;
    TREE_NODE::STMT_HANDLER handler;
};

constexpr bool BOTH_OPERANDS = true;
constexpr bool ANY_OPERANDS = false;

// Tested in this order; a row matches only its own operator, so "==" or
// ".." fall through to "not executable".
const OPERATOR_ROW operator_table[] = {
#define STATEMENT_BY_OPERATOR(handler, op, operands) {op, operands, STMT_HANDLER::handler},
#define STATEMENT_OPERATOR_ALSO STATEMENT_BY_OPERATOR
#include "front/statement_handlers.inc"
};

// The row of the node's operator; null for a node that is no operator or
// whose operator is no statement.
const OPERATOR_ROW* operator_row(const TREE_NODE* node) {
    if (!node->is_operator()) return nullptr;
    for (const OPERATOR_ROW& row : operator_table) {
        if (node->op == row.op) return &row;
    }
    return nullptr;
}

struct NAME_ROW {
    const char* name;
    TREE_NODE::STMT_HANDLER handler;
};

// Compared with the call's name in this order, exactly; the first match wins.
const NAME_ROW builtin_statement_table[] = {
#define STATEMENT_BY_NAME(handler, name) {name, STMT_HANDLER::handler},
#define STATEMENT_NAME_ALSO STATEMENT_BY_NAME
#include "front/statement_handlers.inc"
};

}  // namespace

TREE_NODE::STMT_HANDLER first_bound_statement_handler(const TREE_NODE* node) {
    const OPERATOR_ROW* row = operator_row(node);
    if (row == nullptr || (row->needs_both_operands && (node->left == nullptr || node->right == nullptr)))
        return STMT_HANDLER::NONE;
    return row->handler;
}

void TREE_NODE::stmt_dispatch(const CALL_ARG& context) {
    const OPERATOR_ROW* row = operator_row(this);
    if (row != nullptr && row->needs_both_operands && (left == nullptr || right == nullptr)) {
        STRING operator_text;
        node_operator_text(operator_text, this);
        STRING message(0, message_text("opeben2ope"), operator_text.text());
        raise_error(this, ROUTINE_KIND::NONE, nullptr, message.text(), ERROR_KIND::SYSTEM);
    }
    if (row != nullptr) {
        stmt_handler = row->handler;
        execute(context);
        return;
    }
    if (is_call()) {
        dispatch_call_statement(this, context);
        return;
    }
    stmt_handler = STMT_HANDLER::stmt_not_executable;
    stmt_not_executable(context);
}

bool TREE_NODE::bind_builtin_statement() {
    if (!is_call()) return false;
    for (const NAME_ROW& row : builtin_statement_table) {
        if (std::strcmp(text, row.name) == 0) {
            stmt_handler = row.handler;
            return true;
        }
    }
    return false;
}

void TREE_NODE::stmt_not_executable(const CALL_ARG&) {
    raise_error(this, ROUTINE_KIND::NONE, nullptr, message_text("anwnicausfue"), ERROR_KIND::SYSTEM);
}
