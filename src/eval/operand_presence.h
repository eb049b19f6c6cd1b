// Operators whose operands the checks after parsing do not guarantee: the
// prefix signs and `->` can reach evaluation with an empty side (`outl(1, -)`,
// `x -> `). Their handlers ask here before touching an operand.
#pragma once

struct TREE_NODE;

// Raises the syntax error "Empty tree left/right of operator '<op>'" at the
// node when it lacks its right operand, or with `needs_left` its left one.
void require_operands(TREE_NODE* node, bool needs_left);
