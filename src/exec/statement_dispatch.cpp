#include "exec/statement_dispatch.h"

#include <cstring>

#include "base/error.h"
#include "base/messages.h"
#include "front/parser.h"
#include "front/tree_node.h"

namespace {

struct OPERATOR_ROW {
    char op1;
    char op2;
    TREE_NODE::STMT_HANDLER handler;
};

// Tested in this order; a one-character row matches only a one-character
// operator, so "==" or ".." fall through to "not executable".
const OPERATOR_ROW operator_table[] = {
#define STATEMENT_BY_OPERATOR(handler, op1, op2) {op1, op2, &TREE_NODE::handler},
#define STATEMENT_OPERATOR_ALSO STATEMENT_BY_OPERATOR
#include "front/statement_handlers.inc"
};

struct NAME_ROW {
    const char* name;
    TREE_NODE::STMT_HANDLER handler;
};

// Compared with the call's name in this order, exactly; the first match wins.
const NAME_ROW builtin_statement_table[] = {
#define STATEMENT_BY_NAME(handler, name) {name, &TREE_NODE::handler},
#define STATEMENT_NAME_ALSO STATEMENT_BY_NAME
#include "front/statement_handlers.inc"
};

// The assignment operators, which need both operands.
bool is_assignment_operator(const TREE_NODE* node) {
    if (node->op[1] == 0) return std::strchr("=@~$?", node->op[0]) != nullptr && node->op[0] != 0;
    return node->op[1] == '=' && std::strchr("+-*/^%", node->op[0]) != nullptr;
}

}  // namespace

void TREE_NODE::stmt_dispatch(const CALL_ARG& context) {
    if ((left == nullptr || right == nullptr) && !text && !number && is_assignment_operator(this)) {
        STRING operator_text;
        node_operator_text(operator_text, this);
        STRING message(0, message_text("opeben2ope"), operator_text.text());
        raise_error(this, ROUTINE_KIND::NONE, nullptr, message.text(), ERROR_KIND::SYSTEM);
    }
    if (is_operator()) {
        for (const OPERATOR_ROW& row : operator_table) {
            if (op[0] == row.op1 && op[1] == row.op2) {
                stmt_handler = row.handler;
                (this->*stmt_handler)(context);
                return;
            }
        }
    }
    if (is_call()) {
        dispatch_call_statement(this, context);
        return;
    }
    stmt_handler = &TREE_NODE::stmt_not_executable;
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
