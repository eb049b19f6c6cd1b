/*
 * Defines the shared pointer to the running statement, null from program start, before any dynamic
 * initialiser can read it.
 */
#include "exec/current_statement.h"

TREE_NODE* current_statement = nullptr;
