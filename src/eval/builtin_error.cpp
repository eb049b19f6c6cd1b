/*
 * The function and statement forms pass their node's text as the name to one shared function,
 * which prefixes it and raises a system error.
 */
#include "eval/builtin_error.h"

#include "base/error.h"
#include "base/string.h"
#include "front/tree_node.h"

void raise_builtin_error(TREE_NODE* node, ROUTINE_KIND routine_kind, const char* name, const char* text) {
    // A name "len" is reported as "sys:len".
    STRING routine(0, "sys:%s", name);
    raise_error(node, routine_kind, routine.text(), text, ERROR_KIND::SYSTEM);
}

void raise_builtin_function(TREE_NODE* node, const char* text) {
    raise_builtin_error(node, ROUTINE_KIND::FUNCTION, node->text, text);
}

void raise_builtin_statement(TREE_NODE* node, const char* text) {
    raise_builtin_error(node, ROUTINE_KIND::PROCEDURE, node->text, text);
}
