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

// Whether the node is a truth that word_logic_truth reads: a comparison
// (< > <= >= == !=) of two sides for which is_member_side holds
// (direct_operands.h), or !, || and && of such truths to any depth, each
// node with the handler that its evaluation binds or has bound. The tree
// alone decides it, so a statement asks once, when it binds its handler.
bool is_word_logic(const TREE_NODE* node);

// Makes every node of such a truth count its frames in watched_frames_held
// (arg_cache.h) from now on, so that one test tells that no running call
// left values on any of them, and lays its comparisons out as rows
// (front/logic_rows.h) on the node, which word_logic_truth then reads.
void watch_word_logic(TREE_NODE* node);

// The truth of such a node in `context`, as direct_logic reads it: the
// right operand of || and && is read only where the left one leaves the
// outcome open. False, with nothing done, wherever a side reads no machine
// word (MEMBER_SIDES), a node's handler is not the one of the shape, and
// while any watched node holds frames: the other ways then take the run,
// and may read again what was read here, which had no effect. A node that
// has rows is read over them: they were laid out by the handlers that its
// nodes bind, so that a comparison not yet run is read as it will run.
// Its readers are bound only with the fast paths on, and ask nothing of
// the switch.
bool word_logic_truth(const TREE_NODE* node, const CALL_ARG& context, bool& truth);
