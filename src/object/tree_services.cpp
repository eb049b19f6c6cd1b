/*
 * Holds the one shared callback table and uses its node_position entry to place system errors.
 */
#include "object/tree_services.h"

#include "base/run_state.h"
#include "base/error.h"

TREE_SERVICES tree_services;

void raise_at_current_statement(const char* text) {
    // Until node_position is registered, even a running statement gets the error without a
    // position.
    if (run.current_statement != nullptr && tree_services.node_position != nullptr) {
        int file_index = 0;
        int line = 0;
        tree_services.node_position(run.current_statement, file_index, line);
        raise_error_at(file_index, line, ROUTINE_KIND::NONE, nullptr, text, ERROR_KIND::SYSTEM);
    }
    throw ERROR("", 0, text, ERROR_KIND::SYSTEM);
}
