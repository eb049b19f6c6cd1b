/*
 * Hooks the start and end of a run, and the functions that other layers call through tree_services
 * and pending_exception_source, into place.
 */
#include "exec/run_services.h"

#include "base/error.h"
#include "base/run_state.h"
#include "exec/execution_state.h"
#include "exec/pending_exception.h"
#include "exec/program_run.h"
#include "exec/user_operator.h"
#include "front/tree_node.h"
#include "object/tree_services.h"

namespace {

void start_run() { run.program_tree = new PROGRAM_TREE; }

void finish_run() {
    release_program_tree(run.program_tree);
    // release_program_tree deletes the holder too, so the old pointer would dangle.
    run.program_tree = nullptr;
    execution.reset();
}

}  // namespace

void register_run_services() {
    pending_exception_source = pending_exception_error;
    register_run_part({start_run, finish_run});
    tree_services.call_user_operator = call_user_operator;
    tree_services.run_ready_less = run_ready_less;
}
