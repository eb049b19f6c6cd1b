#include "exec/run_services.h"

#include "base/error.h"
#include "base/program_globals.h"
#include "exec/execution_state.h"
#include "exec/pending_exception.h"
#include "exec/program_run.h"
#include "exec/user_operator.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/tree_services.h"

namespace {

void delete_number(BIG_INT*& number) {
    delete number;
    number = nullptr;
}

void create_run_globals() {
    int_zero = new BIG_INT(0);
    int_one = new BIG_INT(1);
    program_tree = new PROGRAM_TREE;
}

// In the reverse order of making, then what pends.
void release_run_globals() {
    release_program_tree(program_tree);
    program_tree = nullptr;
    delete_number(int_one);
    delete_number(int_zero);
    execution.reset();
}

}  // namespace

void register_run_services() {
    pending_exception_source = pending_exception_error;
    program_global_parts.create = create_run_globals;
    program_global_parts.release = release_run_globals;
    tree_services.call_user_operator = call_user_operator;
    TREE_NODE::first_eval_handler = &TREE_NODE::eval_dispatch;
    TREE_NODE::first_stmt_handler = &TREE_NODE::stmt_dispatch;
}
