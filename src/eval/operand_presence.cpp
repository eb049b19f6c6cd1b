/*
 * Raises a missing operand's text as a syntax error at the node; a null text passes.
 */
#include "eval/operand_presence.h"

#include "base/error.h"
#include "front/syntax_checks.h"
#include "front/tree_node.h"

void require_operands(TREE_NODE* node, bool needs_left) {
    if (const char* text = missing_operand_text(node, needs_left))
        raise_error(node, ROUTINE_KIND::NONE, nullptr, text, ERROR_KIND::SYNTAX);
}
