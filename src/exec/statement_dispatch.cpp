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
    {'#', 0, &TREE_NODE::stmt_nop},
    {'.', 0, &TREE_NODE::stmt_member},
    {':', 0, &TREE_NODE::stmt_member},
    {' ', 0, &TREE_NODE::stmt_declaration},
    {'=', 0, &TREE_NODE::stmt_assign},
    {'@', 0, &TREE_NODE::stmt_reference_assign},
    {'?', 0, &TREE_NODE::stmt_ref_or_value_assign},
    {'~', 0, &TREE_NODE::stmt_move},
    {'$', 0, &TREE_NODE::stmt_alias_assign},
    {'+', '=', &TREE_NODE::stmt_plus_assign},
    {'-', '=', &TREE_NODE::stmt_minus_assign},
    {'*', '=', &TREE_NODE::stmt_times_assign},
    {'/', '=', &TREE_NODE::stmt_divide_assign},
    {'%', '=', &TREE_NODE::stmt_modulo_assign},
    {'^', '=', &TREE_NODE::stmt_power_assign},
};

struct NAME_ROW {
    const char* name;
    TREE_NODE::STMT_HANDLER handler;
};

// Compared with the call's name in this order, exactly; the first match wins.
const NAME_ROW builtin_statement_table[] = {
    {"return", &TREE_NODE::stmt_return},
    {"for", &TREE_NODE::stmt_for},
    {"continue", &TREE_NODE::stmt_continue},
    {"while", &TREE_NODE::stmt_while},
    {"if", &TREE_NODE::stmt_if},
    {"switch", &TREE_NODE::stmt_switch},
    {"out", &TREE_NODE::stmt_out},
    {"outl", &TREE_NODE::stmt_out},
    {"pout", &TREE_NODE::stmt_out},
    {"sout", &TREE_NODE::stmt_out},
    {"soutl", &TREE_NODE::stmt_out},
    {"fout", &TREE_NODE::stmt_out},
    {"foutl", &TREE_NODE::stmt_out},
    {"fsout", &TREE_NODE::stmt_out},
    {"fsoutl", &TREE_NODE::stmt_out},
    {"in", &TREE_NODE::stmt_in},
    {"pin", &TREE_NODE::stmt_in},
    {"sin", &TREE_NODE::stmt_in},
    {"inl", &TREE_NODE::stmt_inl},
    {"set_in_spc", &TREE_NODE::stmt_set_in_spc},
    {"set_out_spc", &TREE_NODE::stmt_set_out_spc},
    {"set_out_fmt", &TREE_NODE::stmt_set_out_fmt},
    {"break", &TREE_NODE::stmt_break},
    {"set_calctime", &TREE_NODE::stmt_set_calctime},
    {"set_realtime", &TREE_NODE::stmt_set_realtime},
    {"set_cwd", &TREE_NODE::stmt_set_cwd},
    {"throw", &TREE_NODE::stmt_throw},
    {"catch", &TREE_NODE::stmt_catch},
    {"exit", &TREE_NODE::stmt_exit},
    {"system", &TREE_NODE::stmt_system},
    {"proc", &TREE_NODE::stmt_proc},
    {"del", &TREE_NODE::stmt_del},
    {"clear", &TREE_NODE::stmt_clear},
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
