/*
 * Holds the one shared pointer to the running statement, null until one is set.
 */
#include "base/current_statement.h"

TREE_NODE* current_statement = nullptr;
