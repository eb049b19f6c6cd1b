// The statements that later work builds: loops and branches, assignments,
// exceptions, declarations, member statements, input, stream settings and the
// system statements. Until each exists, its handler stops the statement with
// an internal error that names what is missing; the statement's own
// definition replaces its line here.
#include "base/error.h"
#include "front/tree_node.h"

namespace {

[[noreturn]] void missing(const TREE_NODE* node, const char* what) {
    STRING text(0, "internal error: %s is not built yet", what);
    raise_error(node, 'x', nullptr, text.text(), 's');
}

}  // namespace

void TREE_NODE::stmt_member(const CALL_ARG&) { missing(this, "the member statement"); }
void TREE_NODE::stmt_assign(const CALL_ARG&) { missing(this, "the assignment statement '='"); }
void TREE_NODE::stmt_reference_assign(const CALL_ARG&) { missing(this, "the assignment statement '@'"); }
void TREE_NODE::stmt_ref_or_value_assign(const CALL_ARG&) { missing(this, "the assignment statement '?'"); }
void TREE_NODE::stmt_move(const CALL_ARG&) { missing(this, "the move statement '~'"); }
void TREE_NODE::stmt_alias_assign(const CALL_ARG&) { missing(this, "the alias assignment '$'"); }
void TREE_NODE::stmt_plus_assign(const CALL_ARG&) { missing(this, "the assignment statement '+='"); }
void TREE_NODE::stmt_minus_assign(const CALL_ARG&) { missing(this, "the assignment statement '-='"); }
void TREE_NODE::stmt_times_assign(const CALL_ARG&) { missing(this, "the assignment statement '*='"); }
void TREE_NODE::stmt_divide_assign(const CALL_ARG&) { missing(this, "the assignment statement '/='"); }
void TREE_NODE::stmt_modulo_assign(const CALL_ARG&) { missing(this, "the assignment statement '%='"); }
void TREE_NODE::stmt_power_assign(const CALL_ARG&) { missing(this, "the assignment statement '^='"); }
void TREE_NODE::stmt_return(const CALL_ARG&) { missing(this, "the statement 'return'"); }
void TREE_NODE::stmt_for(const CALL_ARG&) { missing(this, "the statement 'for'"); }
void TREE_NODE::stmt_continue(const CALL_ARG&) { missing(this, "the statement 'continue'"); }
void TREE_NODE::stmt_while(const CALL_ARG&) { missing(this, "the statement 'while'"); }
void TREE_NODE::stmt_if(const CALL_ARG&) { missing(this, "the statement 'if'"); }
void TREE_NODE::stmt_switch(const CALL_ARG&) { missing(this, "the statement 'switch'"); }
void TREE_NODE::stmt_in(const CALL_ARG&) { missing(this, "the input statements 'in', 'pin' and 'sin'"); }
void TREE_NODE::stmt_inl(const CALL_ARG&) { missing(this, "the statement 'inl'"); }
void TREE_NODE::stmt_set_in_spc(const CALL_ARG&) { missing(this, "the statement 'set_in_spc'"); }
void TREE_NODE::stmt_set_out_spc(const CALL_ARG&) { missing(this, "the statement 'set_out_spc'"); }
void TREE_NODE::stmt_set_out_fmt(const CALL_ARG&) { missing(this, "the statement 'set_out_fmt'"); }
void TREE_NODE::stmt_break(const CALL_ARG&) { missing(this, "the statement 'break'"); }
void TREE_NODE::stmt_set_calctime(const CALL_ARG&) { missing(this, "the statement 'set_calctime'"); }
void TREE_NODE::stmt_set_realtime(const CALL_ARG&) { missing(this, "the statement 'set_realtime'"); }
void TREE_NODE::stmt_set_cwd(const CALL_ARG&) { missing(this, "the statement 'set_cwd'"); }
void TREE_NODE::stmt_throw(const CALL_ARG&) { missing(this, "the statement 'throw'"); }
void TREE_NODE::stmt_catch(const CALL_ARG&) { missing(this, "the statement 'catch'"); }
void TREE_NODE::stmt_exit(const CALL_ARG&) { missing(this, "the statement 'exit'"); }
void TREE_NODE::stmt_system(const CALL_ARG&) { missing(this, "the statement 'system'"); }
void TREE_NODE::stmt_proc(const CALL_ARG&) { missing(this, "the statement 'proc'"); }
void TREE_NODE::stmt_del(const CALL_ARG&) { missing(this, "the statement 'del'"); }
void TREE_NODE::stmt_clear(const CALL_ARG&) { missing(this, "the statement 'clear'"); }
