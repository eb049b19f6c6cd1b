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

void TREE_NODE::stmt_set_calctime(const CALL_ARG&) { missing(this, "the statement 'set_calctime'"); }
void TREE_NODE::stmt_set_realtime(const CALL_ARG&) { missing(this, "the statement 'set_realtime'"); }
void TREE_NODE::stmt_set_cwd(const CALL_ARG&) { missing(this, "the statement 'set_cwd'"); }
void TREE_NODE::stmt_system(const CALL_ARG&) { missing(this, "the statement 'system'"); }
void TREE_NODE::stmt_proc(const CALL_ARG&) { missing(this, "the statement 'proc'"); }
void TREE_NODE::stmt_del(const CALL_ARG&) { missing(this, "the statement 'del'"); }
void TREE_NODE::stmt_clear(const CALL_ARG&) { missing(this, "the statement 'clear'"); }
