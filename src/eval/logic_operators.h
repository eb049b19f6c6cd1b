// The logical operators !, || and &&.
#pragma once

#include "front/tree_node.h"
#include "object/call_arg.h"

// What evaluating the node would give, into `truth`, when it is a
// comparison read in place (comparisons.h), a bool element read in place
// (direct_truth), or !, || and && of such nodes, to any depth, each with
// its handler bound; the right operand of || and && is read only when the
// left one leaves the outcome open, as the operators read it. False for
// every other node, while a running call holds frames on the node, and
// with the fast paths off: the general way then takes the run, and since
// reading in place has no effect a program can see, it may read again what
// was read here.
bool direct_logic(TREE_NODE* node, bool& truth, const CALL_ARG& context);
