/*
 * Evaluates nodes in order into one list, then raises an error if a watched value died on the way.
 */
#include "eval/value_watches.h"

#include "base/error.h"
#include "base/messages.h"
#include "object/call_arg.h"

void raise_value_gone(TREE_NODE* node) {
    raise_error(node, ROUTINE_KIND::NONE, nullptr, message_text("insexinic"), ERROR_KIND::SYSTEM);
}

void evaluate_watched(const FIXED_NODE_LIST& nodes, const CALL_ARG& context, RESULT_LIST& values, OBJECT* receiver,
                      TREE_NODE* at) {
    EVALUATION_WATCH watch(receiver);
    for (const NODE_LIST_CELL* cell = nodes.head; cell != nullptr; cell = cell->next) {
        // Comes before the evaluation, since the node's code may destroy values already in the
        // list.
        watch.before(cell->node, values);
        cell->node->evaluate(context, values);
    }
    // A death is raised only here, after the remaining nodes have run.
    watch.check(at);
}
