/*
 * Turns a source text into an analysed tree with live top-level variables, so that tests can
 * evaluate single statements. The constructor starts the run, load parses, analyses and activates,
 * and the destructor undoes this in reverse. An ERROR during loading comes back as text.
 */
#include "eval_support.h"

#include <sstream>

#include "base/linked_list.h"
#include "base/run_state.h"
#include "exec/pending_exception.h"
#include "front/analysis_passes.h"
#include "front/node_list.h"
#include "front/parser.h"
#include "front/tree_node.h"
#include "object/object.h"

EVAL_FIXTURE::EVAL_FIXTURE() {
    run.start(1);
    run.program_args->items[0] = "t.zel";
    run.program_args->count = 1;
}

EVAL_FIXTURE::~EVAL_FIXTURE() {
    // The order matters: the variables were entered with the root, so they go before the tree, and
    // the run ends last.
    clear_pending_throw();
    variables_.reset();
    delete root;
    run.finish();
}

std::string EVAL_FIXTURE::load(const char* source) {
    STRING_LIST lines;
    std::istringstream input(source);
    for (std::string line; std::getline(input, line);) lines.append(STRING(line.c_str()));
    try {
        root = parse_program("t.zel", lines, true);
        run_analysis_passes(root, STRING("t.zel"));
        variables_ = std::make_unique<BODY_ACTIVATION>();
        variables_->enter(root);
    } catch (const ERROR& error) {
        return error.message.text();
    }
    return "";
}

TREE_NODE* EVAL_FIXTURE::statement(int i) const {
    NODE_LIST statements(root, NODE_OP::SEQUENCE);
    NODE_LIST_CELL* cell = statements.head;
    // An index past the last statement gives null.
    for (; i > 0 && cell != nullptr; i--) cell = cell->next;
    return cell != nullptr ? cell->node : nullptr;
}

void release_items(RESULT_LIST& values) {
    for (CALL_ARG& value : values) {
        if (value.owned) delete value.object;
    }
    values.clear();
}
